/*
 * Plays sources' clips and one-shots through a backend that either mixes with SDL_mixer or only
 * simulates playback. A source asks the system to load and start a clip; the system caches the
 * clip, obtains a voice or one-shot handle from the backend and stores it in the source. Playback
 * position and end are then counted from frame time in Advance, not read back from the mixer, so
 * both backends give the game the same logic. Volume and mute changes are noticed by comparison
 * and pushed once per Draw stage. Gain ramps and the output stage run on SDL's audio thread.
 */
#include "platform/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <unordered_set>

#include "platform/audio/MixStages.h"
#include "platform/base/Settings.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"

namespace hl {

// ---------------------------------------------------------------- backends

// Output side of the audio system. Handles: voices are the reserved channels of sources' own
// clips, one-shot handles identify one playing one-shot (a stale handle is ignored).
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // Decodes (or measures) the clip; false when it cannot be played.
    virtual bool Load(AudioClip& clip, std::string* error) = 0;
    // Operations with an empty body are optional: a backend that makes no sound inherits them and
    // has to supply only a name, loading and handles.
    virtual void Free(AudioClip& clip) {}
    virtual int AcquireVoice() = 0;
    virtual void ReleaseVoice(int voice) {}
    virtual void StartVoice(int voice, const AudioClip& clip, bool loop, float gain) {}
    virtual void StopVoice(int voice) {}
    virtual void PauseVoice(int voice, bool paused) {}
    virtual void SetVoiceGain(int voice, float gain) {}
    // Returns a handle, or -1 when nothing could be started.
    virtual int StartOneShot(const AudioClip& clip, float gain) = 0;
    virtual void StopOneShot(int handle) {}
    virtual void PauseOneShot(int handle, bool paused) {}
    virtual void SetOneShotGain(int handle, float gain) {}
    // False and an empty capture tell the caller that this backend has no mixed output to record.
    virtual bool StartCapture() { return false; }
    virtual AudioSystem::MixCapture TakeCapture() { return {}; }
    virtual void Close() {}
};

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// An unset variable and an empty one both give an empty string; constructing a std::string from
// getenv's null would be undefined.
std::string EnvText(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Read when a backend request is built, so setting it after the audio system exists does not
// change the backend already chosen.
bool gDeviceWanted = false;
bool gWarnedNoDevice = false;  // the missing-device warning is given once per process
std::unordered_set<std::string> gWarnedMissing;  // clip paths, each warned about once per process

// Simulates playback without a device: it measures clip lengths from file headers so the system
// can time them, and hands out handles without any channel limit. Voices and one-shots draw from
// the same counter, so their numbers never coincide.
class SilentBackend : public AudioBackend {
  public:
    const char* Name() const override { return "silent"; }
    // An unreadable length is not a failure. The clip keeps length 0, and a non-looping clip then
    // ends at the first Advance.
    bool Load(AudioClip& clip, std::string*) override {
        clip.length = ProbeAudioLength(clip.file);
        if (clip.length <= 0) spdlog::debug("length of sound clip '{}' unknown", clip.path);
        return true;
    }
    int AcquireVoice() override { return nextHandle_++; }
    int StartOneShot(const AudioClip&, float) override { return nextHandle_++; }

  private:
    int nextHandle_ = 0;
};

// SDL_mixer sums its channels in float without clamping, so the output stage sees the true sum
// and can keep it under full scale. Every channel runs through its own gain ramp instead of
// SDL_mixer's stepped volume; a cut ramps the channel to silence and halts it shortly after.
class MixerBackend : public AudioBackend {
  public:
    static constexpr int kChannels = 32;
    // The other channels, 8 to 31, form the one-shot group, so at most 24 one-shots sound together
    // and they cannot take a source's voice.
    static constexpr int kVoices = 8;  // channels 0..7 belong to sources' own clips
    static constexpr int kOneShotGroup = 1;
    // A cut channel is halted this long after its ramp began; by then it has been silent for
    // at least one device buffer.
    static constexpr int kCutHaltMs = 100;

    // After a failed open SDL's audio subsystem stays initialised: shutting a driver down that
    // found no device can take a tenth of a second, and nothing is gained by it. A process
    // tries the device once.
    static std::unique_ptr<MixerBackend> Open(std::string* error) {
        // Function statics keep the first failure for the whole process; later calls return the
        // same error text without touching SDL again.
        static bool failed = false;
        static std::string failure;
        if (failed) {
            *error = failure;
            return nullptr;
        }
        auto fail = [error](std::string why) {
            failed = true;
            failure = why;
            *error = std::move(why);
            return nullptr;
        };
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
        Mix_Init(MIX_INIT_OGG);
        // Float output is requested because the ramps and the output stage work on float samples.
        // A buffer of 1024 frames at 44100 Hz lasts about 23 ms, well inside kCutHaltMs.
        if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) return fail(Mix_GetError());
        auto b = std::unique_ptr<MixerBackend>(new MixerBackend());
        Mix_AllocateChannels(kChannels);
        // Reserving keeps SDL_mixer from picking the voice channels when it looks for a free one;
        // the group call then covers the remaining channels up to kChannels - 1.
        Mix_ReserveChannels(kVoices);
        Mix_GroupChannels(kVoices, kChannels - 1, kOneShotGroup);
        // The device may open with a different rate or channel count than requested, so the real
        // values are read back. Ramps, output stage, clip lengths and captures all depend on them.
        Mix_QuerySpec(&b->frequency_, &b->format_, &b->outChannels_);
        for (auto& ramp : b->ramps_) ramp.SetFormat(b->frequency_, b->outChannels_);
        b->output_.SetRate(b->frequency_);
        b->open_ = true;
        // Registered last: from here on the audio thread may call PostMix with this object at any
        // moment, so its format fields and output stage must already be set.
        Mix_SetPostMix(&MixerBackend::PostMix, b.get());
        return b;
    }
    ~MixerBackend() override { Close(); }

    const char* Name() const override { return "sdl_mixer"; }

    bool Load(AudioClip& clip, std::string* error) override {
        Mix_Chunk* chunk = Mix_LoadWAV(clip.file.string().c_str());
        if (!chunk) {
            *error = Mix_GetError();
            return false;
        }
        clip.native = chunk;
        // Mix_LoadWAV converts the clip to the device format, so its byte count divided by the
        // device's byte rate is its length. Stereo float at 44100 Hz takes 44100 * 2 * 4 = 352800
        // bytes per second; a chunk of 705600 bytes lasts 2 s.
        double bytesPerSecond =
            double(frequency_) * outChannels_ * (SDL_AUDIO_BITSIZE(format_) / 8);
        clip.length = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
        return true;
    }
    void Free(AudioClip& clip) override {
        if (clip.native) Mix_FreeChunk(static_cast<Mix_Chunk*>(clip.native));
        clip.native = nullptr;
    }

    // Returns -1 when all eight voices are taken. StartVoice ignores that value, so the source
    // still counts as playing and keeps its timing, only without sound.
    int AcquireVoice() override {
        // Prefer a voice whose last clip has finished fading out.
        for (bool fadingToo : {false, true})
            for (int v = 0; v < kVoices; ++v)
                if (!voiceUsed_[v] && (fadingToo || !Mix_Playing(v))) {
                    voiceUsed_[v] = true;
                    return v;
                }
        if (!warnedVoices_) {
            spdlog::warn("more than {} audio players are playing clips; the extra ones are silent",
                         kVoices);
            warnedVoices_ = true;
        }
        return -1;
    }
    // The voice is free for others at once although its channel may still be ramping down, which
    // is why AcquireVoice looks at Mix_Playing as well as voiceUsed_.
    void ReleaseVoice(int voice) override {
        if (voice < 0 || voice >= kVoices) return;
        Cut(voice);
        voiceUsed_[voice] = false;
    }
    void StartVoice(int voice, const AudioClip& clip, bool loop, float gain) override {
        if (voice < 0 || voice >= kVoices || !clip.native) return;
        // A clip's first sample may sit anywhere in a waveform (a loop starts where it ends).
        Begin(voice, clip, loop ? -1 : 0, 0.0f, gain);
    }
    void StopVoice(int voice) override {
        if (voice >= 0 && voice < kVoices) Cut(voice);
    }
    void PauseVoice(int voice, bool paused) override {
        if (voice >= 0 && voice < kVoices) Pause(voice, paused);
    }
    void SetVoiceGain(int voice, float gain) override {
        if (voice >= 0 && voice < kVoices) SetGain(voice, gain);
    }

    int StartOneShot(const AudioClip& clip, float gain) override {
        if (!clip.native) return -1;
        int ch = Mix_GroupAvailable(kOneShotGroup);
        if (ch < 0) ch = Mix_GroupOldest(kOneShotGroup);  // all busy: the oldest gives way
        if (ch < 0) return -1;
        // Effects start from silence themselves, so they keep their attack.
        if (!Begin(ch, clip, 0, gain, gain)) return -1;
        // A new generation makes the handle of the channel's previous one-shot stale, so its
        // former owner can no longer stop or change the sound that replaced it.
        ++generation_[ch];
        return Handle(ch);
    }
    void StopOneShot(int handle) override {
        if (int ch = Channel(handle); ch >= 0) Cut(ch);
    }
    void PauseOneShot(int handle, bool paused) override {
        if (int ch = Channel(handle); ch >= 0) Pause(ch, paused);
    }
    void SetOneShotGain(int handle, float gain) override {
        if (int ch = Channel(handle); ch >= 0) SetGain(ch, gain);
    }

    bool StartCapture() override {
        // The audio thread appends to the same buffer in PostMix, so the flag and the samples are
        // changed only under this mutex.
        std::lock_guard lock(captureMutex_);
        capture_.clear();
        capturing_ = true;
        return true;
    }
    AudioSystem::MixCapture TakeCapture() override {
        std::lock_guard lock(captureMutex_);
        capturing_ = false;
        AudioSystem::MixCapture out{frequency_, outChannels_, std::move(capture_)};
        // A moved-from vector has an unspecified content; clearing it leaves a known empty buffer
        // for the next capture.
        capture_.clear();
        return out;
    }

    // May be called repeatedly: open_ lets only the first call through, so the destructor can
    // follow an explicit Close. The post-mix hook goes first, so the audio thread stops using this
    // object before the mixer is torn down.
    void Close() override {
        if (!open_) return;
        open_ = false;
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

  private:
    MixerBackend() = default;

    bool FloatMix() const { return format_ == AUDIO_F32SYS; }

    // Starts a clip on a channel, replacing whatever it played. Halting comes first so the audio
    // thread is no longer using the channel's ramp when it is restarted, and the effect is
    // registered before playing so that even the first buffer passes through the ramp.
    bool Begin(int ch, const AudioClip& clip, int loops, float from, float gain) {
        Mix_HaltChannel(ch);  // also drops the channel's effects
        Mix_UnregisterAllEffects(ch);
        Mix_Volume(ch, MIX_MAX_VOLUME);
        cut_[ch] = false;
        ramps_[ch].Restart(from, gain);
        if (FloatMix()) Mix_RegisterEffect(ch, &MixerBackend::RampEffect, nullptr, &ramps_[ch]);
        return Mix_PlayChannel(ch, static_cast<Mix_Chunk*>(clip.native), loops) >= 0;
    }
    // Ends a channel without a click: the ramp heads for silence and SDL_mixer halts the channel
    // kCutHaltMs later. A channel already being cut is left alone, so repeated stops do not
    // postpone its end.
    void Cut(int ch) {
        if (!Mix_Playing(ch) || cut_[ch]) return;
        // A paused channel is silent already and would never expire.
        if (!FloatMix() || Mix_Paused(ch)) {
            Mix_HaltChannel(ch);
            return;
        }
        cut_[ch] = true;
        ramps_[ch].SetTarget(0);
        Mix_ExpireChannel(ch, kCutHaltMs);
    }
    void SetGain(int ch, float gain) {
        gain = std::clamp(gain, 0.0f, 1.0f);
        // Without this check a volume change during the fade would raise the ramp's target again
        // and make a stopped sound audible until it expires.
        if (cut_[ch]) return;  // fading out for good
        if (FloatMix())
            ramps_[ch].SetTarget(gain);
        else
            Mix_Volume(ch, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    }
    void Pause(int ch, bool paused) {
        if (paused) {
            Mix_Pause(ch);
            return;
        }
        // The ramp is reset while the channel is still paused, so the first buffer after resuming
        // already starts from silence.
        ramps_[ch].RestartFromSilence();  // resumes in the middle of a waveform
        Mix_Resume(ch);
    }

    // Audio thread: a channel's samples before they are summed.
    static void RampEffect(int, void* stream, int len, void* ramp) {
        auto* self = static_cast<GainRamp*>(ramp);
        int channels = self->channels();
        // SDL passes a length in bytes while the ramp counts frames: 8192 bytes of stereo float
        // are 2048 samples, or 1024 frames.
        self->Process(static_cast<float*>(stream), len / int(sizeof(float)) / channels, channels);
    }
    // Audio thread: the summed buffer before it goes to the device.
    static void PostMix(void* self, Uint8* stream, int len) {
        auto* b = static_cast<MixerBackend*>(self);
        if (!b->FloatMix()) return;
        auto* samples = reinterpret_cast<float*>(stream);
        int count = len / int(sizeof(float));
        // The output stage works in place and runs before the capture below, so a capture holds
        // what the device receives, not the raw sum.
        b->output_.Process(samples, count / b->outChannels_, b->outChannels_);
        std::lock_guard lock(b->captureMutex_);
        if (b->capturing_) b->capture_.insert(b->capture_.end(), samples, samples + count);
    }

    // Packs the channel into the low 8 bits and its generation above them: channel 9 at generation
    // 3 gives 9 + 3 * 256 = 777. Masking the generation to 23 bits keeps the result non-negative,
    // so it cannot be confused with -1. A handle still matches after its sound has ended, until
    // the next one-shot takes the channel.
    int Handle(int ch) const { return ch | static_cast<int>((generation_[ch] & 0x7fffff) << 8); }
    // The channel of a handle while it still plays that one-shot, else -1.
    int Channel(int handle) const {
        if (handle < 0) return -1;
        int ch = handle & 0xff;
        // The range check comes before Handle, which indexes generation_ with the channel. Voice
        // channels are rejected too, as they have no one-shot handles.
        if (ch < kVoices || ch >= kChannels || Handle(ch) != handle) return -1;
        return ch;
    }

    bool open_ = false;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int outChannels_ = 0;
    std::array<bool, kVoices> voiceUsed_{};
    std::array<uint32_t, kChannels> generation_{};
    std::array<GainRamp, kChannels> ramps_;
    std::array<bool, kChannels> cut_{};  // ramping to silence until the channel halts
    OutputStage output_;
    bool warnedVoices_ = false;
    std::mutex captureMutex_;
    bool capturing_ = false;
    std::vector<float> capture_;
};

// ---------------------------------------------------------------- clip length from headers

uint32_t Le32(const unsigned char* p) {
    // Built byte by byte, so the result depends neither on the machine's byte order nor on the
    // alignment of p.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
int64_t Le64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    return static_cast<int64_t>(v);
}

// Walks the RIFF chunks, remembers the byte rate from "fmt " and divides the size of "data" by it:
// 352800 bytes at 176400 bytes per second give 2 s. Returns 0 for an unknown length, including
// when "data" comes before any "fmt ".
double WavLength(const std::vector<unsigned char>& d) {
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 ||
        std::memcmp(&d[8], "WAVE", 4) != 0)
        return 0;
    uint32_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= d.size()) {
        const unsigned char* id = &d[pos];
        uint64_t size = Le32(&d[pos + 4]);
        size_t body = pos + 8;
        if (std::memcmp(id, "fmt ", 4) == 0 && body + 16 <= d.size()) {
            byteRate = Le32(&d[body + 8]);
        } else if (std::memcmp(id, "data", 4) == 0) {
            // Streams written without seeking leave the size open; take what the file holds.
            uint64_t avail = d.size() - body;
            if (size > avail) size = avail;
            return byteRate ? double(size) / byteRate : 0;
        }
        // RIFF chunks are padded to an even size and the padding is not counted in the size field:
        // a chunk of 5 bytes is followed by the next one after 6.
        pos = body + size + (size & 1);
    }
    return 0;
}

