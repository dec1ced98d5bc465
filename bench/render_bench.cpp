// Offscreen drawing cost: one 1280 x 720 frame of a stress scene.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/GameComponents.h"
#include "platform/PlatformComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Widgets.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

void WritePng(const std::filesystem::path& file, int size, SDL_Color c) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

// 500 sprites of four pictures over the battlefield and 200 labels (10 distinct texts) in an
// interface panel.
void BuildStressScene(Engine& engine, const test::ScratchResources& res) {
    const SDL_Color colors[4] = {
        {220, 60, 60, 255}, {60, 200, 90, 255}, {70, 90, 220, 200}, {240, 220, 90, 160}};
    for (int i = 0; i < 4; ++i)
        WritePng(res.dir.path() / ("Textures/Bench/" + std::to_string(i) + ".png"), 96, colors[i]);

    auto* worldCam = engine.CreateObject("Camera")->AddComponent<Camera>();
    worldCam->orthographicSize = 3.6f;
    worldCam->clearBackground = true;
    worldCam->cullingMask = ~Layers::Mask({"UI"});
    auto* uiCam = engine.CreateObject("UICamera")->AddComponent<Camera>();
    uiCam->orthographicSize = 360;
    uiCam->depth = 1;
    uiCam->cullingMask = Layers::Mask({"UI"});

    for (int i = 0; i < 500; ++i) {
        auto* o = engine.CreateObject("Sprite" + std::to_string(i));
        o->transform().localPosition = {-6.0f + (i % 25) * 0.5f, -3.2f + (i / 25) * 0.34f, 0};
        o->transform().localEulerAngles.z = (i % 7 == 0) ? 30.0f : 0.0f;
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = "Textures/Bench/" + std::to_string(i % 4);
        sr->sortingOrder = i % 5;
    }
    auto* panel = engine.CreateObject("HUD");
    panel->SetLayerByName("UI");
    panel->AddComponent<Panel>()->depth = 1;
    for (int i = 0; i < 200; ++i) {
        auto* o = engine.CreateObject("Label" + std::to_string(i), panel);
        o->SetLayerByName("UI");
        o->transform().localPosition = {-600.0f + (i % 10) * 125, -340.0f + (i / 10) * 34, 0};
        auto* l = o->AddComponent<Label>();
        l->text = "Gold " + std::to_string((i % 10) * 125);
        l->fontSize = 22;
        l->size = {120, 30};
        l->outlineWidth = i % 2 ? 1.5f : 0;
    }
}

void BM_OffscreenFrameStressScene(benchmark::State& state) {
    test::ScratchResources res;
    Engine engine;
    BuildStressScene(engine, res);
    Renderer& r = Renderer::Instance();
    r.AttachOffscreen(1280, 720);
    r.DrawNow();  // textures and text load on the first frame
    std::vector<double> frames;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        r.DrawNow();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["items"] = static_cast<double>(r.LastDrawCount());
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
}
BENCHMARK(BM_OffscreenFrameStressScene)->Unit(benchmark::kMillisecond);

// The shipped title screen, as a player sees it after it has settled.
void BM_OffscreenFrameTitleScreen(benchmark::State& state) {
    RegisterPlatformComponents();
    RegisterGameComponents();
    Prefs::OpenInMemory();
    Engine engine;
    if (!engine.LoadSceneNow("FirstMenu")) {
        state.SkipWithError("the FirstMenu scene does not load");
        return;
    }
    engine.RunFrames(30);
    Renderer& r = Renderer::Instance();
    r.AttachOffscreen(1280, 720);
    r.DrawNow();
    for (auto _ : state) {
        r.DrawNow();
        benchmark::DoNotOptimize(r.LastDrawCount());
    }
    state.counters["items"] = static_cast<double>(r.LastDrawCount());
}
BENCHMARK(BM_OffscreenFrameTitleScreen)->Unit(benchmark::kMillisecond);

