#pragma once
#include <functional>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "screens/UIController.h"

namespace hl {

class Label;

// The battle screen. For now it carries the gold and lost-units counters, the speed button and
// the level title; the full HUD grows here.
class UIControllerGameplay : public UIController {
  public:
    Ref<Label> totalGoldLabel;   // "TotalGoldLabel"
    Ref<Label> unitsDeadLabel;   // "UnitsDeadLabel": lost and allowed units, "1 / 3"
    Ref<GameObject> levelTitle;  // "LevelTitle", hidden at rest
    Ref<Label> levelTitleLabel;  // "LevelTitleLabel" inside it

    // First meeting with an enemy kind (called 2.5 s after such an enemy appears).
    void SetNewEnemy(const std::string& enemyID);
    // Flashes the lost-units counter (a unit died).
    void HightlightUnitDeadLabel();
    // Shows the level title, then runs onDone.
    void ShowLevelTitle(std::function<void()> onDone);
    // The total-gold label: coins glide to it.
    GameObject* TotalGoldLabel() const;

    void OnAwake() override;
    void OnStart() override;
    void OnUpdate() override;
};

void RegisterGameplayScreenComponents();

}  // namespace hl
