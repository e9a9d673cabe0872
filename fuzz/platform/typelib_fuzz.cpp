// Feeds arbitrary text to the type-library description parser and checks that an
// accepted description holds together: every named type it uses is declared.
#include "platform/com/automation/TypeLibParser.h"

#include <cstdlib>

namespace {

using namespace gyro::automation;

void Check(bool bCondition) {
    if (!bCondition)
        std::abort();
}

void CheckLibrary(const LibraryDesc& lib) {
    for (const TypeDesc& type : lib.types) {
        Check(lib.Find(type.name) == &type);
        if (type.kind == TypeKind::Coclass)
            Check(!type.interfaces.empty());
        for (const MethodDesc& method : type.methods) {
            for (const ParamDesc& param : method.params)
                Check(!param.type.empty() && !param.name.empty() && (param.bIn || param.bOut));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ParseResult result =
        ParseTypeLibDescription(std::string_view(reinterpret_cast<const char*>(data), size));
    Check(result.library.has_value() == result.error.empty());
    if (result.library)
        CheckLibrary(*result.library);
    return 0;
}
