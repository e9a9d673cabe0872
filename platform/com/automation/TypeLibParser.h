// Reads the text form of a type library.
//
// One statement a line; "#" starts a comment. The first statement names the library:
//     library NAME {GUID} MAJOR.MINOR
// then, in any order, blocks closed by "end":
//     interface NAME {GUID} : BASE      with lines  method NAME(PARAM, ...)
//     record NAME [{GUID}]              with lines  field TYPE NAME
//     coclass NAME {GUID}               with lines  implements NAME [default]
// A PARAM is "[ATTR, ...] TYPE NAME" with attributes in, out and retval (none means
// in); every method returns HRESULT. `helpstring "TEXT"` gives the help string of
// the open block, or of the library outside blocks; "\"" and "\\" are escapes.
// A TYPE is a base type (void, char, short, int, long, hyper, each optionally
// unsigned; float, double, HRESULT, LPSTR, LPCSTR, BSTR), IUnknown or a record or
// interface of the library, followed by any number of "*".
#pragma once

#include "TypeLibDescription.h"

#include <optional>
#include <string>
#include <string_view>

namespace gyro::automation {

struct ParseResult {
    std::optional<LibraryDesc> library;
    std::string error; // "line N: what is wrong" when library is empty
};

ParseResult ParseTypeLibDescription(std::string_view text);

} // namespace gyro::automation