// Takes the sample rate from the first page's Vorbis or Opus header and the sample count from the
// last usable page. With Opus, a granule of 96312 and a pre-skip of 312 give 96000 / 48000 = 2 s.
// Other codecs yield 0.
double OggLength(const std::vector<unsigned char>& d) {
    if (d.size() < 28 || std::memcmp(d.data(), "OggS", 4) != 0) return 0;
    uint32_t serial = Le32(&d[14]);
    // A page header has 27 fixed bytes, the last of which counts the entries of the segment table
    // that follows; the payload begins after that table.
    size_t payload = 27 + d[26];
    double rate = 0;
    int64_t preSkip = 0;
    if (payload + 16 <= d.size() && d[payload] == 1 &&
        std::memcmp(&d[payload + 1], "vorbis", 6) == 0) {
        rate = Le32(&d[payload + 12]);
    } else if (payload + 12 <= d.size() && std::memcmp(&d[payload], "OpusHead", 8) == 0) {
        rate = 48000;  // Opus granules count 48 kHz samples whatever the input rate
        preSkip = Le16(&d[payload + 10]);
    }
    if (rate <= 0) return 0;
    // The granule position of the stream's last page is its total sample count.
    for (size_t pos = d.size() - 27; pos > 0; --pos) {
        if (d[pos] != 'O' || std::memcmp(&d[pos], "OggS", 4) != 0 || d[pos + 4] != 0) continue;
        // Pages of other streams multiplexed into the same file are passed over, as their granules
        // count something else.
        if (Le32(&d[pos + 14]) != serial) continue;
        int64_t granule = Le64(&d[pos + 6]);
        // A granule of -1 marks a page on which no packet ends, so it carries no position and the
        // search goes on to an earlier page.
        if (granule < 0) continue;
        return std::max<int64_t>(0, granule - preSkip) / rate;
    }
    return 0;
}

}  // namespace

