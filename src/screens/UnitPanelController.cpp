/*
 * Builds the unit panel once and refreshes it after each pick or purchase. AssignObject binds the
 * screen parts and creates the statistic rows; the other methods work through those references, so
 * it has to come first. SetInfo then runs the list, the preview and the rows in that order,
 * because the list can change unitSelectedID, the preview loads unitData for that ID, and the rows
 * read unitData. Object names carry data as well: a unit button's name holds its ID and lock
 * state, a row's name its statistic. The two small button components at the end pass their clicks
 * up to the panel.
 */
#include "screens/UnitPanelController.h"

#include <spdlog/spdlog.h>

#include "core/AudioController.h"
#include "core/Master.h"
#include "core/StatsController.h"
#include "data/LevelDataController.h"
#include "data/UnitDataController.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "screens/UIController.h"
#include "screens/UpgradeParts.h"

namespace hl {

namespace {

// Names this panel in the log messages and in the part lookups.
constexpr const char* kPanel = "unit panel";
constexpr int kMaxLevel = UnitDataController::kMaxUpgradeLevel;
// The rows' order when the panel is built before the unit catalogue.
const std::vector<std::string> kStatsOrder = {UnitUpgradeType::Damage, UnitUpgradeType::Health,
                                              UnitUpgradeType::AttackSpeed, UnitUpgradeType::Range,
                                              UnitUpgradeType::Critical};

void SetText(const Ref<Label>& label, std::string text) {
    if (Label* l = label.Get()) l->text = std::move(text);
}

void SetShown(GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

Label* LabelIn(GameObject* root, const char* name) {
    GameObject* o = Master::GetChildByName(root, name);
    return o ? o->GetComponent<Label>() : nullptr;
}

// Name parts split at "_": "Unit_03_Unlocked" -> {"Unit", "03", "Unlocked"}.
std::vector<std::string> SplitName(const std::string& name) {
    // The tail after the last "_" is pushed even when it is empty, so the result holds at least
    // one part: "" gives {""} and "Unit_" gives {"Unit", ""}.
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = name.find('_', start)) != std::string::npos; start = at + 1)
        parts.push_back(name.substr(start, at - start));
    parts.push_back(name.substr(start));
    return parts;
}

// The second name part, so "Unit_03_Unlocked" gives "03"; a null button or a name without "_"
// gives an empty string.
std::string IDOf(const GameObject* button) {
    std::vector<std::string> parts = SplitName(button ? button->name : std::string());
    return parts.size() > 1 ? parts[1] : std::string();
}

// The titles the rows show for the kinds.
std::string KindTitle(const std::string& kind) {
    if (kind == UnitUpgradeType::AttackSpeed) return "Attack Speed";
    return kind;
}

// Maps a kind to the matching field of the unit's data; an unknown kind reads as 0.
float StatValue(const UnitData& d, const std::string& kind) {
    if (kind == UnitUpgradeType::Damage) return d.Damage;
    if (kind == UnitUpgradeType::Health) return d.Health;
    if (kind == UnitUpgradeType::AttackSpeed) return d.AttackSpeed;
    if (kind == UnitUpgradeType::Range) return d.Range;
    if (kind == UnitUpgradeType::Critical) return d.Critical;
    return 0;
}

// Steps already bought for a kind. A unit without an upgrade record counts as level 0 in all of
// them.
int BoughtLevel(const UnitUpgradeData* u, const std::string& kind) {
    if (!u) return 0;
    if (kind == UnitUpgradeType::Damage) return u->Damage;
    if (kind == UnitUpgradeType::Health) return u->Health;
    if (kind == UnitUpgradeType::AttackSpeed) return u->AttackSpeed;
    if (kind == UnitUpgradeType::Range) return u->Range;
    if (kind == UnitUpgradeType::Critical) return u->Critical;
    return 0;
}

// Without a stats controller the player counts as having 0 stars, which leaves buttons with a
// positive price unusable.
int PlayerStars() {
    const StatsController* stats = Master::Stats.Get();
    return stats ? stats->Star() : 0;
}

}  // namespace

// The comparison is on the exact text, leading zero included: "02" matches, "2" does not.
bool UnitPanelController::IsRangeFixed(std::string_view unitID) {
    return unitID == "02" || unitID == "06" || unitID == "08";
}

