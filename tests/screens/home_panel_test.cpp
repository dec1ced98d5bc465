// The home panel of the shipped menu scene: level buttons from the progress, the map's scroll range
// and spring, the audio switches, the badges waiting for their features, a short level document,
// and a level button's press. Taps, drags and the wheel go through the real touch path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Driver.h"
#include "battle/Config.h"
#include "data/LevelDataController.h"
#include "platform/store/Prefs.h"
#include "screens/ScreenFixture.h"
#include "screens/UIControllerMenu.h"
#include "screens/menu/ButtonController.h"
#include "screens/menu/HomePanelController.h"
#include "screens/menu/LevelButton.h"
#include "support/LogCapture.h"

namespace hl {
namespace {

// Works on the shipped "Menu" scene. A test calls Open first: it loads the scene and sets `home_`,
// which the other helpers use without checking it.
class HomePanelTest : public test::ScreenFixture {
  protected:
    // These hooks are static and tests fill them with lambdas that refer to their own local
    // variables, so they are dropped before the next test can call them.
    void TearDown() override {
        HomePanelController::Features::Reset();
        LevelButton::openSelectedPanel = nullptr;
        ScreenFixture::TearDown();
    }
    // Loads "Menu" for a player who has won `lastLevel` levels with the given stars (level, stars).
    void Open(int lastLevel, std::vector<std::pair<int, int>> stars = {}) {
        // The progress goes into the store before the scene is loaded, so that the panel already
        // finds it when it builds its buttons.
        Prefs::SetInt("LastLevel", lastLevel);
        for (auto [level, s] : stars) Prefs::SetInt("StarAtLevel_" + std::to_string(level), s);
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow("Menu", &error)) << error;
        engine_.Tick(test::kFrame);
        GameObject* panel = engine_.Find("HomePanel");
        ASSERT_NE(panel, nullptr);
        home_ = panel->GetComponent<HomePanelController>();
        ASSERT_NE(home_, nullptr);
        ASSERT_TRUE(home_->levelSelectPanel);
    }
    // Slots are named by their level number alone, as in "7"; the button inside is named
    // "LevelSelect_7".
    GameObject* Slot(int level) {
        return Master::GetChildByName(home_->levelButtons.Get(), std::to_string(level));
    }
    LevelButton* ButtonOf(int level) {
        GameObject* slot = Slot(level);
        // After a rebuild the old button stays among the children until the frame ends, so
        // children already marked for destruction are passed over. A missing slot yields an empty
        // list and so a null result.
        for (auto& child : slot ? slot->children() : decltype(slot->children()){})
            if (!child->destroyRequested()) return child->GetComponent<LevelButton>();
        return nullptr;
    }
    float MapX() { return home_->levelSelectPanel->ContentPosition().x; }
    // Asks for activity in the whole hierarchy, so an object under a hidden parent counts as
    // hidden, and so does a name that is not found.
    bool Shown(const char* name) {
        GameObject* o = Master::GetChildByName(&home_->gameObject(), name);
        return o && o->activeInHierarchy();
    }

