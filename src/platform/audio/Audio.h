#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace hl {

class AudioBackend;

// A sound clip known by resource path ("Audios/Sounds/snd_click"), decoded once per audio system.
struct AudioClip {
    std::string path;
    std::string name;  // last part of the path
    std::filesystem::path file;
    double length = 0;       // seconds; 0 when the silent backend could not read it
    void* native = nullptr;  // backend data (a Mix_Chunk under SDL_mixer)
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

// An audio player on an object: one clip of its own (music loops, ambience) on a channel reserved
// for it, plus any number of overlapping one-shots. Muting keeps everything running silently, so
// unmuting resumes where playback has got to. Positions advance with real time, whatever the time
// scale. Disabling or destroying the player stops it.
class AudioSource : public Component {
  public:
    std::string clip;  // resource path without extension, e.g. "Audios/Musics/bg_menu"
    bool loop = false;
    float volume = 1.0f;  // 0..1
    bool mute = false;
    bool playOnAwake = false;  // play `clip` whenever the player becomes enabled

    // Starts `clip` from the beginning (stopping what this player was playing). A missing clip
    // plays nothing.
    void Play();
    // Stops the clip and every one-shot of this player.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Plays a clip once on top of whatever is sounding; volumeScale multiplies `volume`.
    void PlayOneShot(const std::string& clipPath, float volumeScale = 1.0f);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    std::string clipName() const;
    float time() const { return static_cast<float>(position_); }  // seconds into the clip
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }  // still sounding

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    struct OneShot {
        int handle = -1;
        double remaining = 0;
        float scale = 1;
    };
    float ClipGain() const;
    float OneShotGain(float scale) const;

    AudioClipPtr current_;
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;
    bool playingLoop_ = false;
    int voice_ = -1;
    bool tracked_ = false;
    float appliedVolume_ = -1;  // volume and mute last sent to the backend
    bool appliedMute_ = false;
    std::vector<OneShot> oneShots_;
};

// Which backend plays sound. Silent keeps every bit of bookkeeping (positions, one-shots) and
// outputs nothing; headless runs and tests use it.
enum class AudioBackendKind { Silent, Mixer };

// Inputs of the backend choice, gathered from the environment and the settings.
struct AudioBackendRequest {
    std::string setting;        // "audio.backend": "auto" (or empty), "sdl", "silent"
    std::string env;            // $HOLDLINE_AUDIO: "silent" forces the silent backend
    std::string sdlDriver;      // $SDL_AUDIODRIVER
    bool deviceWanted = false;  // the program runs with a display and asked for sound
};
AudioBackendKind ChooseAudioBackend(const AudioBackendRequest& request);

// Seconds of audio in a WAV or Ogg (Vorbis or Opus) file, read from its headers; 0 when unknown.
double ProbeAudioLength(const std::filesystem::path& file);

// The engine's audio: owns the backend, the clip cache and the clock of every playing source.
// Sources advance by the real frame time at the start of each frame; volume and mute changes made
// during a frame reach the output at its end. On the device every change of gain (volume, mute,
// stop, resume, a clip started over) glides over a few milliseconds rather than clicking, and
// the mix keeps 6 dB of headroom with a limiter under -1 dBFS, so it never clips.
class AudioSystem : public EngineSystem {
  public:
    struct OneShotRecord {
        std::string path;
        float gain = 0;  // after volume and mute
    };

    static AudioSystem& Instance();
    // The desktop game calls this before the first sound; without it sound stays silent unless
    // the setting "audio.backend" is "sdl".
    static void SetDeviceWanted(bool wanted);
    // Opens the sound device on a worker thread, off the start-up path, when the backend would
    // be SDL_mixer (call after the window is open, so that the display counts); the first audio
    // system takes the device (or the failure) from there.
    static void OpenDeviceEarly();

    AudioSystem();
    ~AudioSystem() override;

    const char* backendName() const;
    AudioBackendKind backendKind() const { return kind_; }

    // Clip at a resource path; none when there is no such file (one warning per path and
    // process, naming the files looked for) or it cannot be decoded (a warning).
    AudioClipPtr LoadClip(const std::string& path);

    // One-shots played since start, in order (silent backend only, for tests).
    const std::vector<OneShotRecord>& recordedOneShots() const { return recorded_; }
    void ClearRecordedOneShots() { recorded_.clear(); }

    // The final output of the device (after every gain and the limiter), recorded between
    // StartCapture and TakeCapture. Only the device backend records; StartCapture tells.
    struct MixCapture {
        int rate = 0;
        int channels = 0;
        std::vector<float> samples;  // interleaved, full scale at +-1
    };
    bool StartCapture();
    MixCapture TakeCapture();

    void OnStage(FrameStage stage) override;
    void OnShutdown() override;

    // Used by AudioSource.
    void StartClip(AudioSource& s);
    void StopClip(AudioSource& s);
    void PauseClip(AudioSource& s, bool paused);
    void StartOneShot(AudioSource& s, const AudioClipPtr& clip, float scale);
    void StopOneShots(AudioSource& s);
    void Forget(AudioSource& s);

  private:
    void Track(AudioSource& s);
    void Advance(double dt);
    void SyncGains();
    void SyncGain(AudioSource& s);

    AudioBackendKind kind_ = AudioBackendKind::Silent;
    std::unique_ptr<AudioBackend> backend_;
    std::unordered_map<std::string, AudioClipPtr> clips_;  // misses are cached as null
    std::vector<Ref<AudioSource>> sources_;
    std::vector<OneShotRecord> recorded_;
};

}  // namespace hl
