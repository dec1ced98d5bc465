#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/MixStages.h"

using namespace hl;

namespace {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265f;

// Stereo frames of a sine at `amplitude`.
std::vector<float> Sine(int frames, float amplitude, float hz = 441) {
    std::vector<float> out(size_t(frames) * 2);
    for (int f = 0; f < frames; ++f)
        out[2 * f] = out[2 * f + 1] = amplitude * std::sin(2 * kPi * hz * f / kRate);
    return out;
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

}  // namespace

// A constant input shows the gain itself: whatever happens to it, it never steps by more than
// one ramp increment per frame, arrives within the ramp time, and does not depend on how the
// device cuts the stream into buffers.
TEST(GainRamp, ChangesGlideWithinAFewMillisecondsWhateverTheBufferSize) {
    struct Case {
        const char* what;
        float from, to;
        bool restartFromSilence;
    };
    const Case cases[] = {
        {"cut", 1.0f, 0.0f, false},
        {"unmute", 0.0f, 1.0f, false},
        {"volume down", 1.0f, 0.3f, false},
        {"resume mid-waveform", 0.8f, 0.8f, true},
    };
    const float maxStep = 1.0f / (GainRamp::kRampSeconds * kRate) + 1e-6f;
    const int rampFrames = int(std::ceil(GainRamp::kRampSeconds * kRate)) + 1;
    for (const Case& c : cases)
        for (int buffer : {1024, 97}) {
            GainRamp ramp;
            ramp.SetFormat(kRate, 2);
            ramp.Restart(c.from, c.from);
            float settle[2] = {1, 1};
            ramp.Process(settle, 1, 2);  // holding `from`
            std::vector<float> out(size_t(4096) * 2, 1.0f);
            c.restartFromSilence ? ramp.RestartFromSilence() : ramp.SetTarget(c.to);
            for (int f = 0; f < 4096; f += buffer)
                ramp.Process(out.data() + 2 * f, std::min(buffer, 4096 - f), 2);
            float start = c.restartFromSilence ? 0.0f : c.from;
            EXPECT_LE(std::fabs(out[0] - start), maxStep) << c.what;
            for (size_t i = 2; i < out.size(); ++i)
                ASSERT_LE(std::fabs(out[i] - out[i - 2]), maxStep) << c.what << " frame " << i / 2;
            EXPECT_FLOAT_EQ(out[2 * rampFrames], c.to) << c.what << " buffer " << buffer;
            EXPECT_FLOAT_EQ(out.back(), c.to) << c.what;
        }
}

TEST(OutputStage, QuietMixPassesAtMasterGainAndAPileUpStaysUnderTheCeiling) {
    OutputStage out;
    out.SetRate(kRate);
    // Music and one effect at their loudest leave headroom: no limiting, only the master gain.
    auto quiet = Sine(kRate / 10, 1.7f);
    auto expected = quiet;
    for (float& v : expected) v *= OutputStage::kMasterGain;
    out.Process(quiet.data(), kRate / 10, 2);
    for (size_t i = 0; i < quiet.size(); ++i) ASSERT_FLOAT_EQ(quiet[i], expected[i]);
    EXPECT_FLOAT_EQ(out.reduction(), 1.0f);

    // Twelve full-scale shots in phase: held under the ceiling, never at full scale.
    auto loud = Sine(kRate / 5, 12.0f, 97);
    out.Process(loud.data(), kRate / 5, 2);
    EXPECT_LE(Peak(loud), OutputStage::kCeiling + 1e-6f);
    EXPECT_GT(Peak(loud), OutputStage::kCeiling * 0.9f) << "limited, not muted";

    // The limiter lets go once it is quiet again.
    auto after = Sine(kRate, 0.5f);
    out.Process(after.data(), kRate, 2);
    EXPECT_GT(out.reduction(), 0.99f);
}
