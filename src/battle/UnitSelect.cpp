/*
 * Builds the placement bar and runs its cards, from the state check through the drag to the
 * purchase. GameplayController::SetUnitSelect creates a card per catalogue record, and SetInfo
 * then binds it and starts a repeating check that keeps isCanSelect current. OnTouchIn reads that
 * flag and lets CreateUnit set unit and isSelected; OnTouching and OnTouchUp act only while
 * isSelected holds. A drop goes through PlaceOn, which hands the unit to its lane, takes the price
 * and starts the cooldown, and a failed drop destroys the unit.
 */
#include "battle/UnitSelect.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <string>

#include "battle/CardCooldown.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "battle/UnitController.h"
#include "core/AudioController.h"
#include "core/EffectController.h"
#include "core/Master.h"
#include "core/TouchController.h"
#include "data/LevelDataController.h"
#include "data/UnitDataController.h"
#include "platform/base/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {

constexpr const char* kCheckName = "CheckCanSelect";
constexpr const char* kCardTemplate = "Characters/Units/UnitSelect";
constexpr const char* kLockIcon = "Textures/Characters/Units/UnitIconLock";

// Cards take the layer of the bar they are put in, so they are hit through its camera.
void SetLayerInTree(GameObject* obj, int layer) {
    obj->layer = layer;
    for (const auto& child : obj->children()) SetLayerInTree(child.get(), layer);
}

// "Lane_3" gives 3; 0 when the name carries no number after its "_".
int LaneNumberOf(const GameObject* lane) {
    // A position without a parent therefore counts as lane 0.
    if (!lane) return 0;
    const std::string& name = lane->name;
    // The last underscore counts, so "Lane_A_12" gives 12.
    size_t underscore = name.rfind('_');
    if (underscore == std::string::npos) return 0;
    int number = 0;
    const char* first = name.data() + underscore + 1;
    // from_chars leaves number untouched when no digits follow or the value overflows, so "Lane_"
    // and "Lane_x" both give 0.
    std::from_chars(first, name.data() + name.size(), number);
    return number;
}

// Keeps the dragged unit in its own plane while it follows the finger.
void MoveInPlane(GameObject* obj, Vec3 world) {
    Transform& t = obj->transform();
    t.SetPosition({world.x, world.y, t.position().z});
}

}  // namespace

// ---------------------------------------------------------------- start-up

void UnitSelect::SetInfo() {
    GameObject* card = &gameObject();
    // Emptied first, so binding the card again does not list its pictures twice.
    listSprite.clear();
    for (render::Drawable* d : card->GetComponentsInChildren<render::Drawable>())
        if (d->ShowsPicture()) listSprite.emplace_back(d);

    // Any child may be absent from the template; each result is tested before use, and the card
    // then works without that part.
    auto child = [card](const char* name) { return Master::GetChildByName(card, name); };
    GameObject* icon = child("Icon");
    iconSprite = icon ? icon->GetComponent<render::Drawable>() : nullptr;
    GameObject* label = child("PriceLabel");
    priceLabel = label ? label->GetComponent<Label>() : nullptr;
    priceRoot = child("Price");
    GameObject* sweep = child("BGCountdown");
    countdown = sweep ? sweep->GetComponent<Picture>() : nullptr;
    blockByZombie = child("BlockByEnemy");
    if (blockByZombie) blockByZombie->SetActive(false);

    // May be null; CreateUnit tests it and logs a warning instead of starting a drag.
    pf_unit = Master::GetUnitPrefabByID(unitData.UnitID);

    if (!isLock) {
        if (iconSprite)
            iconSprite->ShowPicture("Textures/Characters/Units/Unit_" + unitData.UnitID + "/Icon");
        if (priceLabel) priceLabel->text = std::to_string(unitData.Price);
        if (priceRoot) priceRoot->SetActive(true);
    } else {
        // The faded colour lasts because CheckCanSelect returns before Tint on a locked card.
        if (render::Drawable* d = iconSprite.Get()) {
            d->ShowPicture(kLockIcon);
            if (Color* c = d->Tint()) *c = kLockedIcon;
        }
        if (icon)
            if (Button* button = icon->GetComponent<Button>()) Engine::Get().Destroy(button);
        if (priceRoot) priceRoot->SetActive(false);
    }

    if (countdown) countdown->gameObject().SetActive(false);
    // Cancelled by name so a repeated call leaves one check running. The first check comes a full
    // period later, and until then isCanSelect keeps its initial false, so a new card cannot be
    // dragged at once.
    CancelInvoke(kCheckName);
    InvokeRepeating([this] { CheckCanSelect(); }, kCheckPeriod, kCheckPeriod, kCheckName);

    // Every unlocked card subscribes, so both handlers test isSelected to leave the drag to the
    // card that began it. Passing this as owner lets OnDestroy remove exactly these subscriptions.
    if (!isLock)
        if (TouchController* touch = Master::Touch.Get()) {
            touch->AddTouchEvent(
                TouchType::Touching, [this] { OnTouching(); }, this);
            touch->AddTouchEvent(
                TouchType::TouchUp, [this] { OnTouchUp(); }, this);
        }
}

