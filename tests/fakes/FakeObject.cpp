/*
 * Keeps the state behind each fake: a reference count, tables of scripted answers and the pointers
 * named in the shared log. A recorded method call is logged first and then answered from the
 * script, or with S_OK when there is none. The destructor reports leaked references and withdraws
 * the names, so the log must outlive the fakes.
 */
#include "FakeObject.h"

#include "InterfaceNames.h"

#include <algorithm>

namespace gyro::fakes {

FakeObject::FakeObject(CallLog& log, std::string strName, std::span<const std::string_view> methods)
    : m_log(log), m_strName(std::move(strName)), m_methods(methods) {}

FakeObject::~FakeObject() {
    // A later object may reuse the same address and would otherwise appear in the log under this
    // fake's name.
    for (const void* p : m_namedPointers)
        m_log.ForgetPointer(p);
    if (m_cRef != 0)
        ADD_FAILURE() << m_strName << " destroyed with " << m_cRef
                      << " reference(s) still held by the code under test";
}

testing::AssertionResult FakeObject::IsBalanced(ULONG expected) const {
    if (m_bReleasedTooOften)
        return testing::AssertionFailure() << m_strName << " was released more often than added";
    if (m_cRef != expected)
        return testing::AssertionFailure() << m_strName << " holds " << m_cRef
                                           << " reference(s) where " << expected << " are expected";
    return testing::AssertionSuccess();
}

ULONG FakeObject::FakeRelease() {
    // The count is unsigned, so decrementing zero would wrap to a huge value; it stays at zero,
    // and the flag makes IsBalanced fail from then on.
    if (m_cRef == 0) {
        m_bReleasedTooOften = true;
        ADD_FAILURE() << m_strName << ".Release() without a matching AddRef";
        return 0;
    }
    return --m_cRef;
}

void FakeObject::FailQueryInterface(const IID& iid, HRESULT hr) {
    m_failedQueries[iid] = hr;
}

void FakeObject::OfferInterface(const IID& iid, IUnknown* pUnknown) {
    if (pUnknown)
        m_offered[iid] = pUnknown;
    else
        m_offered.erase(iid);
}

void FakeObject::SetResult(std::string_view method, HRESULT hr) {
    // A misspelt name would otherwise be stored but never matched, and the test would run on with
    // S_OK unnoticed.
    if (!KnowsMethod(method)) {
        ADD_FAILURE() << m_strName << " has no method " << method << " to script";
        return;
    }
    m_results.insert_or_assign(std::string(method), hr);
}

HRESULT FakeObject::RecordAs(std::string_view object, std::string_view method,
                             std::initializer_list<Arg> args) {
    m_log.Record(object, method, args);
    return ResultOf(method);
}

HRESULT FakeObject::ResultOf(std::string_view method) const {
    auto found = m_results.find(method);
    return found == m_results.end() ? S_OK : found->second;
}

void FakeObject::NameInLog(const void* pInterface, std::string strName) {
    m_log.NamePointer(pInterface, std::move(strName));
    m_namedPointers.push_back(pInterface);
}

std::optional<HRESULT> FakeObject::ScriptedQuery(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    // Failures are looked up before offers, so an id scripted both ways fails.
    if (auto failed = m_failedQueries.find(riid); failed != m_failedQueries.end()) {
        *ppv = nullptr;
        return failed->second;
    }
    if (auto offered = m_offered.find(riid); offered != m_offered.end()) {
        // The reference counts on the offered object, not on this fake. The table itself holds
        // none, so that object must still be alive here.
        offered->second->AddRef();
        *ppv = offered->second;
        return S_OK;
    }
    return std::nullopt;
}

bool FakeObject::KnowsMethod(std::string_view method) const {
    return std::find(m_methods.begin(), m_methods.end(), method) != m_methods.end();
}

} // namespace gyro::fakes