// Picks the parser by the file's first four bytes, not by its extension. Returns 0 when the file
// cannot be opened or its length cannot be determined.
double ProbeAudioLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (data.size() >= 4 && std::memcmp(data.data(), "RIFF", 4) == 0) return WavLength(data);
    if (data.size() >= 4 && std::memcmp(data.data(), "OggS", 4) == 0) return OggLength(data);
    return 0;
}

// The order is the precedence: a request for silence from either the environment or the setting
// wins, then SDL's dummy driver, then an explicit "sdl". Thus "sdl" with the dummy driver is still
// silent. Anything else, "auto" or an unknown word, depends on deviceWanted.
AudioBackendKind ChooseAudioBackend(const AudioBackendRequest& r) {
    const std::string setting = Lower(r.setting);
    if (Lower(r.env) == "silent" || setting == "silent") return AudioBackendKind::Silent;
    if (Lower(r.sdlDriver) == "dummy") return AudioBackendKind::Silent;
    if (setting == "sdl") return AudioBackendKind::Mixer;
    return r.deviceWanted ? AudioBackendKind::Mixer : AudioBackendKind::Silent;
}

// ---------------------------------------------------------------- audio source

namespace {
// Looks the system up without creating it. Stop, Pause and OnDestroy use this, so tearing down a
// source cannot bring up an audio system or require an engine.
AudioSystem* ExistingSystem() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}
}  // namespace