GameObject* UnitPanelController::Part(const char* name) {
    return ScreenPart(&gameObject(), kPanel, name);
}

// Runs its work once. The flag is set before anything is bound, so a repeated call cannot create a
// second set of rows.
void UnitPanelController::AssignObject() {
    if (isAssign) return;
    isAssign = true;
    spdlog::info("Assign Unit Panel");
    unitPanel = Ref<GameObject>(&gameObject());
    if (GameObject* select = Part("UnitSelect"))
        unitSelectPanel = Ref<GameObject>(Master::GetChildByName(select, "Units"));
    if (!unitSelectPanel) spdlog::error("{}: no 'Units' grid inside 'UnitSelect'", kPanel);
    pf_unitSelectButton = Master::GetGameObjectInPrefabs("UI/UnitSelect_UnitPanel");

    GameObject* root = &gameObject();
    unitPreview.unitPreviewPanel = Ref<GameObject>(Part("UnitPreviewPanel"));
    unitPreview.unitShowPanel = Ref<GameObject>(Part("UnitShow"));
    unitPreview.unitNameLabel = Ref<Label>(ScreenLabel(root, kPanel, "UnitNameLabel"));
    unitPreview.unitPriceLabel = Ref<Label>(ScreenLabel(root, kPanel, "UnitPriceLabel"));
    unitPreview.unitTimeCountdownLabel =
        Ref<Label>(ScreenLabel(root, kPanel, "UnitTimeCountdownLabel"));
    unitPreview.unitAmmoLabel = Ref<Label>(ScreenLabel(root, kPanel, "UnitAmmoLabel"));
    unitPreview.unitNumberOfShootToUpgradeLabel =
        Ref<Label>(ScreenLabel(root, kPanel, "NumberOfShootToUpgradeLabel"));

    upgradeStats.upgradeStatsPanel = Ref<GameObject>(Part("UpgradeStats"));
    GameObject* stats = Master::GetChildByName(upgradeStats.upgradeStatsPanel.Get(), "Stats");
    upgradeStats.upgradeStatsDetailPanel = Ref<Grid>(stats ? stats->GetComponent<Grid>() : nullptr);
    if (!stats) spdlog::error("{}: no 'Stats' grid inside 'UpgradeStats'", kPanel);
    TemplatePtr rowTemplate = Master::GetGameObjectInPrefabs("UI/StatsUpgradeItem");
    // Without the grid or the row template no rows exist; Row() then returns null for each kind
    // and the refresh passes over them.
    if (!stats || !rowTemplate) return;
    const UnitDataController* units = Master::UnitData.Get();
    // The catalogue's own list is preferred because SetStatsAndUpgradeInfo later looks the rows up
    // by the kinds in that list.
    const std::vector<std::string> kinds = units ? units->listStatsItem : kStatsOrder;
    for (const std::string& kind : kinds) {
        GameObject* row = Engine::Get().Instantiate(rowTemplate, stats);
        if (!row) continue;
        // The name is the row's identity: UpgradeButton_OnClick climbs from the button to this
        // object and uses its name as the kind to look up and buy.
        row->name = kind;
        UpgradeStatsItemDetail d;
        if (GameObject* icon = Master::GetChildByName(row, "IconStats"))
            d.icon = Ref<Picture>(icon->GetComponent<Picture>());
        if (Picture* icon = d.icon.Get()) icon->picture = "Textures/UI/UnitStats/" + kind;
        d.title = Ref<Label>(LabelIn(row, "TitleLabel"));
        SetText(d.title, KindTitle(kind));
        d.statsValueLabel = Ref<Label>(LabelIn(row, "StatsValueLabel"));
        d.starRequire = Ref<Label>(LabelIn(row, "StarRequireValueLabel"));
        d.upgradeButtonPanel = Ref<GameObject>(Master::GetChildByName(row, "UpgradeButton"));
        d.alertLabel = Ref<Label>(LabelIn(row, "AlertLabel"));
        // Hidden from the start; SetStatsAndUpgradeInfo shows the alert on the range row alone,
        // for units whose range is fixed.
        if (Label* alert = d.alertLabel.Get()) SetShown(&alert->gameObject(), false);
        d.upgradeProgress = Ref<GameObject>(Master::GetChildByName(row, "UpgradeProgress"));
        d.listUpgradeProgressTexture = upgrade_parts::StepPictures(d.upgradeProgress.Get());
        // Moving d comes last, once all its references are filled; from here on the row is reached
        // through the map by its kind.
        upgradeStats.listUpgradeStatsDetail[kind] = std::move(d);
    }
    if (Grid* grid = upgradeStats.upgradeStatsDetailPanel.Get()) grid->Reposition();
}

