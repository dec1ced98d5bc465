/*
 * Exercises AudioController on a real Engine with short generated WAV clips and a preference store
 * kept in memory. SetUp opens the store and writes the clips before Start builds the controller,
 * because the controller reads its switches from the store. The tests then look at its two
 * players, one for music and one for effects, and at the one-shots AudioSystem has recorded. Time
 * moves only through Tick and RunFrames, at 60 frames a second, so 30 frames are 0.5 s. The last
 * test moves to a store on disk and calls Start again in place of a restart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/AudioController.h"
#include "core/Master.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"
#include "support/AudioFiles.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

using test::PutLe;
using test::Wav;

struct AudioControllerTest : ::testing::Test {
    test::ScratchResources res;
    std::unique_ptr<Engine> engine;
    // Owned by the engine through its game object; Start replaces the pointer whenever it replaces
    // the engine.
    AudioController* audio = nullptr;

    void SetUp() override {
        Prefs::OpenInMemory();
        Master::Audio.Reset();
        // The lengths matter: the loop test runs past the end of a 4 s track, and the stop test
        // needs a 2 s effect that is still sounding after a few frames.
        res.dir.Write("Audios/Musics/bg_menu.wav", Wav(4.0));
        res.dir.Write("Audios/Musics/bg_ending.wav", Wav(4.0));
        res.dir.Write("Audios/Sounds/snd_click.wav", Wav(0.2));
        res.dir.Write("Audios/Sounds/snd_victory_2.wav", Wav(2.0));
        Start();
    }
    void TearDown() override {
        // The engine goes first, so the controller is destroyed while the preference store is
        // still open.
        engine.reset();
        Master::Audio.Reset();
        Prefs::Close();
    }
    // A fresh process: new engine, new controller reading the store.
    void Start() {
        // Assigning the new engine alone would build it while the old one still exists, so the old
        // one is released first.
        engine.reset();
        // A controller leaves an occupied slot alone, so without this reset Master::Audio would
        // not name the new one.
        Master::Audio.Reset();
        engine = std::make_unique<Engine>();
        audio = engine->CreateObject("Audio")->AddComponent<AudioController>();
    }
    AudioSource& music() { return *audio->audioSource_Background; }
    AudioSource& effects() { return *audio->audioSource_OneShot; }
    const std::vector<AudioSystem::OneShotRecord>& played() {
        return AudioSystem::Instance().recordedOneShots();
    }
};

}  // namespace

TEST_F(AudioControllerTest, NewInstallationHasBothOnAndTwoPlayersOfItsOwn) {
    EXPECT_TRUE(audio->isSoundOn);
    EXPECT_TRUE(audio->isBackgroundMusicOn);
    ASSERT_TRUE(audio->audioSource_Background);
    ASSERT_TRUE(audio->audioSource_OneShot);
    EXPECT_NE(&music(), &effects());
    // The object was created bare, so both players were added by the controller itself.
    EXPECT_EQ(audio->gameObject().GetComponents<AudioSource>().size(), 2u);
    EXPECT_EQ(Master::Audio.Get(), audio);
    EXPECT_TRUE(audio->gameObject().IsPersistent());

    // A later copy leaves the slot alone and stays alive.
    auto* second = engine->CreateObject("Audio 2")->AddComponent<AudioController>();
    // A frame passes before the copy is checked, so a destruction put off to the end of the frame
    // would show.
    engine->Tick(test::kFrame);
    EXPECT_EQ(Master::Audio.Get(), audio);
    EXPECT_TRUE(second->IsAlive());
}

// Players are taken in the order they were added, the first for music and the second for effects.
// The third stays unused and the count stays 3, so the controller adds none when it finds enough.
TEST_F(AudioControllerTest, TakesTheFirstTwoPlayersAlreadyOnTheObject) {
    auto* obj = engine->CreateObject("Speakers");
    auto* a = obj->AddComponent<AudioSource>();
    auto* b = obj->AddComponent<AudioSource>();
    obj->AddComponent<AudioSource>();
    auto* c = obj->AddComponent<AudioController>();
    EXPECT_EQ(c->audioSource_Background.Get(), a);
    EXPECT_EQ(c->audioSource_OneShot.Get(), b);
    EXPECT_EQ(obj->GetComponents<AudioSource>().size(), 3u);
}

TEST_F(AudioControllerTest, SameTrackRestartsOnlyWhenAsked) {
    struct Case {
        bool startAgain;
        float timeAfter;  // 0.5 s played, call, then 0.1 s more
    };
    // Without a restart the second call changes nothing and the time reads 0.5 + 0.1 = 0.6 s; with
    // one it returns to 0 and reads 0.1 s. The stop at the end of each round makes the next one
    // begin from a silent player.
    for (Case c : {Case{false, 0.6f}, Case{true, 0.1f}}) {
        audio->PlayBackgroundMusic("bg_menu", 1, false);
        engine->RunFrames(30);
        audio->PlayBackgroundMusic("bg_menu", 1, c.startAgain);
        engine->RunFrames(6);
        EXPECT_TRUE(music().isPlaying());
        EXPECT_NEAR(music().time(), c.timeAfter, 1e-3) << "startAgainIfPlaying=" << c.startAgain;
        audio->StopBackgroundMusic();
        EXPECT_FALSE(music().isPlaying());
    }
}

TEST_F(AudioControllerTest, AnotherTrackReplacesTheMusicAndLoops) {
    audio->volumne = 0.4f;
    audio->PlayBackgroundMusic("bg_menu", 1, false);
    engine->RunFrames(30);
    audio->PlayBackgroundMusic("bg_ending");
    EXPECT_EQ(music().clipName(), "bg_ending");
    EXPECT_EQ(music().time(), 0.0f);
    EXPECT_TRUE(music().loop);
    EXPECT_FLOAT_EQ(music().volume, 0.4f);  // -1: the default volume
    // 270 frames are 4.5 s of a 4 s track, so it has wrapped once and stands at 0.5 s.
    engine->RunFrames(4 * 60 + 30);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_NEAR(music().time(), 0.5, 1e-3);
    // A stopped track with the same name starts again.
    audio->StopBackgroundMusic();
    audio->PlayBackgroundMusic("bg_ending");
    EXPECT_TRUE(music().isPlaying());
}

TEST_F(AudioControllerTest, MusicSwitchedOffStartsMutedAndResumesWhereItIs) {
    audio->TurnOffBackgroundMusic();
    audio->PlayBackgroundMusic("bg_menu", 1, false);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(music().mute);
    engine->RunFrames(30);
    EXPECT_TRUE(music().mute);
    audio->TurnOnBackgroundMusic();
    engine->RunFrames(6);
    EXPECT_FALSE(music().mute);
    // Muted music keeps running: 0.5 s unheard and 0.1 s after switching on give 0.6 s, where a
    // restart would give 0.1 s.
    EXPECT_NEAR(music().time(), 0.6, 1e-3);
    // The effects player is muted by its own switch only.
    EXPECT_FALSE(effects().mute);
}

// A volume of -1 stands for the controller's own volumne, here 0.9. With sound off the clip is
// still started and recorded, but with gain 0, so the list grows to three.
TEST_F(AudioControllerTest, SoundsOverlapAtTheirVolumeAndPlayMutedWhenOff) {
    audio->volumne = 0.9f;
    audio->PlaySound("snd_click", 0.3f);
    audio->PlaySound("snd_victory_2", -1);
    EXPECT_EQ(effects().oneShotCount(), 2);
    audio->TurnOffSound();
    audio->PlaySound("snd_click", 0.3f);
    ASSERT_EQ(played().size(), 3u);
    EXPECT_EQ(played()[0].path, "Audios/Sounds/snd_click");
    EXPECT_NEAR(played()[0].gain, 0.3f, 1e-6);
    EXPECT_NEAR(played()[1].gain, 0.9f, 1e-6);
    EXPECT_EQ(played()[2].gain, 0.0f);
}

// A name without a file must leave no trace: nothing recorded, no one-shot counted and the music
// player idle.
TEST_F(AudioControllerTest, MissingSoundPlaysNothing) {
    audio->PlaySound("snd_doesNotExist", 1);
    audio->PlayBackgroundMusic("bg_doesNotExist");
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(effects().oneShotCount(), 0);
    EXPECT_FALSE(music().isPlaying());
}

TEST_F(AudioControllerTest, StopSoundCutsOneShotsButNotMusic) {
    audio->PlayBackgroundMusic("bg_menu");
    audio->PlaySound("snd_victory_2", 1);
    audio->PlaySound("snd_victory_2", 1);
    // Three frames are 0.05 s, far less than the 2 s clip, so both one-shots are still sounding
    // and only StopSound can bring the count to 0.
    engine->RunFrames(3);
    audio->StopSound();
    EXPECT_EQ(effects().oneShotCount(), 0);
    EXPECT_TRUE(music().isPlaying());
    audio->PlaySound("snd_click", 1);  // the player still works afterwards
    EXPECT_EQ(effects().oneShotCount(), 1);
}

TEST_F(AudioControllerTest, SwitchesPersistForTheNextController) {
    test::TempDir dir;
    auto file = dir.path() / "prefs.db";
    // The file has to be open before Start, since the new controller takes its switches from
    // whichever store is open.
    Prefs::Open(file);
    Start();
    audio->TurnOffSound();
    audio->ToggleBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicOn);
    Prefs::Open(file);  // drops anything unsaved: each switch must have been saved
    Start();
    EXPECT_FALSE(audio->isSoundOn);
    EXPECT_FALSE(audio->isBackgroundMusicOn);
    engine->Tick(test::kFrame);
    EXPECT_TRUE(music().mute);
    EXPECT_TRUE(effects().mute);

    // The pairs are swapped against the first half: sound was turned off directly and is now
    // toggled, music was toggled and is now turned on directly, so both ways of switching are
    // shown to save.
    audio->ToggleSound();
    audio->TurnOnBackgroundMusic();
    Prefs::Open(file);
    Start();
    EXPECT_TRUE(audio->isSoundOn);
    EXPECT_TRUE(audio->isBackgroundMusicOn);

    // Only 1 means on.
    Prefs::SetInt("isSoundOn", 2);
    // Reads the open store again into the same controller, so the value just set counts without a
    // new Start.
    audio->ReadSetting();
    EXPECT_FALSE(audio->isSoundOn);
}