float AudioSource::ClipGain() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }
float AudioSource::OneShotGain(float scale) const {
    // The product is clamped, not the factors: volume 0.5 with scale 1.5 gives 0.75, while 0.8
    // with scale 2 gives 1.
    return mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f);
}

std::string AudioSource::clipName() const {
    auto slash = clip.find_last_of('/');
    return slash == std::string::npos ? clip : clip.substr(slash + 1);
}

// Restarts from the beginning, even if the clip is already playing. With an empty or unloadable
// clip the old one is still stopped and nothing replaces it.
void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        spdlog::debug("audio player on '{}' is disabled; '{}' not played", gameObject().name, clip);
        return;
    }
    auto& sys = AudioSystem::Instance();
    // Pausing also held this source's one-shots. They must be resumed here, because paused_ is
    // cleared below and Advance would otherwise count them down while the mixer kept them paused.
    if (paused_) sys.PauseClip(*this, false);
    if (playing_) sys.StopClip(*this);
    playing_ = paused_ = false;
    position_ = 0;
    current_ = clip.empty() ? nullptr : sys.LoadClip(clip);
    if (!current_) return;
    playing_ = true;
    // Loop is latched at the start, matching what the backend is told; changing the field later
    // takes effect at the next Play.
    playingLoop_ = loop;
    sys.StartClip(*this);
}

