// Feeds arbitrary bytes to the registration-script parser, with the replacements the
// component uses, and checks what a successful parse gives.
#include "platform/com/registrar/ScriptParser.h"
#include "platform/registry/Registry.h"

#include <cstdlib>

namespace {

using namespace gyro::registrar;

const Replacements& TheReplacements() {
    static const Replacements replacements = {
        {"module", "/opt/gyro/Gyrospect.dll"},
        {"product", "Acme\\Product"},
        {"quote", "' } { = %"},
    };
    return replacements;
}

void Check(bool bCondition) {
    if (!bCondition)
        std::abort();
}

// Strings keep their terminator, numbers are four bytes, binary may be empty.
void CheckValue(const ScriptValue& value) {
    if (value.dwType == REG_SZ)
        Check(!value.data.empty() && value.data.back() == 0);
    else if (value.dwType == REG_DWORD)
        Check(value.data.size() == 4);
    else
        Check(value.dwType == REG_BINARY);
}

// Keys of a root's body stand at depth 1; no key stands deeper than kMaxDepth.
void CheckBody(const ScriptBody& body, int iDepth) {
    for (const ScriptNamedValue& named : body.values)
        CheckValue(named.value);
    for (const ScriptKey& key : body.children) {
        Check(iDepth <= kMaxDepth);
        Check(key.strName.find_first_not_of('\\') != std::string::npos);
        if (key.defaultValue)
            CheckValue(*key.defaultValue);
        CheckBody(key.body, iDepth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Script script;
    std::string error;
    bool parsed = ParseScript(text, TheReplacements(), &script, &error);
    Check(parsed == error.empty());
    if (!parsed)
        Check(script.empty());
    for (const ScriptRoot& root : script)
        CheckBody(root.body, 1);
    return 0;
}
