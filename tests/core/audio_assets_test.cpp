// Every clip name the game plays resolves to a real file with sound in it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/scene/Resources.h"

namespace hl {
namespace {

// Clips of the menus, dialogs and transitions (the battle buys its upgrades with "snd_buy" too).
constexpr const char* kScreenSounds[] = {
    "snd_click",      "snd_showHideDialog", "snd_transition", "snd_showLevelTitle", "snd_ready",
    "snd_go",         "snd_victory_2",      "snd_defeat",     "snd_showStar",       "snd_getReward",
    "snd_unlockUnit", "snd_specialDialog",  "snd_buy",
};

// Clips of the battle: units, enemies, skills, and the two loops (a unit's upgrade bar while
// it fills, the jammer zombie's transmitter). The numbered ones are played with a number drawn
// at random after the name.
constexpr const char* kBattleSounds[] = {
    "snd_getGold",         "snd_unitSet1",         "snd_unitSet2",    "snd_unitNeedReload",
    "snd_unitReload",      "snd_unitDead",         "snd_zombieDead1", "snd_zombieDead2",
    "snd_zombieDead3",     "snd_freeze",           "snd_explosion",   "snd_countdownBomb",
    "snd_enemy05_attack",  "snd_skill03_airplane", "snd_bulletHit",   "snd_unitUpgrading",
    "snd_enemy09_jamming",
};

constexpr const char* kMusic[] = {"bg_menu", "bg_gameplay_1", "bg_gameplay_2", "bg_ending"};

std::vector<std::string> GameClips() {
    std::vector<std::string> clips;
    for (const char* s : kScreenSounds) clips.push_back(std::string("Audios/Sounds/") + s);
    for (const char* s : kBattleSounds) clips.push_back(std::string("Audios/Sounds/") + s);
    // Each unit kind's shot, and the heavier one it fires once upgraded in battle.
    for (int unit = 1; unit <= 8; ++unit) {
        std::string id = unit < 10 ? "0" : "";
        id += std::to_string(unit);
        clips.push_back("Audios/Sounds/UnitShoots/snd_unitShoot_" + id);
        clips.push_back("Audios/Sounds/UnitShoots/snd_unitShoot_" + id + "_upgraded");
    }
    for (const char* m : kMusic) clips.push_back(std::string("Audios/Musics/") + m);
    return clips;
}

TEST(AudioAssets, EveryClipTheGamePlaysExistsAndHasLength) {
    for (const std::string& clip : GameClips()) {
        auto file = Resources::FindAudio(clip);
        ASSERT_TRUE(file) << clip << " has no clip";
        EXPECT_GT(ProbeAudioLength(*file), 0.04) << clip << " is empty";
    }
}

TEST(AudioAssets, MusicLoopsAreCompressed) {
    for (const char* m : kMusic) {
        auto file = Resources::FindAudio(std::string("Audios/Musics/") + m);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->extension(), ".ogg") << m;
        EXPECT_GT(ProbeAudioLength(*file), 15.0) << m << " is too short for a loop";
    }
}

// Samples of a 16-bit PCM WAV, empty when the file is something else.
std::vector<int16_t> WavSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    auto le32 = [&](size_t p) {
        return uint32_t(d[p] | d[p + 1] << 8 | d[p + 2] << 16) | uint32_t(d[p + 3]) << 24;
    };
    int bits = 0;
    for (size_t pos = 12; pos + 8 <= d.size(); pos += 8 + le32(pos + 4) + (le32(pos + 4) & 1)) {
        if (std::memcmp(&d[pos], "fmt ", 4) == 0) bits = d[pos + 8 + 14];
        if (std::memcmp(&d[pos], "data", 4) != 0 || bits != 16) continue;
        size_t n = std::min<size_t>(le32(pos + 4), d.size() - pos - 8) / 2;
        std::vector<int16_t> out(n);
        std::memcpy(out.data(), &d[pos + 8], n * 2);
        return out;
    }
    return {};
}

// Peak at most -1 dBFS, so an effect alone never clips; first and last samples at silence, so
// starting or ending it does not click.
TEST(AudioAssets, EveryShippedSoundPeaksBelowFullScaleAndStartsAndEndsSilent) {
    const double ceiling = 32768 * std::pow(10.0, -1.0 / 20) + 1;
    int checked = 0;
    for (const std::string& clip : GameClips()) {
        auto file = Resources::FindAudio(clip);
        if (!file || file->extension() != ".wav") continue;
        auto s = WavSamples(*file);
        ASSERT_FALSE(s.empty()) << clip << " is not 16-bit PCM";
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LE(peak, ceiling) << clip;
        EXPECT_LE(std::abs(int(s.front())), 64) << clip << " starts mid-waveform";
        EXPECT_LE(std::abs(int(s.back())), 64) << clip << " ends mid-waveform";
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

}  // namespace
}  // namespace hl
