/*
 * Shows one level of the map from the saved progress and reacts to a press on it. SetAttribute has
 * to run first: it stores the level number, finds the child parts by name and settles playable or
 * locked and the star count. A press arrives as the "onClick" message and ends either in the
 * openSelectedPanel hook or in the level-select dialog. Missing parts are logged and skipped, so
 * an incomplete template still gives a working button.
 */
#include "screens/menu/LevelButton.h"

#include <spdlog/spdlog.h>

#include <string>

#include "core/Master.h"
#include "data/LevelDataController.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "screens/UIController.h"

namespace hl {

namespace {

// A missing child and a child without the wanted component both give null after the log, so
// callers test each part before they use it.
template <class T>
T* PartOf(GameObject& button, const char* name) {
    GameObject* part = Master::GetChildByName(&button, name);
    T* c = part ? part->GetComponent<T>() : nullptr;
    if (!c) spdlog::error("level button: no part \"{}\" of the needed kind", name);
    return c;
}

// A locked button can no longer be pressed: its buttons and colliders go, and its widgets stop
// catching touches.
void RemoveTouchParts(GameObject& button) {
    Engine& engine = Engine::Get();
    for (Button* b : button.GetComponentsInChildren<Button>(true)) engine.Destroy(b);
    for (Collider2D* c : button.GetComponentsInChildren<Collider2D>(true)) engine.Destroy(c);
    for (Widget* w : button.GetComponentsInChildren<Widget>(true)) w->raycastTarget = false;
}

}  // namespace

void LevelButton::SetAttribute(int index) {
    levelIndex = index;
    GameObject& self = gameObject();
    bgTexture = Ref<Picture>(PartOf<Picture>(self, "BG"));
    starTexture = Ref<Picture>(PartOf<Picture>(self, "Star"));
    levelIndexLabel = Ref<Label>(PartOf<Label>(self, "LevelIndex"));
    if (Label* label = levelIndexLabel.Get()) label->text = std::to_string(levelIndex);

    LevelDataController* levels = Master::LevelData.Get();
    const int lastLevel = levels ? levels->lastLevel : 0;
    // With lastLevel 4, levels 1 to 5 are playable and 6 is locked. Without level data lastLevel
    // is 0, which leaves level 1 open.
    isActive = levelIndex <= lastLevel + 1;
    // Destroyed parts do not come back through a later SetAttribute; a level that has opened since
    // needs a newly built button.
    if (!isActive) RemoveTouchParts(self);
    if (Picture* bg = bgTexture.Get())
        bg->picture = isActive ? kPlayableBackground : kLockedBackground;

    int stars = 0;
    // The open level after the last won one skips this block and shows 0 stars.
    if (isActive && levelIndex <= lastLevel) {
        stars = levels ? levels->GetStarAtLevel(levelIndex) : 0;
        if (stars == 0) stars = 1;  // a won level shows at least one star
    }
    if (Picture* star = starTexture.Get()) star->picture = kStarsPrefix + std::to_string(stars);
    if (!isActive) self.SetActive(false);
}

void LevelButton::onClick() {
    if (GameObject* tutorialRoot = Engine::Get().Find("Tutorial Root")) {
        Master::tutorial = Ref<GameObject>(tutorialRoot);
        tutorialRoot->SetActive(false);
    }
    // The hook takes over the whole press: neither the click sound nor the dialog below follows.
    if (openSelectedPanel) {
        openSelectedPanel(levelIndex);
        return;
    }
    Master::PlaySoundButtonClick();
    UIController* ui = Master::UI.Get();
    if (!ui) {
        spdlog::error("level {}: no screen controller to open the level select on", levelIndex);
        return;
    }
    ui->ShowDialog(kLevelSelectDialog, 0.5f, {}, nullptr, nullptr,
                   DialogController::ShowDialogType::FromTop, true, false, true);
}

bool LevelButton::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "onClick") return false;
    onClick();
    return true;
}

}  // namespace hl