void AudioSource::Stop() {
    if (auto* sys = ExistingSystem()) {
        if (playing_) sys->StopClip(*this);
        sys->StopOneShots(*this);
    }
    // Cleared here as well for the case where no system exists to do it.
    oneShots_.clear();
    playing_ = paused_ = false;
    position_ = 0;
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    if (auto* sys = ExistingSystem()) sys->PauseClip(*this, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (auto* sys = ExistingSystem()) sys->PauseClip(*this, false);
}

void AudioSource::PlayOneShot(const std::string& clipPath, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    auto& sys = AudioSystem::Instance();
    if (auto c = sys.LoadClip(clipPath)) sys.StartOneShot(*this, c, volumeScale);
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    // Follows Stop so that the voice is given back and the system drops its reference to this
    // source.
    if (auto* sys = ExistingSystem()) sys->Forget(*this);
}

// ---------------------------------------------------------------- audio system

AudioSystem& AudioSystem::Instance() { return Engine::Get().GetOrAddSystem<AudioSystem>(); }

void AudioSystem::SetDeviceWanted(bool wanted) { gDeviceWanted = wanted; }

namespace {

// What the environment, the settings and the display ask of the audio backend.
AudioBackendRequest CurrentRequest() {
    AudioBackendRequest req;
    req.setting = Settings::GetString("audio.backend", "auto");
    req.env = EnvText("HOLDLINE_AUDIO");
    req.sdlDriver = EnvText("SDL_AUDIODRIVER");
    // A desktop run with a real window wants sound even if nobody said so.
    bool display = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    // SDL can run video without a visible window through its dummy and offscreen drivers, so an
    // initialised video subsystem alone does not count as a display.
    if (display) {
        const char* v = SDL_GetCurrentVideoDriver();
        std::string driver = v ? Lower(v) : "";
        display = !driver.empty() && driver != "dummy" && driver != "offscreen";
    }
    req.deviceWanted = gDeviceWanted || display;
    return req;
}

struct OpenResult {
    std::unique_ptr<MixerBackend> backend;
    std::string error;
};
// A function-local static shared by OpenDeviceEarly, which fills it, and the AudioSystem
// constructor, which takes the result out.
std::future<OpenResult>& EarlyOpen() {
    static std::future<OpenResult> open;
    return open;
}

}  // namespace

// Opens the device on another thread so that startup need not wait for it. Does nothing if an
// opening is already pending or the request, as it stands now, would not choose the mixer.
void AudioSystem::OpenDeviceEarly() {
    if (EarlyOpen().valid() || ChooseAudioBackend(CurrentRequest()) != AudioBackendKind::Mixer)
        return;
    EarlyOpen() = std::async(std::launch::async, [] {
        OpenResult r;
        r.backend = MixerBackend::Open(&r.error);
        return r;
    });
}

AudioSystem::AudioSystem() {
    AudioBackendRequest req = CurrentRequest();
    std::string s = Lower(req.setting);
    if (!s.empty() && s != "auto" && s != "sdl" && s != "silent")
        spdlog::warn("setting audio.backend = '{}' is unknown; use \"auto\", \"sdl\" or \"silent\"",
                     req.setting);

    kind_ = ChooseAudioBackend(req);
    if (kind_ == AudioBackendKind::Mixer) {
        std::string error;
        if (EarlyOpen().valid()) {
            // Waits if the device is still opening. get() also leaves the future invalid, so a
            // later AudioSystem opens the device itself.
            OpenResult early = EarlyOpen().get();
            backend_ = std::move(early.backend);
            error = early.error;
        } else {
            backend_ = MixerBackend::Open(&error);
        }
        if (!backend_) {
            if (!gWarnedNoDevice) {
                spdlog::warn("no sound device ({}); the game runs without sound", error);
                gWarnedNoDevice = true;
            }
            // Keeps kind_ in step with the backend really used, since StartOneShot consults it to
            // decide whether to record.
            kind_ = AudioBackendKind::Silent;
        }
    }
    if (!backend_) backend_ = std::make_unique<SilentBackend>();
    spdlog::debug("audio backend: {}", backend_->Name());
}

AudioSystem::~AudioSystem() { OnShutdown(); }

const char* AudioSystem::backendName() const { return backend_->Name(); }

// Returns null for a missing or undecodable clip. That null is cached as well, so a bad path is
// searched for and decoded only once until shutdown empties the cache.
AudioClipPtr AudioSystem::LoadClip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    AudioClipPtr clip;
    if (auto file = Resources::FindAudio(path)) {
        clip = std::make_shared<AudioClip>();
        clip->path = path;
        auto slash = path.find_last_of('/');
        clip->name = slash == std::string::npos ? path : path.substr(slash + 1);
        clip->file = *file;
        std::string error;
        if (!backend_->Load(*clip, &error)) {
            spdlog::warn("cannot decode sound clip '{}' ({}): {}", path, file->string(), error);
            clip.reset();
        }
    } else if (gWarnedMissing.insert(path).second) {
        std::string roots;
        for (const auto& root : Resources::Roots())
            roots += (roots.empty() ? "" : ", ") + root.string();
        spdlog::warn("sound file '{}' is missing: no {}.wav or {}.ogg under {}", path, path, path,
                     roots);
    }
    clips_.emplace(path, clip);
    return clip;
}