void UnitSelect::OnDestroy() {
    CancelInvoke();
    StopAllRoutines();
    // The subscribed callbacks capture this and would run on a destroyed card if they stayed in
    // the router. A locked card has none but takes the same path.
    if (TouchController* touch = Master::Touch.Get()) {
        touch->RemoveTouchEvent(TouchType::Touching, this);
        touch->RemoveTouchEvent(TouchType::TouchUp, this);
    }
}

// ---------------------------------------------------------------- availability

void UnitSelect::Tint(Color sprites, Color price) {
    // The handles may outlive their pictures, and Tint() may return null, so both are tested for
    // each entry.
    for (const Ref<render::Drawable>& r : listSprite)
        if (render::Drawable* d = r.Get())
            if (Color* c = d->Tint()) *c = sprites;
    if (Label* l = priceLabel.Get()) l->color = price;
}

void UnitSelect::CheckCanSelect() {
    GameplayController* gameplay = Master::Gameplay.Get();
    const bool blocked = gameplay && gameplay->isBlockUnitSelectByEnemy;
    if (blockByZombie) blockByZombie->SetActive(blocked);
    // Returns before any tinting, so a blocked card keeps the colours of its last gold check under
    // the block sign.
    if (isLock || blocked || !gameplay) {
        isCanSelect = false;
        return;
    }
    // Gold equal to the price is enough: with a price of 100, 99 greys the card and 100 lights it.
    if (gameplay->gold < unitData.Price) {
        isCanSelect = false;
        Tint(kUnaffordable, kPriceUnaffordable);
    } else {
        isCanSelect = true;
        Tint(kAffordable, kPriceAffordable);
    }
    // Comes after the gold check so that it overrides it: during a cooldown the card still shows
    // whether it is affordable but cannot be picked.
    if (isCountingdown) isCanSelect = false;
}

// ---------------------------------------------------------------- drag and drop

bool UnitSelect::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnTouchIn") return false;
    OnTouchIn();
    return true;
}

void UnitSelect::OnTouchIn() {
    // isSelected bars a second drag from the same card, which would overwrite unit and lose track
    // of the first one.
    if (isLock || isSelected) return;
    if (!isCanSelect || !Master::isGameStart) return;
    Master::PlaySoundButtonClick();
    CreateUnit();
}

void UnitSelect::CreateUnit() {
    GameplayController* gameplay = Master::Gameplay.Get();
    GameObject* unitsRoot = gameplay ? gameplay->unitsRoot.Get() : nullptr;
    if (!unitsRoot || !pf_unit) {
        spdlog::warn("card '{}': no units root or unit template to create the unit from",
                     unitData.UnitID);
        return;
    }
    if (LaneController* lane = Master::Lane.Get()) lane->ShowUnitPositionsAvailable();
    GameObject* created = Engine::Get().Instantiate(pf_unit, unitsRoot);
    if (!created) return;
    // Placed under the finger straight away, so it is not seen at its template position before the
    // first OnTouching. gameplay cannot be null here, as unitsRoot was read from it.
    if (Camera* camera = gameplay->camera.Get())
        MoveInPlane(created,
                    camera->ScreenToWorldPoint(Vec3(Engine::Get().input().mousePosition())));
    // Set only once the unit exists; after a failed creation the touch handlers go on ignoring
    // this card.
    unit = created;
    isSelected = true;
}

void UnitSelect::OnTouching() {
    if (!isSelected) return;
    if (GameObject* dragged = unit.Get())
        if (TouchController* touch = Master::Touch.Get())
            MoveInPlane(dragged, touch->mousePositionGameplay);
    if (LaneController* lane = Master::Lane.Get()) lane->ChangeColorPosition();
}