    HomePanelController* home_ = nullptr;
    // Taps, drags and scrolls through the same engine the fixture runs.
    Driver driver_{engine_};
};

TEST_F(HomePanelTest, LevelButtonsFollowTheProgressAndTheStars) {
    struct Case {
        int lastLevel;
        int level;
        bool shown;
        const char* stars;  // picture suffix
    };
    // With 12 levels won, 13 is the next one to play and 14 is locked. Level 2 has 0 stars stored
    // and level 12 has none stored, yet both show 1, because they are won. Level 1 has 3 stars
    // stored in every round but shows 0 when nothing is won.
    const Case cases[] = {
        {0, 1, true, "0"},   {0, 2, false, "0"},   {12, 1, true, "3"},
        {12, 2, true, "1"},  {12, 5, true, "2"},   {12, 12, true, "1"},
        {12, 13, true, "0"}, {12, 14, false, "0"}, {40, 40, true, "3"},
    };
    for (int lastLevel : {0, 12, 40}) {
        // Each round starts from fresh static state and an empty store. Both must come before
        // Open, which writes the progress of this round into the store.
        ResetClassState();
        Prefs::OpenInMemory();
        Open(lastLevel, {{1, 3}, {2, 0}, {5, 2}, {40, 3}});
        for (const Case& c : cases) {
            if (c.lastLevel != lastLevel) continue;
            SCOPED_TRACE(testing::Message() << "won " << lastLevel << ", level " << c.level);
            LevelButton* button = ButtonOf(c.level);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->gameObject().name, "LevelSelect_" + std::to_string(c.level));
            EXPECT_EQ(button->levelIndexLabel->text, std::to_string(c.level));
            EXPECT_EQ(button->isActive, c.shown);
            EXPECT_EQ(button->gameObject().activeSelf(), c.shown);
            EXPECT_EQ(button->bgTexture->picture,
                      c.shown ? LevelButton::kPlayableBackground : LevelButton::kLockedBackground);
            EXPECT_EQ(button->starTexture->picture,
                      std::string("Textures/UI/Menu/Stars/") + c.stars);
            // Checked in both directions: a playable level has at least one Button in its tree and
            // a locked one has none, so hiding the object is not the only thing that keeps it from
            // being pressed.
            EXPECT_EQ(button->gameObject().GetComponentsInChildren<Button>(true).empty(), !c.shown)
                << "a locked button cannot be pressed";
        }
    }
    // Shown again (twice in one frame), the panel rebuilds the buttons: one per slot.
    home_->OnOpen();
    home_->OnOpen();
    // The counting below includes children that wait for destruction, so a frame has to pass first
    // to remove the buttons of the earlier builds.
    engine_.Tick(test::kFrame);
    EXPECT_EQ(Slot(7)->children().size(), 1u);
}

TEST_F(HomePanelTest, TheMapSpringsToTheNextLevelOnlyAfterTwelveWins) {
    struct Case {
        int lastLevel;
        float expectedX;  // 0: level lastLevel + 1's slot, negated
    };
    // 11 and 12 lie on both sides of the limit. With 40 won there is no next level, so the map
    // stays at its start.
    for (const Case& c :
         {Case{0, HomePanelController::kScrollStart}, Case{11, HomePanelController::kScrollStart},
          Case{12, 0}, Case{30, 0}, Case{40, HomePanelController::kScrollStart}}) {
        SCOPED_TRACE(testing::Message() << "won " << c.lastLevel);
        ResetClassState();
        Prefs::OpenInMemory();
        Open(c.lastLevel);
        // Gives the spring time to settle before the position is read.
        Run(1.0);
        // Moving the content by the negated position of a slot brings that slot to the middle of
        // the view. Slot 41 is never asked for, because the case with 40 wins carries its own
        // value.
        const float expected =
            c.expectedX != 0 ? c.expectedX : -Slot(c.lastLevel + 1)->transform().localPosition.x;
        EXPECT_NEAR(MapX(), expected, 0.5f);
        // The slot's position on the screen is tested too, because the content position alone
        // would not show whether the player can see the level. The width of the screen is 1280.
        auto p = Driver::ScreenPointOf(*Slot(c.lastLevel < 40 ? c.lastLevel + 1 : 1));
        ASSERT_TRUE(p) << "the next level (or the first, all won) is in view";
        EXPECT_GT(p->x, 0);
        EXPECT_LT(p->x, 1280);
    }
}