void AudioSystem::Track(AudioSource& s) {
    if (s.tracked_) return;
    s.tracked_ = true;
    sources_.emplace_back(&s);
}

void AudioSystem::Forget(AudioSource& s) {
    if (s.voice_ >= 0) backend_->ReleaseVoice(s.voice_);
    s.voice_ = -1;
    s.tracked_ = false;
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [&s](const Ref<AudioSource>& r) { return r.Raw() == &s || !r; }),
                   sources_.end());
}

void AudioSystem::StartClip(AudioSource& s) {
    Track(s);
    // A fresh voice each time, so the previous clip fades out while the new one starts.
    if (s.voice_ >= 0) backend_->ReleaseVoice(s.voice_);
    s.voice_ = backend_->AcquireVoice();
    backend_->StartVoice(s.voice_, *s.current_, s.playingLoop_, s.ClipGain());
    // StartVoice already received the current gain; this brings the source's running one-shots up
    // to date too, if volume or mute changed since the last sync.
    if (s.volume != s.appliedVolume_ || s.mute != s.appliedMute_) SyncGain(s);
}

void AudioSystem::StopClip(AudioSource& s) {
    if (s.voice_ >= 0) backend_->StopVoice(s.voice_);
}

void AudioSystem::PauseClip(AudioSource& s, bool paused) {
    if (s.playing_ && s.voice_ >= 0) backend_->PauseVoice(s.voice_, paused);
    for (auto& o : s.oneShots_) backend_->PauseOneShot(o.handle, paused);
}

