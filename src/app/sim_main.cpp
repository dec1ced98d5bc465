// holdline-sim: runs any scene headless at a fixed 1/60 s per frame and reports what happened.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <spdlog/spdlog.h>

#include "app/Boot.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Time.h"

int main(int argc, char** argv) {
    CLI::App app{"holdline-sim: run a Holdline scene headless"};
    std::string scene = "FirstMenu";
    int frames = -1;
    double seconds = -1;
    std::string dataDir, config, logLevel = "warn";
    uint32_t seed = 1;
    std::string screenshot;
    app.add_option("--scene", scene, "scene to load (FirstMenu, Menu, Play)")->capture_default_str();
    app.add_option("--frames", frames, "number of frames to run (default 60)");
    app.add_option("--seconds", seconds, "seconds of real time to run, at 60 frames per second");
    app.add_option("--data-dir", dataDir, "folder of the player's store (default: the settings' data directory)");
    app.add_option("--config", config, "settings file (TOML)");
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off")->capture_default_str();
    app.add_option("--seed", seed, "seed of the random generator")->capture_default_str();
    app.add_option("--screenshot", screenshot, "after the run, draw the last frame offscreen (1280x720) into this PNG");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    if (!hl::Boot({dataDir, config, logLevel}, &error)) {
        std::fprintf(stderr, "holdline-sim: %s\n", error.c_str());
        return 1;
    }
    hl::Random::Seed(seed);
    int code = 0;
    {
        hl::Engine engine;
        if (!engine.LoadSceneNow(scene, &error)) {
            std::fprintf(stderr, "holdline-sim: %s\n", error.c_str());
            code = 1;
        } else {
            int n = frames >= 0 ? frames : seconds >= 0 ? static_cast<int>(seconds * 60 + 0.5) : 60;
            engine.RunFrames(n);
            if (!screenshot.empty()) {
                auto& renderer = hl::Renderer::Instance();
                if (!renderer.AttachOffscreen(1280, 720)) {
                    std::fprintf(stderr, "holdline-sim: cannot create the offscreen renderer\n");
                    code = 1;
                } else {
                    renderer.DrawNow();
                    if (!renderer.SaveScreenshot(screenshot, &error)) {
                        std::fprintf(stderr, "holdline-sim: %s\n", error.c_str());
                        code = 1;
                    }
                }
            }
            engine.SendApplicationQuit();
            std::printf("scene=%s frames=%lld real_time=%.2fs game_time=%.2fs objects=%zu pending_actions=%zu\n",
                        engine.ActiveSceneName().c_str(), static_cast<long long>(hl::Time::frameCount),
                        hl::Time::realtimeSinceStartup, hl::Time::time, engine.ObjectCount(),
                        engine.scheduler().PendingCount());
        }
    }
    hl::Shutdown();
    return code;
}
