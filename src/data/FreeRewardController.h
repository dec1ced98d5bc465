#pragma once
#include <array>
#include <optional>

namespace hl {

// The free reward: a small pack of gems and stars the player may take every 15 minutes once
// three levels are completed, and the share reward shown beside it (which has no way to be
// taken). Static operations only; the time of the next free reward and the rewards already
// drawn live in the preferences store ("DateTimeGetReward", "CurrentRandomReward",
// "DateTimeGetShareFacebookReward", "CurrentShareFacebookReward"), on the machine's local time.
class FreeRewardController {
  public:
    // Gems at index 0, stars at index 1.
    using RewardPair = std::array<int, 2>;

    static constexpr int levelCanGetFreeReward = 3;
    static constexpr float increaseGemPercentPerLevel = 5;
    static constexpr float increaseStarPercentPerLevel = 7;
    static constexpr int minuteGetRandomReward = 15;
    // Inclusive ranges of the base amounts.
    static constexpr RewardPair randomRewardGem{1, 2};
    static constexpr RewardPair randomRewardStar{40, 60};
    static constexpr RewardPair facebookRewardGem{4, 6};
    static constexpr RewardPair facebookRewardStar{100, 150};

    // Whole seconds until the next free reward (fraction dropped), 0 when it is available; never
    // more than the 15-minute wait: a clock set back re-anchors the stored time to now + 15 min.
    static int TimeRemainingFreeReward();
    // The share date stored is today's.
    static bool IsSharedFacebook();
    // lastLevel has reached levelCanGetFreeReward.
    static bool IsFreeRewardUnlocked();
    // The free reward can be taken now: unlocked and no wait left.
    static bool IsCanGetFreeReward();
    // Starts the next wait and forgets the drawn free reward.
    static void SetDateTimeGetReward();
    // Marks the share reward as taken today and forgets it.
    static void SetDatTimeGetShareFacebookReward();
    // The reward drawn and kept until taken: type 0 the free reward, any other the share reward.
    static RewardPair GetReward(int type);
    // Takes the free reward if it can be taken: pays its gems and stars into the stats, starts
    // the next wait and counts quest "07". Returns what was paid, none when nothing was (so a
    // second call in the same wait never pays again).
    static std::optional<RewardPair> TakeFreeReward();
};

}  // namespace hl
