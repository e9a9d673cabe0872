// Building blocks of a reference-counted object: QueryInterface from an interface
// table, and the inner/outer unknown split that lets an object be aggregated.
#pragma once

#include "Unknown.h"

#include <atomic>
#include <cassert>
#include <span>

// One row of an object's interface table: the id and how to reach that interface.
template <class Class> struct InterfaceEntry {
    const IID* iid;
    IUnknown* (*cast)(Class*);
};

// The row for interface I, implemented by Class.
template <class I, class Class> constexpr InterfaceEntry<Class> EntryFor() {
    return {&IidOf<I>(), [](Class* p) -> IUnknown* { return static_cast<I*>(p); }};
}

// A row answering `iid` with the interface Via (for IUnknown, which has several
// paths in a class with many interfaces).
template <class Via, class Class> constexpr InterfaceEntry<Class> EntryAs(const IID& iid) {
    return {&iid, [](Class* p) -> IUnknown* { return static_cast<Via*>(p); }};
}

// Looks riid up in the table; on a hit the pointer is handed out with a reference
// added through it, on a miss *ppv is set to null and E_NOINTERFACE returned.
template <class Class>
HRESULT QueryInterfaceFromTable(Class* self, std::span<const InterfaceEntry<Class>> table,
                                REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    for (const auto& entry : table) {
        if (*entry.iid == riid) {
            IUnknown* p = entry.cast(self);
            p->AddRef();
            *ppv = p;
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}

// Identity and lifetime of an object that may live inside an outer object.
//
// Derived declares `static std::span<const InterfaceEntry<Derived>> Interfaces()`
// (a function, so the table is built where the class is complete) and
// implements its interfaces' IUnknown methods with GYRO_DELEGATING_IUNKNOWN. Standing
// alone, those methods work on the object's own count; aggregated, they delegate to
// the outer object, which holds the non-delegating InnerUnknown() and through it the
// object's lifetime. The count starts at 0; the last InternalRelease deletes Derived.
template <class Derived> class AggregatableObject {
public:
    explicit AggregatableObject(IUnknown* pOuter) : m_inner(this), m_pOuter(pOuter) {}
    AggregatableObject(const AggregatableObject&) = delete;
    AggregatableObject& operator=(const AggregatableObject&) = delete;

    bool IsAggregated() const { return m_pOuter != nullptr; }

    // The unknown a creator hands out: the inner one when aggregated, else the
    // object's identity (its IUnknown row).
    IUnknown* CreatorUnknown() {
        if (m_pOuter)
            return &m_inner;
        return IdentityUnknown();
    }

    // The object's controlling unknown: what identity queries must go through.
    IUnknown* ControllingUnknown() { return m_pOuter ? m_pOuter : IdentityUnknown(); }

    HRESULT InternalQueryInterface(REFIID riid, void** ppv) {
        return QueryInterfaceFromTable<Derived>(Self(), Derived::Interfaces(), riid, ppv);
    }
    ULONG InternalAddRef() { return ++m_cRef; }
    ULONG InternalRelease() {
        assert(m_cRef > 0 && "Release without a matching AddRef");
        ULONG count = --m_cRef;
        if (count == 0)
            delete Self();
        return count;
    }

    HRESULT DelegatingQueryInterface(REFIID riid, void** ppv) {
        return m_pOuter ? m_pOuter->QueryInterface(riid, ppv) : InternalQueryInterface(riid, ppv);
    }
    ULONG DelegatingAddRef() { return m_pOuter ? m_pOuter->AddRef() : InternalAddRef(); }
    ULONG DelegatingRelease() { return m_pOuter ? m_pOuter->Release() : InternalRelease(); }

    ULONG RefCount() const { return m_cRef; }

protected:
    ~AggregatableObject() = default;

private:
    // The non-delegating unknown: its IUnknown is itself, everything else is the
    // object's table, and its count is the object's own.
    class Inner final : public IUnknown {
    public:
        explicit Inner(AggregatableObject* owner) : m_owner(owner) {}
        HRESULT QueryInterface(REFIID riid, void** ppv) override {
            if (ppv && riid == IID_IUnknown) {
                *ppv = static_cast<IUnknown*>(this);
                AddRef();
                return S_OK;
            }
            return m_owner->InternalQueryInterface(riid, ppv);
        }
        ULONG AddRef() override { return m_owner->InternalAddRef(); }
        ULONG Release() override { return m_owner->InternalRelease(); }

    private:
        AggregatableObject* m_owner;
    };

    Derived* Self() { return static_cast<Derived*>(this); }
    IUnknown* IdentityUnknown() {
        for (const auto& entry : Derived::Interfaces())
            if (*entry.iid == IID_IUnknown)
                return entry.cast(Self());
        assert(false && "interface table lacks IUnknown");
        return nullptr;
    }

    Inner m_inner;
    IUnknown* m_pOuter;
    std::atomic<ULONG> m_cRef{0};
};

// The IUnknown methods of a class derived from AggregatableObject.
#define GYRO_DELEGATING_IUNKNOWN                                                                   \
    HRESULT QueryInterface(REFIID riid, void** ppv) override {                                     \
        return DelegatingQueryInterface(riid, ppv);                                                \
    }                                                                                              \
    ULONG AddRef() override {                                                                      \
        return DelegatingAddRef();                                                                 \
    }                                                                                              \
    ULONG Release() override {                                                                     \
        return DelegatingRelease();                                                                \
    }

// A plain (not aggregatable) reference-counted base for platform and host objects:
// Derived provides Interfaces() and uses GYRO_SIMPLE_IUNKNOWN.
template <class Derived> class RefCountedObject {
public:
    HRESULT InternalQueryInterface(REFIID riid, void** ppv) {
        return QueryInterfaceFromTable<Derived>(static_cast<Derived*>(this), Derived::Interfaces(),
                                                riid, ppv);
    }
    ULONG InternalAddRef() { return ++m_cRef; }
    ULONG InternalRelease() {
        assert(m_cRef > 0 && "Release without a matching AddRef");
        ULONG count = --m_cRef;
        if (count == 0)
            delete static_cast<Derived*>(this);
        return count;
    }
    ULONG RefCount() const { return m_cRef; }

protected:
    RefCountedObject() = default;
    ~RefCountedObject() = default;

private:
    std::atomic<ULONG> m_cRef{0};
};

#define GYRO_SIMPLE_IUNKNOWN                                                                       \
    HRESULT QueryInterface(REFIID riid, void** ppv) override {                                     \
        return InternalQueryInterface(riid, ppv);                                                  \
    }                                                                                              \
    ULONG AddRef() override {                                                                      \
        return InternalAddRef();                                                                   \
    }                                                                                              \
    ULONG Release() override {                                                                     \
        return InternalRelease();                                                                  \
    }
