/*
 * Tests how pictures packed in an atlas and pictures in files of their own are found by the same
 * kind of name. Fixtures write PNGs whose pixels hold their own coordinates, plus JSON indexes,
 * into a scratch folder that Resources searches, so a pixel's value tells where it was read from.
 * Lookups and listings go through static Resources calls, whose density setting and kept listings
 * are shared state. The density is therefore set before files under 1x/ are looked up, and the
 * cache is cleared where a changed folder must be seen.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Resources.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

// A w x h picture whose pixel (x, y) is 0xFF000000 | x << 8 | y, saved at <scratch>/<file>.png.
void WriteCoords(const test::ScratchResources& res, const std::string& file, int w, int h) {
    auto path = res.dir.path() / (file + ".png");
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Rows are stepped by the surface's pitch, which is in bytes and may be larger than w * 4,
    // hence the division by 4 to count in pixels. Coordinates up to 255 fit their byte, enough for
    // the 120 x 40 atlas.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                0xFF000000u | Uint32(x) << 8 | Uint32(y);
    // A fatal assertion needs a function returning void and leaves just this helper, so the
    // calling test carries on after a failure here.
    ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// The index names frames relative to Textures/Characters, so its "Test/Hero/Idle/0" is the picture
// "0" of this folder.
const char* kFolder = "Textures/Characters/Test/Hero/Idle";

// Frames 0..11 of kFolder packed in a 120 x 40 atlas (ten a row, 10 x 20 each), one of another
// folder, and one frame whose rectangle lies outside the atlas.
struct HeroAtlas {
    // Held as a member so that the scratch folder lasts as long as the fixture that a test keeps
    // on its stack.
    test::ScratchResources res;
    HeroAtlas() {
        WriteCoords(res, "1x/Textures/Characters/Atlases/Hero", 120, 40);
        std::string frames;
        // Frame 11 gets x = 11 % 10 * 10 = 10 and y = 11 / 10 * 20 = 20. An entry ends in a comma,
        // so another entry has to follow the loop's output for the JSON to be valid.
        for (int i = 0; i < 12; ++i)
            frames += "\"Test/Hero/Idle/" + std::to_string(i) + "\":[" +
                      std::to_string(i % 10 * 10) + "," + std::to_string(i / 10 * 20) + ",10,20],";
        // Broken starts at (115, 30) and is 10 x 20, so it would end at (125, 50), past both edges
        // of the 120 x 40 atlas.
        res.dir.Write(
            "1x/Textures/Characters/Atlases/Hero.json",
            R"({"picture":"Textures/Characters/Atlases/Hero","width":120,"height":40,
                          "frames":{)" +
                frames +
                R"("Test/Hero/Walk/0":[100,20,10,20],"Test/Hero/Idle/Broken":[115,30,10,20]}})");
    }
};

}  // namespace

TEST(AtlasIndex, FolderListsItsIndexedFramesAndOwnFilesOnceInNameOrder) {
    HeroAtlas a;
    WriteCoords(a.res, std::string(kFolder) + "/Extra", 4, 4);  // not in the index
    WriteCoords(a.res, std::string(kFolder) + "/3", 4, 4);      // also in the index
    Resources::SetPictureDensity(1);
    std::vector<std::string> names;
    for (const PictureRef& p : Resources::LoadPicturesInFolder(kFolder)) {
        names.push_back(p.name);
        EXPECT_EQ(p.path, std::string(kFolder) + "/" + p.name);
    }
    // Twelve frames plus Extra make 13 names, with 3 merged into one although it is both a frame
    // and a file. The order is that of strings, not numbers: "10" and "11" come before "2", and
    // digits before letters.
    const std::vector<std::string> want{"0", "1", "10", "11", "2", "3",    "4",
                                        "5", "6", "7",  "8",  "9", "Extra"};
    EXPECT_EQ(names, want);
    // A listing does not go down into subfolders: the parent of Idle has no pictures of its own.
    EXPECT_EQ(Resources::LoadPicturesInFolder("Textures/Characters/Test/Hero").size(), 0u);
    auto pic = Resources::LoadPicture(std::string(kFolder) + "/11");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->file.filename(), "Hero.png");
    // The size is that of the frame, not the 120 x 40 of the file it sits in.
    EXPECT_EQ(Resources::PictureDesignSize(std::string(kFolder) + "/11"), Vec2(10, 20));
}

TEST(AtlasIndex, FrameTakenAloneIsItsRectangleOfTheAtlas) {
    HeroAtlas a;
    Resources::SetPictureDensity(1);
    PictureDataPtr frame = Resources::TakePicture(std::string(kFolder) + "/11");
    // Checked fatally, like the sizes below, because front() and back() need a non-empty pixel
    // array.
    ASSERT_TRUE(frame->error.empty()) << frame->error;
    ASSERT_EQ(frame->width, 10);
    ASSERT_EQ(frame->height, 20);
    // Frame 11 is at (10, 20): its top-left pixel is the atlas's (10, 20), its last (19, 39).
    EXPECT_EQ(frame->pixels.front(), 0xFF000000u | 10u << 8 | 20u);
    EXPECT_EQ(frame->pixels.back(), 0xFF000000u | 19u << 8 | 39u);
}

TEST(AtlasIndex, PictureTheIndexCannotPlaceFallsBackToItsOwnFileOrSaysWhy) {
    HeroAtlas a;
    Resources::SetPictureDensity(1);
    // The 3 x 5 size differs from the indexed 10 x 20, so a width of 3 further down proves that
    // this file was used.
    WriteCoords(a.res, std::string("1x/") + kFolder + "/Broken", 3, 5);
    // The capture has to start before the first lookup, or the error about the index could be
    // missed.
    test::LogCapture log;
    // Outside the atlas: reported with the index and the frame, then drawn from its own file.
    EXPECT_FALSE(Resources::FindAtlasFrame(std::string(kFolder) + "/Broken"));
    auto errors = log.Lines("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Hero.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Test/Hero/Idle/Broken"), std::string::npos) << errors[0];
    PictureDataPtr own = Resources::TakePicture(std::string(kFolder) + "/Broken");
    EXPECT_EQ(own->width, 3);
    // Neither indexed nor a file: the error names the picture.
    PictureDataPtr missing = Resources::TakePicture(std::string(kFolder) + "/12");
    EXPECT_TRUE(missing->pixels.empty());
    EXPECT_NE(missing->error.find(std::string(kFolder) + "/12"), std::string::npos);
    EXPECT_NE(missing->error.find("not found"), std::string::npos);
}

TEST(AtlasIndex, MalformedIndexIsReportedAndItsPicturesLoadFromTheirFiles) {
    test::ScratchResources res;
    // Here frames is an array of numbers instead of an object that maps names to rectangles.
    res.dir.Write("1x/Textures/Characters/Atlases/Bad.json", R"({"frames":[1,2]})");
    WriteCoords(res, std::string("1x/") + kFolder + "/0", 2, 2);
    Resources::SetPictureDensity(1);
    test::LogCapture log;
    EXPECT_FALSE(Resources::FindAtlasFrame(std::string(kFolder) + "/0"));
    ASSERT_EQ(log.Lines("error").size(), 1u);
    EXPECT_NE(log.Lines("error")[0].find("Bad.json"), std::string::npos);
    EXPECT_EQ(Resources::TakePicture(std::string(kFolder) + "/0")->width, 2);
}

TEST(AtlasIndex, FolderListingIsKeptUntilTheRootsChange) {
    test::ScratchResources res;
    const std::string folder = "Textures/Effects/Test/Blast";
    WriteCoords(res, folder + "/0", 4, 4);
    ASSERT_EQ(Resources::LoadPicturesInFolder(folder).size(), 1u);
    WriteCoords(res, folder + "/1", 4, 4);
    // The second file is already on disk, but the first listing is reused.
    EXPECT_EQ(Resources::LoadPicturesInFolder(folder).size(), 1u) << "listed once, like templates";
    Resources::ClearCache();
    EXPECT_EQ(Resources::LoadPicturesInFolder(folder).size(), 2u);
    {
        test::ScratchResources other;  // searched first: the roots change
        WriteCoords(other, folder + "/2", 4, 4);
        // Roots are merged, not replaced: 0 and 1 come from the first scratch folder and 2 from
        // the new one. No ClearCache call is needed, as changing the roots already drops the kept
        // listing.
        EXPECT_EQ(Resources::LoadPicturesInFolder(folder).size(), 3u);
    }
    EXPECT_EQ(Resources::LoadPicturesInFolder(folder).size(), 2u) << "the first roots again";
}
