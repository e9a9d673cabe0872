// Conversions between the platform's narrow strings (UTF-8) and its wide strings
// (UTF-16, OLECHAR). Malformed input is replaced by U+FFFD, never dropped silently.
#pragma once

#include "Types.h"

#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Length of a terminated wide string.
std::size_t WideLength(LPCOLESTR text);
