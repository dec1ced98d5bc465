/*
 * Checks how an audio backend is chosen, how clip lengths are read from file headers, and how
 * AudioSource behaves as frames pass. The helpers build small Ogg streams byte by byte for the
 * length probe, while AudioFixture writes short WAV files and creates one speaker. The playback
 * tests start sounds on that speaker, step time with RunFrames at 1/60 s a frame, and read the
 * result from the source or from AudioSystem's record of one-shots. No real sound device is
 * needed, because these runs end up on the silent backend.
 */
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "support/AudioFiles.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

using test::PutLe;
using test::Wav;

// Builds one Ogg page with a single segment, so the payload length must fit in one byte and stay
// below 255, the value that marks a segment continued in the next one. The payloads used here are
// 10 to 31 bytes.
std::string OggPage(uint8_t type, int64_t granule, uint32_t serial, uint32_t seq,
                    const std::string& payload) {
    std::string p = "OggS";
    p.push_back(0);
    p.push_back(static_cast<char>(type));
    PutLe(p, static_cast<uint64_t>(granule), 8);
    PutLe(p, serial, 4);
    PutLe(p, seq, 4);
    PutLe(p, 0, 4);  // checksum: not read
    p.push_back(1);
    p.push_back(static_cast<char>(payload.size()));
    return p + payload;
}

// Header page of the codec, a middle page and a last page whose granule is the sample count.
std::string Ogg(const std::string& idHeader, int64_t lastGranule) {
    // Page types 2, 0 and 4 mark the first, a middle and the last page of stream 7. The middle
    // page carries half the granule, so a reader that stopped there would report half the length.
    return OggPage(2, 0, 7, 0, idHeader) + OggPage(0, lastGranule / 2, 7, 1, std::string(20, 'x')) +
           OggPage(4, lastGranule, 7, 2, std::string(10, 'y'));
}

// The rate sits right after the version and the channel count. The length is the last granule
// divided by it: 88200 / 44100 = 2.0 s.
std::string VorbisId(uint32_t rate) {
    std::string h = "\x01vorbis";
    PutLe(h, 0, 4);
    h.push_back(2);
    PutLe(h, rate, 4);
    h.append(15, '\0');
    return h;
}

// Opus granules count at 48 kHz and include the pre-skip, which has to be subtracted: (144312 -
// 312) / 48000 = 3.0 s. Dividing by the 44100 written below would give about 3.27 s instead.
std::string OpusHead(uint16_t preSkip) {
    std::string h = "OpusHead";
    h.push_back(1);
    h.push_back(2);
    PutLe(h, preSkip, 2);
    PutLe(h, 44100, 4);  // input rate: informational only
    h.append(3, '\0');
    return h;
}

// Member order matters: src is made from obj and obj from engine, so each must be declared after
// the one it needs. The engine is also destroyed before the resource folder.
struct AudioFixture : ::testing::Test {
    test::ScratchResources res;
    Engine engine;
    GameObject* obj = engine.CreateObject("Speaker");
    AudioSource* src = obj->AddComponent<AudioSource>();

    void SetUp() override {
        res.dir.Write("Audios/Musics/loop2s.wav", Wav(2.0));
        res.dir.Write("Audios/Sounds/blip.wav", Wav(0.25));
        res.dir.Write("Audios/Sounds/long.wav", Wav(1.0));
    }
};

}  // namespace

TEST(AudioBackendChoice, FollowsSettingEnvironmentDriverAndDisplay) {
    struct Case {
        AudioBackendRequest req;
        AudioBackendKind want;
    };
    // Each request lists setting, environment, SDL driver and whether a device is wanted. A silent
    // environment or the dummy driver wins even over a forced "sdl", and the setting is compared
    // without regard to case.
    const Case cases[] = {
        {{"auto", "", "", true}, AudioBackendKind::Mixer},
        {{"", "", "pulseaudio", true}, AudioBackendKind::Mixer},
        {{"auto", "", "", false}, AudioBackendKind::Silent},  // headless and nobody asked
        {{"sdl", "", "", false}, AudioBackendKind::Mixer},    // forced device
        {{"silent", "", "", true}, AudioBackendKind::Silent},
        {{"SILENT", "", "", true}, AudioBackendKind::Silent},
        {{"auto", "silent", "", true}, AudioBackendKind::Silent},
        {{"sdl", "silent", "", true}, AudioBackendKind::Silent},
        {{"auto", "", "dummy", true}, AudioBackendKind::Silent},
        {{"sdl", "", "dummy", true}, AudioBackendKind::Silent},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseAudioBackend(c.req), c.want)
            << "setting=" << c.req.setting << " env=" << c.req.env << " driver=" << c.req.sdlDriver
            << " wanted=" << c.req.deviceWanted;
}

