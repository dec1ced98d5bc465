#pragma once
#include <atomic>

namespace hl {

// Sample processing of the mixer, on interleaved float frames (full scale +-1). Each stage is
// driven by the audio thread; the setters marked so may be called from the main thread.

// Gain of one mixer channel. It never jumps: it moves towards its target by at most full scale
// per `rampSeconds`, so a volume change, a mute, a cut or a start in the middle of a waveform
// fades over a few milliseconds instead of stepping the waveform.
class GainRamp {
  public:
    static constexpr float kRampSeconds = 0.006f;

    void SetFormat(int rate, int channels) {
        step_ = 1.0f / (kRampSeconds * static_cast<float>(rate));
        channels_ = channels;
    }
    int channels() const { return channels_; }
    // Main thread.
    void SetTarget(float gain) { target_.store(gain, std::memory_order_relaxed); }
    // Main thread: the gain jumps to `from` before the next frame and ramps to `target`.
    void Restart(float from, float target);
    // Main thread: from silence back to the target.
    void RestartFromSilence() { restartFrom_.store(0, std::memory_order_release); }

    void Process(float* frames, int count, int channels);
    float current() const { return current_; }

  private:
    float step_ = 1.0f;
    int channels_ = 1;
    float current_ = 0;
    std::atomic<float> target_{0};
    std::atomic<float> restartFrom_{-1};  // negative: no restart pending
};

// Output stage: the master gain that gives the mix its headroom, then a peak limiter that holds
// whatever still piles up (many shots at once) under the ceiling. The limiter's gain falls at
// once to what the loudest sample of a frame needs and recovers over `kReleaseSeconds`.
class OutputStage {
  public:
    static constexpr float kMasterGain = 0.5f;  // -6 dB: the music and a loud effect together
    static constexpr float kCeiling = 0.891f;   // -1 dBFS
    static constexpr float kReleaseSeconds = 0.15f;

    void SetRate(int rate);
    void Process(float* frames, int count, int channels);
    float reduction() const { return gain_; }  // 1 while the limiter rests

  private:
    float gain_ = 1;
    float release_ = 0;  // per frame, towards 1
};

}  // namespace hl
