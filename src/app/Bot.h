#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"

namespace hl {

class SkillSelect;
class UnitSelect;
class UnitController;

// The reference player of the battle. It reads the battle to decide (lanes, gold, units, cards,
// coins) but acts only with the one finger a player has: presses, moves and releases at screen
// points fed into the engine's input, one gesture at a time. Policy, in order of urgency: reload
// an empty unit (tap), collect a landed coin (tap), buy a usable card onto the most threatened
// lane (drag; a lane nobody holds first, the one whose enemy walks off soonest), call a ready
// skill where it pays (drag from its card: the air strike over the densest zone, the freeze
// circle over a crowd, the mine in front of the lane about to break), upgrade a unit that offers
// it when the gold covers it (hold).
class Bot {
  public:
    explicit Bot(Engine& engine) : engine_(engine) {}
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Names --bot accepts; "none" plays no input at all.
    static constexpr std::string_view kNames = "basic, none";
    static bool IsKnown(std::string_view name) { return name == "basic" || name == "none"; }

    // Call once before each frame: feeds this frame's part of the gesture in progress, or picks
    // the next one.
    void BeforeFrame();

    struct Counts {
        // Acts the game took: a drop that missed its position is not counted.
        int placed = 0, reloads = 0, upgrades = 0, coins = 0, mines = 0, freezes = 0, strikes = 0;
    };
    const Counts& counts() const { return counts_; }

    // Seconds a hold on a unit lasts: the upgrade bar needs about 1.1 s of game time.
    static constexpr double kUpgradeHoldSeconds = 1.3;
    // Frames of a drag from a card to a position.
    static constexpr int kDragFrames = 10;
    // Frames between two decisions (a player's reaction, and less reading of the battle).
    static constexpr int kThinkFrames = 3;

  private:
    struct Touch {
        enum class Kind { Press, Move, Release, Rest, Check } kind;
        Vec2 at;
        std::function<void()> check = nullptr;  // Check: reads how the game took the gesture
    };
    struct Recent {
        Ref<Object> target;
        int64_t untilFrame;
    };

    bool Decide();
    bool ReloadEmptyUnit();
    bool CollectCoin();
    bool PlaceUnit();
    // The build-unit lesson holds the battle until a unit is placed: the bot places one the way
    // the lesson shows, a card dragged onto a lane.
    bool FollowBuildUnitLesson();
    bool UpgradeUnit();
    // Gold for the cheapest card on every lane nobody holds.
    int ReserveForOpenLanes() const;
    bool UseSkill();
    bool StrikeDensestZone(SkillSelect& card);
    bool FreezeCrowd(SkillSelect& card);
    bool FreezeJammer(SkillSelect& card);
    bool MineBreakingLane(SkillSelect& card);
    // Drags from the card to the battlefield point; the counter grows when the card then rests
    // (the game took the drop).
    bool DragSkill(SkillSelect& card, Vec2 field, int Counts::*counter);
    // The free position of the lane left of limitX nearest where a unit best stands.
    GameObject* FreePositionToStand(int lane, float limitX) const;

    void Tap(Vec2 at);
    void Drag(Vec2 from, Vec2 to);
    void Hold(Vec2 at, double seconds);
    // Once the gesture so far has been fed and the game has answered it.
    void Then(std::function<void()> check);
    // Leaves the target alone for the given frames after acting on it (the game answers a frame
    // or a glide later).
    void Remember(Object* target, int frames);
    bool IsRecent(const Object* target) const;

    Engine& engine_;
    std::deque<Touch> plan_;
    std::vector<Recent> recent_;
    Counts counts_;
    int64_t frame_ = 0;
};

}  // namespace hl
