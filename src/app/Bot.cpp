#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "app/BotView.h"
#include "app/Driver.h"
#include "battle/EnemyController.h"
#include "battle/GameplayController.h"
#include "battle/GoldDrop.h"
#include "battle/LaneController.h"
#include "battle/LevelController.h"
#include "battle/UnitController.h"
#include "battle/UnitSelect.h"
#include "core/Master.h"
#include "platform/render/Camera.h"
#include "screens/TutorialController.h"
#include "screens/UIControllerGameplay.h"

namespace hl {

using namespace botview;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Where a unit best stands: well before the left end it meets the enemies sooner, so that
// their coins come in while the gold is short, and it still leaves room behind it.
constexpr float kStandX = 800.0f;
// A unit is not dropped closer than this in front of an enemy (it would be hit at once).
constexpr float kDropMargin = 60.0f;
// Enemy health one unit on a lane is expected to hold off before the lane wants another.
constexpr float kHealthPerUnit = 150.0f;
// Lifts a lane with enemies and no unit above every covered one.
constexpr float kUncoveredLane = 1e6f;
// Seconds before an enemy walks off under which a lane with nobody on it takes any card.
constexpr float kUrgentArrival = 15.0f;

struct LaneView {
    int lane = 0;
    float nearestEnemyX = std::numeric_limits<float>::max();
    float pressure = 0;  // enemy health, heavier the closer it stands to the left edge
    float arrival = std::numeric_limits<float>::max();  // seconds until an enemy walks off
    float reach = 0;  // the longest reach of its enemies (a thrower stops that far from a unit)
    int units = 0;
};

}  // namespace

void Bot::BeforeFrame() {
    ++frame_;
    while (!plan_.empty() && plan_.front().kind == Touch::Kind::Check) {
        auto check = std::move(plan_.front().check);
        plan_.pop_front();
        check();
    }
    if (plan_.empty() && (frame_ % kThinkFrames != 0 || !Decide())) return;
    Touch touch = plan_.front();
    plan_.pop_front();
    Input& input = engine_.input();
    switch (touch.kind) {
        case Touch::Kind::Press:
            input.PressAt(touch.at);
            break;
        case Touch::Kind::Move:
            input.MoveTo(touch.at);
            break;
        case Touch::Kind::Release:
            input.ReleaseAt(touch.at);
            break;
        case Touch::Kind::Rest:
        case Touch::Kind::Check:
            break;
    }
}

bool Bot::Decide() {
    std::erase_if(recent_, [this](const Recent& r) { return r.untilFrame <= frame_ || !r.target; });
    if (!Master::Gameplay || !Master::Lane) return false;
    if (!Master::isGameStart) return FollowBuildUnitLesson();
    return ReloadEmptyUnit() || CollectCoin() || PlaceUnit() || UseSkill() || UpgradeUnit();
}

bool Bot::ReloadEmptyUnit() {
    for (auto& [position, unitObject] : Master::Lane->listUnitAtPosition) {
        GameObject* object = unitObject.Get();
        UnitController* unit = object ? object->GetComponent<UnitController>() : nullptr;
        if (!unit || !IsAlive(*unit) || unit->data.NumberOfAmmoToReload == -1) continue;
        if (unit->status.CurrentAmmo >= 1 || unit->action.Reload || unit->status.IsFreezing)
            continue;
        if (IsRecent(unit)) continue;
        auto at = TouchPointOf(*object, *Master::Gameplay);
        if (!at) continue;
        Tap(*at);
        Remember(unit, 30);
        Ref<UnitController> tapped(unit);
        Then([this, tapped] {
            if (tapped && (tapped->action.Reload || tapped->status.CurrentAmmo > 0))
                ++counts_.reloads;
        });
        return true;
    }
    return false;
}

