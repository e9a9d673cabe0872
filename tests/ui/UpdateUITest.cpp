/*
 * Checks the flags UpdateUIHandler reports for commands under different view histories, navigation
 * modes, display modes and activation states. The tests attach the object to the fixture's host,
 * change state on that host or through the site, and then query one command at a time. A query is
 * not a pure read: in a special display mode it can end the current navigation mode, so the order
 * of queries matters there.
 */
#include "GyrospectFixture.h"

#include <gmock/gmock.h>

namespace gyro::test {
namespace {

class UpdateUITest : public GyrospectTest {
protected:
    // The starting flags are chosen by the caller, which lets a test tell bits the handler sets
    // from bits it clears or leaves alone.
    INT Flags(UINT menuid, INT in = 0) {
        INT flags = in;
        EXPECT_EQ(commands->UpdateUIHandler(static_cast<INT>(menuid), &flags), S_OK);
        return flags;
    }
    UINT Mode() {
        UINT mode = 99;
        site->GetNavMode(&mode);
        return mode;
    }
};

TEST_F(UpdateUITest, HistoryCommandsFollowTheCountAndTheIndex) {
    struct Case {
        LONG count;
        LONG index;
        INT previous;
        INT next;
    };
    // The index counts from 0: of three views, index 0 has no previous one, index 2 has no next
    // one and index 1 has both.
    const Case cases[] = {
        {0, 0, 0, 0},
        {3, 0, 0, UIF_ENABLED},
        {3, 2, UIF_ENABLED, 0},
        {3, 1, UIF_ENABLED, UIF_ENABLED},
    };
    Attach();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " views, index " << c.index);
        host.Engine().SetViewCount(c.count);
        host.Engine().SetCurrentViewIndex(c.index);
        // Starting with the enabled bit set shows that the handler clears it, where an expected 0
        // could otherwise pass without any work.
        EXPECT_EQ(Flags(ID_VIEW_PREVIOUS, UIF_ENABLED), c.previous);
        EXPECT_EQ(Flags(ID_VIEW_NEXT, UIF_ENABLED), c.next);
    }
}

TEST_F(UpdateUITest, ModeCommandsAreCheckedInTheirMode) {
    const UINT ids[] = {ID_ROTATE, ID_PAN, ID_ZOOM, ID_ZOOM_AREA, ID_SEEK};
    const SHORT modes[] = {NAV_ROTATE, NAV_PAN, NAV_ZOOM, NAV_ZOOMAREA, NAV_SEEK};
    Attach();
    for (SHORT nMode : modes) {
        site->SetNavMode(static_cast<UINT>(nMode), 0);
        // Each mode is tried against all five commands, so a check mark on the wrong command is
        // noticed too.
        for (std::size_t i = 0; i < std::size(ids); ++i) {
            SCOPED_TRACE(testing::Message() << "mode " << nMode << ", command " << ids[i]);
            INT expected = UIF_ENABLED | (modes[i] == nMode ? UIF_CHECKED : 0);
            EXPECT_EQ(Flags(ids[i]), expected);
        }
    }
}

TEST_F(UpdateUITest, OtherCommandsAreEnabledAndOtherBitsPassThrough) {
    Attach();
    for (UINT id : {ID_FIT_ALL, ID_PREFERENCES, ID_SEEK_CONTEXT, 12345u})
        EXPECT_EQ(Flags(id, 0x100), 0x100 | UIF_ENABLED) << id;
    // A disabled command loses its own bit, while the unrelated 0x100 survives.
    EXPECT_EQ(Flags(ID_VIEW_PREVIOUS, 0x101), 0x100);
}

TEST_F(UpdateUITest, SpecialDisplayModesDisableTheOneShotModesAndLeaveThem) {
    struct Case {
        BOOL layout;
        BOOL immersive;
    };
    for (Case c : {Case{1, 0}, Case{0, 1}}) {
        Attach(NAV_PAN);
        host.DisplayConfig().SetLayoutMode(c.layout);
        host.DisplayConfig().SetImmersiveMode(c.immersive);
        commands->UICommandHandler(ID_ZOOM_AREA);
        ASSERT_EQ(host.Meshwerk().ShownCursor(), Cursor(208));
        // Asking about seek disables it but leaves zoom area running; asking about zoom area
        // itself then returns to the pan mode given to Attach. With the two queries swapped, the
        // first mode check would fail.
        EXPECT_EQ(Flags(ID_SEEK), 0);
        EXPECT_EQ(Mode(), static_cast<UINT>(NAV_ZOOMAREA)) << "another command leaves the mode";
        EXPECT_EQ(Flags(ID_ZOOM_AREA), 0);
        EXPECT_EQ(Mode(), static_cast<UINT>(NAV_PAN));
        EXPECT_EQ(host.Meshwerk().ShownCursor(), HCURSOR{});
        EXPECT_EQ(Flags(ID_ROTATE), UIF_ENABLED);
        // No reference may remain once the handler has looked at the configuration.
        EXPECT_EQ(host.DisplayConfig().RefCount(), 0u);
        ReleaseObject();
    }
    Attach(NAV_SEEK);
    // With no configuration on offer, the layout mode set on the next line cannot reach the
    // handler, so seek stays enabled and checked.
    host.Meshwerk().OfferDisplayConfig(nullptr);
    host.DisplayConfig().SetLayoutMode(1);
    EXPECT_EQ(Flags(ID_SEEK), UIF_ENABLED | UIF_CHECKED) << "a view without the configuration";
}

TEST_F(UpdateUITest, InactiveObjectLetsTheManagerFillTheFlags) {
    Attach(NAV_ROTATE);
    site->SetActiveStatus(0);
    EXPECT_EQ(Flags(ID_ROTATE, 0x40), 0x40) << "the object sets no flag itself";
    host.Manager().SetUIFlagsForView(UIF_CHECKED);
    EXPECT_EQ(Flags(ID_PAN), UIF_CHECKED);
    EXPECT_EQ(host.Log().FindLast("manager.UpdateUIForView")->ToString(),
              "manager.UpdateUIForView(32790, 0, 7)");
    INT* pNull = nullptr;
    EXPECT_EQ(commands->UpdateUIHandler(ID_PAN, pNull), E_INVALIDARG);
}

} // namespace
} // namespace gyro::test
