// The build's character art: the frames drawn by tools/rig and the props drawn by tools/props
// are found where the battle looks them up, at both densities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Resources.h"

namespace hl {
namespace {

// Takes one frame from each of two units and two enemies as samples, then counts the pictures in
// two effect folders.
TEST(CharacterArt, TheBattleFindsEachCharactersFramesByTheirPaths) {
    // Roots and picture density are static state of Resources, shared with other tests in the
    // process, so both are remembered here and put back at the end.
    const auto saved = Resources::Roots();
    std::string err;
    ASSERT_TRUE(Resources::Locate({}, &err)) << err;
    const int density = Resources::PictureDensity();
    for (const char* path : {"Textures/Characters/Units/Unit_03/Normal/Shoot/0",
                             "Textures/Characters/Units/Unit_08/Upgrade/Dead/5",
                             "Textures/Characters/Enemies/Enemy_09/Walk/7",
                             "Textures/Characters/Enemies/Enemy_05/Attack/3"}) {
        SCOPED_TRACE(path);
        // The design size must not depend on density: the first path is measured at the density
        // found at the start, the later ones at 2, left by the loop below, and all must give 240
        // by 160.
        const Vec2 size = Resources::PictureDesignSize(path);
        EXPECT_EQ(size.x, 240);
        EXPECT_EQ(size.y, 160);
        for (int d : {1, 2}) {
            Resources::SetPictureDensity(d);
            const PictureDataPtr picture = Resources::TakePicture(path);
            EXPECT_EQ(picture->error, "");
            // Comparing with the requested density catches a picture that loads without error but
            // comes from the other density's file.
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

// Every picture tools/props draws: the card icons and bullets of each unit, then the single props.
std::vector<std::string> PropPaths() {
    // Eight units with four pictures each and twelve single props make 44 paths. Unit 03, for
    // example, adds Unit_03/Icon, Unit_03/IconLock, Bullet_03 and Bullet_03_Upgrade.
    std::vector<std::string> paths;
    // The id is a std::string because joining it to the literals with + would not compile for two
    // plain character pointers.
    for (const std::string id : {"01", "02", "03", "04", "05", "06", "07", "08"}) {
        for (const char* icon : {"/Icon", "/IconLock"})
            paths.push_back("Textures/Characters/Units/Unit_" + id + icon);
        for (const char* skin : {"", "_Upgrade"})
            paths.push_back("Textures/Bullets/Bullet_" + id + skin);
    }
    for (const char* path :
         {"Textures/Characters/Units/UnitIconLock", "Textures/Effects/GoldDrop",
          "Textures/Effects/Critical", "Textures/Effects/FreezeEffect",
          "Textures/Battle/Bars/Frame", "Textures/Battle/Bars/Health", "Textures/Battle/Bars/Shoot",
          "Textures/Battle/Bars/Reload", "Textures/Battle/Bars/Upgrade",
          "Textures/Battle/Alerts/Reload", "Textures/Battle/Alerts/Upgrade",
          "Textures/Battle/UnitPosition/Position"})
        paths.emplace_back(path);
    return paths;
}

TEST(CharacterArt, TheBattleFindsEveryPropAndTheExplosionFrames) {
    const auto saved = Resources::Roots();
    std::string err;
    ASSERT_TRUE(Resources::Locate({}, &err)) << err;
    const int density = Resources::PictureDensity();
    for (const std::string& path : PropPaths()) {
        SCOPED_TRACE(path);
        // Props differ in size, so only a width above zero is asked for, unlike the fixed frame
        // size of the characters.
        EXPECT_GT(Resources::PictureDesignSize(path).x, 0);
        for (int d : {1, 2}) {
            Resources::SetPictureDensity(d);
            const PictureDataPtr picture = Resources::TakePicture(path);
            EXPECT_EQ(picture->error, "");
            EXPECT_EQ(picture->density, d);
        }
    }
    EXPECT_EQ(Resources::LoadPicturesInFolder("Textures/Effects/Explosion").size(), 12u);
    // PropPaths was checked at both densities and the loop ends on 2, so the density from before
    // has to be put back.
    Resources::SetPictureDensity(density);
    Resources::SetRoots(saved);
}

}  // namespace
}  // namespace hl
