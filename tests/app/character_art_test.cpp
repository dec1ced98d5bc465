// The build's character art: the frames drawn by tools/rig are found where the battle looks
// them up, at both densities.
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Resources.h"

namespace hl {
namespace {

TEST(CharacterArt, TheBattleFindsEachCharactersFramesByTheirPaths) {
    const auto saved = Resources::Roots();
    std::string err;
    ASSERT_TRUE(Resources::Locate({}, &err)) << err;
    const int density = Resources::PictureDensity();
    for (const char* path : {"Textures/Characters/Units/Unit_03/Normal/Shoot/0",
                             "Textures/Characters/Units/Unit_08/Upgrade/Dead/5",
                             "Textures/Characters/Enemies/Enemy_09/Walk/7",
                             "Textures/Characters/Enemies/Enemy_05/Attack/3"}) {
        SCOPED_TRACE(path);
        const Vec2 size = Resources::PictureDesignSize(path);
        EXPECT_EQ(size.x, 240);
        EXPECT_EQ(size.y, 160);
        for (int d : {1, 2}) {
            Resources::SetPictureDensity(d);
            const PictureDataPtr picture = Resources::TakePicture(path);
            EXPECT_EQ(picture->error, "");
            EXPECT_EQ(picture->density, d);
        }
    }
    EXPECT_EQ(
        Resources::LoadPicturesInFolder("Textures/Characters/Enemies/Enemy_05/Attack/Rocks").size(),
        6u);
    EXPECT_EQ(Resources::LoadPicturesInFolder("Textures/Characters/Enemies/Enemy_09/Wifi").size(),
              10u);
    Resources::SetPictureDensity(density);
    Resources::SetRoots(saved);
}

}  // namespace
}  // namespace hl
