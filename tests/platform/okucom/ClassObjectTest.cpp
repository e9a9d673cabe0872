/*
 * Tests the in-process table of class objects: registering a factory under a class id, creating
 * objects through it, and revoking it by cookie. ProbeFactory carries a number that its probes
 * report, so a test can tell which registration served a request, and its reference count shows
 * who still holds it. Registrations outlive the call that makes them, so the fixture notes every
 * cookie it gets from Register and revokes it at the end. Classes not registered fall through to
 * the fixture's temporary registry.
 */
#include "Counting.h"
#include "RegistryFixture.h"
#include "platform/com/ComPtr.h"
#include "platform/okucom/OKUComCreate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gyro::test::IID_IProbe;
using gyro::test::IProbe;
using gyro::test::ProbeFactory;

constexpr CLSID kClass = MakeGuid("{7A11C0DE-0000-4000-8000-0000000000A1}");
constexpr CLSID kUnknownClass = MakeGuid("{7A11C0DE-0000-4000-8000-0000000000A2}");

// Classes the process does not register are looked for in a temporary registry.
class ClassObjectTest : public gyro::test::RegistryTest {
protected:
    // Revokes what a test left registered, so that it can't answer for kClass in the next one.
    // Cookies a test has already revoked are tried again and merely return an error, which is
    // ignored.
    ~ClassObjectTest() override {
        for (DWORD c : m_cookies)
            OKURevokeClassObject(c);
    }
    DWORD Register(REFCLSID rclsid, IUnknown* pObject) {
        DWORD cookie = 0;
        EXPECT_EQ(OKURegisterClassObject(rclsid, pObject, &cookie), S_OK);
        EXPECT_NE(cookie, 0u);
        m_cookies.push_back(cookie);
        return cookie;
    }
    // Returns -1 when creation fails; the factories used with it carry positive numbers, so the
    // two can't be confused.
    int CreateValue(REFCLSID rclsid) {
        ComPtr<IProbe> probe;
        HRESULT hr = OKUCoCreateInstance(rclsid, nullptr, CLSCTX_INPROC_SERVER, IID_IProbe,
                                         probe.ReleaseAndGetVoidAddress());
        return SUCCEEDED(hr) ? probe->Value() : -1;
    }

    std::vector<DWORD> m_cookies;
};

TEST_F(ClassObjectTest, RegisteredClassObjectCreatesAndRevokeReleasesIt) {
    ComPtr<ProbeFactory> factory(new ProbeFactory(7));
    DWORD cookie = Register(kClass, factory.Get());
    // One reference belongs to the test's pointer and one to the registration.
    EXPECT_EQ(factory->RefCount(), 2u);

    ComPtr<IProbe> probe;
    ASSERT_EQ(OKUCoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IProbe,
                                  probe.ReleaseAndGetVoidAddress()),
              S_OK);
    EXPECT_EQ(probe->Value(), 7);
    EXPECT_EQ(factory->RefCount(), 2u) << "creation must not keep a reference";

    EXPECT_EQ(OKURevokeClassObject(cookie), S_OK);
    EXPECT_EQ(factory->RefCount(), 1u);
    EXPECT_EQ(OKURevokeClassObject(cookie), E_INVALIDARG) << "a cookie is revoked once";
    // With the registration gone, the lookup turns to the temporary registry, which has no entry
    // for the class.
    EXPECT_EQ(CreateValue(kClass), -1);
}

TEST_F(ClassObjectTest, NewestRegistrationWinsUntilRevoked) {
    ComPtr<ProbeFactory> older(new ProbeFactory(1));
    ComPtr<ProbeFactory> newer(new ProbeFactory(2));
    Register(kClass, older.Get());
    DWORD newerCookie = Register(kClass, newer.Get());
    // Two registrations of one class must get different cookies, or revoking the newer could
    // remove the older.
    EXPECT_NE(m_cookies[0], newerCookie);
    EXPECT_EQ(CreateValue(kClass), 2);
    // Revoking the newer one uncovers the older, which stayed registered underneath.
    OKURevokeClassObject(newerCookie);
    EXPECT_EQ(CreateValue(kClass), 1);
}