TEST(AudioProbe, ReadsLengthFromWavAndOggHeaders) {
    test::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        double seconds;
    };
    const Case cases[] = {
        {"a.wav", Wav(1.5), 1.5},
        {"b.wav", Wav(0.5, 22050), 0.5},
        {"c.ogg", Ogg(VorbisId(44100), 88200), 2.0},
        {"d.ogg", Ogg(OpusHead(312), 48000 * 3 + 312), 3.0},
        {"e.wav", "RIFF not really", 0.0},
        {"f.ogg", "OggS", 0.0},
        {"g.txt", "hello", 0.0},
    };
    // Broken headers and unknown formats give a length of 0 rather than an error, and so does the
    // missing file below.
    for (const auto& c : cases)
        EXPECT_NEAR(ProbeAudioLength(dir.Write(c.name, c.bytes)), c.seconds, 1e-6) << c.name;
    EXPECT_EQ(ProbeAudioLength(dir.path() / "missing.wav"), 0.0);
}

TEST_F(AudioFixture, HeadlessRunsUseTheSilentBackend) {
    EXPECT_STREQ(AudioSystem::Instance().backendName(), "silent");
    // Instance() must be the very system the engine updates, otherwise the tests that inspect it
    // would look at the wrong object.
    EXPECT_EQ(&AudioSystem::Instance(), engine.GetSystem<AudioSystem>());
}

TEST_F(AudioFixture, LoopingClipAdvancesWithRealTimeAndWraps) {
    src->clip = "Audios/Musics/loop2s";
    src->loop = true;
    src->Play();
    ASSERT_TRUE(src->isPlaying());
    EXPECT_EQ(src->clipName(), "loop2s");
    engine.RunFrames(30);
    EXPECT_NEAR(src->time(), 0.5, 1e-3);
    Time::timeScale = 0;  // a frozen game does not hold the music
    engine.RunFrames(60);
    EXPECT_NEAR(src->time(), 1.5, 1e-3);
    // 1.5 s plus 60 frames is 2.5 s, which wraps past the 2 s clip to 0.5 s.
    engine.RunFrames(60);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.5, 1e-3);
    src->Play();  // from the beginning
    EXPECT_EQ(src->time(), 0.0f);
}

TEST_F(AudioFixture, ClipWithoutLoopEndsAndPauseHoldsPosition) {
    src->clip = "Audios/Sounds/long";
    src->Play();
    engine.RunFrames(30);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    engine.RunFrames(60);
    EXPECT_NEAR(src->time(), 0.5, 1e-3);
    src->UnPause();
    // 0.5 s plus 29 frames is about 0.983 s, just short of the 1 s clip, and two more frames reach
    // about 1.017 s. Testing on both sides of the end keeps rounding at the exact boundary out of
    // the result.
    engine.RunFrames(29);
    EXPECT_TRUE(src->isPlaying());
    engine.RunFrames(2);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.0f);
}

TEST_F(AudioFixture, MutedClipKeepsRunningSilently) {
    src->clip = "Audios/Musics/loop2s";
    src->loop = true;
    src->mute = true;
    src->Play();
    // Time counts while muted: 30 muted frames plus 6 audible ones give 36 / 60 = 0.6 s.
    engine.RunFrames(30);
    EXPECT_TRUE(src->isPlaying());
    src->mute = false;
    engine.RunFrames(6);
    EXPECT_NEAR(src->time(), 0.6, 1e-3);
}

