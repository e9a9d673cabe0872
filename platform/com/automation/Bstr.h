// Counted wide strings handed out by the automation layer; the caller frees them
// with SysFreeString.
#pragma once

#include "platform/com/Types.h"

using BSTR = OLECHAR*;

extern "C" {

// Null for a null text; otherwise a terminated copy (null when out of memory).
BSTR SysAllocString(const OLECHAR* psz);
BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch);
void SysFreeString(BSTR bstr);
// The length in characters, without the terminator; 0 for null.
UINT SysStringLen(BSTR bstr);

} // extern "C"
