/*
 * Draws gem and star rewards, keeps them as text in the preferences store until they are taken,
 * and times the wait between free ones. No object holds state, so each call starts from what the
 * store says. TakeFreeReward runs the whole path: it checks level progress and the remaining wait,
 * obtains the pair from GetReward, starts the next wait, then credits the published stats and
 * reports to the quests. Stored text that does not parse is logged and replaced rather than
 * treated as a failure.
 */
#include "data/FreeRewardController.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <string>

#include "core/Master.h"
#include "core/StatsController.h"
#include "data/LevelDataController.h"
#include "data/QuestDataController.h"
#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/store/Prefs.h"

namespace hl {

namespace {

constexpr const char* kNextFreeKey = "DateTimeGetReward";
constexpr const char* kFreeRewardKey = "CurrentRandomReward";
constexpr const char* kShareDateKey = "DateTimeGetShareFacebookReward";
constexpr const char* kShareRewardKey = "CurrentShareFacebookReward";
constexpr const char* kTimePattern = "yyyy-MM-dd HH:mm:ss";
constexpr const char* kDatePattern = "yyyy-MM-dd";
constexpr const char* kFreeRewardQuest = "07";
constexpr std::chrono::seconds kWait{FreeRewardController::minuteGetRandomReward * 60};

std::string Today() { return Clock::FormatLocal(Clock::Now(), kDatePattern); }

void StoreNextFree(Clock::TimePoint time) {
    Prefs::SetString(kNextFreeKey, Clock::FormatLocal(time, kTimePattern));
}

// "gems-stars" with two whole numbers, else none.
std::optional<FreeRewardController::RewardPair> ParseReward(const std::string& text) {
    // Searching from index 1 keeps a leading minus sign from being taken as the separator: "-3-40"
    // splits at index 2 into -3 and 40.
    const size_t dash = text.find('-', 1);
    if (dash == std::string::npos) return std::nullopt;
    try {
        size_t used = 0;
        const int gems = std::stoi(text.substr(0, dash), &used);
        // std::stoi stops quietly at the first non-digit, so the consumed length must reach the
        // dash: "1x-50" uses 1 character while the dash is at 2, and is rejected.
        if (used != dash) return std::nullopt;
        const std::string rest = text.substr(dash + 1);
        const int stars = std::stoi(rest, &used);
        if (used != rest.size()) return std::nullopt;
        return FreeRewardController::RewardPair{gems, stars};
    } catch (const std::exception&) {
        // std::stoi throws both when there is no number and when it does not fit an int; either
        // way the text counts as unreadable.
        return std::nullopt;
    }
}

int Draw(const FreeRewardController::RewardPair& range) {
    // The reward ranges include their upper end, hence the + 1: {40, 60} is requested as 40 to 61.
    return Random::Range(range[0], range[1] + 1);
}

}  // namespace

// Not a pure query: an unreadable or too distant stored time is corrected in the store along the
// way.
int FreeRewardController::TimeRemainingFreeReward() {
    const std::string stored = Prefs::GetString(kNextFreeKey, "");
    if (stored.empty()) return 0;
    const std::optional<Clock::TimePoint> next = Clock::ParseLocal(stored, kTimePattern);
    if (!next) {
        spdlog::warn("Free reward: stored time '{}' is not a '{}' time; the reward is offered now",
                     stored, kTimePattern);
        // Emptying the entry makes the next call return at the empty check, so the warning is not
        // repeated.
        Prefs::SetString(kNextFreeKey, "");
        Prefs::Save();
        return 0;
    }
    const Clock::TimePoint now = Clock::Now();
    if (now >= *next) return 0;
    // With 12:15 stored and the clock set back to 11:00, 75 minutes would remain; 11:15 is stored
    // instead and 900 seconds returned.
    if (*next - now > kWait) {
        // The clock went back after the last reward: the wait starts again rather than growing.
        StoreNextFree(now + kWait);
        Prefs::Save();
        return static_cast<int>(kWait.count());
    }
    return static_cast<int>(std::chrono::floor<std::chrono::seconds>(*next - now).count());
}

bool FreeRewardController::IsSharedFacebook() {
    const std::string stored = Prefs::GetString(kShareDateKey, "");
    return !stored.empty() && stored == Today();
}

bool FreeRewardController::IsFreeRewardUnlocked() {
    return LevelDataController::PublishedLastLevel() >= levelCanGetFreeReward;
}

bool FreeRewardController::IsCanGetFreeReward() {
    return IsFreeRewardUnlocked() && TimeRemainingFreeReward() == 0;
}

void FreeRewardController::SetDateTimeGetReward() {
    StoreNextFree(Clock::Now() + kWait);
    Prefs::SetString(kFreeRewardKey, "");
    Prefs::Save();
}

void FreeRewardController::SetDatTimeGetShareFacebookReward() {
    Prefs::SetString(kShareDateKey, Today());
    Prefs::SetString(kShareRewardKey, "");
    Prefs::Save();
}

// The first call draws and stores the pair; later calls return that same pair until one of the
// SetDat... methods empties its key. The growth therefore reflects the levels completed at the
// time of the draw, not at the time of taking.
FreeRewardController::RewardPair FreeRewardController::GetReward(int type) {
    const char* key = type == 0 ? kFreeRewardKey : kShareRewardKey;
    const std::string stored = Prefs::GetString(key, "");
    if (!stored.empty()) {
        if (std::optional<RewardPair> kept = ParseReward(stored)) return *kept;
        spdlog::warn(
            "Free reward: stored reward '{}' under '{}' is not 'gems-stars'; a new one "
            "is drawn",
            stored, key);
    }
    int gems = type == 0 ? Draw(randomRewardGem) : Draw(facebookRewardGem);
    int stars = type == 0 ? Draw(randomRewardStar) : Draw(facebookRewardStar);
    const int levels = LevelDataController::PublishedLastLevel();
    // The cast drops the fraction of the grown amount, so small gem counts may show no growth at
    // low levels.
    gems = static_cast<int>(
        Master::IncreaseValues(static_cast<float>(gems), levels, increaseGemPercentPerLevel));
    stars = static_cast<int>(
        Master::IncreaseValues(static_cast<float>(stars), levels, increaseStarPercentPerLevel));
    Prefs::SetString(key, std::to_string(gems) + "-" + std::to_string(stars));
    Prefs::Save();
    return {gems, stars};
}

std::optional<FreeRewardController::RewardPair> FreeRewardController::TakeFreeReward() {
    if (!IsCanGetFreeReward()) return std::nullopt;
    // Must come before SetDateTimeGetReward, which empties the stored pair; in the other order
    // GetReward would draw a new one, different from what was shown.
    const RewardPair reward = GetReward(0);
    SetDateTimeGetReward();
    if (StatsController* stats = Master::Stats.Get()) {
        stats->SetGem(stats->Gem() + reward[0]);
        stats->SetStar(stats->Star() + reward[1]);
    }
    if (QuestDataController* quests = Master::QuestData.Get())
        quests->IncreaseProgressValue(kFreeRewardQuest, 0, true);
    return reward;
}

}  // namespace hl
