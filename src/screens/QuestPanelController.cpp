/*
 * Builds the quest list from the loaded quest data and lets a finished row pay out its reward. The
 * panel clears its grid and instantiates a row template for the quests in the collection, and
 * SetAttribute gives a row its own copy of the quest. A touch on a finished row checks that copy
 * against the quest store, credits gems and stars, advances the step, opens the reward dialog and
 * has the panel rebuild the list. That rebuild destroys the row that asked for it, so it must stay
 * the last step of a claim.
 */
#include "screens/QuestPanelController.h"

#include <spdlog/spdlog.h>

#include <string>
#include <vector>

#include "core/Master.h"
#include "core/StatsController.h"
#include "data/QuestDataController.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "screens/UIController.h"
#include "screens/UIControllerMenu.h"

namespace hl {

namespace {

// Position of the quest panel in UIControllerMenu::panels; it must match the order of that list.
constexpr int kQuestPanelIndex = 3;

// Switches the colliders that sit on this very object; those on its children are not visited.
void SetTouchable(GameObject* obj, bool touchable) {
    if (!obj) return;
    for (Collider2D* collider : obj->GetComponents<Collider2D>()) collider->enabled = touchable;
}

// The quest panel the menu shows as its quest panel, else the one holding `row`.
QuestPanelController* PanelToRebuild(GameObject& row) {
    if (UIControllerMenu* menu = Master::UIMenu.Get()) {
        // The list needs at least four entries before index 3 may be read.
        if (menu->panels.size() > static_cast<size_t>(kQuestPanelIndex)) {
            if (GameObject* panel = menu->panels[kQuestPanelIndex].Get()) {
                // The controller may sit on the panel object itself or somewhere below it, so both
                // places are tried.
                if (auto* own = panel->GetComponent<QuestPanelController>()) return own;
                if (auto* below = panel->GetComponentInChildren<QuestPanelController>(true))
                    return below;
            }
        }
    }
    // Reached when there is no menu, the list is too short, the slot is empty or it holds no quest
    // controller.
    return row.GetComponentInParent<QuestPanelController>();
}

}  // namespace

// ---------------------------------------------------------------- row

void QuestItemController::Awake() {
    // Parts are found by name below the row. The setters test each reference before use, so a row
    // lacking a part still shows the rest.
    GameObject* root = &gameObject();
    bgTexture = Master::GetChildComponent<Picture>(root, "BG", "quest row");
    iconTexture = Master::GetChildComponent<Picture>(root, "Icon", "quest row");
    questNameLabel = Master::GetChildComponent<Label>(root, "QuestName", "quest row");
    progressSlider = Master::GetChildComponent<Slider>(root, "ProgressBar", "quest row");
    progressValueLabel = Master::GetChildComponent<Label>(root, "ProgressValue", "quest row");
    starValueLabel = Master::GetChildComponent<Label>(root, "StarValueLabel", "quest row");
    gemValueLabel = Master::GetChildComponent<Label>(root, "GemValueLabel", "quest row");
    claimTag = Ref<GameObject>(Master::GetChildByName(root, "ClaimTag"));
}

void QuestItemController::SetAttribute(const QuestData& questDataGet) {
    questData = questDataGet;
    const int counter = questData.CurrentProgressValue;
    const int target = questData.RequireValue.Value;
    // A counter beyond the target still counts as complete: 7 of 5 can be claimed.
    isComplete = counter >= target;
    if (Picture* icon = iconTexture.Get())
        icon->picture = "Textures/Quests/quest_icon_" + questData.QuestID;
    if (Label* name = questNameLabel.Get()) name->text = questData.QuestName;
    // A counter of 3 with a target of 5 fills the bar to 0.6. A target of 0 would divide by zero,
    // so it shows a full bar, which agrees with isComplete.
    if (Slider* slider = progressSlider.Get())
        slider->SetValue(target > 0 ? static_cast<float>(counter) / static_cast<float>(target)
                                    : 1.0f);
    if (Label* progress = progressValueLabel.Get())
        progress->text = std::to_string(counter) + "/" + std::to_string(target);
    if (Label* stars = starValueLabel.Get()) stars->text = std::to_string(questData.Reward.Star);
    if (Label* gems = gemValueLabel.Get()) gems->text = std::to_string(questData.Reward.Gem);
    SetButton();
}

void QuestItemController::SetButton() {
    if (Picture* bg = bgTexture.Get()) bg->color = isComplete ? kCompleteColor : kIncompleteColor;
    // Touches are switched on the row and on its background, since the colliders may sit on
    // either.
    SetTouchable(&gameObject(), isComplete);
    if (Picture* bg = bgTexture.Get()) SetTouchable(&bg->gameObject(), isComplete);
    if (GameObject* tag = claimTag.Get()) tag->SetActive(isComplete);
}

void QuestItemController::OnTouchIn() {
    if (!isComplete) return;
    const std::string& id = questData.QuestID;
    QuestDataController* quests = Master::QuestData.Get();
    // The row shows one step; the store says whether that step is still open.
    const bool stillOpen =
        quests && QuestDataController::GetCurrentStep(id) == questData.CurrentStep &&
        QuestDataController::GetCurrentProgressValue(id) >= questData.RequireValue.Value;
    // The row is closed before anything is paid, so a second touch returns at the first check. A
    // row that proves stale is dimmed here as well and pays nothing.
    isComplete = false;
    SetButton();
    if (!stillOpen) return;

    // The amounts come from the row's own copy, which still describes the claimed step after the
    // store has moved on to the next.
    const int gems = questData.Reward.Gem;
    const int stars = questData.Reward.Star;
    if (StatsController* stats = Master::Stats.Get()) {
        stats->SetGem(stats->Gem() + gems);
        stats->SetStar(stats->Star() + stars);
    }
    quests->IncreaseStep(id);
    // Reloads after the step has advanced, so the collection is current even if no panel is found
    // to rebuild.
    quests->LoadQuestData();
    if (UIController* ui = Master::UI.Get()) {
        ui->ShowDialog(UIController::Dialog::ListDialogs::GotRewardDialog, 0.5f,
                       {std::to_string(gems), std::to_string(stars)}, nullptr, nullptr,
                       DialogController::ShowDialogType::FromTop, true, false, true);
    }
    // SetListQuest destroys this row, and `id` refers into it, so nothing may use the row's
    // members after this call.
    if (QuestPanelController* panel = PanelToRebuild(gameObject())) panel->SetListQuest();
}

bool QuestItemController::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnTouchIn") return false;
    OnTouchIn();
    return true;
}

