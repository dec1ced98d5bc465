#pragma once
#include <cstdint>

namespace hl {

// Process-wide frame clock, advanced by the engine once per frame.
struct Time {
    static inline float timeScale = 1.0f;          // 0 freezes game time, 2 doubles it
    static inline float deltaTime = 0.0f;          // scaled seconds of this frame
    static inline float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    static inline double time = 0.0;               // scaled seconds since start-up
    static inline double realtimeSinceStartup = 0.0;
    static inline int64_t frameCount = 0;
    // The rate the game asks for, as a phone build would. The desktop window paces by its own
    // cap (setting game.target_frame_rate) and vsync, the headless runner by its fixed step.
    static inline int targetFrameRate = 60;
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // caps a stalled frame's game step

    // Frame state only; targetFrameRate is a setting and survives a new engine.
    static void Reset() {
        timeScale = 1.0f;
        deltaTime = unscaledDeltaTime = 0.0f;
        time = realtimeSinceStartup = 0.0;
        frameCount = 0;
    }
};

}  // namespace hl
