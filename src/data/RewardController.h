#pragma once

#include "platform/scene/GameObject.h"

namespace hl {

// Stars and gems paid for a won level. Both grow geometrically with the level number and with the
// stars earned in the battle; gems are cut to 30 % on a level already won. The operations pay into
// Master::Stats (when present) and return the amount paid.
class RewardController : public Component {
  public:
    static constexpr int starFirst = 50;
    static constexpr float increaseStarPercentPerLevel = 10;
    static constexpr float increaseStarPercentPerStarGot = 15;
    static constexpr int gemFirst = 3;
    static constexpr int increaseGemPercenetPerLevel = 5;
    static constexpr float increaseGemPercentPerStarGot = 10;
    static constexpr float replayGemShare = 0.3f;

    // The amounts alone; `lastLevel` is the highest level won before this battle.
    static int StarRewardFor(int level, int starGotAtLevel);
    static int GemRewardFor(int level, int starGotAtLevel, int lastLevel);

    static int GetStarReward(int level, int starGotAtLevel);
    // Reads the replay cut from the recorded highest level, so it must run before the level is
    // recorded as won.
    static int GetGemReward(int level, int starGotAtLevel);
};

}  // namespace hl
