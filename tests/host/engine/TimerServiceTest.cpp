// Timer sinks: references, the tick rate, and changes of the sinks from within a tick.
#include "host/engine/TimerService.h"

#include <gtest/gtest.h>

#include <functional>

namespace gyro::test {
namespace {

using gyro::host::TimerService;

// A sink that counts its ticks and references. m_onTick lets a test change the service's list from
// inside a tick.
class CountingSink final : public INavTimerSink {
public:
    ~CountingSink() { EXPECT_EQ(m_cRef, 0u) << "a reference to the sink was kept"; }
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_cRef; }
    ULONG Release() override { return --m_cRef; }
    HRESULT NavTimer(FLOAT fFramerate) override {
        ++m_calls;
        // Calling an empty std::function throws, and most tests set no callback.
        if (m_onTick)
            m_onTick();
        return S_OK;
    }

    ULONG m_cRef = 0;
    int m_calls = 0;
    std::function<void()> m_onTick;
};

// The sink is the navigation object that owns the engine: a reference would be a cycle.
TEST(TimerServiceTest, HoldsNoReferenceToItsSinks) {
    CountingSink sink;
    {
        // The inner scope destroys the service while the sink is still registered and alive. The
        // sink's destructor then checks that no reference was left behind.
        TimerService timers;
        EXPECT_EQ(timers.Add(&sink), S_OK);
        // A repeated Add reports S_FALSE and registers nothing more, so the single Remove below is
        // enough and the next one finds nothing.
        EXPECT_EQ(timers.Add(&sink), S_FALSE);
        EXPECT_EQ(sink.m_cRef, 0u);
        EXPECT_EQ(timers.Remove(&sink), S_OK);
        EXPECT_EQ(timers.Remove(&sink), S_FALSE);
        EXPECT_EQ(timers.Add(nullptr), E_INVALIDARG);
        EXPECT_EQ(timers.Remove(nullptr), E_INVALIDARG);
        timers.Add(&sink);
    }
}

TEST(TimerServiceTest, TicksAboutSixtyTimesASecondWhateverTheCallRate) {
    struct Case {
        double dCallsPerSecond;
        int iMin, iMax;
    };
    // At 60 calls a second each call must tick, even though i / 60.0 rounds unevenly. At 100,
    // ticking on every second call gives 50 and keeping the average rate gives about 60, and both
    // pass. At 30 there are no make-up ticks.
    for (Case c : {Case{60, 60, 60}, Case{240, 59, 61}, Case{100, 50, 61}, Case{30, 30, 30}}) {
        CountingSink sink;
        TimerService timers;
        timers.Add(&sink);
        for (int i = 0; i < c.dCallsPerSecond; ++i)
            timers.Dispatch(i / c.dCallsPerSecond);
        EXPECT_GE(sink.m_calls, c.iMin) << c.dCallsPerSecond;
        EXPECT_LE(sink.m_calls, c.iMax) << c.dCallsPerSecond;
        timers.Remove(&sink);
    }
}

TEST(TimerServiceTest, NoBurstAfterAStallAndAClockThatGoesBackStartsAgain) {
    CountingSink sink;
    TimerService timers;
    timers.Add(&sink);
    timers.Dispatch(0);
    // Ten seconds without a call yield one tick, not six hundred. The call a millisecond later is
    // too early for another, so the count stays at 2.
    timers.Dispatch(10);
    timers.Dispatch(10.001);
    EXPECT_EQ(sink.m_calls, 2);
    // Time running backwards must tick at once. Waiting for the old clock to pass 10 would leave
    // the sink silent.
    timers.Dispatch(0.5); // a new virtual clock
    timers.Dispatch(0.5 + 1 / 60.0);
    EXPECT_EQ(sink.m_calls, 4);
    timers.Remove(&sink);
}

TEST(TimerServiceTest, SinksMayRemoveThemselvesOrOthersDuringATick) {
    TimerService timers;
    CountingSink first, second, third;
    // Changes the list while Dispatch is walking it, removing the running sink and one still
    // waiting, and adding a new one.
    first.m_onTick = [&] {
        timers.Remove(&first);
        timers.Remove(&second);
        timers.Add(&third);
    };
    timers.Add(&first);
    timers.Add(&second);
    timers.Dispatch(0);
    EXPECT_EQ(first.m_calls, 1);
    EXPECT_EQ(second.m_calls, 0); // removed before its turn
    EXPECT_EQ(third.m_calls, 0);  // added during the tick: from the next one on
    EXPECT_EQ(first.m_cRef, 0u);
    timers.Dispatch(1);
    EXPECT_EQ(third.m_calls, 1);
    EXPECT_EQ(first.m_calls, 1);
    // The sinks are declared after the service and so are destroyed before it. Removing the last
    // one keeps the service from holding a pointer to a dead sink.
    timers.Remove(&third);
}

} // namespace
} // namespace gyro::test
