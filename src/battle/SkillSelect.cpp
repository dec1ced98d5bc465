/*
 * Carries a skill card from its creation in the bar through press, drag and release to its
 * cooldown. SetSkillSelect fills in skillData and isLock and then calls SetInfo, which depends on
 * both; Start later fetches the skill's template. A press creates the skill object, the touch
 * events move it, and its Set decides at release whether the cooldown starts. The touch events
 * reach the unlocked cards alike, so isSelected marks the one whose skill is being dragged.
 */
#include "battle/SkillSelect.h"

#include <spdlog/spdlog.h>

#include "battle/CardCooldown.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "battle/SkillController.h"
#include "battle/Skills.h"
#include "core/EffectController.h"
#include "core/Master.h"
#include "core/TouchController.h"
#include "data/LevelDataController.h"
#include "data/SkillDataController.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {

constexpr const char* kCardTemplate = "Skills/SkillSelect";

// Recurses because setting the layer of one object leaves its children on theirs.
void SetLayerInTree(GameObject* obj, int layer) {
    obj->layer = layer;
    for (const auto& child : obj->children()) SetLayerInTree(child.get(), layer);
}

}  // namespace

// ---------------------------------------------------------------- start-up

void SkillSelect::SetInfo() {
    GameObject* card = &gameObject();
    GameObject* iconObject = Master::GetChildByName(card, "Icon");
    // A template without this child leaves the reference null, and the steps that use the icon
    // skip it. The countdown below works the same way.
    icon = iconObject ? iconObject->GetComponent<render::Drawable>() : nullptr;
    GameObject* sweep = Master::GetChildByName(card, "Countdown");
    countdown = sweep ? sweep->GetComponent<Picture>() : nullptr;

    if (isLock) {
        if (render::Drawable* d = icon.Get()) {
            d->ShowPicture(kLockPicture);
            if (Color* c = d->Tint()) *c = kLockedIcon;
        }
        // The button may sit on the card or on its icon, so both are searched; the icon object may
        // be null.
        for (GameObject* o : {card, iconObject})
            if (o)
                if (Button* button = o->GetComponent<Button>()) Engine::Get().Destroy(button);
    } else if (render::Drawable* d = icon.Get()) {
        // Skill "02" shows "Textures/Skills/Skill_02/Skill_02_Icon".
        const std::string& id = skillData.SkillID;
        d->ShowPicture("Textures/Skills/Skill_" + id + "/Skill_" + id + "_Icon");
    }
    if (sweep) sweep->SetActive(false);

    // Locked cards do not subscribe. Passing this as the last argument ties both events to the
    // card, and OnDestroy removes them by the same pointer.
    if (!isLock)
        if (TouchController* touch = Master::Touch.Get()) {
            touch->AddTouchEvent(
                TouchType::Touching, [this] { OnTouching(); }, this);
            touch->AddTouchEvent(
                TouchType::TouchUp, [this] { OnTouchUp(); }, this);
        }
}

void SkillSelect::Start() {
    // False until now, so a press that comes before the template is fetched is ignored.
    isCanSelect = true;
    pf_skill = Master::GetSkillPrefabByID(skillData.SkillID);
}

void SkillSelect::OnDestroy() {
    CancelInvoke();
    StopAllRoutines();
    // The subscribed lambdas hold a bare this, so they must be gone from the router before the
    // card is.
    if (TouchController* touch = Master::Touch.Get()) {
        touch->RemoveTouchEvent(TouchType::Touching, this);
        touch->RemoveTouchEvent(TouchType::TouchUp, this);
    }
}

// ---------------------------------------------------------------- press, drag, release

bool SkillSelect::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnTouchIn") return false;
    OnTouchIn();
    return true;
}

