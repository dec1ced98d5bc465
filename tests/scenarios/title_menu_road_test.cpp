// Whole roads through the game, driven headless like a player: title -> menu -> title, the exit
// dialog, and the audio switches surviving a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/GameComponents.h"
#include "core/AudioController.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "core/StatsController.h"
#include "platform/PlatformComponents.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "screens/SystemBrowser.h"
#include "screens/UIController.h"
#include "screens/UIControllerMenu.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

// Runs the real scenes on a preferences store in a temporary directory. GoogleTest creates a new
// fixture for each test, so every road begins as a new player; within a test, Stop and Start act
// as a restart on the same store.
class RoadTest : public ::testing::Test {
  protected:
    // Components are registered and the store is opened before Start, because loading the first
    // scene depends on both.
    void SetUp() override {
        RegisterPlatformComponents();
        RegisterGameComponents();
        Prefs::Open(dir_.path() / "holdline.db");
        Start();
    }
    void TearDown() override {
        // Stop has to come before Close, since it still saves the preferences.
        Stop();
        Prefs::Close();
    }
    // A fresh process: class-wide state cleared, a new engine on the same store.
    void Start() {
        Master::ResetForTests();
        UIController::Dialog::Reset();
        SceneCameras::Reset();
        SystemBrowser::Reset();
        engine_ = std::make_unique<Engine>();
        driver_ = std::make_unique<Driver>(*engine_);
        std::string error;
        ASSERT_TRUE(engine_->LoadSceneNow("FirstMenu", &error)) << error;
        driver_->Frames(2);
    }
    // Quit is announced while the scene's objects still exist, and the driver goes before the
    // engine it refers to. Saving comes last, so values written during shutdown are included.
    // Without an engine it does nothing, so a second call is harmless.
    void Stop() {
        if (!engine_) return;
        engine_->SendApplicationQuit();
        driver_.reset();
        engine_.reset();
        Prefs::Save();
    }
    // A missing parent or child counts as not shown, and so does a child hidden through one of its
    // parents.
    bool Shown(const std::string& parent, const std::string& child) {
        GameObject* p = engine_->Find(parent);
        GameObject* c = p ? Master::GetChildByName(p, child) : nullptr;
        return c && c->activeInHierarchy();
    }

    // Declared first and so destroyed last, after the engine and driver.
    test::TempDir dir_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Driver> driver_;
};

TEST_F(RoadTest, PlayRunsTheDoorsToTheMenuAndBackReturnsToTheTitle) {
    ASSERT_TRUE(driver_->Tap("Button_Play"));
    // Half-way the doors cover the screen and the menu loads under them.
    ASSERT_TRUE(driver_->WaitForScene("Menu", 1.5));
    EXPECT_NE(engine_->Find("LeftDoor"), nullptr);
    driver_->Seconds(1.0);
    EXPECT_EQ(engine_->Find("LeftDoor"), nullptr) << "the transition ends and removes itself";
    ASSERT_NE(Master::UIMenu.Get(), nullptr);
    // Both references have to lead to one object: the menu controller also serves as the general
    // interface controller.
    EXPECT_EQ(Master::UI.Get(), static_cast<UIController*>(Master::UIMenu.Get()));
    ASSERT_NE(Master::Stats.Get(), nullptr);
    EXPECT_EQ(Master::Stats->Energy(), 5) << "a new player starts with full energy";

    ASSERT_TRUE(driver_->Tap("BackButton"));
    ASSERT_TRUE(driver_->WaitForScene("FirstMenu", 1.5));
    driver_->Seconds(1.0);
    EXPECT_FALSE(Master::UIMenu) << "the menu controller went with its scene";
    EXPECT_NE(engine_->Find("Button_Play"), nullptr);
}

TEST_F(RoadTest, ExitAsksFirstAndYesQuitsOneSecondLater) {
    ASSERT_TRUE(driver_->Tap("Button_Exit"));
    driver_->Seconds(0.6);
    ASSERT_NE(engine_->Find("ExitGameDialog"), nullptr);
    ASSERT_TRUE(driver_->Tap("Button_Yes"));
    driver_->Seconds(0.8);
    // The two checks bracket the one-second delay: no request after 0.8 seconds, a request after
    // 1.1.
    EXPECT_FALSE(engine_->QuitRequested());
    driver_->Seconds(0.3);
    EXPECT_TRUE(engine_->QuitRequested());
}

TEST_F(RoadTest, BackOnTheTitleAsksToQuitAndBackAgainOnlyCloses) {
    driver_->Back();
    driver_->Seconds(0.6);
    ASSERT_NE(engine_->Find("ExitGameDialog"), nullptr);
    // Compares the complete list in order, so a title button still reachable behind the dialog
    // would fail the test.
    EXPECT_EQ(driver_->TappableNames(), (std::vector<std::string>{"Button_Yes", "Button_No"}))
        << "the dialog blocks the title below it";
    driver_->Back();
    driver_->Seconds(0.6);
    EXPECT_EQ(engine_->Find("ExitGameDialog"), nullptr);
    EXPECT_FALSE(engine_->QuitRequested());
    EXPECT_EQ(driver_->TappableNames(),
              (std::vector<std::string>{"Button_Play", "Button_Rate", "Button_More", "Button_Exit",
                                        "Music", "Sound"}));
}

TEST_F(RoadTest, BackInTheMenuReturnsToTheHomePanelThenToTheTitle) {
    ASSERT_TRUE(driver_->Tap("Button_Play"));
    driver_->Back();  // under the doors: ignored, the menu still comes
    ASSERT_TRUE(driver_->WaitForScene("Menu", 1.5));
    driver_->Seconds(1.0);
    EXPECT_EQ(engine_->Find("ExitGameDialog"), nullptr);
    UIControllerMenu* menu = Master::UIMenu.Get();
    ASSERT_NE(menu, nullptr);
    // Leaves the home panel, which has index 0, so the first Back has a panel to close before the
    // second one leaves the scene.
    menu->OpenPanel(1, "", false);

    driver_->Back();
    driver_->Seconds(1.5);
    EXPECT_EQ(menu->currentPanel, 0);
    EXPECT_EQ(engine_->ActiveSceneName(), "Menu");
    driver_->Back();
    EXPECT_TRUE(driver_->WaitForScene("FirstMenu", 1.5));
}

TEST_F(RoadTest, AudioSwitchesSurviveARestart) {
    EXPECT_FALSE(Shown("Sound", "X"));
    ASSERT_TRUE(driver_->Tap("Sound"));
    ASSERT_TRUE(driver_->Tap("Music"));
    EXPECT_TRUE(Shown("Sound", "X"));
    EXPECT_TRUE(Shown("Music", "X"));
    // Start clears the class-wide state and builds a new engine, so the switches can only come
    // back from the saved store.
    Stop();
    Start();
    EXPECT_TRUE(Shown("Sound", "X"));
    EXPECT_TRUE(Shown("Music", "X"));
    ASSERT_NE(Master::Audio.Get(), nullptr);
    EXPECT_FALSE(Master::Audio->isSoundOn);
    EXPECT_FALSE(Master::Audio->isBackgroundMusicOn);
}

}  // namespace
}  // namespace hl
