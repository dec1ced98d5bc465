// Every clip name the game plays resolves to a real file with sound in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/scene/Resources.h"

namespace hl {
namespace {

std::vector<std::string> GameClips() {
    std::vector<std::string> clips;
    for (const char* s :
         {"snd_click", "snd_showHideDialog", "snd_transition", "snd_showLevelTitle", "snd_ready",
          "snd_go", "snd_victory_2", "snd_defeat", "snd_showStar", "snd_getReward",
          "snd_unlockUnit", "snd_specialDialog", "snd_buy", "snd_getGold", "snd_unitNeedReload",
          "snd_unitReload", "snd_unitDead", "snd_freeze", "snd_explosion", "snd_countdownBomb",
          "snd_enemy05_attack", "snd_skill03_airplane",
          // played with a number drawn at random after the name
          "snd_unitSet1", "snd_unitSet2", "snd_zombieDead1", "snd_zombieDead2", "snd_zombieDead3"})
        clips.push_back(std::string("Audios/Sounds/") + s);
    for (int unit = 1; unit <= 8; ++unit) {
        std::string id = (unit < 10 ? "0" : "") + std::to_string(unit);
        clips.push_back("Audios/Sounds/UnitShoots/snd_unitShoot_" + id);
        clips.push_back("Audios/Sounds/UnitShoots/snd_unitShoot_" + id + "_upgraded");
    }
    for (const char* m : {"bg_menu", "bg_gameplay_1", "bg_gameplay_2", "bg_ending"})
        clips.push_back(std::string("Audios/Musics/") + m);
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
    for (const char* m : {"bg_menu", "bg_gameplay_1", "bg_gameplay_2", "bg_ending"}) {
        auto file = Resources::FindAudio(std::string("Audios/Musics/") + m);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->extension(), ".ogg") << m;
        EXPECT_GT(ProbeAudioLength(*file), 15.0) << m << " is too short for a loop";
    }
}

}  // namespace
}  // namespace hl
