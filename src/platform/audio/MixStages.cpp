/*
 * Scales interleaved audio in place: a per-channel gain that glides to its target, and an output
 * stage that halves the mix and limits its peaks. Ramp targets and restarts cross threads through
 * atomics, picked up at the next Process call.
 */
#include "platform/audio/MixStages.h"

#include <algorithm>
#include <cmath>

namespace hl {

void GainRamp::Restart(float from, float target) {
    target_.store(target, std::memory_order_relaxed);
    // Stored last, with release, so that when Process takes the restart it also sees the new
    // target. A negative start would read as "none pending", hence the clamp.
    restartFrom_.store(std::max(from, 0.0f), std::memory_order_release);
}

void GainRamp::Process(float* frames, int count, int channels) {
    float from = restartFrom_.exchange(-1, std::memory_order_acquire);
    if (from >= 0) current_ = from;
    const float target = target_.load(std::memory_order_relaxed);
    for (int f = 0; f < count; ++f) {
        if (current_ < target)
            current_ = std::min(target, current_ + step_);
        else if (current_ > target)
            current_ = std::max(target, current_ - step_);
        for (int c = 0; c < channels; ++c) frames[f * channels + c] *= current_;
    }
}

void OutputStage::SetRate(int rate) {
    // Exponential recovery: about 63 % of the way back per release time.
    release_ = 1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(rate)));
}

void OutputStage::Process(float* frames, int count, int channels) {
    for (int f = 0; f < count; ++f) {
        float* frame = frames + f * channels;
        float peak = 0;
        for (int c = 0; c < channels; ++c) {
            frame[c] *= kMasterGain;
            peak = std::max(peak, std::fabs(frame[c]));
        }
        gain_ += (1.0f - gain_) * release_;
        // Checked after the recovery step, so the peak's own frame is already held: a peak of
        // 1.782 sets the gain to 0.5.
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        for (int c = 0; c < channels; ++c) frame[c] *= gain_;
    }
}

}  // namespace hl
