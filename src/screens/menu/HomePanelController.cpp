/*
 * Runs the menu's home panel: the level map, the sound and music switches, the quest alert, the
 * free reward and the start of due lessons. Awake binds the parts, and each later method skips the
 * ones that were not found. OnOpen refreshes the panel on each visit, Update keeps the map within
 * its limits, and a repeating check follows the free reward between visits. The reward and quest
 * state comes in through the static Features hooks, which may be empty.
 */
#include "screens/menu/HomePanelController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "core/AudioController.h"
#include "core/Master.h"
#include "core/StatsController.h"
#include "data/LevelDataController.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "screens/TutorialController.h"
#include "screens/UIController.h"
#include "screens/menu/LevelButton.h"

namespace hl {

namespace {

// Stars that buy a first unit upgrade.
constexpr int kStarsForUnitLesson = 150;

GameObject* Part(GameObject& panel, const char* name) {
    GameObject* part = Master::GetChildByName(&panel, name);
    if (!part) spdlog::error("home panel: no part named \"{}\"", name);
    return part;
}

template <class T>
T* PartWith(GameObject& panel, const char* name) {
    GameObject* part = Part(panel, name);
    T* c = part ? part->GetComponent<T>() : nullptr;
    // Logged only when the part exists, as Part has already reported a missing one.
    if (part && !c) spdlog::error("home panel: \"{}\" lacks the component it needs", name);
    return c;
}

void ShowCross(Picture* picture, bool shown) {
    if (!picture) return;
    if (GameObject* cross = Master::GetChildByName(&picture->gameObject(), "X"))
        cross->SetActive(shown);
}

// The slot's level number, or 0 when its name is not a decimal number.
int SlotLevel(const GameObject& slot) {
    int n = 0;
    const std::string& name = slot.name;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name has to be digits that fit an int: "12" gives 12, while "12b" stops early and
    // gives 0, which SetLevelButton treats as no level.
    return ec == std::errc() && end == name.data() + name.size() ? n : 0;
}

}  // namespace

// Empty hooks are a valid state: the callers test each one before calling it.
void HomePanelController::Features::Reset() {
    levelCanGetFreeReward = nullptr;
    isCanGetFreeReward = nullptr;
    isHaveQuestComplete = nullptr;
}

void HomePanelController::Awake() {
    GameObject& self = gameObject();
    freeReward = Ref<GameObject>(Part(self, "FreeReward"));
    freeRewardTitle = Ref<GameObject>(Part(self, "FreeRewardTitle"));
    levelButtons = Ref<GameObject>(Part(self, "LevelButtons"));
    levelSelectPanel = Ref<ScrollView>(PartWith<ScrollView>(self, "LevelSelect"));
    soundTexture = Ref<Picture>(PartWith<Picture>(self, "Sound"));
    musicTexture = Ref<Picture>(PartWith<Picture>(self, "Music"));
    alertQuestCompleteIcon = Ref<GameObject>(Part(self, "AlertQuestCompleteIcon"));
}

void HomePanelController::Start() {
    // Checks at once and then every 2 seconds, so a reward that becomes ready while the panel is
    // open shows without reopening it.
    InvokeRepeating([this] { CheckFreeReward(); }, 0.0f, 2.0f);
}

// Clamps the map's horizontal position each frame. kScrollStart is the upper limit and kScrollEnd
// the lower one, since the content moves towards negative x as the map advances. The spring is
// stopped too, or it would go on pulling the content past the limit.
void HomePanelController::Update() {
    ScrollView* map = levelSelectPanel.Get();
    if (!map) return;
    Vec3 p = map->ContentPosition();
    if (p.x > kScrollStart) {
        map->SetContentPosition({kScrollStart, p.y, p.z});
        map->StopSpring();
    } else if (p.x < kScrollEnd) {
        map->SetContentPosition({kScrollEnd, p.y, p.z});
        map->StopSpring();
    }
}

void HomePanelController::OnOpen() {
    SetSettings();
    SetLevelButton();
    CheckAlertQuestComplete();
    StartDueLesson();
}

// Offers the lessons in order of priority and lets one run at a time: a started building lesson
// ends the method.
void HomePanelController::StartDueLesson() {
    TutorialController* tutorial = TutorialController::Ensure();
    if (tutorial->CheckAndStartTutorial(TutorialsIndex::BuildUnitInGameplay)) return;
    StatsController* stats = Master::Stats.Get();
    // 150 stars are enough for the upgrade lesson, 149 are not.
    if (stats && stats->Star() >= kStarsForUnitLesson)
        tutorial->CheckAndStartTutorial(TutorialsIndex::UpgradeStatsOfUnit);
    const int lastLevel = LevelDataController::PublishedLastLevel();
    // Only while the reward can be taken: the lesson ends with taking it.
    const bool rewardReady = !Features::isCanGetFreeReward || Features::isCanGetFreeReward();
    // The upgrade lesson may have started just above, so isDoingTutorial is checked before this
    // one. A missing isCanGetFreeReward hook counts as ready here, but a missing level hook rules
    // the lesson out.
    if (!tutorial->isDoingTutorial && Features::levelCanGetFreeReward &&
        lastLevel >= Features::levelCanGetFreeReward() && rewardReady)
        tutorial->CheckAndStartTutorial(TutorialsIndex::GetFreeReward);
}

// Rebuilds the map on each open, so the buttons follow the current progress. Slots are matched to
// levels by their names, not by their order.
void HomePanelController::SetLevelButton() {
    GameObject* slots = levelButtons.Get();
    if (!slots) return;
    LevelDataController* levels = Master::LevelData.Get();
    const int lastLevel = levels ? levels->lastLevel : 0;
    // Levels past the end of the document (or of the game) have no button.
    int shown = levels ? levels->totalLevel : 0;
    if (levels) {
        const int inDocument =
            levels->levelDataCollection
                ? static_cast<int>(levels->levelDataCollection->ListLevelData.size())
                : 0;
        // The smaller count wins: with 12 levels in the game and 10 in the document, shown becomes
        // 10 and slots 11 and 12 stay empty.
        if (inDocument < shown) {
            // The map is rebuilt on each visit, so the flag keeps this message to one per panel
            // object.
            if (!shortDocumentLogged_)
                spdlog::error(
                    "level map: the level document holds {} levels but the game has {}; the map "
                    "shows levels 1 to {} only",
                    inDocument, shown, inDocument);
            shortDocumentLogged_ = true;
            shown = inDocument;
        }
    }

    TemplatePtr buttonTemplate = Master::GetGameObjectInPrefabs(kLevelButtonTemplate);
    if (!buttonTemplate)
        spdlog::error("level map: the template \"Prefabs/{}\" is missing", kLevelButtonTemplate);
    Engine& engine = Engine::Get();
    float nextX = 0;
    for (const auto& slotPtr : slots->children()) {
        GameObject* slot = slotPtr.get();
        // The button of an earlier visit goes (all of them, should the panel open twice in a
        // frame).
        for (const auto& old : slot->children())
            if (!old->destroyRequested()) engine.Destroy(old.get());
        const int n = SlotLevel(*slot);
        // This test follows the removal above, so a slot that gets no new button still loses its
        // old one.
        if (n < 1 || n > shown || !buttonTemplate) continue;
        GameObject* button = engine.Instantiate(buttonTemplate, slot);
        if (!button) continue;
        button->name = kSlotButtonPrefix + std::to_string(n);
        if (LevelButton* level = button->GetComponent<LevelButton>())
            level->SetAttribute(n);
        else
            spdlog::error("level map: \"Prefabs/{}\" has no LevelButton", kLevelButtonTemplate);
        // Remembers where the next level to play sits; nextX stays 0 when no button is created for
        // that level.
        if (n == lastLevel + 1) nextX = slot->transform().localPosition.x;
    }
    spdlog::debug("{} | {}", lastLevel, nextX);
    // Early levels need no scrolling. The sign is turned because the content moves left to bring a
    // slot on the right into view: a slot at x 900 asks for a content position of -900, which
    // Update then holds within the limits.
    if (lastLevel >= kLevelsBeforeAutoScroll)
        if (ScrollView* map = levelSelectPanel.Get())
            map->SpringTo({-nextX, 0, 0}, kAutoScrollStrength);
}

void HomePanelController::SetSettings() {
    AudioController* audio = Master::Audio.Get();
    if (!audio) return;
    // The cross means "off", hence the negation.
    ShowCross(soundTexture.Get(), !audio->isSoundOn);
    ShowCross(musicTexture.Get(), !audio->isBackgroundMusicOn);
}

void HomePanelController::CheckAlertQuestComplete() {
    // Without the hook the alert is hidden.
    const bool complete = Features::isHaveQuestComplete && Features::isHaveQuestComplete();
    if (GameObject* icon = alertQuestCompleteIcon.Get()) icon->SetActive(complete);
}

// The button appears once the required level is reached, while its title moves only when the
// reward can also be taken. Without the level hook both stay off.
void HomePanelController::CheckFreeReward() {
    const int lastLevel = LevelDataController::PublishedLastLevel();
    const bool open =
        Features::levelCanGetFreeReward && lastLevel >= Features::levelCanGetFreeReward();
    if (GameObject* button = freeReward.Get()) button->SetActive(open);
    const bool ready = open && Features::isCanGetFreeReward && Features::isCanGetFreeReward();
    if (GameObject* title = freeRewardTitle.Get())
        for (WidgetTween* motion : title->GetComponents<WidgetTween>()) motion->enabled = ready;
}

void HomePanelController::FreeRewardButton_OnClick() {
    // The lesson is moved on before the dialog opens. No tutorial is created here; without one the
    // click just opens the dialog.
    if (TutorialController* tutorial = Master::Tutorial.Get())
        tutorial->CheckAndContinueNextStepTutorial(TutorialsIndex::GetFreeReward, -1);
    Master::PlaySoundButtonClick();
    if (UIController* ui = Master::UI.Get())
        ui->ShowDialog(UIController::Dialog::ListDialogs::FreeRewardDialog, 0.5f, {}, nullptr,
                       nullptr, DialogController::ShowDialogType::FromTop, true, false, true);
}

void HomePanelController::ToggleAudioSettingButton_OnClick(GameObject* go) {
    ToggleAudioSwitch(go, "Sound", "Music");
    // Reads the switches back from the audio controller, so the crosses show its actual state
    // after the toggle.
    SetSettings();
}

bool HomePanelController::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "OnOpen") {
        OnOpen();
        return true;
    }
    if (name == "FreeRewardButton_OnClick") {
        FreeRewardButton_OnClick();
        return true;
    }
    if (name == "ToggleAudioSettingButton_OnClick") {
        ToggleAudioSettingButton_OnClick(ArgAs<GameObject*>(arg, nullptr));
        return true;
    }
    return false;
}

}  // namespace hl
