/*
 * Turns calls on the fakes into records that tests can query as text or as raw values. Record
 * fixes the name of a pointer argument at the moment of the call, and the query methods then scan
 * the calls in order. Names are matched whole, so asking for "engine.Zoom" does not find
 * "engine.ZoomArea".
 */
#include "CallLog.h"

#include "InterfaceNames.h"

#include <charconv>

namespace gyro::fakes {

Arg Arg::Text(const char* szText) {
    // Becoming a null pointer makes it print as null without quotes, distinct from the text
    // "null".
    if (!szText)
        return Pointer(nullptr);
    Arg arg(Kind::Text);
    arg.m_strText = szText;
    return arg;
}

Arg Arg::Pointer(const void* pValue) {
    Arg arg(Kind::Pointer);
    arg.m_pValue = pValue;
    return arg;
}

// An IID has the same type as a GUID, so this factory is what selects printing by interface name.
Arg Arg::Iid(const IID& iid) {
    Arg arg(Kind::Iid);
    arg.m_guid = iid;
    return arg;
}

// Floats are cut toward zero, so 2.9 gives 2; text, pointers and GUIDs give 0.
std::int64_t Arg::AsInt() const {
    switch (m_kind) {
    case Kind::Int:
        return m_iValue;
    case Kind::Unsigned:
        return m_dwValue;
    case Kind::Float:
        return static_cast<std::int64_t>(m_fValue);
    default:
        return 0;
    }
}

float Arg::AsFloat() const {
    if (m_kind == Kind::Float)
        return m_fValue;
    return static_cast<float>(AsInt());
}

std::string Arg::ToString() const {
    switch (m_kind) {
    case Kind::Int:
        return std::to_string(m_iValue);
    case Kind::Unsigned:
        return std::to_string(m_dwValue);
    case Kind::Float: {
        char buffer[32];
        // Without a format or precision, to_chars writes the shortest text that reads back as the
        // same float, so 0.5f gives "0.5" and 1.0f gives "1", just like the integer 1.
        auto result = std::to_chars(buffer, buffer + sizeof buffer, m_fValue);
        return std::string(buffer, result.ptr);
    }
    case Kind::Text:
        return "\"" + m_strText + "\"";
    case Kind::Pointer:
        if (!m_pValue)
            return "null";
        return m_strText.empty() ? "<ptr>" : m_strText;
    case Kind::Guid:
        return GuidToString(m_guid);
    case Kind::Iid:
        return InterfaceName(m_guid);
    }
    return {};
}

std::string Call::ToString() const {
    std::string text = Name() + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += args[i].ToString();
    }
    return text + ")";
}

// Names are looked up now rather than when printing, so naming or forgetting a pointer later
// leaves recorded calls unchanged.
void CallLog::Record(std::string_view object, std::string_view method,
                     std::initializer_list<Arg> args) {
    Call call{std::string(object), std::string(method), args};
    for (Arg& arg : call.args) {
        if (arg.m_kind != Arg::Kind::Pointer)
            continue;
        auto found = m_pointerNames.find(arg.m_pValue);
        if (found != m_pointerNames.end())
            arg.m_strText = found->second;
    }
    m_calls.push_back(std::move(call));
}

void CallLog::NamePointer(const void* p, std::string strName) {
    m_pointerNames[p] = std::move(strName);
}

// Needed when an object dies, since a new one at the same address would otherwise print under the
// old name.
void CallLog::ForgetPointer(const void* p) {
    m_pointerNames.erase(p);
}

std::vector<Call> CallLog::CallsTo(std::string_view object) const {
    std::vector<Call> calls;
    for (const Call& call : m_calls)
        if (call.strObject == object)
            calls.push_back(call);
    return calls;
}

std::vector<std::string> CallLog::Strings() const {
    std::vector<std::string> strings;
    for (const Call& call : m_calls)
        strings.push_back(call.ToString());
    return strings;
}

std::vector<std::string> CallLog::StringsTo(std::string_view object) const {
    std::vector<std::string> strings;
    for (const Call& call : m_calls)
        if (call.strObject == object)
            strings.push_back(call.ToString());
    return strings;
}

std::vector<std::string> CallLog::Names() const {
    std::vector<std::string> names;
    for (const Call& call : m_calls)
        names.push_back(call.Name());
    return names;
}

std::size_t CallLog::Count(std::string_view name) const {
    std::size_t count = 0;
    for (const Call& call : m_calls)
        if (call.Name() == name)
            ++count;
    return count;
}

// The result points into the log's vector, so it is good only until the next Record or Clear.
const Call* CallLog::Find(std::string_view name) const {
    for (const Call& call : m_calls)
        if (call.Name() == name)
            return &call;
    return nullptr;
}

const Call* CallLog::FindLast(std::string_view name) const {
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it)
        if (it->Name() == name)
            return &*it;
    return nullptr;
}

// Returns copies, which stay usable after more calls are recorded.
std::vector<Call> CallLog::FindAll(std::string_view name) const {
    std::vector<Call> calls;
    for (const Call& call : m_calls)
        if (call.Name() == name)
            calls.push_back(call);
    return calls;
}

std::string CallLog::Dump() const {
    std::string text;
    for (const Call& call : m_calls)
        text += call.ToString() + "\n";
    return text;
}

} // namespace gyro::fakes