TEST_F(HomePanelTest, DragAndWheelStayWithinTheScrollRange) {
    Open(0);
    // A drag to the right at the start snaps back to the start on the next frame.
    ASSERT_TRUE(driver_.Drag("LevelSelect_1", {1100, 360}, 0.3));
    engine_.Tick(test::kFrame);
    EXPECT_EQ(MapX(), HomePanelController::kScrollStart);
    // A drag to the left scrolls by the finger's way (and coasts a little further).
    ASSERT_TRUE(driver_.Drag("LevelSelect_1", {-200 + 86, 360}, 0.3));
    Run(1.0);
    // Scrolling towards later levels makes the content's x smaller, so a map that has moved on is
    // below its start value.
    EXPECT_LT(MapX(), HomePanelController::kScrollStart - 150);
    // The wheel over the map glides it a step per notch; turned far down it stops at the far end,
    // far up at the start. Over the dock it does nothing.
    const float before = MapX();
    // The pointer is over the dock here. At 120 units a notch, three notches on the map would have
    // moved it by 360, far outside the tolerance of 1.
    ASSERT_TRUE(driver_.Wheel("UnitButton", {0, -3}));
    Run(0.5);
    EXPECT_NEAR(MapX(), before, 1.0f);
    // The pointer is placed over the map first, since the wheel acts on what lies under it. Two
    // seconds let the glide finish, so each call starts from a map at rest.
    auto wheel = [&](float notches) {
        engine_.input().MoveTo({640, 400});
        engine_.input().Scroll({0, notches});
        Run(2.0);
    };
    wheel(-1);
    EXPECT_NEAR(MapX(), before - 120, 1.0f);
    // Fifty notches ask for 6000 units, which goes past the end of the range. The comparison is
    // exact, because the map has to stop on the limit itself.
    wheel(-50);
    EXPECT_EQ(MapX(), HomePanelController::kScrollEnd);
    // At the limit the spring must have ended as well; one still pulling beyond the range would
    // keep working against the limit.
    EXPECT_FALSE(home_->levelSelectPanel->IsSpringing());
    wheel(50);
    EXPECT_EQ(MapX(), HomePanelController::kScrollStart);
}

TEST_F(HomePanelTest, AudioSwitchesShowTheirCrosses) {
    Open(0);
    ASSERT_NE(Master::Audio.Get(), nullptr);
    EXPECT_FALSE(Shown("X"));
    ASSERT_TRUE(driver_.Tap("Sound"));
    EXPECT_FALSE(Master::Audio->isSoundOn);
    // Both switches have a child named "X", so the search starts at each switch's own picture. A
    // search from the panel could not tell which of the two was found.
    EXPECT_TRUE(Master::GetChildByName(&home_->soundTexture->gameObject(), "X")->activeSelf());
    EXPECT_FALSE(Master::GetChildByName(&home_->musicTexture->gameObject(), "X")->activeSelf());
    ASSERT_TRUE(driver_.Tap("Music"));
    EXPECT_FALSE(Master::Audio->isBackgroundMusicOn);
    EXPECT_TRUE(Master::GetChildByName(&home_->musicTexture->gameObject(), "X")->activeSelf());
    // The second tap brings the sound back, which shows that the switch goes both ways while the
    // music stays off.
    ASSERT_TRUE(driver_.Tap("Sound"));
    EXPECT_TRUE(Master::Audio->isSoundOn);
    EXPECT_FALSE(Master::GetChildByName(&home_->soundTexture->gameObject(), "X")->activeSelf());
}

TEST_F(HomePanelTest, BadgesStayHiddenUntilTheirFeaturesAnswer) {
    // Takes away the features' answers, so the panel opens with nothing behind its badges and must
    // keep them hidden.
    HomePanelController::Features::Reset();
    Open(5);
    Run(2.5);
    EXPECT_FALSE(Shown("FreeReward"));
    EXPECT_FALSE(Shown("AlertQuestCompleteIcon"));

    bool ready = false, questDone = true;
    int level = 6;
    // The lambdas read the local variables at each call, so changing `level` or `ready` below
    // changes the answer without setting the hook again.
    HomePanelController::Features::levelCanGetFreeReward = [&] { return level; };
    HomePanelController::Features::isCanGetFreeReward = [&] { return ready; };
    HomePanelController::Features::isHaveQuestComplete = [&] { return questDone; };
    // A little over the 2 s between two checks, so at least one check falls into each wait.
    Run(2.1);
    EXPECT_FALSE(Shown("FreeReward")) << "5 levels won, the reward opens at 6";
    // With 5 levels won, a limit of 3 is met and the badge may appear. The reward itself is still
    // not ready, so the title must not pulse yet.
    level = 3;
    Run(2.1);
    EXPECT_TRUE(Shown("FreeReward")) << "checked every 2 s";
    EXPECT_FALSE(home_->freeRewardTitle->GetComponent<TweenScale>()->enabled);
    ready = true;
    Run(2.1);
    EXPECT_TRUE(home_->freeRewardTitle->GetComponent<TweenScale>()->enabled);
    EXPECT_FALSE(Shown("AlertQuestCompleteIcon")) << "read when the panel opens";
    home_->OnOpen();
    EXPECT_TRUE(Shown("AlertQuestCompleteIcon"));
}

