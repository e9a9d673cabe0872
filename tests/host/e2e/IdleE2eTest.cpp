// An idle viewer does not wake: its clock tick runs only while a frame is due, a
// transition glides or a timer sink of the navigation mode is registered.
#include "E2eFixture.h"

namespace gyro::test {
namespace {

class IdleTest : public ViewerTest {
protected:
    void SetUp() override {
        StartOnBox({0, 0, 0});
        Place({0, 0, 10}, {0, 0, 0});
    }
    bool Ticking() const { return m_pViewer->Window().IsTicking(); }
};

TEST_F(IdleTest, TheTickRunsOnlyWhileSomethingNeedsIt) {
    Run("wait 100\n");
    EXPECT_FALSE(Ticking()) << "idle after the first frames";

    // A gliding Fit All ticks until it ends, then the tick stops.
    Run("set transitions 1\n"
        "command fit-all\n"
        "wait 1\n");
    EXPECT_TRUE(Ticking()) << "during the transition";
    Run("wait 3000\n");
    EXPECT_FALSE(Ticking()) << "after the transition";

    // An accelerated drag registers the mode's timer sink: it is ticked while the
    // pointer holds still, until the button goes up.
    Run("set accel 1\n"
        "command rotate\n"
        "press left 200 150\n"
        "move 200 150\n"
        "wait 500\n");
    EXPECT_TRUE(Ticking()) << "a held accelerated drag";
    Run("release left 200 150\n"
        "wait 100\n");
    EXPECT_FALSE(Ticking()) << "after the drag";
}

} // namespace
} // namespace gyro::test