bool Bot::CollectCoin() {
    UIControllerGameplay* screen = Master::UIGameplay.Get();
    GameObject* uiRoot = screen ? screen->uiRoot.Get() : nullptr;
    if (!uiRoot) return false;
    const int uiLayer = Layers::Index("UI");
    for (GoldDrop* coin : uiRoot->GetComponentsInChildren<GoldDrop>()) {
        // Only once it has come down (its body goes when it lands): a falling coin slips from
        // under the finger.
        if (coin->gameObject().layer != uiLayer || coin->rgBody2d || IsRecent(coin)) continue;
        auto at = Driver::ScreenPointOf(coin->gameObject());
        if (!at) continue;
        Tap(*at);
        Remember(coin, 120);  // it glides to the gold label and goes
        ++counts_.coins;
        return true;
    }
    return false;
}

bool Bot::PlaceUnit() {
    GameplayController& battle = *Master::Gameplay;
    LaneController& lanes = *Master::Lane;
    GameObject* root = battle.gameplayRoot.Get();
    if (!root || battle.isBlockUnitSelectByEnemy) return false;

    // Usable cards the gold covers now (a card's own check runs only every 0.2 s, and the price
    // is taken at the drop without a second look), and the cheapest price of any unlocked card.
    std::vector<UnitSelect*> cards, unlocked;
    for (UnitSelect* c : root->GetComponentsInChildren<UnitSelect>()) {
        if (c->isLock) continue;
        unlocked.push_back(c);
        if (c->isCanSelect && !c->isCountingdown && c->unitData.Price <= battle.gold)
            cards.push_back(c);
    }
    if (cards.empty()) return false;

    int laneCount = lanes.positionOfLane.empty() ? 0 : lanes.positionOfLane.rbegin()->first;
    std::vector<LaneView> views(static_cast<size_t>(laneCount) + 1);
    for (int lane = 1; lane <= laneCount; ++lane) {
        LaneView& view = views[static_cast<size_t>(lane)];
        view.lane = lane;
        for (GameObject* e : lanes.GetCharactersInLaneByTag(lane, "Enemy")) {
            EnemyController* enemy = e->GetComponent<EnemyController>();
            if (!enemy || enemy->stopAllAction || enemy->status.CurrentHealth <= 0) continue;
            float x = FieldX(*e, battle);
            view.nearestEnemyX = std::min(view.nearestEnemyX, x);
            view.reach = std::max(view.reach, enemy->data.Range);
            view.pressure +=
                enemy->status.CurrentHealth * (2.0f - std::clamp(x / kFieldWidth, 0.0f, 1.0f));
            const float speed = enemy->data.MoveSpeed * EnemyController::kWalkSpeed * 100.0f;
            if (speed > 0) view.arrival = std::min(view.arrival, std::max(0.0f, x) / speed);
        }
    }
    for (auto& [position, unitObject] : lanes.listUnitAtPosition) {
        GameObject* object = unitObject.Get();
        UnitController* unit = object ? object->GetComponent<UnitController>() : nullptr;
        if (!unit || !IsAlive(*unit)) continue;
        int lane = unit->status.CurrentLane;
        if (lane >= 1 && lane <= laneCount) ++views[static_cast<size_t>(lane)].units;
    }

    // The lane that most wants help: a lane under attack with nobody on it comes first, the one
    // whose nearest enemy walks off soonest before the others (one enemy through loses the
    // battle); then the most pressed lane for its units.
    int uncovered = 0, uncoveredUnderAttack = 0;
    for (const LaneView& view : views) {
        if (view.lane == 0 || view.units > 0) continue;
        ++uncovered;
        if (view.pressure > 0) ++uncoveredUnderAttack;
    }
    const LaneView* chosen = nullptr;
    GameObject* target = nullptr;
    float bestScore = 0;
    for (const LaneView& view : views) {
        if (view.lane == 0) continue;
        float score = 0;
        if (view.units == 0)
            score = view.pressure > 0 ? kUncoveredLane - view.arrival : 0;
        else if (view.pressure >= kHealthPerUnit * static_cast<float>(view.units))
            score = view.pressure / static_cast<float>(1 + view.units);
        if (score <= bestScore) continue;
        // A lane with nobody on it takes a unit even right under the enemy's nose: that beats
        // letting it walk off.
        const float margin = view.units == 0 ? 0.0f : kDropMargin;
        if (GameObject* p = FreePositionToStand(view.lane, view.nearestEnemyX - margin)) {
            chosen = &view;
            target = p;
            bestScore = score;
        }
    }
    if (!target) return false;

    // While another lane has no unit, the cheapest kind covers them sooner: the bot waits for its
    // card (resting, or the gold short) unless the enemy is about to walk off. Otherwise the
    // dearest. A unit for a lane that has one already leaves the gold for a unit on each lane
    // nobody holds (an enemy will come there too, maybe while a jammer shuts the card bar).
    // An enemy that stops out of a unit's reach (a thrower) is only answered by a kind that
    // outreaches it: when one is unlocked, the others are no help on that lane.
    auto outreaches = [chosen](const UnitSelect* c) { return c->unitData.Range > chosen->reach; };
    if (std::any_of(unlocked.begin(), unlocked.end(), outreaches)) {
        std::erase_if(cards, [&](const UnitSelect* c) { return !outreaches(c); });
        std::erase_if(unlocked, [&](const UnitSelect* c) { return !outreaches(c); });
        if (cards.empty()) return false;
    }
    int cheapest = std::numeric_limits<int>::max();
    for (const UnitSelect* c : unlocked) cheapest = std::min(cheapest, c->unitData.Price);
    auto cheaper = [](const UnitSelect* a, const UnitSelect* b) {
        return a->unitData.Price < b->unitData.Price;
    };
    std::sort(cards.begin(), cards.end(), cheaper);
    UnitSelect* card = nullptr;
    if (chosen->units == 0) {
        if (uncovered == 1)
            card = cards.back();
        else if (cards.front()->unitData.Price == cheapest || chosen->arrival < kUrgentArrival)
            card = cards.front();
        // A dearer kind when the gold still covers the other open lanes.
        const int others = cheapest * (uncovered - 1);
        if (card)
            for (UnitSelect* c : cards)
                if (battle.gold - c->unitData.Price >= others) card = c;
    } else {
        int reserve = cheapest * uncovered;
        for (UnitSelect* c : cards)
            if (battle.gold - c->unitData.Price >= reserve) card = c;
    }
    if (!card) return false;
    auto from = Driver::ScreenPointOf(card->gameObject());
    // Positions are hidden until the drag starts; their place on screen is known all the same.
    Camera* camera = battle.camera.Get();
    if (!from || !camera) return false;
    Drag(*from, camera->WorldToScreenPoint(target->transform().position()).xy());
    Remember(card, 0);
    Ref<UnitSelect> placing(card);
    Then([this, placing] {
        // The card rests once it has sold its unit.
        if (placing && placing->isCountingdown) ++counts_.placed;
    });
    return true;
}