// The shipped wiring: the badge reads the free reward's own rule (from the third level won).
TEST_F(HomePanelTest, TheFreeRewardBadgeShowsFromTheThirdLevelWon) {
    // The second round only raises the stored number of wins from 2 to 3 and loads the scene
    // again.
    for (auto [won, shown] : {std::pair{2, false}, std::pair{3, true}}) {
        Open(won);
        Run(2.1);
        EXPECT_EQ(Shown("FreeReward"), shown) << won << " levels won";
    }
}

TEST_F(HomePanelTest, AShortLevelDocumentShowsTheLevelsItHoldsAndSaysSoOnce) {
    // Three levels in a document for a map with 40 slots.
    std::string levels;
    for (int i = 0; i < 3; ++i)
        levels += "<Level><NumberOfLanes>3</NumberOfLanes><InitialGold>100</InitialGold></Level>";
    res_.dir.Write("Data/Levels/LevelData.xml",
                   "<LevelDataCollection><Levels>" + levels + "</Levels></LevelDataCollection>");
    // Starts before the scene is loaded, because the message may come with the first build of the
    // buttons.
    test::LogCapture log;
    Open(5);
    // Builds the buttons a second time. A message written on each build would make the count below
    // 2.
    home_->OnOpen();
    engine_.Tick(test::kFrame);
    for (int level = 1; level <= 40; ++level) {
        LevelButton* button = ButtonOf(level);
        // The slots from 4 on stay without a button, not with a locked one. The three that exist
        // are all playable, since 5 levels are won.
        EXPECT_EQ(button != nullptr, level <= 3) << level;
        if (button) EXPECT_TRUE(button->gameObject().activeSelf()) << level;
    }
    std::vector<std::string> errors;
    // Only messages about the level map are counted, so an unrelated error does not disturb the
    // result.
    for (const std::string& line : log.Lines("error"))
        if (line.find("level map") != std::string::npos) errors.push_back(line);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("holds 3 levels but the game has 40"), std::string::npos) << errors[0];
}

TEST_F(HomePanelTest, APressOpensTheLevelSelectionForItsLevel) {
    // Three wins make the levels 1 to 4 playable, which is why 2 and 3 can be tapped below and 5
    // cannot.
    Open(3);
    // Must exist before the tap: the press looks it up, keeps it in Master::tutorial and hides it.
    GameObject* tutorialRoot = engine_.CreateObject("Tutorial Root");
    // The press hands its level to the menu's level selection, which opens its dialog.
    ASSERT_TRUE(driver_.Tap("LevelSelect_2"));
    EXPECT_EQ(Master::tutorial.Get(), tutorialRoot);
    EXPECT_FALSE(tutorialRoot->activeSelf()) << "hidden while the level is chosen";
    Run(0.6);
    ASSERT_EQ(UIController::Dialog::listDialogShowing.size(), 1u);
    EXPECT_EQ(UIController::Dialog::listDialogShowing[0]->name, "LevelSelectDialog");
    ASSERT_NE(Config::instance.Get(), nullptr);
    EXPECT_EQ(Config::instance->levelIndex, 2);

    std::vector<int> chosen;
    // From here on a press only records its level and opens no dialog, so `chosen` shows exactly
    // which presses reached a level button.
    LevelButton::openSelectedPanel = [&](int level) { chosen.push_back(level); };
    ASSERT_TRUE(driver_.Tap("LevelSelect_3")) << "the dialog is open: the tap lands on its blocker";
    // The tap itself succeeds even though it hits the blocker, so the empty list is the real proof
    // that the button was not reached.
    EXPECT_TRUE(chosen.empty());
    UIController::Dialog::listDialogShowing[0]->GetComponent<DialogController>()->Close(nullptr);
    // The blocker goes away with the dialog, so the closing has to finish before the same tap can
    // reach the button.
    Run(0.6);
    ASSERT_TRUE(driver_.Tap("LevelSelect_3"));
    EXPECT_EQ(chosen, std::vector<int>{3});
    EXPECT_FALSE(driver_.Tap("LevelSelect_5")) << "locked: hidden";
}