void SkillSelect::OnTouchIn() {
    // The isSelected test keeps a second press from creating another skill object while one is
    // still being placed.
    if (!isCanSelect || isCountingdown || isLock || isSelected || !Master::isGameStart) return;
    GameplayController* gameplay = Master::Gameplay.Get();
    GameObject* skillsRoot = gameplay ? gameplay->skillsRoot.Get() : nullptr;
    if (!skillsRoot || !pf_skill) {
        spdlog::warn("skill card '{}': no skills root or skill template", skillData.SkillID);
        return;
    }
    isSelected = true;
    Master::PlaySoundButtonClick();
    // Skill "01" is the one laid on a unit position, so the free positions are shown during its
    // drag. Skill_01::Set hides them again.
    if (skillData.SkillID == "01")
        if (LaneController* lane = Master::Lane.Get()) lane->ShowUnitPositionsAvailable();
    GameObject* created = Engine::Get().Instantiate(pf_skill, skillsRoot);
    if (created)
        if (Camera* camera = gameplay->camera.Get()) {
            // Puts the object under the finger at once; otherwise it would stand at its template's
            // place until the first touch event. The depth is kept.
            const Vec3 at = camera->ScreenToWorldPoint(Vec3(Engine::Get().input().mousePosition()));
            Transform& t = created->transform();
            t.SetPosition({at.x, at.y, t.position().z});
        }
    skill = Ref<GameObject>(created);
}

// Looked up anew at each use, since the object may have been destroyed during the drag; the result
// is then null.
SkillController* SkillSelect::Placing() {
    GameObject* obj = skill.Get();
    return obj ? obj->GetComponentInChildren<SkillController>() : nullptr;
}

void SkillSelect::OnTouching() {
    if (!isSelected) return;
    if (SkillController* placing = Placing()) placing->OnChoosingPosition();
}

void SkillSelect::OnTouchUp() {
    if (!isSelected) return;
    // Cleared before the early return, so a card whose skill object has vanished can be pressed
    // again without a cooldown.
    isSelected = false;
    SkillController* placing = Placing();
    // Drops the card's reference only. The object lives on, and placing still points to its
    // behaviour.
    skill.Reset();
    if (!placing) return;
    // The last move may not have reached the skill yet; it acts where the finger left.
    placing->OnChoosingPosition();
    // A mine released away from the unit positions returns false, and its card can be used again
    // at once.
    if (placing->Set()) StartCountdown();
}

// ---------------------------------------------------------------- cooldown

void SkillSelect::StartCountdown() {
    // Blocks OnTouchIn until EndCountdown clears it.
    isCountingdown = true;
    StartCardCooldown(*this, countdown.Get(), skillData.TimeCountdown, [this] { EndCountdown(); });
}

void SkillSelect::EndCountdown() {
    isCountingdown = false;
    EndCardCooldown(countdown.Get());
}

void RegisterSkillSelectComponents() {
    ComponentRegistry::Get().Register<SkillSelect>("SkillSelect");
    RegisterSkillComponents();
}

// ---------------------------------------------------------------- the bar

void GameplayController::SetSkillSelect() {
    SkillDataController* skills = Master::SkillData.Get();
    if (skills) {
        skills->LoadSkillData();
        skills->LoadSkillsAvaiable();
    }
    GameObject* grid =
        gameplayRoot ? Master::GetChildByName(gameplayRoot.Get(), "SkillSelectGrid") : nullptr;
    // The battle root is searched first, then the whole scene.
    if (!grid) grid = Engine::Get().Find("SkillSelectGrid");
    if (!grid || !skills || !skills->listSkillsData) {
        spdlog::warn("skill bar not built: no \"SkillSelectGrid\" or no skill catalogue");
        return;
    }
    TemplatePtr card = Master::GetGameObjectInPrefabs(kCardTemplate);
    if (!card) return;
    const int lastLevel = LevelDataController::PublishedLastLevel();
    // Only the three skills at their places have a behaviour to offer.
    int index = 0;
    for (const SkillData& record : *skills->listSkillsData) {
        // The index moves on for skipped records too, which keeps it in step with the list.
        const SkillData* effect = skills->EffectRecord(index++);
        if (!effect || effect->SkillID != record.SkillID) continue;
        GameObject* obj = Engine::Get().Instantiate(card, grid);
        if (!obj) continue;
        SetLayerInTree(obj, grid->layer);
        SkillSelect* select = obj->GetComponent<SkillSelect>();
        if (!select) continue;
        select->skillData = record;
        // With last level 4, a skill that unlocks at 6 stays locked (5 < 6); with last level 5 it
        // is open (6 < 6 is false).
        select->isLock = lastLevel + 1 < record.UnlockAtLevel;
        select->SetInfo();
    }
    // Done once, after the cards are all in the grid.
    if (Grid* layout = grid->GetComponent<Grid>()) layout->Reposition();
}

}  // namespace hl