// One sprite's cost, plain or rotated: a frame of 300 sprites of one 96-pixel picture, per sprite.
void BM_SpriteCost(benchmark::State& state) {
    const bool rotated = state.range(0) != 0;
    test::ScratchResources res;
    WritePng(res.dir.path() / "Textures/Bench/Sprite.png", 96, {200, 120, 60, 255});
    Engine engine;
    auto* cam = engine.CreateObject("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 3.6f;
    constexpr int kSprites = 300;
    for (int i = 0; i < kSprites; ++i) {
        auto* o = engine.CreateObject("Sprite" + std::to_string(i));
        o->transform().localPosition = {-6.0f + (i % 25) * 0.5f, -3.2f + (i / 25) * 0.5f, 0};
        o->transform().localEulerAngles.z = rotated ? 30.0f : 0.0f;
        o->AddComponent<SpriteRenderer>()->sprite = "Textures/Bench/Sprite";
    }
    Renderer& r = Renderer::Instance();
    r.AttachOffscreen(1280, 720);
    r.DrawNow();
    for (auto _ : state) r.DrawNow();
    // Seconds per sprite (printed with an SI prefix: "4u" is 4 microseconds).
    state.counters["per_sprite"] = benchmark::Counter(
        kSprites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpriteCost)->Arg(0)->Arg(1)->ArgName("rotated")->Unit(benchmark::kMillisecond);

// The player's first scene change: Play on the title, the doors close, the menu loads behind
// them, the doors open. Reports the frame that loads the scene and the slowest frame after it
// (until two seconds after the scene changed).
void BM_SceneChangeToMenu(benchmark::State& state) {
    RegisterPlatformComponents();
    RegisterGameComponents();
    Prefs::OpenInMemory();
    double loadMs = 0, worstAfterMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine;
        engine.LoadSceneNow("FirstMenu");
        Renderer::Instance().AttachOffscreen(1280, 720);
        engine.RunFrames(30);
        Driver driver(engine);
        driver.Tap("Button_Play");
        state.ResumeTiming();
        using Clock = std::chrono::steady_clock;
        double worst = 0, load = 0;
        int after = -1;
        for (int frame = 0; frame < 600 && after < 120; ++frame) {
            bool before = engine.ActiveSceneName() != "Menu";
            auto t0 = Clock::now();
            engine.Tick(Driver::kFrame);
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (before && engine.ActiveSceneName() == "Menu") {
                load = ms;
                after = 0;
            } else if (after >= 0) {
                worst = std::max(worst, ms);
                ++after;
            }
        }
        loadMs += load;
        worstAfterMs += worst;
    }
    state.counters["load_frame_ms"] = loadMs / state.iterations();
    state.counters["worst_frame_after_ms"] = worstAfterMs / state.iterations();
}
BENCHMARK(BM_SceneChangeToMenu)->Iterations(5)->Unit(benchmark::kMillisecond);

// Loading and drawing every frame of one character (both skins of Unit_01) on a fresh offscreen
// target, from the cooked art: through its atlas (arg 1), or one PNG per frame (arg 0: a root that
// holds each frame's pixels as its own file and no atlas index).
void BM_LoadCharacterFrames(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string error;
    if (!Resources::Locate({}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<fs::path> roots = Resources::Roots();
    const std::string character = "Textures/Characters/Units/Unit_01";
    std::vector<std::string> frames;
    for (const char* skin : {"Normal", "Upgrade"})
        for (const char* action : {"Idle", "Shoot", "Reload", "Dead"})
            for (const PictureRef& pic :
                 Resources::LoadPicturesInFolder(character + "/" + skin + "/" + action))
                frames.push_back(pic.path);
    // Without atlases: every frame as its own PNG at both densities, as the build once cooked
    // them, cut from the atlas.
    test::TempDir own;
    if (state.range(0) == 0) {
        const int density = Resources::PictureDensity();
        for (int d : {1, 2}) {
            Resources::SetPictureDensity(d);
            for (const std::string& path : frames) {
                PictureDataPtr pic = Resources::TakePicture(path);
                fs::path file = own.path() / (d == 1 ? "1x" : "") / (path + ".png");
                fs::create_directories(file.parent_path());
                SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
                    const_cast<uint32_t*>(pic->pixels.data()), pic->width, pic->height, 32,
                    pic->width * 4, SDL_PIXELFORMAT_ARGB8888);
                if (!s || IMG_SavePNG(s, file.string().c_str()) != 0) {
                    state.SkipWithError(("cannot write " + file.string()).c_str());
                    return;
                }
                SDL_FreeSurface(s);
            }
        }
        Resources::SetPictureDensity(density);
        Resources::SetRoots({own.path()});
    }
    Engine engine;
    auto* cam = engine.CreateObject("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 3.6f;
    cam->clearBackground = true;
    for (size_t i = 0; i < frames.size(); ++i) {
        auto* o = engine.CreateObject("Frame" + std::to_string(i));
        o->transform().localPosition = {-5.0f + 0.25f * (i % 40), -2.0f, 0};
        o->AddComponent<SpriteRenderer>()->sprite = frames[i];
    }
    Renderer& r = Renderer::Instance();
    for (auto _ : state) {
        r.AttachOffscreen(1280, 720);
        r.DrawNow();
    }
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["drawn"] = static_cast<double>(r.LastDrawCount());
    r.Detach();
    Resources::SetRoots(roots);
}
BENCHMARK(BM_LoadCharacterFrames)->Arg(0)->Arg(1)->ArgName("atlas")->Unit(benchmark::kMillisecond);
// A single load, for the process's peak memory (repeated loads measure the allocator's reuse;
// arg 0's peak includes cutting its frames out of the atlas).
BENCHMARK(BM_LoadCharacterFrames)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("once_atlas")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