void AudioSystem::StartOneShot(AudioSource& s, const AudioClipPtr& clip, float scale) {
    Track(s);
    if (s.volume != s.appliedVolume_ || s.mute != s.appliedMute_) SyncGain(s);
    float gain = s.OneShotGain(scale);
    int handle = backend_->StartOneShot(*clip, gain);
    if (handle < 0) return;
    s.oneShots_.push_back({handle, clip->length, scale});
    if (kind_ == AudioBackendKind::Silent) {
        // Bounded, so a long silent run does not grow without end.
        if (recorded_.size() >= 4096) recorded_.erase(recorded_.begin(), recorded_.begin() + 2048);
        recorded_.push_back({clip->path, gain});
    }
}

void AudioSystem::StopOneShots(AudioSource& s) {
    for (auto& o : s.oneShots_) backend_->StopOneShot(o.handle);
    s.oneShots_.clear();
}

// Moves every tracked source's clock by dt seconds; paused sources stand still, one-shots
// included.
void AudioSystem::Advance(double dt) {
    for (size_t i = 0; i < sources_.size();) {
        AudioSource* s = sources_[i].Get();
        // The source is gone; erasing shifts the next one into slot i, so i is not advanced.
        if (!s) {
            sources_.erase(sources_.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
        if (s->paused_) continue;
        if (s->playing_) {
            s->position_ += dt;
            double len = s->current_ ? s->current_->length : 0;
            if (s->playingLoop_) {
                // The remainder keeps the overshoot: with a length of 2 s, position 4.5 becomes
                // 0.5. The check for a positive length keeps fmod from yielding NaN when the
                // length is unknown.
                if (len > 0 && s->position_ >= len) s->position_ = std::fmod(s->position_, len);
            } else if (s->position_ >= len) {
                s->playing_ = false;
                s->position_ = 0;
                StopClip(*s);
            }
        }
        auto& shots = s->oneShots_;
        for (auto& o : shots) o.remaining -= dt;
        shots.erase(std::remove_if(shots.begin(), shots.end(),
                                   [](const AudioSource::OneShot& o) { return o.remaining <= 0; }),
                    shots.end());
    }
}

// The applied values are stored so that SyncGains can skip this source until volume or mute
// differs again. Each one-shot keeps its own scale, so its gain is recomputed, not copied from the
// clip.
void AudioSystem::SyncGain(AudioSource& s) {
    s.appliedVolume_ = s.volume;
    s.appliedMute_ = s.mute;
    if (s.voice_ >= 0) backend_->SetVoiceGain(s.voice_, s.ClipGain());
    for (auto& o : s.oneShots_) backend_->SetOneShotGain(o.handle, s.OneShotGain(o.scale));
}

void AudioSystem::SyncGains() {
    for (auto& r : sources_)
        if (AudioSource* s = r.Get();
            s && (s->volume != s->appliedVolume_ || s->mute != s->appliedMute_))
            SyncGain(*s);
}

bool AudioSystem::StartCapture() { return backend_->StartCapture(); }

AudioSystem::MixCapture AudioSystem::TakeCapture() { return backend_->TakeCapture(); }

void AudioSystem::OnStage(FrameStage stage) {
    // Unscaled time is used because the mixer plays in real time whatever the game's time scale
    // is.
    if (stage == FrameStage::Physics)
        Advance(Time::unscaledDeltaTime);
    else if (stage == FrameStage::Draw)
        SyncGains();
}

// Sources may outlive the system, so their handles and playing state are reset first. Clips are
// freed before Close, while the mixer is still open. The destructor calls this again, which then
// finds empty containers and a closed backend.
void AudioSystem::OnShutdown() {
    if (!backend_) return;
    for (auto& r : sources_)
        if (AudioSource* s = r.Get()) {
            s->playing_ = s->paused_ = false;
            s->oneShots_.clear();
            s->voice_ = -1;
            s->tracked_ = false;
        }
    sources_.clear();
    for (auto& [path, clip] : clips_)
        if (clip) backend_->Free(*clip);
    clips_.clear();
    backend_->Close();
}

}  // namespace hl
