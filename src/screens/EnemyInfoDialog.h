#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/EnemyData.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"
#include "screens/DialogController.h"

namespace hl {

class Label;
class Panel;
class Picture;
class Slider;

// Details of one enemy kind: its card, then, once the dialog has arrived, the card slides aside
// and the name, the ability and four strength bars (share of the strongest kind's value) fade in.
// Arguments: [enemy id] from the library; [enemy id, "Gameplay"] from the battle, where the game
// stands still while the dialog is open and gets its chosen speed back when it has closed.
class EnemyInfoDialog : public DialogController {
  public:
    static constexpr float kMoveTime = 0.4f;

    Ref<GameObject> enemyCard;           // "EnemyCard", the card group
    Ref<Picture> card;                   // "Card"
    Ref<GameObject> enemyInfo;           // "EnemyInfo", the information group
    Ref<Label> enemyName;                // "EnemyNameLabel"
    Ref<Label> ability;                  // "AbilityLabel"
    Ref<Slider> healthValueSlider;       // "ValueHealth"
    Ref<Slider> damageValueSlider;       // "ValueDamage"
    Ref<Slider> moveSpeedValueSlider;    // "ValueMoveSpeed"
    Ref<Slider> attackSpeedValueSlider;  // "ValueAttackSpeed"
    // Where the two groups go when the dialog has arrived.
    Ref<GameObject> pos[2];  // "SecondPosEnemyCard", "SecondPosEnemyInfo"

    std::string enemyID;
    EnemyData enemyData;
    bool isOpenInGameplay = false;

    void AssignObjects() override;
    void OnOpen(const std::vector<std::string>& agruments,
                std::function<void()> onCloseComplete) override;
    void OnShowComplete() override;
    void SetStatsSlider(StatsType statsStype);

  private:
    Slider* SliderOf(StatsType statsType) const;
};

}  // namespace hl
