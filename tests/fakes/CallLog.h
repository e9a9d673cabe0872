// The ordered record of every call the component makes on the fake host, shared by all
// fakes of one test. Each call reads as "object.Method(arg, ...)" with floats in their
// shortest round-trip form, so a test can compare text bit for bit or read raw values.
#pragma once

#include "platform/com/Guid.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gyro::fakes {

// One argument of a recorded call: its raw value and how it prints.
class Arg {
public:
    enum class Kind { Int, Unsigned, Float, Text, Pointer, Guid, Iid };

    Arg(std::int32_t iValue) : m_kind(Kind::Int), m_iValue(iValue) {}
    Arg(std::uint32_t dwValue) : m_kind(Kind::Unsigned), m_dwValue(dwValue) {}
    Arg(float fValue) : m_kind(Kind::Float), m_fValue(fValue) {}
    Arg(const GUID& guid) : m_kind(Kind::Guid), m_guid(guid) {}
    // Handles print as their 32-bit value.
    template <class Tag> Arg(Handle<Tag> h) : m_kind(Kind::Unsigned), m_dwValue(h.value) {}

    // A string argument; a null one prints as null.
    static Arg Text(const char* szText);
    // An interface or other pointer; it prints as the name the log knows it by.
    static Arg Pointer(const void* pValue);
    // An interface id; it prints as the interface's name.
    static Arg Iid(const IID& iid);

    Kind GetKind() const { return m_kind; }
    std::int64_t AsInt() const;
    float AsFloat() const;
    const std::string& AsText() const { return m_strText; }
    const void* AsPointer() const { return m_pValue; }
    const GUID& AsGuid() const { return m_guid; }
    std::string ToString() const;

private:
    friend class CallLog;
    explicit Arg(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    std::int64_t m_iValue = 0;
    std::uint32_t m_dwValue = 0;
    float m_fValue = 0.0f;
    GUID m_guid{};
    const void* m_pValue = nullptr;
    std::string m_strText; // the text, or the pointer's name
};

// One recorded call.
struct Call {
    std::string strObject;
    std::string strMethod;
    std::vector<Arg> args;

    // "object.Method"
    std::string Name() const { return strObject + "." + strMethod; }
    // "object.Method(arg, ...)"
    std::string ToString() const;

    std::int64_t Int(std::size_t i) const { return args.at(i).AsInt(); }
    float Float(std::size_t i) const { return args.at(i).AsFloat(); }
    const std::string& Text(std::size_t i) const { return args.at(i).AsText(); }
    const void* Pointer(std::size_t i) const { return args.at(i).AsPointer(); }
};

class CallLog {
public:
    void Record(std::string_view object, std::string_view method, std::initializer_list<Arg> args);

    // Pointer arguments equal to p print as strName from now on ("<ptr>" otherwise).
    void NamePointer(const void* p, std::string strName);
    void ForgetPointer(const void* p);

    const std::vector<Call>& Calls() const { return m_calls; }
    // The calls made on one object, in order.
    std::vector<Call> CallsTo(std::string_view object) const;
    // ToString of every call, or of those made on one object.
    std::vector<std::string> Strings() const;
    std::vector<std::string> StringsTo(std::string_view object) const;
    // "object.Method" of every call.
    std::vector<std::string> Names() const;

    // name is "object.Method".
    std::size_t Count(std::string_view name) const;
    // The first or last call of that name, or null.
    const Call* Find(std::string_view name) const;
    const Call* FindLast(std::string_view name) const;
    std::vector<Call> FindAll(std::string_view name) const;

    void Clear() { m_calls.clear(); }
    // One call per line, for failure messages.
    std::string Dump() const;

private:
    std::vector<Call> m_calls;
    std::map<const void*, std::string> m_pointerNames;
};

} // namespace gyro::fakes
