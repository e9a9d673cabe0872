// What every fake host object shares: an exact reference count that never deletes the
// object (fakes live on the stack or in a fixture), QueryInterface from the fake's
// table with failures a test can script per interface id, scripted method results,
// and recording into the shared call log.
#pragma once

#include "CallLog.h"
#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gyro::fakes {

class FakeObject {
public:
    FakeObject(const FakeObject&) = delete;
    FakeObject& operator=(const FakeObject&) = delete;

    const std::string& Name() const { return m_strName; }
    CallLog& Log() const { return m_log; }

    // References handed out and not yet released; the fake's owner holds none.
    ULONG RefCount() const { return m_cRef; }
    // Success when every reference was released (all but `expected` ones held by
    // someone the test knows of) and Release never went below zero.
    testing::AssertionResult IsBalanced(ULONG expected = 0) const;

    // QueryInterface for iid fails with hr (the out pointer is nulled).
    void FailQueryInterface(const IID& iid, HRESULT hr = E_NOINTERFACE);
    // QueryInterface for iid hands out pUnknown, another object's interface (pass the
    // interface pointer itself); null withdraws the offer.
    void OfferInterface(const IID& iid, IUnknown* pUnknown);
    // The method (its name as in the log) returns hr from now on. On a failure result a
    // method leaves scalar out-parameters as they are and nulls interface ones.
    void SetResult(std::string_view method, HRESULT hr);

protected:
    FakeObject(CallLog& log, std::string strName, std::span<const std::string_view> methods);
    ~FakeObject();

    ULONG FakeAddRef() { return ++m_cRef; }
    ULONG FakeRelease();

    // Records the query, then answers it.
    template <class Self> HRESULT FakeQueryInterface(Self* self, REFIID riid, void** ppv) {
        m_log.Record(m_strName, "QueryInterface", {Arg::Iid(riid)});
        return AnswerQuery(self, riid, ppv);
    }
    // Answers a query without recording it (for hand-outs the component did not ask for).
    template <class Self> HRESULT AnswerQuery(Self* self, REFIID riid, void** ppv) {
        if (auto scripted = ScriptedQuery(riid, ppv))
            return *scripted;
        return QueryInterfaceFromTable<Self>(self, Self::Interfaces(), riid, ppv);
    }

    // Records the call on this object and returns the method's scripted result.
    HRESULT Record(std::string_view method, std::initializer_list<Arg> args) {
        return RecordAs(m_strName, method, args);
    }
    // The same under another object name (a fake implementing several interfaces).
    HRESULT RecordAs(std::string_view object, std::string_view method,
                     std::initializer_list<Arg> args);
    HRESULT ResultOf(std::string_view method) const;

    // Names an interface pointer of this fake in the log.
    void NameInLog(const void* pInterface, std::string strName);

private:
    // The answer when the query is scripted (failed or offered); nothing otherwise.
    std::optional<HRESULT> ScriptedQuery(REFIID riid, void** ppv);
    bool KnowsMethod(std::string_view method) const;

    CallLog& m_log;
    std::string m_strName;
    std::span<const std::string_view> m_methods;
    ULONG m_cRef = 0;
    bool m_bReleasedTooOften = false;
    std::unordered_map<IID, HRESULT> m_failedQueries;
    std::unordered_map<IID, IUnknown*> m_offered;
    std::map<std::string, HRESULT, std::less<>> m_results;
    std::vector<const void*> m_namedPointers;
};

// The IUnknown methods of a fake derived from FakeObject; Self has a static Interfaces().
#define GYRO_FAKE_IUNKNOWN                                                                         \
    HRESULT QueryInterface(REFIID riid, void** ppv) override {                                     \
        return FakeQueryInterface(this, riid, ppv);                                                \
    }                                                                                              \
    ULONG AddRef() override {                                                                      \
        return FakeAddRef();                                                                       \
    }                                                                                              \
    ULONG Release() override {                                                                     \
        return FakeRelease();                                                                      \
    }

// Hands out p with a reference for an interface out-parameter (null stays null).
template <class I> void HandOut(I* p, I** pp) {
    if (p)
        p->AddRef();
    *pp = p;
}

} // namespace gyro::fakes