// The first open builds the list if the catalogue is ready; later opens keep the buttons and
// refresh the preview and the rows.
void UnitPanelController::OnOpen() {
    SetListUnit();
    SetInfo();
}

void UnitPanelController::SetInfo() {
    SetListUnit();
    SetUnitPreview();
    SetStatsAndUpgradeInfo();
}

// Creates one button per catalogue unit. The lock state is the one at the time of building, since
// later calls return at the flag.
void UnitPanelController::SetListUnit() {
    if (isSetListUnit) return;
    UnitDataController* units = Master::UnitData.Get();
    GameObject* grid = unitSelectPanel.Get();
    if (!units || !units->listUnitData || !grid || !pf_unitSelectButton) return;
    // Set only after everything the list needs was found, so a call that came too early changes
    // nothing and the next one tries again.
    isSetListUnit = true;

    // The references go before the objects they point to. The loop below walks the grid's own
    // child list, so it relies on Destroy not removing entries from that list while it runs.
    listUnitSelectButton.clear();
    for (const auto& child : grid->children()) Engine::Get().Destroy(child.get());
    const int lastLevel = LevelDataController::PublishedLastLevel();
    for (const UnitData& unit : *units->listUnitData) {
        GameObject* button = Engine::Get().Instantiate(pf_unitSelectButton, grid);
        if (!button) continue;
        GameObject* icon = Master::GetChildByName(button, "Icon");
        Picture* picture = icon ? icon->GetComponent<Picture>() : nullptr;
        Label* unlockAt = LabelIn(button, "UnlockAtLevelValue");
        // The label's parent is the whole tag, so showing or hiding it covers the label and what
        // surrounds it.
        GameObject* unlockTag = unlockAt ? unlockAt->gameObject().parent() : nullptr;
        SetShown(Master::GetChildByName(button, "LockIcon"), false);
        // A unit opens as soon as its level is the next one to play. With last level 4, a unit
        // with UnlockAtLevel 5 is available and one with 6 is locked.
        if (unit.UnlockAtLevel > lastLevel + 1) {
            if (picture) {
                picture->picture = "Textures/Characters/Units/unit_lock";
                picture->color = Color{kLockedTint, kLockedTint, kLockedTint, 1};
            }
            // The level that opens the unit stays readable on its locked button.
            if (unlockAt) unlockAt->text = "Lv " + std::to_string(unit.UnlockAtLevel);
            SetShown(unlockTag, true);
            // The third name part is what UnitSelect_OnClick tests; a "Lock" button stays out of
            // listUnitSelectButton and so keeps its grey tint.
            button->name = "Unit_" + unit.UnitID + "_Lock";
        } else {
            if (picture)
                picture->picture =
                    "Textures/Characters/Units/Unit_" + unit.UnitID + "/Icon_Upgrade";
            SetShown(unlockTag, false);
            button->name = "Unit_" + unit.UnitID + "_Unlocked";
            listUnitSelectButton.emplace_back(button);
        }
    }
    if (Grid* g = grid->GetComponent<Grid>()) g->Reposition();
    // The first unlocked unit in catalogue order becomes the picked one. If none is unlocked,
    // unitSelectedID keeps the value it had.
    if (!listUnitSelectButton.empty()) unitSelectedID = IDOf(listUnitSelectButton.front().Get());
    SetUnitSelectButtonTexture();
}

// Marks the picked unit by full brightness and its "Selected" part, and dims the other unlocked
// ones. It compares IDs taken from the button names, so it has to run after unitSelectedID
// changes.
void UnitPanelController::SetUnitSelectButtonTexture() {
    for (const Ref<GameObject>& button : listUnitSelectButton) {
        GameObject* icon = Master::GetChildByName(button.Get(), "Icon");
        Picture* picture = icon ? icon->GetComponent<Picture>() : nullptr;
        if (!picture) continue;
        const bool picked = IDOf(button.Get()) == unitSelectedID;
        const float t = picked ? 1.0f : kUnpickedTint;
        picture->color = Color{t, t, t, 1};
        SetShown(Master::GetChildByName(button.Get(), "Selected"), picked);
    }
}

