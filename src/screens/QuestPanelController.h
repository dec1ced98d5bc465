#pragma once
#include <string_view>

#include "data/QuestData.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace hl {

class Grid;
class Label;
class Picture;
class Slider;

// One row of the quest panel: icon, name, progress bar and text, reward. A row whose target is
// met is highlighted and takes touches ("OnTouchIn" through its colliders); a touch claims one
// step's reward.
class QuestItemController : public Component {
  public:
    static constexpr Color kCompleteColor{60 / 255.0f, 115 / 255.0f, 158 / 255.0f, 1.0f};
    static constexpr Color kIncompleteColor{60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1.0f};

    QuestData questData;
    Ref<Picture> bgTexture;
    Ref<Picture> iconTexture;
    Ref<Label> questNameLabel;
    Ref<Slider> progressSlider;
    Ref<Label> progressValueLabel;
    Ref<Label> starValueLabel;
    Ref<Label> gemValueLabel;
    Ref<GameObject> claimTag;  // "ClaimTag": shown on rows that can be claimed
    bool isComplete = false;

    void SetAttribute(const QuestData& questDataGet);
    void SetButton();
    // Claims the step this row shows, once: gems and stars, the next step, the reward dialog and
    // the rebuilt list. A row whose step was claimed already (a second tap before the list is
    // rebuilt) or whose counter no longer meets the target does nothing.
    void OnTouchIn();

    void Awake() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

// The quest panel of the main menu: one row per loaded quest under "ListQuests", rebuilt when
// the menu opens the panel (the message "OnOpen") and after each claim.
class QuestPanelController : public Component {
  public:
    Ref<Grid> questGrid;
    TemplatePtr pf_questItem;  // "Prefabs/UI/QuestItem"

    void OnOpen();
    void SetListQuest();

    void Awake() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace hl