TEST_F(AudioFixture, OneShotsOverlapEndAfterTheirLengthAndStopCutsThem) {
    auto& sys = AudioSystem::Instance();
    src->volume = 0.5f;
    src->PlayOneShot("Audios/Sounds/blip", 0.6f);
    src->PlayOneShot("Audios/Sounds/long", 1.0f);
    src->PlayOneShot("Audios/Sounds/blip", 1.0f);
    EXPECT_EQ(src->oneShotCount(), 3);
    // Fatal on a wrong size, since the checks below index into the record.
    ASSERT_EQ(sys.recordedOneShots().size(), 3u);
    EXPECT_EQ(sys.recordedOneShots()[0].path, "Audios/Sounds/blip");
    // The recorded gain is the source volume times the shot's own scale: 0.5 * 0.6 = 0.3.
    EXPECT_NEAR(sys.recordedOneShots()[0].gain, 0.3f, 1e-6);
    EXPECT_EQ(sys.recordedOneShots()[1].path, "Audios/Sounds/long");
    engine.RunFrames(18);  // 0.3 s: the blips are over
    EXPECT_EQ(src->oneShotCount(), 1);
    // With the long shot still running, this makes two for Stop() to cut at once.
    src->PlayOneShot("Audios/Sounds/blip");
    src->Stop();
    EXPECT_EQ(src->oneShotCount(), 0);
}

TEST_F(AudioFixture, MissingClipPlaysNothing) {
    src->clip = "Audios/Musics/none";
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    src->PlayOneShot("Audios/Sounds/none");
    EXPECT_EQ(src->oneShotCount(), 0);
    EXPECT_TRUE(AudioSystem::Instance().recordedOneShots().empty());
    // A missing clip also ends what was playing before.
    src->clip = "Audios/Musics/loop2s";
    src->Play();
    src->clip = "Audios/Musics/none";
    src->Play();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioFixture, DeactivationStopsAndPlayOnAwakeStartsOnEnable) {
    src->clip = "Audios/Musics/loop2s";
    src->loop = true;
    src->Play();
    src->PlayOneShot("Audios/Sounds/long");
    obj->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->oneShotCount(), 0);
    src->Play();  // an inactive player plays nothing
    EXPECT_FALSE(src->isPlaying());
    // Set while the object is inactive, so the activation below is what starts the clip.
    src->playOnAwake = true;
    obj->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioFixture, DestroyedSourceIsForgotten) {
    src->clip = "Audios/Musics/loop2s";
    src->Play();
    engine.Destroy(obj);
    engine.RunFrames(3);  // advancing after the source is gone must not touch it
    auto* other = engine.CreateObject("Other")->AddComponent<AudioSource>();
    other->clip = "Audios/Musics/loop2s";
    other->Play();
    engine.RunFrames(6);
    // Six frames give 0.1 s. The new source counts from its own Play(), not from the three frames
    // run before it existed.
    EXPECT_NEAR(other->time(), 0.1, 1e-3);
}

TEST_F(AudioFixture, MissingFileGivesOneWarningNamingIt) {
    test::LogCapture log;
    // Six failed plays of two missing files must yield two warnings, so repeats of the same path
    // are suppressed.
    for (int i = 0; i < 3; ++i) {
        src->PlayOneShot("Audios/Sounds/snd_notShipped");
        src->clip = "Audios/Musics/bg_notShipped";
        src->Play();
    }
    src->PlayOneShot("Audios/Sounds/blip");  // present: no warning
    auto warnings = log.Lines("warning");
    ASSERT_EQ(warnings.size(), 2u);
    // The warnings come in order of first failure. The sound is named with .wav and the music with
    // .ogg, although loop2s.wav in the same Musics folder does play in other tests.
    EXPECT_NE(warnings[0].find("Audios/Sounds/snd_notShipped.wav"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("Audios/Musics/bg_notShipped.ogg"), std::string::npos)
        << warnings[1];
    EXPECT_NE(warnings[1].find(res.dir.path().string()), std::string::npos)
        << "names where it looked: " << warnings[1];
}
