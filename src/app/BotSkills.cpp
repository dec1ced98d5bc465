// The bot's use of the three skills. Each is dragged from its card to a battlefield point, as a
// player does, and only where it pays: the air strike over the zone its rockets will cover the
// most enemies in, the freeze circle over the point that catches the most, the mine in front of
// the lane about to break (an enemy on a lane nobody holds, else the one that has come furthest).
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Bot.h"
#include "app/BotView.h"
#include "app/Driver.h"
#include "battle/EnemyController.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "battle/SkillSelect.h"
#include "battle/Skills.h"
#include "battle/UnitController.h"
#include "core/Master.h"
#include "data/SkillDataController.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"

namespace hl {

using namespace botview;

namespace {

// An enemy "threatens" once it is this close to the left edge: one that walks off loses.
constexpr float kThreatX = 560.0f;
// The mine goes this far at least in front of the enemy it waits for (the drop glides 0.3 s).
constexpr float kMineMargin = 40.0f;

// The strike as its marker and plane lay it out (battlefield units): the marker's drop points
// sit at ±2.5 of its own width, which is the skill's Range; the plane drops while its x is
// within 40 short of them, and each rocket lands 150 right of where it was dropped and 20 below
// the marker; a rocket's blast is 110 wide and 90 high, centred on the marker's height.
constexpr float kDropPointHalfWidth = 2.5f;
constexpr float kDropLead = 40.0f, kRocketDrift = 150.0f, kRocketDrop = 20.0f;
constexpr float kBlastHalfWidth = 55.0f, kBlastHalfHeight = 45.0f;
constexpr float kPlaneStartX = -60.0f, kPlaneSpeed = 500.0f;  // per second
constexpr float kRocketTopY = 800.0f, kRocketSpeed = 300.0f;  // 5 per frame

struct EnemyView {
    EnemyController* enemy = nullptr;
    int lane = 0;
    float x = 0;     // its position on the battlefield
    Vec2 min, max;   // its body, in battlefield units
    float walk = 0;  // battlefield units per second it walks now (0 when held up)
    bool freezable = false;
};

std::vector<EnemyView> ReadEnemies(const GameplayController& battle, LaneController& lanes) {
    std::vector<EnemyView> enemies;
    for (const auto& [lane, unused] : lanes.positionOfLane)
        for (GameObject* e : lanes.GetCharactersInLaneByTag(lane, "Enemy")) {
            EnemyController* enemy = e->GetComponent<EnemyController>();
            Collider2D* body = e->GetComponent<Collider2D>();
            if (!enemy || !body || enemy->stopAllAction || enemy->status.CurrentHealth <= 0)
                continue;
            EnemyView view;
            view.enemy = enemy;
            view.lane = lane;
            view.x = FieldX(*e, battle);
            Bounds2D b = body->bounds();
            view.min = ToField({b.min.x, b.min.y, 0}, battle).xy();
            view.max = ToField({b.max.x, b.max.y, 0}, battle).xy();
            const auto& s = enemy->status;
            const bool held = s.IsFreezing || s.IsAttacking || s.IsCanAttack;
            view.walk = held ? 0 : enemy->data.MoveSpeed * EnemyController::kWalkSpeed * 100.0f;
            view.freezable = !s.IsFreezing && enemy->enemyID != "03";  // Enemy03 shrugs it off
            enemies.push_back(view);
        }
    return enemies;
}

}  // namespace

bool Bot::UseSkill() {
    GameplayController& battle = *Master::Gameplay;
    GameObject* root = battle.gameplayRoot.Get();
    if (!root) return false;
    SkillSelect* ready[3] = {};
    for (SkillSelect* card : root->GetComponentsInChildren<SkillSelect>()) {
        if (card->isLock || !card->isCanSelect || card->isCountingdown || card->isSelected ||
            IsRecent(card))
            continue;
        const std::string& id = card->skillData.SkillID;
        if (id == "01") ready[0] = card;
        if (id == "02") ready[1] = card;
        if (id == "03") ready[2] = card;
    }
    // A jammer that has shut the card bar is frozen first: freezing it opens the bar again.
    if (ready[1] && battle.isBlockUnitSelectByEnemy && FreezeJammer(*ready[1])) return true;
    return (ready[2] && StrikeDensestZone(*ready[2])) || (ready[1] && FreezeCrowd(*ready[1])) ||
           (ready[0] && MineBreakingLane(*ready[0]));
}

bool Bot::StrikeDensestZone(SkillSelect& card) {
    GameplayController& battle = *Master::Gameplay;
    SkillDataController* skills = Master::SkillData.Get();
    if (!skills) return false;
    const float halfDrop = kDropPointHalfWidth * skills->skill_03_data.Range;
    std::vector<EnemyView> enemies = ReadEnemies(battle, *Master::Lane);
    // Where an enemy's body will be when the rockets come down on the marker at (mx, my).
    auto delay = [&](float mx, float my) {
        const float dropX = mx - kDropLead;  // the middle of the plane's drops
        const float fall = std::hypot(kRocketDrift, kRocketTopY - (my - kRocketDrop));
        return std::max(0.0f, dropX - kPlaneStartX) / kPlaneSpeed + fall / kRocketSpeed;
    };
    int best = 0;
    bool threat = false;
    Vec2 marker;
    for (const EnemyView& lead : enemies) {
        // The marker's height centres the blasts on the lead enemy's body; the rockets' landing
        // strip starts at its body's left side, where it will be by then.
        const float my = (lead.min.y + lead.max.y) / 2;
        const float guessX = lead.min.x - lead.walk * delay(lead.min.x, my);
        const float mx = guessX + kBlastHalfWidth + halfDrop + kDropLead - kRocketDrift;
        const float t = delay(mx, my);
        const float left = mx - halfDrop - kDropLead + kRocketDrift - kBlastHalfWidth;
        const float right = mx + halfDrop - kDropLead + kRocketDrift + kBlastHalfWidth;
        int covered = 0;
        bool threatened = false;
        for (const EnemyView& e : enemies) {
            const float shift = e.walk * t;
            if (e.max.x - shift < left || e.min.x - shift > right) continue;
            if (e.max.y < my - kBlastHalfHeight || e.min.y > my + kBlastHalfHeight) continue;
            ++covered;
            threatened = threatened || e.x - shift < kThreatX;
        }
        if (covered > best || (covered == best && threatened && !threat)) {
            best = covered;
            threat = threatened;
            marker = {mx, my};
        }
    }
    // One enemy alone is worth a strike only when it is close to getting through.
    if (best < 2 && !(best == 1 && threat)) return false;
    marker.x = std::clamp(marker.x, 0.0f, kFieldWidth);
    return DragSkill(card, marker, &Counts::strikes);
}

bool Bot::FreezeCrowd(SkillSelect& card) {
    GameplayController& battle = *Master::Gameplay;
    SkillDataController* skills = Master::SkillData.Get();
    GameObject* root = battle.gameplayRoot.Get();
    if (!skills || !root) return false;
    const float radius = Skill_02::FreezeRadius(skills->skill_02_data.Raridus);  // world units
    std::vector<EnemyView> enemies = ReadEnemies(battle, *Master::Lane);
    // Candidate centres: each body's centre, and between two bodies of a lane.
    std::vector<Vec2> centres;
    for (const EnemyView& a : enemies) {
        if (!a.freezable) continue;
        centres.push_back((a.min + a.max) * 0.5f);
        for (const EnemyView& b : enemies)
            if (&b != &a && b.freezable && b.lane == a.lane && b.x > a.x)
                centres.push_back((a.min + a.max + b.min + b.max) * 0.25f);
    }
    // The circle takes what the game's own query finds at the release point.
    const uint32_t gameplayLayer = 1u << Layers::Index("Gameplay");
    int best = 0;
    bool threat = false;
    Vec2 at;
    for (Vec2 c : centres) {
        Vec3 world = root->transform().TransformPoint({c.x, c.y, 0});
        std::vector<const EnemyController*> caught;
        bool threatened = false;
        for (Collider2D* hit : Physics2D::OverlapCircleAll(world.xy(), radius, gameplayLayer)) {
            if (!hit || !hit->gameObject().CompareTag("Enemy")) continue;
            for (const EnemyView& e : enemies)
                if (&e.enemy->gameObject() == &hit->gameObject() && e.freezable &&
                    std::find(caught.begin(), caught.end(), e.enemy) == caught.end()) {
                    caught.push_back(e.enemy);
                    threatened = threatened || e.x < kThreatX;
                }
        }
        const int n = static_cast<int>(caught.size());
        if (n > best || (n == best && threatened && !threat)) {
            best = n;
            threat = threatened;
            at = c;
        }
    }
    if (best < 2 && !(best == 1 && threat)) return false;
    return DragSkill(card, at, &Counts::freezes);
}

bool Bot::FreezeJammer(SkillSelect& card) {
    for (const EnemyView& e : ReadEnemies(*Master::Gameplay, *Master::Lane))
        if (e.enemy->enemyID == "09" && e.freezable)
            return DragSkill(card, (e.min + e.max) * 0.5f, &Counts::freezes);
    return false;
}

bool Bot::MineBreakingLane(SkillSelect& card) {
    GameplayController& battle = *Master::Gameplay;
    LaneController& lanes = *Master::Lane;
    std::vector<EnemyView> enemies = ReadEnemies(battle, lanes);
    // The lane about to break: the nearest enemy to the left end on a lane nobody holds, else
    // the nearest on any lane.
    std::vector<int> defenders(lanes.positionOfLane.size() + 2, 0);
    for (auto& [position, occupant] : lanes.listUnitAtPosition) {
        UnitController* unit = occupant ? occupant->GetComponent<UnitController>() : nullptr;
        if (unit && IsAlive(*unit) && unit->status.CurrentLane >= 1 &&
            unit->status.CurrentLane < static_cast<int>(defenders.size()))
            ++defenders[static_cast<size_t>(unit->status.CurrentLane)];
    }
    const EnemyView* breaking = nullptr;
    for (const EnemyView& e : enemies) {
        const bool open = e.lane >= static_cast<int>(defenders.size()) ||
                          defenders[static_cast<size_t>(e.lane)] == 0;
        const bool wasOpen = breaking && defenders[static_cast<size_t>(breaking->lane)] == 0;
        if (!breaking || (open && !wasOpen) || (open == wasOpen && e.x < breaking->x))
            breaking = &e;
    }
    // An enemy on a lane nobody holds is worth a mine at once; others once they come close.
    if (!breaking) return false;
    if (defenders[static_cast<size_t>(breaking->lane)] > 0 && breaking->x > kThreatX) return false;
    // The free position of that lane closest in front of the enemy: it walks onto it first.
    GameObject* chosen = nullptr;
    float chosenX = -1;
    for (auto& [position, occupant] : lanes.listUnitAtPosition) {
        GameObject* p = position.Get();
        if (!p || occupant || LaneOfPosition(*p) != breaking->lane) continue;
        const float x = FieldX(*p, battle);
        if (x < breaking->x - kMineMargin && x > chosenX) {
            chosen = p;
            chosenX = x;
        }
    }
    if (!chosen) return false;
    return DragSkill(card, ToField(chosen->transform().position(), battle).xy(), &Counts::mines);
}

bool Bot::DragSkill(SkillSelect& card, Vec2 field, int Counts::*counter) {
    auto from = Driver::ScreenPointOf(card.gameObject());
    auto to = FieldToScreen(field, *Master::Gameplay);
    if (!from || !to) return false;
    Drag(*from, *to);
    Remember(&card, 0);
    Ref<SkillSelect> used(&card);
    Then([this, used, counter] {
        // The card rests once the skill has been used; a missed mine leaves it ready.
        if (used && used->isCountingdown) ++(counts_.*counter);
    });
    return true;
}

}  // namespace hl
