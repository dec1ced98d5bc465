#pragma once

#include "platform/scene/GameObject.h"

namespace hl {

// The player's gems, stars, energy (one point per battle, regenerating in real time), play
// counters and rating flag. Every change goes through the setters, which save the preferences
// store at once and report gains and energy spending to the quest service (Master::QuestData,
// when present). Published in Master::Stats (fill if empty).
class StatsController : public Component {
  public:
    static constexpr int firstGemPerEnergy = 10;
    static constexpr float increasePercentGemPerEnergyPerLevel = 3.5f;
    static constexpr int GoldPerCoin = 15;

    // Seconds until the next energy point; held at the full interval while energy is full.
    int timeRemainingCountdownEnergy = 0;
    // The player already followed the rating request.
    bool isClickedRating = false;

    int Gem() const { return gem_; }
    // Reports an increase to quest "08"; any value is stored, negative ones included.
    void SetGem(int value);
    int Star() const { return star_; }
    // Reports an increase to quest "09".
    void SetStar(int value);
    int Energy() const { return energy_; }
    // Stores the value clamped to 0 .. MaxEnergy; a decrease reports the whole requested drop
    // (before clamping) to quest "10".
    void SetEnergy(int value);
    int MaxEnergy() const { return maxEnergy_; }
    void SetMaxEnergy(int value);
    int TimesPlay() const { return timesPlay_; }
    void SetTimesPlay(int value);
    int TimesLevelComplete() const { return timesLevelComplete_; }
    void SetTimesLevelComplete(int value);

    // Gem price of one energy point and real-time minutes per regenerated point; both grow
    // with the highest completed level.
    int GemPerEnergy() const;
    int minuteFillPerEnergy() const;

    // Also keeps the energy clock ("lastTimeInGame", "lastTimeRemainingEnergy") while energy is
    // below the cap and the game is in the foreground.
    void SaveData();
    void ReadData();
    // Credits the energy regenerated while the game was away (since "lastTimeInGame").
    void CheckEnergyGot();
    // Schedules the next regeneration tick, one second of real time from now.
    void CountdownTimeEnergy();
    // Stores the current local time and countdown, for the next CheckEnergyGot.
    void SetLastTimeInGame();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    void TickEnergy();
    void StoreClock();

    int gem_ = 0;
    int star_ = 0;
    int maxEnergy_ = 5;
    int energy_ = 0;
    int timesPlay_ = 0;
    int timesLevelComplete_ = 0;
};

// Registers StatsController with the component registry.
void RegisterStatsController();

}  // namespace hl