bool Bot::FollowBuildUnitLesson() {
    TutorialController* tutorial = Master::Tutorial.Get();
    if (!tutorial || !tutorial->isDoingTutorial ||
        tutorial->currentTutorialIndex != TutorialsIndex::BuildUnitInGameplay ||
        tutorial->currentStepIndex < 2)
        return false;
    GameplayController& battle = *Master::Gameplay;
    GameObject* root = battle.gameplayRoot.Get();
    Camera* camera = battle.camera.Get();
    if (!root || !camera) return false;
    UnitSelect* card = nullptr;
    for (UnitSelect* c : root->GetComponentsInChildren<UnitSelect>())
        if (!c->isLock && !IsRecent(c)) {
            card = c;
            break;
        }
    if (!card) return false;
    const int laneCount =
        Master::Lane->positionOfLane.empty() ? 0 : Master::Lane->positionOfLane.rbegin()->first;
    GameObject* target = nullptr;
    for (int lane = (laneCount + 1) / 2; !target && lane >= 1; --lane)
        target = FreePositionToStand(lane, std::numeric_limits<float>::max());
    auto from = Driver::ScreenPointOf(card->gameObject());
    if (!target || !from) return false;
    Drag(*from, camera->WorldToScreenPoint(target->transform().position()).xy());
    Remember(card, 30);
    Ref<UnitSelect> placing(card);
    Then([this, placing] {
        if (placing && placing->isCountingdown) ++counts_.placed;
    });
    return true;
}