void UnitPanelController::UnitSelect_OnClick(GameObject* unitSelectButton) {
    GameObject* button = unitSelectButton ? unitSelectButton->parent() : nullptr;
    std::vector<std::string> parts = SplitName(button ? button->name : std::string());
    // The size test guards parts[2]. "Unit_03_Unlocked" picks "03", while "Unit_03_Lock" leaves
    // the selection and the preview as they are.
    if (parts.size() > 2 && parts[2] == "Unlocked") {
        unitSelectedID = parts[1];
        SetInfo();
    }
    SetUnitSelectButtonTexture();
}

// Replaces the animated unit and reloads unitData for the picked ID. The old object is removed
// first, so repeated calls do not stack units in the show panel. For an ID the catalogue does not
// return, unitData ends up empty, the labels keep their text and SetStatsAndUpgradeInfo leaves the
// values alone.
void UnitPanelController::SetUnitPreview() {
    if (GameObject* previous = unitShow.Get()) Engine::Get().Destroy(previous);
    unitShow.Reset();
    UnitDataController* units = Master::UnitData.Get();
    unitData = units ? units->GetUnitDataWithUpgradeByID(unitSelectedID) : std::nullopt;
    if (!unitData) return;

    // The unit's own idle animation on a picture of the interface: the battle template carries
    // the battle's controller, collider and bars, none of which belongs in a menu.
    GameObject* showPanel = unitPreview.unitShowPanel.Get();
    // A missing template or show panel costs only the animation; the labels below are still
    // filled.
    if (TemplatePtr preview = Master::GetGameObjectInPrefabs("UI/UnitShow"); preview && showPanel) {
        if (GameObject* shown = Engine::Get().Instantiate(preview, showPanel)) {
            shown->name = "Unit_" + unitSelectedID;
            if (Animator* animator = shown->GetComponentInChildren<Animator>(true)) {
                // The controller is chosen by ID before Play, so that "Idle" is looked up among
                // this unit's own animations.
                animator->controller = "Animations/Units/Unit_" + unitSelectedID;
                animator->Play("Idle");
            }
            unitShow = Ref<GameObject>(shown);
        }
    }

    const UnitData& d = *unitData;
    SetText(unitPreview.unitNameLabel, d.UnitName);
    SetText(unitPreview.unitPriceLabel, std::to_string(d.Price));
    SetText(unitPreview.unitTimeCountdownLabel, upgrade_parts::DecimalText(d.TimeCountdownSelect));
    // An ammo count of -1 marks a unit that does not reload and is shown as "No"; a count of 12 is
    // shown as "12".
    SetText(unitPreview.unitAmmoLabel,
            d.NumberOfAmmoToReload == -1 ? "No" : std::to_string(d.NumberOfAmmoToReload));
    SetText(unitPreview.unitNumberOfShootToUpgradeLabel, std::to_string(d.NumberOfShootToUpgrade));
}

// The map's transparent comparison allows the lookup without building a string. The pointer stays
// valid as long as the row is in the map, and nothing here removes rows.
UnitPanelController::UpgradeStatsItemDetail* UnitPanelController::Row(std::string_view kind) {
    auto it = upgradeStats.listUpgradeStatsDetail.find(kind);
    return it == upgradeStats.listUpgradeStatsDetail.end() ? nullptr : &it->second;
}