void UnitSelect::OnTouchUp() {
    if (!isSelected) return;
    // May be null if the unit was destroyed during the drag; then nothing is placed or paid, and
    // only the drag state is cleared.
    GameObject* dragged = unit.Get();
    bool placed = false;
    if (TouchController* touch = Master::Touch.Get(); touch && dragged) {
        // A copy: placing may change what is under the finger.
        std::vector<Ref<GameObject>> under = touch->listGameObjectsAtMousePosition;
        // Positions never overlap by design; should two, the nearest alone takes the unit, so
        // the price is paid once.
        for (const Ref<GameObject>& r : under)
            if (GameObject* o = r.Get(); o && o->CompareTag("UnitPosition") && PlaceOn(o)) {
                placed = true;
                break;
            }
    }
    // No refund is needed, since the price is taken only in PlaceOn.
    if (!placed && dragged) Engine::Get().Destroy(dragged);
    isSelected = false;
    // Drops the handle only; a placed unit lives on under the units root.
    unit.Reset();
    if (LaneController* lane = Master::Lane.Get()) lane->HideUnitPosition();
}

// Needs a live dragged unit, which OnTouchUp has checked. Always returns true, so the first
// position tried ends the search.
bool UnitSelect::PlaceOn(GameObject* position) {
    GameObject* dragged = unit.Get();
    // The lane is known only by the name of the position's parent object.
    const int laneNumber = LaneNumberOf(position->parent());
    if (LaneController* lane = Master::Lane.Get()) {
        lane->SetUnitAtPosition(position, dragged);
        lane->SetCharacterAtLane(dragged, laneNumber);
    }
    if (UnitController* controller = dragged->GetComponent<UnitController>()) {
        controller->status.CurrentLane = laneNumber;
        controller->SetActive(true);
    }
    // Takes the position's z as well, unlike MoveInPlane, so the unit leaves the plane it was
    // dragged in.
    dragged->transform().SetPosition(position->transform().position());
    if (GameplayController* gameplay = Master::Gameplay.Get()) gameplay->gold -= unitData.Price;
    if (AudioController* audio = Master::Audio.Get())
        audio->PlaySound("snd_unitSet" + std::to_string(Random::Range(1, 3)));
    StartCountdown();
    return true;
}

// ---------------------------------------------------------------- cooldown

void UnitSelect::StartCountdown() {
    isCountingdown = true;
    StartCardCooldown(*this, countdown.Get(), unitData.TimeCountdownSelect,
                      [this] { EndCountdown(); });
}

void UnitSelect::EndCountdown() {
    isCountingdown = false;
    EndCardCooldown(countdown.Get());
}

void RegisterUnitSelectComponents() { ComponentRegistry::Get().Register<UnitSelect>("UnitSelect"); }

// ---------------------------------------------------------------- the bar

void GameplayController::SetUnitSelect() {
    GameObject* grid =
        gameplayRoot ? Master::GetChildByName(gameplayRoot.Get(), "UnitSelectGrid") : nullptr;
    // The bar may sit in the battle screen's interface instead of the battle root.
    if (!grid) grid = Engine::Get().Find("UnitSelectGrid");
    UnitDataController* units = Master::UnitData.Get();
    if (!grid || !units || !units->listUnitData) {
        spdlog::warn("placement bar not built: no \"UnitSelectGrid\" or no unit catalogue");
        return;
    }
    TemplatePtr card = Master::GetGameObjectInPrefabs(kCardTemplate);
    if (!card) return;
    const int lastLevel = LevelDataController::PublishedLastLevel();
    for (const UnitData& record : *units->listUnitData) {
        GameObject* obj = Engine::Get().Instantiate(card, grid);
        if (!obj) continue;
        SetLayerInTree(obj, grid->layer);
        UnitSelect* select = obj->GetComponent<UnitSelect>();
        if (!select) continue;
        select->unitData = record;
        // The level after the last one already counts as reached: with lastLevel 4, a unit
        // unlocked at 5 is open and one at 6 is locked.
        select->isLock = lastLevel + 1 < record.UnlockAtLevel;
        // Must follow the two assignments above, as it picks the icon, the price and the touch
        // subscriptions from them.
        select->SetInfo();
    }
    // Laid out once, after all the cards are in the grid.
    if (Grid* layout = grid->GetComponent<Grid>()) layout->Reposition();
}

}  // namespace hl
