#include "core/StatsController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "core/Master.h"
#include "data/LevelDataController.h"
#include "data/QuestDataController.h"
#include "platform/base/Clock.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"

namespace hl {

namespace {

constexpr int kMaxEnergy = 5;
constexpr float kFirstMinutesPerEnergy = 5.0f;
// Used both to write and to parse the time stamp. If a stored stamp no longer fits the pattern,
// CheckEnergyGot refills the energy.
constexpr const char* kTimePattern = "yyyy-MM-dd HH:mm:ss";
constexpr const char* kLastTimeKey = "lastTimeInGame";
constexpr const char* kLastRemainingKey = "lastTimeRemainingEnergy";

constexpr const char* kGemQuest = "08";
constexpr const char* kStarQuest = "09";
constexpr const char* kEnergyQuest = "10";

// Differences of arbitrary stored values must not overflow.
int Saturate(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

void ReportIncrease(const char* questID, int64_t amount) {
    if (QuestDataController* quests = Master::QuestData.Get()) {
        quests->IncreaseProgressValue(questID, Saturate(amount), true);
    }
}

}  // namespace

void StatsController::SetGem(int value) {
    // Compared before the assignment, since the gain is measured against the old balance. Going
    // from 10 to 25 reports 15; spending reports nothing. The subtraction is done in 64 bits
    // because a negative balance may be stored.
    if (value > gem_) ReportIncrease(kGemQuest, int64_t{value} - gem_);
    gem_ = value;
    SaveData();
}

void StatsController::SetStar(int value) {
    if (value > star_) ReportIncrease(kStarQuest, int64_t{value} - star_);
    star_ = value;
    SaveData();
}

void StatsController::SetEnergy(int value) {
    if (value < energy_) ReportIncrease(kEnergyQuest, int64_t{energy_} - value);
    // The cap is applied first and zero last, so a negative maxEnergy_ still gives 0. A request of
    // -2 at energy 1 reports 3 and stores 0.
    energy_ = std::max(std::min(value, maxEnergy_), 0);
    SaveData();
}

// Leaves the current energy alone, even above a lowered cap; the next SetEnergy clamps it. The new
// cap lasts until the next ReadData.
void StatsController::SetMaxEnergy(int value) {
    maxEnergy_ = value;
    SaveData();
}

void StatsController::SetTimesPlay(int value) {
    timesPlay_ = value;
    SaveData();
}

void StatsController::SetTimesLevelComplete(int value) {
    timesLevelComplete_ = value;
    SaveData();
}

int StatsController::GemPerEnergy() const {
    return static_cast<int>(Master::IncreaseValues(static_cast<float>(firstGemPerEnergy),
                                                   LevelDataController::PublishedLastLevel(),
                                                   increasePercentGemPerEnergyPerLevel));
}

// Uses the same growth percentage as the gem price, so changing that constant shifts both. The
// cast drops the fraction, leaving whole minutes.
int StatsController::minuteFillPerEnergy() const {
    return static_cast<int>(Master::IncreaseValues(kFirstMinutesPerEnergy,
                                                   LevelDataController::PublishedLastLevel(),
                                                   increasePercentGemPerEnergyPerLevel));
}

void StatsController::SaveData() {
    Prefs::SetInt("Gem", gem_);
    Prefs::SetInt("Star", star_);
    Prefs::SetInt("Energy", energy_);
    Prefs::SetInt("MaxEnergy", maxEnergy_);
    Prefs::SetInt("TimesPlay", timesPlay_);
    Prefs::SetInt("TimesLevelComplete", timesLevelComplete_);
    // While energy regenerates its clock is kept with every save, so a game killed without a
    // pause or quit notice neither refills for free nor credits the time played twice. While
    // the game is away the stored moment of leaving must stay.
    Engine* engine = Engine::Current();
    if (energy_ < maxEnergy_ && !(engine && engine->InBackground())) StoreClock();
    Prefs::Save();
}

void StatsController::StoreClock() {
    Prefs::SetString(kLastTimeKey, Clock::FormatLocal(Clock::Now(), kTimePattern));
    Prefs::SetInt(kLastRemainingKey, timeRemainingCountdownEnergy);
}

// Fills the members directly, because the setters would report the loaded amounts as quest gains
// and save halfway through loading.
void StatsController::ReadData() {
    gem_ = Prefs::GetInt("Gem", 0);
    star_ = Prefs::GetInt("Star", 0);
    energy_ = Prefs::GetInt("Energy", 0);
    timesPlay_ = Prefs::GetInt("TimesPlay", 0);
    timesLevelComplete_ = Prefs::GetInt("TimesLevelComplete", 0);
    // The stored "MaxEnergy" is only written; the cap is fixed.
    maxEnergy_ = kMaxEnergy;
    isClickedRating = Prefs::GetInt("isClickedRating", 0) != 0;
}

void StatsController::CheckEnergyGot() {
    std::string stored = Prefs::GetString(kLastTimeKey, "");
    if (stored.empty()) {
        // New player: start full; the countdown keeps its value.
        SetEnergy(MaxEnergy());
        return;
    }
    std::optional<Clock::TimePoint> then = Clock::ParseLocal(stored, kTimePattern);
    if (!then) {
        spdlog::warn("Stored {} '{}' does not match '{}'; energy is refilled as for a new player",
                     kLastTimeKey, stored, kTimePattern);
        SetEnergy(MaxEnergy());
        return;
    }
    int remaining = Prefs::GetInt(kLastRemainingKey, 0);

    // Truncated toward zero; negative when the clock reads earlier than the stored time.
    int64_t elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::Now() - *then).count();
    int64_t secondsRest = elapsed % 60;
    int64_t gained = 0;
    int64_t minutesRest = 0;
    int interval = minuteFillPerEnergy();
    if (elapsed >= 60 && interval > 0) {
        int64_t minutes = elapsed / 60;
        gained = minutes / interval;
        minutesRest = minutes % interval;
    }
    // Anything beyond the cap is clamped by the setter anyway; this keeps the sum in range.
    gained = std::min<int64_t>(gained, MaxEnergy());
    // The countdown first: the setter's save stores it with the clock.
    timeRemainingCountdownEnergy = Saturate(int64_t{remaining} - secondsRest - 60 * minutesRest);
    SetEnergy(Saturate(int64_t{Energy()} + gained));
}

// Every call starts a chain of its own, so a second one beside the running chain would make the
// countdown run twice as fast. Capturing plain this is enough because this component is also the
// host, and the action dies with its host.
void StatsController::CountdownTimeEnergy() {
    // Real time: the energy clock keeps running while the battle is frozen.
    Master::WaitAndDo(
        1.0f, [this] { TickEnergy(); }, this, true);
}

void StatsController::TickEnergy() {
    if (Energy() < MaxEnergy()) {
        --timeRemainingCountdownEnergy;
        if (timeRemainingCountdownEnergy > 0) {
            CountdownTimeEnergy();
            return;
        }
        // The fresh interval first: the setter's save stores it with the clock.
        timeRemainingCountdownEnergy = minuteFillPerEnergy() * 60;
        SetEnergy(Energy() + 1);
    }
    timeRemainingCountdownEnergy = minuteFillPerEnergy() * 60;
    CountdownTimeEnergy();
}

void StatsController::SetLastTimeInGame() {
    StoreClock();
    Prefs::Save();
}

void StatsController::Awake() {
    registry::PublishFillIfEmpty(Master::Stats, this);
    ReadData();
}

void StatsController::Start() {
    // Comes before the first tick, which counts down from the value set here.
    CheckEnergyGot();
    CountdownTimeEnergy();
}

void StatsController::OnApplicationPause(bool paused) {
    if (paused) {
        SetLastTimeInGame();
    } else {
        // The engine held the tick chain while away; it resumes by itself.
        CheckEnergyGot();
    }
}

void StatsController::OnApplicationQuit() {
    // Quitting from the background: the store already holds the moment the game went away and
    // the countdown of then; overwriting them would lose the time away since.
    if (Engine* engine = Engine::Current(); engine && engine->InBackground()) return;
    SetLastTimeInGame();
}

void StatsController::OnDestroy() {
    StopAllRoutines();
    CancelInvoke();
}

void RegisterStatsController() {
    ComponentRegistry::Get().Register<StatsController>("StatsController");
}

}  // namespace hl