// ---------------------------------------------------------------- panel

void QuestPanelController::Awake() {
    GameObject* list = Master::GetChildByName(&gameObject(), "ListQuests");
    questGrid = Ref<Grid>(list ? list->GetComponent<Grid>() : nullptr);
    // A missing grid is logged once here; SetListQuest then returns without building anything.
    if (!questGrid) spdlog::error("quest panel: no 'ListQuests' grid below the panel");
    pf_questItem = Master::GetGameObjectInPrefabs("UI/QuestItem");
}

void QuestPanelController::OnOpen() { SetListQuest(); }

void QuestPanelController::SetListQuest() {
    Grid* grid = questGrid.Get();
    if (!grid) return;
    QuestDataController* quests = Master::QuestData.Get();
    if (quests) quests->LoadQuestData();

    Engine& engine = Engine::Get();
    // The children are copied into a separate list first, so that destroying rows cannot disturb
    // the iteration.
    std::vector<GameObject*> old;
    for (const auto& child : grid->gameObject().children()) old.push_back(child.get());
    for (GameObject* row : old) engine.Destroy(row);

    // Without quest data or the row template the grid simply stays empty, the old rows being gone
    // already.
    if (quests && quests->questDataCollection && pf_questItem) {
        for (const QuestData& quest : quests->questDataCollection->ListQuestData) {
            GameObject* row = engine.Instantiate(pf_questItem, &grid->gameObject());
            if (!row) break;
            if (auto* item = row->GetComponent<QuestItemController>()) item->SetAttribute(quest);
        }
    }
    // Lays the grid out again after the rows have changed, also when none were added.
    grid->Reposition();
}

bool QuestPanelController::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnOpen") return false;
    OnOpen();
    return true;
}

}  // namespace hl
