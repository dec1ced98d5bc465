// holdline: the desktop game.
#include <SDL.h>
#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>

#include "app/BattleRun.h"
#include "app/Boot.h"
#include "platform/audio/Audio.h"
#include "platform/base/Settings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "platform/web/SystemBrowserWebView.h"
#include "platform/window/Window.h"

namespace {

// The player's last fullscreen choice (F11) lives in the store, beside the progress.
constexpr const char* kFullscreenKey = "isFullscreen";

// Picks the start mode by precedence: a flag on the command line, then the stored choice, then the
// setting window.fullscreen, then a window. The two flags exclude each other, so when either is
// given, the value of fullscreenFlag alone answers: --windowed leaves it false.
bool StartFullscreen(bool fullscreenFlag, bool windowedFlag) {
    if (fullscreenFlag || windowedFlag) return fullscreenFlag;
    bool fromSettings = hl::Settings::GetBool("window.fullscreen", false);
    return hl::Prefs::GetInt(kFullscreenKey, fromSettings ? 1 : 0) != 0;
}

// Stores the state the window is in now, so it must be called while the window is still open. It
// saves at once and does not wait for shutdown.
void RememberFullscreen(const hl::Window& window) {
    hl::Prefs::SetInt(kFullscreenKey, window.IsFullscreen() ? 1 : 0);
    hl::Prefs::Save();
}

// An empty path means that no icon picture was found.
std::filesystem::path WindowIcon() {
    auto icon = hl::Resources::LoadPicture("Textures/UI/App_Icon");
    return icon ? icon->file : std::filesystem::path();
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before anything else, so the first-frame time below includes option parsing, boot and
    // scene loading.
    const auto start = std::chrono::steady_clock::now();
    CLI::App app{"Holdline"};
    std::string dataDir, config, resources, scene = "FirstMenu";
    bool fullscreen = false, windowed = false, quitAfterFirstFrame = false;
    // 0 stands for "not given": the range checks below refuse it on the command line, and the
    // settings then decide.
    int width = 0, height = 0;
    double quitAfter = 0;
    std::string screenshot;
    hl::BattleChoice battle;
    bool hard = false;
    app.add_option(
        "--data-dir", dataDir,
        "folder of the player's progress and log (default: the settings' data directory)");
    app.add_option("--config", config,
                   "settings file (TOML) used instead of the user settings file");
    app.add_option("--resources", resources,
                   "the game's Resources folder (default: setting game.resources_dir, else "
                   "Resources beside the executable)");
    auto* sceneOption =
        app.add_option("--scene", scene, "scene to start in")->capture_default_str();
    auto* levelOption = app.add_option(
        "--level", battle.level,
        "open the battle of this level at once (with the cards the progress in the data folder "
        "has unlocked)");
    app.add_flag("--hard", hard, "with --level: the level's hard version")->needs(levelOption);
    // A level opens its own scene, so naming a scene as well is refused while parsing.
    levelOption->excludes(sceneOption);
    app.add_flag("--fullscreen", fullscreen,
                 "start in fullscreen (F11 or Alt+Enter toggles; the last choice is remembered)");
    app.add_flag("--windowed", windowed, "start in a window")->excludes("--fullscreen");
    app.add_option("--width", width, "window width in pixels (default: setting window.width)")
        ->check(CLI::Range(320, 16384));
    app.add_option("--height", height, "window height in pixels (default: setting window.height)")
        ->check(CLI::Range(180, 16384));
    app.add_option("--quit-after", quitAfter,
                   "quit by itself after this many seconds (smoke tests)");
    app.add_option("--screenshot", screenshot,
                   "on quitting, save the window's last frame as a PNG");
    app.add_flag("--quit-after-first-frame", quitAfterFirstFrame,
                 "quit once the first frame is shown and print the time it took from start "
                 "(start-up measurements)");
    // On a bad option, and also for --help, this macro returns from main, before anything has been
    // booted.
    CLI11_PARSE(app, argc, argv);
    battle.hard = hard;
    // Asks whether the option was given and not what its value is, since battle.level holds a
    // value either way.
    const bool inBattle = levelOption->count() > 0;

    std::string error;
    if (!hl::Boot({dataDir, config, "", resources}, &error)) {
        std::fprintf(stderr, "holdline: %s\n", error.c_str());
        return 1;
    }
    // No browser can be embedded in the window: payment pages open in the player's browser.
    hl::WebView::SetFactory([] { return std::make_unique<hl::SystemBrowserWebView>(); });
    // Checked before the window opens, so a wrong level ends with a message and no window flashes
    // up. It has its own exit code, 2; the other failures here return 1.
    if (inBattle && !hl::LevelExists(battle, &error)) {
        std::fprintf(stderr, "holdline: %s\n", error.c_str());
        hl::Shutdown();
        return 2;
    }

    // Read after Boot, which is given the settings file and the data folder. For the size, the
    // command line wins over the setting: --width 1600 with no --height gives 1600 by the setting
    // window.height, or by 720 when that is not set.
    hl::WindowOptions options;
    options.width =
        width > 0 ? width : static_cast<int>(hl::Settings::GetInt("window.width", 1280));
    options.height =
        height > 0 ? height : static_cast<int>(hl::Settings::GetInt("window.height", 720));
    options.fullscreen = StartFullscreen(fullscreen, windowed);
    options.icon = WindowIcon();
    options.maxFrameRate = static_cast<int>(hl::Settings::GetInt("game.target_frame_rate", 60));
    options.vsync = hl::Settings::GetBool("window.vsync", true);

    int code = 0;
    hl::Window window;
    if (!window.Open(options, &error)) {
        std::fprintf(stderr, "holdline: %s\n", error.c_str());
        // Boot has succeeded by now, so leaving early still has to go through Shutdown.
        hl::Shutdown();
        return 1;
    }
    hl::AudioSystem::OpenDeviceEarly();
    {
        // The engine (and the renderer it owns) goes before the window.
        hl::Engine engine;
        // Counted in real time, so a paused or slowed game does not put off the quit.
        if (quitAfter > 0)
            engine.scheduler().Add(nullptr, hl::Scheduler::Kind::Unhosted, hl::TimeMode::Real,
                                   quitAfter, [&engine] { engine.RequestQuit(); });
        // The scene is built, and its pictures decode on worker threads, before the renderer
        // exists: creating it (a GL context) is the slowest step of start-up.
        hl::Renderer::PreparePictures(window.sdl());
        // The engine gets the window's screen before the scene is loaded, so code that runs during
        // loading can already ask for it.
        window.UpdateScreen(engine);
        bool loaded =
            inBattle ? hl::OpenBattle(engine, battle, &error) : engine.LoadSceneNow(scene, &error);
        if (!loaded) {
            std::fprintf(stderr, "holdline: cannot load the scene '%s': %s\n",
                         inBattle ? "Play" : scene.c_str(), error.c_str());
            // Failures inside this block set the code and fall through. A return here would skip
            // Window::Close and Shutdown below.
            code = 1;
        } else if (!hl::Renderer::Instance().AttachWindow(window.sdl())) {
            std::fprintf(stderr, "holdline: cannot draw into the window: %s\n", SDL_GetError());
            code = 1;
        } else {
            bool shown = false;
            // Called after each present, so the flag lets only the first one through. The callback
            // holds references to locals of this block and of main; they are alive for the whole
            // of window.Run, which is where frames are presented.
            hl::Renderer::Instance().afterPresent = [&] {
                if (shown) return;
                shown = true;
                double ms = std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now() - start)
                                .count();
                spdlog::info("first frame shown {:.1f} ms after start", ms);
                if (quitAfterFirstFrame) {
                    // A fixed key=value line on standard output, easy for a measuring script to
                    // read; the log line above is written on normal runs too.
                    std::printf("first_frame_ms=%.1f\n", ms);
                    engine.RequestQuit();
                }
            };
            window.Run(engine);
            // Reached only after a session that really ran; a failed load or attach leaves the
            // stored choice as it was.
            RememberFullscreen(window);
            // Taken inside the block, while the renderer and the window it draws into still exist.
            // A failed save changes the exit code but not the rest of the shutdown.
            if (!screenshot.empty() &&
                !hl::Renderer::Instance().SaveScreenshot(screenshot, &error)) {
                std::fprintf(stderr, "holdline: %s\n", error.c_str());
                code = 1;
            }
        }
    }
    window.Close();
    hl::Shutdown();  // saves the player's store
    return code;
}