int Bot::ReserveForOpenLanes() const {
    GameplayController& battle = *Master::Gameplay;
    LaneController& lanes = *Master::Lane;
    GameObject* root = battle.gameplayRoot.Get();
    if (!root) return 0;
    int cheapest = 0;
    for (UnitSelect* c : root->GetComponentsInChildren<UnitSelect>())
        if (!c->isLock && (cheapest == 0 || c->unitData.Price < cheapest))
            cheapest = c->unitData.Price;
    std::set<int> held;
    for (auto& [position, unitObject] : lanes.listUnitAtPosition) {
        GameObject* object = unitObject.Get();
        UnitController* unit = object ? object->GetComponent<UnitController>() : nullptr;
        if (unit && IsAlive(*unit)) held.insert(unit->status.CurrentLane);
    }
    int open = 0;
    for (const auto& [lane, unused] : lanes.positionOfLane) open += !held.count(lane);
    return cheapest * open;
}

GameObject* Bot::FreePositionToStand(int lane, float limitX) const {
    GameplayController& battle = *Master::Gameplay;
    GameObject* best = nullptr;
    float bestOff = std::numeric_limits<float>::max();
    for (auto& [position, unitObject] : Master::Lane->listUnitAtPosition) {
        GameObject* p = position.Get();
        if (!p || unitObject || LaneOfPosition(*p) != lane) continue;
        const float x = FieldX(*p, battle);
        const float off = std::abs(x - kStandX);
        if (x < limitX && off < bestOff) {
            best = p;
            bestOff = off;
        }
    }
    return best;
}

bool Bot::UpgradeUnit() {
    // An upgrade leaves the gold for a unit on each lane nobody holds yet.
    int gold = Master::Gameplay->gold - ReserveForOpenLanes();
    for (auto& [position, unitObject] : Master::Lane->listUnitAtPosition) {
        GameObject* object = unitObject.Get();
        UnitController* unit = object ? object->GetComponent<UnitController>() : nullptr;
        if (!unit || !IsAlive(*unit) || IsRecent(unit)) continue;
        const auto& s = unit->status;
        if (!s.IsCanUpgrade || s.IsUpgraded || s.IsUpgrading || s.IsFreezing) continue;
        // A touch on an empty unit reloads it instead.
        if (s.CurrentAmmo < 1 && unit->data.NumberOfAmmoToReload != -1) continue;
        if (gold < 2 * unit->data.Price) continue;
        auto at = TouchPointOf(*object, *Master::Gameplay);
        if (!at) continue;
        Hold(*at, kUpgradeHoldSeconds);
        Remember(unit, 60);
        Ref<UnitController> held(unit);
        Then([this, held] {
            if (held && held->status.IsUpgraded) ++counts_.upgrades;
        });
        return true;
    }
    return false;
}

void Bot::Tap(Vec2 at) {
    plan_.push_back({Touch::Kind::Press, at});
    plan_.push_back({Touch::Kind::Release, at});
}

void Bot::Drag(Vec2 from, Vec2 to) {
    plan_.push_back({Touch::Kind::Press, from});
    for (int i = 1; i <= kDragFrames; ++i)
        plan_.push_back(
            {Touch::Kind::Move,
             from + (to - from) * (static_cast<float>(i) / static_cast<float>(kDragFrames))});
    plan_.push_back({Touch::Kind::Release, to});
}

void Bot::Hold(Vec2 at, double seconds) {
    plan_.push_back({Touch::Kind::Press, at});
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) plan_.push_back({Touch::Kind::Rest, at});
    plan_.push_back({Touch::Kind::Release, at});
}

void Bot::Then(std::function<void()> check) {
    plan_.push_back({Touch::Kind::Check, {}, std::move(check)});
}

void Bot::Remember(Object* target, int frames) {
    recent_.push_back({Ref<Object>(target), frame_ + static_cast<int64_t>(plan_.size()) + frames});
}

bool Bot::IsRecent(const Object* target) const {
    return std::any_of(recent_.begin(), recent_.end(),
                       [target](const Recent& r) { return r.target == target; });
}

}  // namespace hl
