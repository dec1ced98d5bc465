// The door transition through the real mixer: its output is recorded after the mix (a file
// device that writes to /dev/null keeps the pace of a sound card) and checked for clipping and
// for clicks where the door sound is cut.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/MixStages.h"
#include "platform/base/Settings.h"
#include "screens/ScreenFixture.h"

namespace hl {
namespace {

// Points the mixer at SDL's file device for the lifetime of the object.
class FileAudioDevice {
  public:
    FileAudioDevice() : driver_(Get("SDL_AUDIODRIVER")), file_(Get("SDL_DISKAUDIOFILE")) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        Settings::Set("audio.backend", "sdl");
    }
    ~FileAudioDevice() {
        Restore("SDL_AUDIODRIVER", driver_);
        Restore("SDL_DISKAUDIOFILE", file_);
        Settings::Set("audio.backend", "auto");
    }

  private:
    static std::optional<std::string> Get(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    std::optional<std::string> driver_, file_;
};

// Where the output falls to digital silence after sound, and the largest sample-to-sample step
// in the millisecond before it: a hard cut leaves the waveform's value there as one step.
struct Cut {
    double seconds;
    float step;
};

std::vector<Cut> FindCuts(const AudioSystem::MixCapture& c) {
    constexpr float kSilent = 1e-4f;
    const int ch = c.channels;
    const size_t frames = c.samples.size() / ch;
    auto peak = [&](size_t f) {
        float p = 0;
        for (int k = 0; k < ch; ++k) p = std::max(p, std::fabs(c.samples[f * ch + k]));
        return p;
    };
    const size_t minSilence = c.rate / 200;  // 5 ms
    const size_t window = c.rate / 1000;
    std::vector<Cut> cuts;
    size_t lastLoud = 0;
    bool sounding = false;
    for (size_t f = 0; f < frames; ++f) {
        if (peak(f) >= kSilent) {
            lastLoud = f;
            sounding = true;
        } else if (sounding && f - lastLoud >= minSilence) {
            sounding = false;
            float step = 0;
            for (size_t g = lastLoud > window ? lastLoud - window : 1; g <= lastLoud + 1; ++g)
                for (int k = 0; k < ch; ++k)
                    step = std::max(step,
                                    std::fabs(c.samples[g * ch + k] - c.samples[(g - 1) * ch + k]));
            cuts.push_back({double(lastLoud) / c.rate, step});
        }
    }
    return cuts;
}

int FullScaleSamples(const AudioSystem::MixCapture& c) {
    return static_cast<int>(std::count_if(c.samples.begin(), c.samples.end(), [](float s) {
        return std::fabs(s) >= 32767.0f / 32768;
    }));
}

class MixerOutput : public test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        audio_ = MakeAudio();
        ui_ = MakeScreen();
        ASSERT_EQ(AudioSystem::Instance().backendKind(), AudioBackendKind::Mixer)
            << "SDL's file audio device did not open";
    }
    // Advances the game in step with the wall clock, so the mixer plays what a player hears.
    void RunRealTime(double seconds) {
        auto start = std::chrono::steady_clock::now();
        for (double t = test::kFrame; t <= seconds + 1e-9; t += test::kFrame) {
            std::this_thread::sleep_until(start + std::chrono::duration<double>(t));
            engine_.Tick(test::kFrame);
        }
    }
    // The standard door transition (closed at 0.6 s, open at 1.4 s), recorded to the end.
    AudioSystem::MixCapture RecordDoors() {
        EXPECT_TRUE(AudioSystem::Instance().StartCapture());
        ui_->Transition(nullptr, nullptr, 0.6f, 0.2f);
        RunRealTime(1.6);
        return AudioSystem::Instance().TakeCapture();
    }

    FileAudioDevice device_;
    AudioController* audio_ = nullptr;
    UIController* ui_ = nullptr;
};

TEST_F(MixerOutput, DoorsOverTheMenuMusicNeverReachFullScale) {
    audio_->PlayBackgroundMusic("bg_menu", 1.0f, false);
    RunRealTime(0.2);
    auto mix = RecordDoors();
    ASSERT_GT(mix.samples.size(), size_t(mix.rate) * mix.channels) << "too little was mixed";
    float peak = 0;
    for (float s : mix.samples) peak = std::max(peak, std::fabs(s));
    std::printf("door mix over music: %d full-scale samples, peak %.4f\n", FullScaleSamples(mix),
                peak);
    EXPECT_EQ(FullScaleSamples(mix), 0);
    EXPECT_LT(peak, OutputStage::kCeiling) << "the doors over the music need no limiting";
}

TEST_F(MixerOutput, DoorSoundIsCutWithoutAClick) {
    auto mix = RecordDoors();
    auto cuts = FindCuts(mix);
    for (const Cut& c : cuts) std::printf("cut at %.3f s: step %.4f\n", c.seconds, c.step);
    // Doors closed and doors open: both cut the door sound while it still sounds.
    ASSERT_GE(cuts.size(), 2u);
    for (const Cut& c : cuts) EXPECT_LT(c.step, 0.01f) << "click at " << c.seconds << " s";
}

TEST_F(MixerOutput, StoppedSoundsFreeTheirChannelsPausedOrNot) {
    audio_->PlayBackgroundMusic("bg_menu");
    audio_->PlaySound("snd_transition", 1.0f);
    audio_->PlaySound("snd_click", 1.0f);
    RunRealTime(0.05);
    audio_->audioSource_OneShot->Pause();
    audio_->StopSound();
    audio_->StopBackgroundMusic();
    RunRealTime(0.25);  // past the fade and the halt that follows it
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// As the mixer decodes them: below -1 dBFS, and the step from the last frame into the first is
// no larger than the steps just before and after (each measured as the error of a straight-line
// prediction from the two frames before it, so steep but smooth waveforms do not count).
TEST_F(MixerOutput, MusicLoopsPeakBelowFullScaleAndJoinWithoutAClick) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(format, AUDIO_F32SYS);
    for (const char* name : {"bg_menu", "bg_gameplay_1", "bg_gameplay_2", "bg_ending"}) {
        auto clip = AudioSystem::Instance().LoadClip(std::string("Audios/Musics/") + name);
        ASSERT_TRUE(clip && clip->native) << name;
        auto* chunk = static_cast<Mix_Chunk*>(clip->native);
        const auto* s = reinterpret_cast<const float*>(chunk->abuf);
        const long frames = long(chunk->alen / sizeof(float) / channels);
        float peak = 0;
        for (long i = 0; i < frames * channels; ++i) peak = std::max(peak, std::fabs(s[i]));
        EXPECT_LE(peak, std::pow(10.0f, -1.0f / 20)) << name;
        auto error = [&](long f, int c) {
            auto at = [&](long g) { return s[((g % frames + frames) % frames) * channels + c]; };
            return std::fabs(at(f) - (2 * at(f - 1) - at(f - 2)));
        };
        float seam = 0, near = 0;
        for (int c = 0; c < channels; ++c) {
            for (long f = 0; f < 3; ++f) seam = std::max(seam, error(f, c));
            for (long f = 40; f < 300; ++f) near = std::max({near, error(f, c), error(-f, c)});
        }
        EXPECT_LE(seam, near) << name << " clicks where it loops";
    }
}

}  // namespace
}  // namespace hl
