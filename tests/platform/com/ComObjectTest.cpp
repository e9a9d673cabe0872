/*
 * Exercises reference counting and interface lookup on a small class with two interfaces, first
 * standing alone and then inside an outer object, and after that the ownership rules of ComPtr.
 * Inner starts with a count of zero, so the first ComPtr or AddRef makes it one. Its destructor
 * bumps g_destroyed, which each test resets at the start and reads to learn when the last
 * reference went.
 */
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

namespace {

struct IFirst : IUnknown {
    virtual int First() = 0;

protected:
    ~IFirst() = default;
};
GYRO_INTERFACE_ID(IFirst, "{11111111-0000-0000-0000-000000000001}");

struct ISecond : IUnknown {
    virtual int Second() = 0;

protected:
    ~ISecond() = default;
};
GYRO_INTERFACE_ID(ISecond, "{11111111-0000-0000-0000-000000000002}");

struct IMissing : IUnknown {
protected:
    ~IMissing() = default;
};
GYRO_INTERFACE_ID(IMissing, "{11111111-0000-0000-0000-000000000003}");

int g_destroyed = 0;

// Both interface bases bring their own IUnknown, so a plain conversion from Inner to IUnknown is
// ambiguous; the tests go through CreatorUnknown instead.
class Inner final : public IFirst, public ISecond, public AggregatableObject<Inner> {
public:
    explicit Inner(IUnknown* outer) : AggregatableObject(outer) {}
    ~Inner() { ++g_destroyed; }

    static std::span<const InterfaceEntry<Inner>> Interfaces() {
        // The first entry ties IUnknown to the IFirst base, one fixed choice between two
        // candidates, which gives the standalone object a single identity.
        static constexpr InterfaceEntry<Inner> kTable[] = {
            EntryAs<IFirst, Inner>(IID_IUnknown),
            EntryFor<IFirst, Inner>(),
            EntryFor<ISecond, Inner>(),
        };
        return kTable;
    }

    GYRO_DELEGATING_IUNKNOWN
    int First() override { return 1; }
    int Second() override { return 2; }
};

// An outer object that counts the references delegated to it.
struct Outer final : IUnknown {
    int refs = 1;
    IUnknown* inner = nullptr;
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        // Asks the inner unknown rather than one of the inner object's interfaces, whose
        // QueryInterface would delegate back here without end.
        return inner->QueryInterface(riid, ppv);
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
};

TEST(ComObject, StandaloneIdentityAndTable) {
    g_destroyed = 0;
    auto* object = new Inner(nullptr);
    ComPtr<IUnknown> unknown(object->CreatorUnknown());
    EXPECT_EQ(object->RefCount(), 1u);

    ComPtr<ISecond> second;
    ASSERT_EQ(unknown.As(&second), S_OK);
    EXPECT_EQ(second->Second(), 2);

    ComPtr<IUnknown> again;
    ASSERT_EQ(second.As(&again), S_OK);
    EXPECT_EQ(again.Get(), unknown.Get()) << "IUnknown must be one pointer";
    EXPECT_EQ(static_cast<void*>(again.Get()), static_cast<void*>(static_cast<IFirst*>(object)));

    // A non-null start value shows that the failed query really writes null.
    void* missing = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(unknown->QueryInterface(IID_IMissing, &missing), E_NOINTERFACE);
    EXPECT_EQ(missing, nullptr) << "a miss nulls the out pointer";
    EXPECT_EQ(unknown->QueryInterface(IID_IFirst, nullptr), E_POINTER);

    // unknown, second and again hold one reference each; dropping the first two leaves the object
    // alive until again goes.
    EXPECT_EQ(object->RefCount(), 3u);
    unknown = nullptr;
    second = nullptr;
    EXPECT_EQ(g_destroyed, 0);
    again = nullptr;
    EXPECT_EQ(g_destroyed, 1);
}

TEST(ComObject, AggregatedObjectDelegatesToItsOuter) {
    g_destroyed = 0;
    Outer outer;
    auto* object = new Inner(&outer);
    IUnknown* inner = object->CreatorUnknown();
    inner->AddRef();
    outer.inner = inner;
    // Under aggregation the inner unknown is a different pointer from IFirst, because the IUnknown
    // methods of IFirst go to the outer object.
    EXPECT_NE(static_cast<void*>(inner), static_cast<void*>(static_cast<IFirst*>(object)));

    // Interfaces reached through the inner unknown count on the outer object.
    ISecond* second = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_ISecond, reinterpret_cast<void**>(&second)), S_OK);
    // The query raised the outer count from 1 to 2, while the object's own count still holds just
    // the AddRef made above.
    EXPECT_EQ(outer.refs, 2);
    EXPECT_EQ(object->RefCount(), 1u);

    // Their IUnknown is the outer object's identity.
    IUnknown* identity = nullptr;
    ASSERT_EQ(second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, &outer);
    identity->Release();
    second->Release();
    EXPECT_EQ(outer.refs, 1);

    // The inner unknown's own IUnknown is itself.
    IUnknown* self = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self)), S_OK);
    EXPECT_EQ(self, inner);
    self->Release();

    inner->Release();
    EXPECT_EQ(g_destroyed, 1);
}

TEST(ComPtr, CountsOneReferencePerOwner) {
    g_destroyed = 0;
    auto* object = new Inner(nullptr);
    {
        ComPtr<IFirst> a(object);
        ComPtr<IFirst> b = a;
        EXPECT_EQ(object->RefCount(), 2u);
        ComPtr<IFirst> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(object->RefCount(), 2u);
        // Detach gives up the pointer without releasing it and Attach takes it back without adding
        // a reference, so the count stays at 2, with a as the other owner.
        IFirst* raw = c.Detach();
        EXPECT_EQ(object->RefCount(), 2u);
        c.Attach(raw);
        EXPECT_EQ(object->RefCount(), 2u);
    }
    EXPECT_EQ(g_destroyed, 1);
}

} // namespace
