#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/UnitData.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace hl {

class Grid;
class Label;
class Picture;

// The main menu's unit panel: the list of every catalogue unit (locked ones greyed, with their
// unlock level), the picked unit's idle animation and data, and one row per statistic with its
// value, the star price of the next step, a ten-step bar and a buy button. Buying spends stars
// through the unit catalogue and refreshes the panel at once, so a button goes grey as soon as
// the stars no longer cover its price. The menu sends "OnOpen" whenever it shows the panel.
class UnitPanelController : public Component {
  public:
    // One statistic's row, created from "UI/StatsUpgradeItem" and named after its kind.
    struct UpgradeStatsItemDetail {
        Ref<Picture> icon;                   // "IconStats"
        Ref<Label> title;                    // "TitleLabel"
        Ref<Label> statsValueLabel;          // "StatsValueLabel"
        Ref<Label> starRequire;              // "StarRequireValueLabel"
        Ref<GameObject> upgradeButtonPanel;  // "UpgradeButton", a panel holding the button
        Ref<Label> alertLabel;               // "AlertLabel"
        Ref<GameObject> upgradeProgress;     // "UpgradeProgress"
        std::vector<Ref<Picture>> listUpgradeProgressTexture;  // its children's pictures
    };
    struct UnitPreview {
        Ref<GameObject> unitPreviewPanel;  // "UnitPreviewPanel"
        Ref<GameObject> unitShowPanel;     // "UnitShow": the animated unit goes in here
        Ref<Label> unitNameLabel;
        Ref<Label> unitPriceLabel;
        Ref<Label> unitTimeCountdownLabel;
        Ref<Label> unitAmmoLabel;
        Ref<Label> unitNumberOfShootToUpgradeLabel;
    };
    struct UpgradeStats {
        Ref<GameObject> upgradeStatsPanel;  // "UpgradeStats"
        Ref<Grid> upgradeStatsDetailPanel;  // its child "Stats"
        std::map<std::string, UpgradeStatsItemDetail, std::less<>> listUpgradeStatsDetail;
    };

    // Units whose range has no upgrade.
    static bool IsRangeFixed(std::string_view unitID);
    static constexpr const char* kRangeAlert = "This Unit can not upgrade this item";
    // Tints of the unit list.
    static constexpr float kLockedTint = 0.431373f;
    static constexpr float kUnpickedTint = 0.572549f;

    std::string unitSelectedID = "01";
    std::optional<UnitData> unitData;  // the shown unit with its bought upgrades
    Ref<GameObject> unitShow;
    Ref<GameObject> unitPanel;
    Ref<GameObject> unitSelectPanel;  // the grid of unit buttons ("UnitSelect", then "Units")
    bool isSetListUnit = false;
    bool isAssign = false;
    TemplatePtr pf_unitSelectButton;
    std::vector<Ref<GameObject>> listUnitSelectButton;  // unlocked units, catalogue order
    UnitPreview unitPreview;
    UpgradeStats upgradeStats;

    void AssignObject();
    void OnOpen();
    void SetInfo();
    void SetListUnit();
    void SetUnitPreview();
    void SetStatsAndUpgradeInfo();
    void SetUnitSelectButtonTexture();
    // `unitSelectButton` is the touched part of a unit button; its parent carries the name.
    void UnitSelect_OnClick(GameObject* unitSelectButton);
    // `button` is a row's button; its great-grandparent is the row, named after the kind.
    void UpgradeButton_OnClick(GameObject* button);
    bool SetUpgradeButton(int requireStar, GameObject* upgradeButtonPanel,
                          int currentUpgradeProgress);
    void SetProgressUpgrade(int value, const std::vector<Ref<Picture>>& listProgressTextures);

    void Awake() override { AssignObject(); }
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  private:
    GameObject* Part(const char* name);
    UpgradeStatsItemDetail* Row(std::string_view kind);
};

// On the touched part of each unit button: picks that unit.
class UnitSelectButtonController : public Component {
  public:
    void OnClick();
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

// On each row's buy button: buys the next step of that row's statistic.
class UpgradeUnitButton : public Component {
  public:
    void OnClick();
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace hl