TEST_F(ClassObjectTest, FailuresNullTheOutPointer) {
    ComPtr<ProbeFactory> factory(new ProbeFactory(3));
    Register(kClass, factory.Get());
    // Supplies a non-null address to start from, so a null afterwards proves that the failing call
    // wrote it.
    int garbage = 0;
    // Each row spoils one argument of an otherwise good call. The second shows that a registered
    // class is still not found when the context leaves out in-process servers. The last passes an
    // outer object but asks for IID_IProbe; COM allows aggregation only when IUnknown is
    // requested.
    struct Case {
        const char* what;
        const CLSID* clsid;
        DWORD context;
        IUnknown* outer;
        const IID* iid;
        HRESULT expected;
    } cases[] = {
        {"unknown class", &kUnknownClass, CLSCTX_INPROC_SERVER, nullptr, &IID_IProbe,
         REGDB_E_CLASSNOTREG},
        {"no in-process context", &kClass, 0x4, nullptr, &IID_IProbe, REGDB_E_CLASSNOTREG},
        {"interface the object lacks", &kClass, CLSCTX_INPROC_SERVER, nullptr, &IID_IClassFactory,
         E_NOINTERFACE},
        {"aggregation refused by the class", &kClass, CLSCTX_INPROC_SERVER, factory.Get(),
         &IID_IProbe, CLASS_E_NOAGGREGATION},
    };
    for (const Case& c : cases) {
        void* pv = &garbage;
        EXPECT_EQ(OKUCoCreateInstance(*c.clsid, c.outer, c.context, *c.iid, &pv), c.expected)
            << c.what;
        EXPECT_EQ(pv, nullptr) << c.what;
    }
    // Without an out pointer there is nothing to null, so the call reports E_POINTER even though
    // the class is registered.
    EXPECT_EQ(OKUCoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IProbe, nullptr),
              E_POINTER);
}

TEST_F(ClassObjectTest, OuterObjectReachesTheClassObject) {
    ComPtr<ProbeFactory> factory(new ProbeFactory(4));
    ComPtr<ProbeFactory> outer(new ProbeFactory(0));
    Register(kClass, factory.Get());
    ComPtr<IUnknown> inner;
    // Asks for IID_IUnknown, as aggregation requires, so the factory accepts the outer object
    // here.
    ASSERT_EQ(OKUCoCreateInstance(kClass, outer.Get(), CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  inner.ReleaseAndGetVoidAddress()),
              S_OK);
    // The factory must see the very pointer the caller passed, not a wrapper or null.
    EXPECT_EQ(factory->m_pLastOuter, outer.Get());
}

TEST_F(ClassObjectTest, ClassObjectWithoutFactoryInterfaceFails) {
    // A probe is a valid object but no class factory. Registration accepts it, and the missing
    // interface comes to light only at creation.
    ComPtr<IUnknown> notAFactory(new gyro::test::Probe(5));
    Register(kClass, notAFactory.Get());
    void* pv = nullptr;
    EXPECT_EQ(OKUCoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IProbe, &pv),
              E_NOINTERFACE);
}

TEST_F(ClassObjectTest, RegistrationRejectsNullArguments) {
    ComPtr<ProbeFactory> factory(new ProbeFactory(6));
    DWORD cookie = 0;
    EXPECT_EQ(OKURegisterClassObject(kClass, nullptr, &cookie), E_INVALIDARG);
    EXPECT_EQ(OKURegisterClassObject(kClass, factory.Get(), nullptr), E_POINTER);
    // A count of 1 shows that the refused registration kept no reference to the factory.
    EXPECT_EQ(factory->RefCount(), 1u);
    // Zero is no valid cookie, in keeping with Register, which expects a non-zero one.
    EXPECT_EQ(OKURevokeClassObject(0), E_INVALIDARG);
}

} // namespace
