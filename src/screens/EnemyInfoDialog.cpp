/*
 * Fills the enemy details in OnOpen and plays their entrance in OnShowComplete. OnOpen copies the
 * enemy's record into enemyData, from which the texts and the four sliders are set while the
 * information group is hidden and transparent. Once the dialog has arrived, the card and the
 * information group move to their marker objects and the group fades in. Opened from the battle,
 * the dialog also stops game time and installs a close callback that starts it again.
 */
#include "screens/EnemyInfoDialog.h"

#include "battle/GameplayController.h"
#include "core/Master.h"
#include "data/EnemyDataController.h"
#include "platform/animation/Tween.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "screens/UIController.h"

namespace hl {

namespace {

constexpr const char* kDialog = "EnemyInfoDialog";

// A missing object or component gives an empty Ref, so a template without one of the parts still
// opens: the code below tests the Refs before using them.
template <class T>
Ref<T> PartOf(GameObject* root, const char* name) {
    GameObject* o = ScreenPart(root, kDialog, name);
    return Ref<T>(o ? o->GetComponent<T>() : nullptr);
}

// The information group's own panel carries its transparency.
Panel* FadePanel(GameObject* group) { return group ? group->GetComponent<Panel>() : nullptr; }

}  // namespace

void EnemyInfoDialog::AssignObjects() {
    GameObject* root = &gameObject();
    enemyCard = Ref<GameObject>(ScreenPart(root, kDialog, "EnemyCard"));
    card = PartOf<Picture>(root, "Card");
    enemyInfo = Ref<GameObject>(ScreenPart(root, kDialog, "EnemyInfo"));
    enemyName = Ref<Label>(ScreenLabel(root, kDialog, "EnemyNameLabel"));
    ability = Ref<Label>(ScreenLabel(root, kDialog, "AbilityLabel"));
    healthValueSlider = PartOf<Slider>(root, "ValueHealth");
    damageValueSlider = PartOf<Slider>(root, "ValueDamage");
    moveSpeedValueSlider = PartOf<Slider>(root, "ValueMoveSpeed");
    attackSpeedValueSlider = PartOf<Slider>(root, "ValueAttackSpeed");
    pos[0] = Ref<GameObject>(ScreenPart(root, kDialog, "SecondPosEnemyCard"));
    pos[1] = Ref<GameObject>(ScreenPart(root, kDialog, "SecondPosEnemyInfo"));
}

void EnemyInfoDialog::OnOpen(const std::vector<std::string>& agruments,
                             std::function<void()> onCloseComplete) {
    // Without arguments the id is empty. The lookup result is tested further down, so an unknown
    // id leaves a default record rather than a null one.
    enemyID = agruments.empty() ? std::string() : agruments[0];
    this->onCloseComplete = std::move(onCloseComplete);
    // Only the number of arguments decides; the text of the second one is not read.
    if (agruments.size() >= 2) isOpenInGameplay = true;
    if (isOpenInGameplay) {
        Time::timeScale = 0.0f;
        // Takes the place of the callback stored just above. It captures nothing and looks the
        // battle up when it runs, so it depends neither on this dialog nor on the battle still
        // existing. Without a battle, time simply returns to normal speed.
        this->onCloseComplete = [] {
            if (GameplayController* gameplay = Master::Gameplay.Get())
                gameplay->ResumeGame();
            else
                Time::timeScale = 1.0f;
        };
    }

    if (GameObject* group = enemyCard.Get()) group->SetActive(true);
    // Hidden and at alpha 0 until OnShowComplete: activating the group there shows nothing at
    // first, and the fade then starts from fully transparent.
    if (GameObject* group = enemyInfo.Get()) group->SetActive(false);
    if (Panel* fade = FadePanel(enemyInfo.Get())) fade->alpha = 0.0f;

    EnemyDataController* enemies = Master::EnemyData.Get();
    const EnemyData* record = enemies ? enemies->GetEnemyDataByID(enemyID) : nullptr;
    // A copy, so the dialog keeps its values without holding a pointer into the data controller.
    // It has to be set before the SetStatsSlider calls, which read it.
    enemyData = record ? *record : EnemyData();
    if (Picture* picture = card.Get())
        picture->picture = "Textures/Characters/Enemies/Enemy_" + enemyID + "/Card";
    if (Label* label = enemyName.Get()) label->text = enemyData.EnemyName;
    if (Label* label = ability.Get()) label->text = enemyData.Ability;

    for (StatsType s :
         {StatsType::Health, StatsType::Damage, StatsType::MoveSpeed, StatsType::AttackSpeed})
        SetStatsSlider(s);
}

Slider* EnemyInfoDialog::SliderOf(StatsType statsType) const {
    switch (statsType) {
        case StatsType::Health:
            return healthValueSlider.Get();
        case StatsType::Damage:
            return damageValueSlider.Get();
        case StatsType::MoveSpeed:
            return moveSpeedValueSlider.Get();
        case StatsType::AttackSpeed:
            return attackSpeedValueSlider.Get();
        // Other stats have no bar here. The null makes SetStatsSlider return early, so its own
        // default case is not reached with a slider.
        default:
            return nullptr;
    }
}

void EnemyInfoDialog::SetStatsSlider(StatsType statsStype) {
    Slider* slider = SliderOf(statsStype);
    EnemyDataController* enemies = Master::EnemyData.Get();
    if (!slider || !enemies) return;
    float value = 0;
    switch (statsStype) {
        case StatsType::Health:
            value = enemyData.Health;
            break;
        case StatsType::Damage:
            value = enemyData.Damage;
            break;
        case StatsType::MoveSpeed:
            value = enemyData.MoveSpeed;
            break;
        case StatsType::AttackSpeed:
            value = enemyData.AttackSpeed;
            break;
        default:
            break;
    }
    // The controller answers in percent while the slider takes a fraction: 75 becomes 0.75.
    slider->SetValue(enemies->CalcPercentStatsValue(statsStype, value) / 100.0f);
}

void EnemyInfoDialog::OnShowComplete() {
    GameObject* info = enemyInfo.Get();
    // The group is activated before its move and fade are started. The targets are the positions
    // the marker objects have now, with the dialog in place, which is why they are not read in
    // OnOpen.
    if (info) info->SetActive(true);
    // Real time: from the battle the game is frozen while these play.
    if (GameObject* group = enemyCard.Get(); group && pos[0])
        Tween::Move(group, pos[0]->transform().position(), kMoveTime).SetRealTime();
    if (info && pos[1]) Tween::Move(info, pos[1]->transform().position(), kMoveTime).SetRealTime();
    if (Panel* fade = FadePanel(info)) Tween::Fade(fade, 1.0f, kMoveTime).SetRealTime();
}

}  // namespace hl
