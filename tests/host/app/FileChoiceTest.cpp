// The filters gyroview gives the file dialog: the model pair names every format the
// import reads, each pair has patterns, and the dialog reads them as meant.
#include "host/app/FileChoice.h"
#include "platform/win/FileDialogFolder.h"

#include <gtest/gtest.h>

namespace gyro::app {
namespace {

TEST(FileChoiceTest, TheModelFilterTakesEveryFormatTheImportReads) {
    std::vector<win::FileFilter> models =
        win::ParseFileFilter(FileFilterOf(FileKind::kModel).c_str());
    ASSERT_GE(models.size(), 2u);
    EXPECT_EQ(models.back().patterns, std::vector<std::string>{"*.*"}) << "All files last";
    for (const char* pszName : {"part.STL", "a.obj", "b.ply", "c.off", "d.gltf", "e.glb", "f.3mf",
                                "g.dae", "h.fbx", "i.3ds"})
        EXPECT_TRUE(win::MatchesFilter(pszName, models[0])) << pszName;
    EXPECT_FALSE(win::MatchesFilter("view.gyrosession", models[0]));
    EXPECT_FALSE(win::MatchesFilter("shot.png", models[0]));

    std::vector<win::FileFilter> sessions =
        win::ParseFileFilter(FileFilterOf(FileKind::kSession).c_str());
    EXPECT_TRUE(win::MatchesFilter("view.gyrosession", sessions.at(0)));
    EXPECT_FALSE(win::MatchesFilter("a.obj", sessions.at(0)));
    std::vector<win::FileFilter> pictures =
        win::ParseFileFilter(FileFilterOf(FileKind::kPicture).c_str());
    EXPECT_TRUE(win::MatchesFilter("view.PNG", pictures.at(0)));
    EXPECT_EQ(pictures.size(), 2u);
}

} // namespace
} // namespace gyro::app