// Works in three passes: undo the fixed-range look, fill all rows, then apply the fixed-range look
// again if this unit needs it. After a switch from unit "02" to "01", the first pass is what hides
// the alert and brings the bar back.
void UnitPanelController::SetStatsAndUpgradeInfo() {
    if (UpgradeStatsItemDetail* range = Row(UnitUpgradeType::Range)) {
        if (Label* alert = range->alertLabel.Get()) SetShown(&alert->gameObject(), false);
        SetShown(range->upgradeProgress.Get(), true);
        upgrade_parts::SetUsable(range->upgradeButtonPanel.Get(), true);
    }
    UnitDataController* units = Master::UnitData.Get();
    if (!units || !unitData) return;
    const UnitUpgradeData* levels = units->GetUnitUpgradeDataByID(unitSelectedID);
    for (const std::string& kind : units->listStatsItem) {
        UpgradeStatsItemDetail* row = Row(kind);
        if (!row) continue;
        // The bought level drives the bar, the price text and the button, while the value shown
        // comes from unitData, which already includes the upgrades.
        const int level = BoughtLevel(levels, kind);
        const int price = units->GetStarRequireUpgrade(unitSelectedID, kind);
        SetText(row->statsValueLabel, upgrade_parts::DecimalText(StatValue(*unitData, kind)));
        SetText(row->starRequire, level < kMaxLevel ? std::to_string(price) : "Max");
        SetUpgradeButton(price, row->upgradeButtonPanel.Get(), level);
        SetProgressUpgrade(level, row->listUpgradeProgressTexture);
    }
    // Has to follow the loop, which enables the range button by price and level alone and would
    // otherwise make it usable again.
    if (IsRangeFixed(unitData->UnitID)) {
        if (UpgradeStatsItemDetail* range = Row(UnitUpgradeType::Range)) {
            if (Label* alert = range->alertLabel.Get()) {
                alert->text = kRangeAlert;
                SetShown(&alert->gameObject(), true);
            }
            SetShown(range->upgradeProgress.Get(), false);
            upgrade_parts::SetUsable(range->upgradeButtonPanel.Get(), false);
            SetText(range->starRequire, "0");
        }
    }
}

bool UnitPanelController::SetUpgradeButton(int requireStar, GameObject* upgradeButtonPanel,
                                           int currentUpgradeProgress) {
    // Exactly enough stars will do: a price of 150 is usable with 150 stars and not with 149. At
    // the top level the button is off whatever the price.
    const bool usable = currentUpgradeProgress < kMaxLevel && requireStar <= PlayerStars();
    upgrade_parts::SetUsable(upgradeButtonPanel, usable);
    return usable;
}

void UnitPanelController::SetProgressUpgrade(
    int value, const std::vector<Ref<Picture>>& listProgressTextures) {
    upgrade_parts::SetSteps(listProgressTextures, value);
}

void UnitPanelController::UpgradeButton_OnClick(GameObject* button) {
    GameObject* row = button ? button->parent() : nullptr;
    // One parent was taken above and two more are taken here, which makes the great-grandparent.
    // The loop stops at null if the hierarchy is shorter.
    for (int up = 0; up < 2 && row; ++up) row = row->parent();
    UnitDataController* units = Master::UnitData.Get();
    if (!row || !units) return;
    // Only a usable button buys: the catalogue knows nothing of the fixed range.
    UpgradeStatsItemDetail* detail = Row(row->name);
    // The button's enabled state stands for all the conditions set by the last refresh: enough
    // stars, a level below the top and a range that can be upgraded.
    if (!detail || !upgrade_parts::IsUsable(detail->upgradeButtonPanel.Get())) return;
    // An empty result leaves unitData as it was; otherwise the returned data replaces it, with no
    // need to reload the preview.
    if (auto upgraded = units->doUpgradeUnitData(unitSelectedID, row->name))
        unitData = std::move(upgraded);
    // All rows are refreshed, not just the one bought, because the stars spent may put the other
    // prices out of reach.
    SetStatsAndUpgradeInfo();
}

bool UnitPanelController::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "OnOpen") {
        OnOpen();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the buttons

void UnitSelectButtonController::OnClick() {
    // The click sounds for locked units too; whether the pick counts is decided by the panel.
    Master::PlaySoundButtonClick();
    if (UnitPanelController* panel = gameObject().GetComponentInParent<UnitPanelController>())
        panel->UnitSelect_OnClick(&gameObject());
}

bool UnitSelectButtonController::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnClick") return false;
    OnClick();
    return true;
}

// Passes its own object, since the panel finds the row by climbing from it.
void UpgradeUnitButton::OnClick() {
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound("snd_buy", 0.8f);
    if (UnitPanelController* panel = gameObject().GetComponentInParent<UnitPanelController>())
        panel->UpgradeButton_OnClick(&gameObject());
}

bool UpgradeUnitButton::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnClick") return false;
    OnClick();
    return true;
}

}  // namespace hl