TEST_F(HomePanelTest, EveryPanelButtonLeadsToItsPanelAndBackLeadsHome) {
    Open(0);
    UIControllerMenu* menu = Master::UIMenu.Get();
    ASSERT_NE(menu, nullptr);
    struct Case {
        const char* button;
        int index;
        const char* panel;
        const char* title;
    };
    // The index is the panel's number in the menu, with 0 for the home panel.
    const Case cases[] = {{"UnitButton", 1, "UnitPanel", "Units"},
                          {"SkillButton", 2, "SkillPanel", "Skills"},
                          {"QuestButton", 3, "QuestPanel", "Quests"},
                          {"ShopButton", 4, "ShopPanel", "Shop"},
                          {"LibraryButton", 5, "LibraryPanel", "Library"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(driver_.Tap(c.button));
        EXPECT_EQ(menu->currentPanel, c.index) << "set at the request";
        // The index changes at once but the panels take time to change places, so their activity
        // and the title are read only after this wait.
        Run(1.5);
        // Searches inactive objects as well, so that a panel that failed to open gives a failed
        // expectation and not a null pointer.
        EXPECT_TRUE(FindObjectIncludingInactive(c.panel)->activeSelf());
        EXPECT_FALSE(home_->gameObject().activeSelf());
        EXPECT_EQ(menu->titlePanel->text, c.title);
        // Returning home also prepares the next case, whose dock button is tapped from the home
        // panel.
        ASSERT_TRUE(driver_.Tap("BackButton"));
        Run(1.5);
        EXPECT_EQ(engine_.ActiveSceneName(), "Menu") << "back on a panel leads home";
        EXPECT_EQ(menu->currentPanel, 0);
        EXPECT_TRUE(home_->gameObject().activeSelf());
        EXPECT_FALSE(FindObjectIncludingInactive(c.panel)->activeSelf());
        EXPECT_EQ(menu->titlePanel->text, "Town Center");
    }
    // The same button has another effect here: the index is 0 again, so it leaves the scene. After
    // that `menu` and `home_` belong to a scene that is gone and are not read any more.
    ASSERT_TRUE(driver_.Tap("BackButton"));
    Run(1.5);
    EXPECT_EQ(engine_.ActiveSceneName(), "FirstMenu")
        << "back on the home panel leads to the title";
}

TEST_F(HomePanelTest, TheGoToLevelShortcutLoadsTheBattleAtOnce) {
    // The other name comes first as a counterexample: no scene is loaded in this test, so the
    // active name is still empty after it. In the reverse order the name would already be "Play".
    for (const char* name : {"Button_Other", "Button_GoToLevel"}) {
        GameObject* o = engine_.CreateObject(name);
        o->AddComponent<ButtonController>();
        // Sends the touch message straight to the object, because there is no scene with a place
        // on the screen to tap.
        o->SendMessage("OnTouchIn");
        engine_.Tick(test::kFrame);
        EXPECT_EQ(engine_.ActiveSceneName(), std::string(name) == "Button_GoToLevel" ? "Play" : "")
            << name;
    }
}

}  // namespace
}  // namespace hl
