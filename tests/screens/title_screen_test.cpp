/*
 * Plays the shipped "FirstMenu" scene the way a player would: objects are found by name, turned
 * into screen points and tapped through the scripted input. The results are read from the open
 * dialogs, the audio switches, the stored preferences, the active scene and the opened addresses.
 * The last test draws the screen off-screen and inspects the saved picture. Taps need the right
 * camera and separate frames for press and release, which ScreenPointOf and Tap take care of.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/render/Renderer.h"
#include "screens/ScreenFixture.h"
#include "screens/Transition.h"
#include "screens/UIControllerFirstMenu.h"

namespace hl {
namespace {

using Dialog = UIController::Dialog;

// The scene "FirstMenu" as shipped, driven by scripted taps.
class TitleScreenTest : public test::ScreenFixture {
  protected:
    // The cast makes sure that the current screen really is the title controller and not just some
    // UIController.
    void SetUp() override {
        ScreenFixture::SetUp();
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow("FirstMenu", &error)) << error;
        engine_.Tick(test::kFrame);
        title_ = dynamic_cast<UIControllerFirstMenu*>(Master::UI.Get());
        ASSERT_NE(title_, nullptr);
    }
    // Screen point of a named object through the camera that draws it.
    Vec2 ScreenPointOf(const std::string& name) {
        // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a
        // value, so a missing object is reported here and then caught by the explicit check.
        GameObject* o = engine_.Find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        // Dialog objects are drawn by their own camera. Projecting them through the screen's
        // camera could give a point that does not match where they appear.
        Camera* cam =
            o->IsDescendantOf(Dialog::root.Get()) ? Dialog::camera.Get() : title_->camera.Get();
        return cam->WorldToScreenPoint(o->transform().position()).xy();
    }
    // Press and release each get their own tick, so the input sees a button going down in one
    // frame and up in the next, at the same point.
    void Tap(const std::string& name) {
        Vec2 at = ScreenPointOf(name);
        engine_.input().PressAt(at);
        engine_.Tick(test::kFrame);
        engine_.input().ReleaseAt(at);
        engine_.Tick(test::kFrame);
    }
    // The cross marks a channel as switched off, so true here means muted. The switch and its "X"
    // child must both exist.
    bool CrossShown(const char* sw) {
        return Master::GetChildByName(engine_.Find(sw), "X")->activeSelf();
    }

    UIControllerFirstMenu* title_ = nullptr;
};

TEST_F(TitleScreenTest, BindsTheSwitchesAndPublishesItself) {
    EXPECT_EQ(Master::UI.Get(), title_);
    EXPECT_TRUE(title_->soundTexture);
    EXPECT_TRUE(title_->musicTexture);
    EXPECT_TRUE(Master::instance);
    EXPECT_TRUE(Master::Audio);
    EXPECT_TRUE(Master::Stats);
    EXPECT_TRUE(Master::Touch);
    EXPECT_FALSE(CrossShown("Sound"));
    EXPECT_FALSE(CrossShown("Music"));
    EXPECT_EQ(Master::Audio->audioSource_Background->clipName(), "bg_menu");
}

TEST_F(TitleScreenTest, PlayRunsTheDoorsAndLandsOnTheMenu) {
    // The services are remembered before the scene changes, because the comparison afterwards has
    // to show that the same objects survived and were not replaced by equal ones.
    Master* master = Master::instance.Get();
    StatsController* stats = Master::Stats.Get();
    AudioController* audio = Master::Audio.Get();
    Tap("Button_Play");
    EXPECT_NE(Transition::FindRunning(), nullptr);
    Run(2.0);
    EXPECT_EQ(engine_.ActiveSceneName(), "Menu");
    EXPECT_EQ(Transition::FindRunning(), nullptr);
    EXPECT_NE(Master::UIMenu.Get(), nullptr);
    // The menu's own copies of the services give way to the first ones.
    EXPECT_EQ(Master::instance.Get(), master);
    EXPECT_EQ(Master::Stats.Get(), stats);
    EXPECT_EQ(Master::Audio.Get(), audio);
    // Counts the root objects that carry a Master. A second one would mean that the copy from the
    // menu scene was left alive next to the first.
    int registries = 0;
    for (GameObject* root : engine_.Roots()) registries += root->GetComponent<Master>() ? 1 : 0;
    EXPECT_EQ(registries, 1);
}

// The tap lands on the sound switch's own position, so it would toggle the switch if the blocker
// let it through.
TEST_F(TitleScreenTest, AnOpenDialogSwallowsTapsMeantForTheScreen) {
    Tap("Button_Exit");
    Run(0.5);
    Tap("Sound");  // top corner, outside the dialog
    EXPECT_TRUE(Master::Audio->isSoundOn);
    EXPECT_FALSE(CrossShown("Sound"));
}

// The checks at about 0.9 s and 1.05 s after the tap enclose the one-second delay. The dialog has
// to remain listed through the wait.
TEST_F(TitleScreenTest, ExitAsksAndYesQuitsOneSecondLater) {
    Tap("Button_Exit");
    Run(0.5);
    ASSERT_EQ(Dialog::listDialogShowing.size(), 1u);
    EXPECT_EQ(Dialog::listDialogShowing[0]->name, "ExitGameDialog");

    Tap("Button_Yes");
    Run(0.9);
    EXPECT_FALSE(engine_.QuitRequested());
    Run(0.15);
    EXPECT_TRUE(engine_.QuitRequested());
    EXPECT_EQ(Dialog::listDialogShowing.size(), 1u) << "the dialog stays open";
}

TEST_F(TitleScreenTest, ExitNoOnlyCloses) {
    Tap("Button_Exit");
    Run(0.5);
    Tap("Button_No");
    Run(0.6);
    EXPECT_TRUE(Dialog::listDialogShowing.empty());
    EXPECT_FALSE(Dialog::root->activeSelf());
    // Waits longer than the delay used by Yes, so a quit wrongly scheduled by No would show up.
    Run(1.0);
    EXPECT_FALSE(engine_.QuitRequested());
}

// Each switch is tapped twice, off and on again, and after each tap the cross, the live flag and
// the stored value must agree.
TEST_F(TitleScreenTest, SwitchesToggleTheirCrossAndPersist) {
    struct Case {
        const char* name;
        const char* key;
        // Pointer to the member, so that one loop can read the matching flag on the running
        // service and on a fresh one.
        bool AudioController::*flag;
    };
    const Case cases[] = {{"Sound", "isSoundOn", &AudioController::isSoundOn},
                          {"Music", "isBackgroundMusicOn", &AudioController::isBackgroundMusicOn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tap(c.name);
        EXPECT_TRUE(CrossShown(c.name));
        EXPECT_FALSE(Master::Audio.Get()->*c.flag);
        // The fallback is the opposite of the expected value, here 1 against 0 and below 0 against
        // 1, so a key that was never written fails the check.
        EXPECT_EQ(Prefs::GetInt(c.key, 1), 0);
        // A later audio service (the next start) reads the switch.
        auto* fresh = engine_.CreateObject("Fresh")->AddComponent<AudioController>();
        EXPECT_FALSE(fresh->*c.flag);
        // Removes the extra audio service again before the second tap, so it does not linger into
        // the next case.
        engine_.Destroy(&fresh->gameObject());

        Tap(c.name);
        EXPECT_FALSE(CrossShown(c.name));
        EXPECT_TRUE(Master::Audio.Get()->*c.flag);
        EXPECT_EQ(Prefs::GetInt(c.key, 0), 1);
    }
}

TEST_F(TitleScreenTest, APointerOverAButtonChangesItsLook) {
    auto* play = engine_.Find("Button_Play")->GetComponent<Picture>();
    // Kept by value, since the comparison after the pointer has moved away needs the colour from
    // before.
    const Color rest = play->color;
    engine_.input().MoveTo(ScreenPointOf("Button_Play"));
    engine_.Tick(test::kFrame);
    EXPECT_NE(play->color, rest);
    engine_.input().MoveTo({5, 5});
    engine_.Tick(test::kFrame);
    EXPECT_EQ(play->color, rest);
}

TEST_F(TitleScreenTest, RateAndMoreOpenTheStoreLinksOfThePlatform) {
    Master* m = Master::instance.Get();
    m->linkGooglePlay = "https://play.example/game";
    m->linkAppStore = "https://apps.example/game";
    m->linkGooglePlayDeveloperStore = "https://play.example/maker";
    m->linkAppsStoreDeveloperStore = "https://apps.example/maker";
    std::vector<std::string> opened;
    // Captures the local list by reference, so the opener may be called only while this test runs.
    SystemBrowser::opener = [&](const std::string& a) { opened.push_back(a); };
    struct Case {
        Platform platform;
        const char* button;
        const char* address;
    };
    const Case cases[] = {{Platform::Android, "Button_Rate", "https://play.example/game"},
                          {Platform::Android, "Button_More", "https://play.example/maker"},
                          {Platform::iOS, "Button_Rate", "https://apps.example/game"},
                          {Platform::iOS, "Button_More", "https://apps.example/maker"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        m->platform = c.platform;
        // Cleared for each case, so the comparison also catches an address that is opened twice.
        opened.clear();
        Tap(c.button);
        EXPECT_EQ(opened, (std::vector<std::string>{c.address}));
    }
}

// Colour of the pixel at a canvas point (y up) of a saved screenshot.
struct Rgb {
    // Stays black when the picture cannot be loaded, which then fails the colour checks.
    int r = 0, g = 0, b = 0;
};
// The point must lie inside the picture, since the pixel is read without a range check.
Rgb PixelAt(const std::filesystem::path& png, Vec2 at) {
    Rgb out;
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    if (!raw) return out;
    // RGBA32 stores the bytes as red, green, blue, alpha on any byte order, which is why p[0] to
    // p[2] below can be read directly and a pixel is 4 bytes wide.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // Canvas points count upwards from the bottom, picture rows downwards from the top. In a
    // picture 720 high, y = 0 becomes row 719 and y = 719 becomes row 0.
    int x = static_cast<int>(at.x), y = s->h - 1 - static_cast<int>(at.y);
    // Rows are stepped by pitch, not by width times 4, because a surface may pad its rows.
    auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    out = {p[0], p[1], p[2]};
    SDL_FreeSurface(s);
    return out;
}

TEST_F(TitleScreenTest, RendersTheTitleWithItsButtons) {
    // Uses the canvas size of 1280 by 720, so a screen point can serve directly as a pixel
    // position.
    ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
    engine_.Tick(test::kFrame);
    test::TempDir out;
    auto png = out.path() / "title.png";
    std::string error;
    ASSERT_TRUE(Renderer::Instance().SaveScreenshot(png, &error)) << error;
    // Optional: when the variable names a folder, a copy of the picture is kept there, because the
    // temporary folder does not outlast the test.
    if (const char* keep = std::getenv("HOLDLINE_TEST_SHOTS"))
        std::filesystem::copy_file(png, std::filesystem::path(keep) / "title_screen.png",
                                   std::filesystem::copy_options::overwrite_existing);

    std::vector<std::string> drawn = Renderer::Instance().LastDrawnObjects();
    for (const char* name : {"Background", "Logo", "Button_Play", "Button_Rate", "Button_More",
                             "Button_Exit", "Sound", "Music"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), name), drawn.end()) << name;
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), "X"), drawn.end()) << "both channels are on";

    // The play button's body is green, the exit button's red.
    Rgb play = PixelAt(png, ScreenPointOf("Button_Play") + Vec2(150, 0));
    // The margins leave room for shading: with red at 100, green has to be above 130.
    EXPECT_GT(play.g, play.r + 30);
    EXPECT_GT(play.g, play.b + 30);
    Rgb exit = PixelAt(png, ScreenPointOf("Button_Exit") + Vec2(100, 0));
    EXPECT_GT(exit.r, exit.g + 60);

    // A screen has no transparency, so neither has its picture.
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    ASSERT_NE(raw, nullptr);
    // Read from the surface as loaded. The conversion in PixelAt would add an alpha channel and
    // hide the difference.
    EXPECT_EQ(raw->format->Amask, 0u) << "the screenshot carries an alpha channel";
    SDL_FreeSurface(raw);
    // The renderer is one shared instance, so the off-screen target is released here and not left
    // attached for the tests that follow.
    Renderer::Instance().Detach();
}

}  // namespace
}  // namespace hl
