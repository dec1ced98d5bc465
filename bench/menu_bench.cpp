// Cost of the main menu: building the scene "Menu" with its full level map (forty buttons, all
// playable) up to its first frame, and a frame of the map scrolling, simulated and drawn offscreen.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <string>

#include "app/GameComponents.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "platform/PlatformComponents.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Widgets.h"
#include "screens/SystemBrowser.h"
#include "screens/UIController.h"
#include "screens/menu/HomePanelController.h"

using namespace hl;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A fresh process for a player who has won every level.
void FreshProcess() {
    spdlog::set_level(spdlog::level::err);
    RegisterPlatformComponents();
    RegisterGameComponents();
    Master::ResetForTests();
    UIController::Dialog::Reset();
    SceneCameras::Reset();
    SystemBrowser::Reset();
    Time::Reset();
    Prefs::OpenInMemory();
    Prefs::SetInt("LastLevel", 40);
    for (int level = 1; level <= 40; ++level)
        Prefs::SetInt("StarAtLevel_" + std::to_string(level), 3);
}

// (a) Loading "Menu" and its first frame, where the home panel builds the level buttons.
void BM_MenuSceneBuild(benchmark::State& state) {
    FreshProcess();
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine;
            std::string error;
            state.ResumeTiming();
            if (!engine.LoadSceneNow("Menu", &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            engine.Tick(kFrame);
            state.PauseTiming();
        }
        Master::ResetForTests();
        UIController::Dialog::Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuSceneBuild)->Unit(benchmark::kMillisecond);

// (b) One frame of the map gliding across its whole range, drawn offscreen at 1280 x 720.
void BM_MapScrollingFrame(benchmark::State& state) {
    FreshProcess();
    Engine engine;
    std::string error;
    if (!engine.LoadSceneNow("Menu", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.Tick(kFrame);
    GameObject* panel = engine.Find("HomePanel");
    ScrollView* map =
        panel ? panel->GetComponent<HomePanelController>()->levelSelectPanel.Get() : nullptr;
    if (!map) {
        state.SkipWithError("the menu has no level map");
        return;
    }
    Renderer& r = Renderer::Instance();
    r.AttachOffscreen(1280, 720);
    r.DrawNow();  // pictures load on the first frame
    const float start = HomePanelController::kScrollStart, end = HomePanelController::kScrollEnd;
    int64_t frame = 0;
    for (auto _ : state) {
        float t = 0.5f - 0.5f * std::cos(static_cast<float>(frame++) * 0.01f);
        map->SetContentPosition({start + (end - start) * t, 0, 0});
        engine.Tick(kFrame);
        r.DrawNow();
    }
    state.counters["items"] = static_cast<double>(r.LastDrawCount());
}
BENCHMARK(BM_MapScrollingFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
