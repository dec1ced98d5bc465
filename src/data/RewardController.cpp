/*
 * Works out what a won level pays and credits it to the player's balance. The two calculations
 * have no side effects; the paying methods call them and add the result to Master::Stats, so each
 * further call pays again.
 */
#include "data/RewardController.h"

#include "core/Master.h"
#include "core/StatsController.h"
#include "data/LevelDataController.h"

namespace hl {

int RewardController::StarRewardFor(int level, int starGotAtLevel) {
    // The level growth is truncated before the per-star growth; the gem formula is not.
    const auto a = static_cast<float>(static_cast<int>(
        Master::IncreaseValues(static_cast<float>(starFirst), level, increaseStarPercentPerLevel)));
    return static_cast<int>(
        Master::IncreaseValues(a, starGotAtLevel, increaseStarPercentPerStarGot));
}

int RewardController::GemRewardFor(int level, int starGotAtLevel, int lastLevel) {
    const float a = Master::IncreaseValues(static_cast<float>(gemFirst), level,
                                           static_cast<float>(increaseGemPercenetPerLevel));
    float b = Master::IncreaseValues(a, starGotAtLevel, increaseGemPercentPerStarGot);
    // With lastLevel 5, levels 1 to 5 pay the reduced share and level 6 pays in full. The cut
    // comes before truncation: 6.9 gems become 2.07 and pay 2, where truncating first would pay 1.
    if (level <= lastLevel) b *= replayGemShare;
    return static_cast<int>(b);
}

int RewardController::GetStarReward(int level, int starGotAtLevel) {
    const int reward = StarRewardFor(level, starGotAtLevel);
    if (StatsController* stats = Master::Stats.Get()) stats->SetStar(stats->Star() + reward);
    return reward;
}

int RewardController::GetGemReward(int level, int starGotAtLevel) {
    const int reward =
        GemRewardFor(level, starGotAtLevel, LevelDataController::PublishedLastLevel());
    if (StatsController* stats = Master::Stats.Get()) stats->SetGem(stats->Gem() + reward);
    return reward;
}

}  // namespace hl
