/*
 * Draws the engine's scene into one SDL target, a window or an offscreen surface, and can save the
 * result as a PNG. Attaching first releases the old target, then sets the screen shape and picture
 * density from the new pixel size. Every frame goes through Impl::Draw, which refreshes shape,
 * density and preloaded pictures, rebuilds or reuses the kept draw list, and walks that list once
 * per camera. Present adds what only a window needs: showing the frame and calling afterPresent.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderList.h"
#include "platform/render/Screen.h"
#include "platform/render/Target.h"
#include "platform/scene/Resources.h"

namespace fs = std::filesystem;

namespace hl {

using render::Item;

namespace {
// The tolerance keeps rounding in the scale from choosing the larger art: 1.0005 still gives 1,
// while 1.5 (a 1920 x 1080 target) gives 2.
int DensityFor(float canvasScale) { return canvasScale > 1.0f + 1e-3f ? 2 : 1; }
}  // namespace

struct Renderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target
    render::Target target;
    // Tells SaveScreenshot whether an offscreen surface already holds a frame.
    bool drawnSinceAttach = false;
    int64_t frame = 0;
    // 0 until a density is chosen for the attached target, otherwise 1 or 2.
    int density = 0;
    std::string preloadedScene;
    bool preloaded = false;

    // Kept between calls, so that a list made by BuildScene is still there for DrawBuiltScene.
    render::SceneList scene;
    size_t drawCount = 0;
    std::vector<std::string> drawn;

    ~Impl() { ReleaseTarget(); }

    SDL_Renderer* r() const { return target.r; }

    void Attach(SDL_Renderer* r) {
        SDL_RendererInfo info{};
        bool software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        target.r = r;
        target.images.Attach(r, software);
        // No real density equals 0, so the next UseDensity always takes effect, and clearing
        // preloaded makes the first frame load the scene's pictures.
        density = 0;
        preloaded = false;
    }

    // Works with no target or a half-made one, so attaching, failing, detaching and destruction
    // all use it. The caches go first because their textures belong to the renderer and SDL
    // destroys those along with it.
    void ReleaseTarget() {
        target.images.Clear();
        target.texts.Clear();
        if (target.r) {
            SDL_DestroyRenderer(target.r);
            Resources::SetPictureDensity(0);
        }
        target.r = nullptr;
        target.images.Attach(nullptr, false);
        // The software renderer draws into this surface, so it is freed only after that renderer
        // is gone.
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
        window = nullptr;
        drawnSinceAttach = false;
    }

    // Gives 0 x 0 without a target, which Draw takes as nothing to draw.
    void OutputSize(int& w, int& h) const {
        w = h = 0;
        if (target.r) SDL_GetRendererOutputSize(target.r, &w, &h);
    }

    // Pictures follow the target's scale: a window grown past the canvas size switches to the
    // 2x art (and back), reloading what it draws.
    void UseDensity(float scale) {
        int want = DensityFor(scale);
        if (want == density) return;
        // At density 0 nothing has been loaded for this target yet; at any other, the cached
        // pictures have the wrong size and must go.
        if (density != 0) target.images.Clear();
        density = want;
        Resources::SetPictureDensity(want);
        preloaded = false;
    }

    // Runs its load once per scene name and density: a different active scene or a reset of the
    // preloaded flag triggers it again.
    void PreloadScene(Engine& engine) {
        if (preloaded && preloadedScene == engine.ActiveSceneName()) return;
        preloaded = true;
        preloadedScene = engine.ActiveSceneName();
        std::vector<std::string> paths;
        render::CollectPictures(engine, paths);
        target.images.Preload(paths);
    }

    // Counts draws, not objects: an object drawn by two cameras adds two to the count and its name
    // twice.
    void Count(const Item& it) {
        ++drawCount;
        drawn.push_back(it.object->name);
    }

    void DrawItem(const Item& it) {
        // The product applies right to left: the object's local units to world, then world to
        // target pixels for the current camera.
        render::DrawContext ctx(target, target.targetFromWorld * it.world, it.alpha, it.clip);
        if (it.drawable->Draw(ctx)) Count(it);
    }

    // With rebuild false it draws the list already in scene, which must still match the living
    // objects because its items hold raw pointers. A target of zero size returns early, leaving
    // the statistics empty.
    void Draw(Engine& engine, bool rebuild = true) {
        ++frame;
        drawCount = 0;
        drawn.clear();
        int w, h;
        OutputSize(w, h);
        if (w <= 0 || h <= 0) return;
        Screen& screen = engine.GetOrAddSystem<Screen>();
        screen.SetPixelSize(w, h);
        const ScreenShape& shape = screen.shape();
        // Must come before PreloadScene, since a change of density clears the cache and asks for a
        // new preload.
        UseDensity(shape.scale);
        PreloadScene(engine);
        // The same mapping as ScreenShape::CanvasToPixel, with y flipped. For 2560 x 1080 the
        // scale is 1.5, min.x -200 and offset.x 20, so tx is 320 and ty 1080: canvas point (-200,
        // 720) lands on pixel (20, 0).
        Affine2D canvasToTarget;
        canvasToTarget.a = shape.scale;
        canvasToTarget.d = -shape.scale;
        canvasToTarget.tx = shape.offset.x - shape.min.x * shape.scale;
        canvasToTarget.ty = shape.offset.y + shape.max.y * shape.scale;
        // Everything is drawn inside the visible area, which is the whole target unless the
        // target is shaped beyond what the backdrops cover.
        target.canvasRect = {static_cast<int>(std::lround(shape.offset.x)),
                             static_cast<int>(std::lround(shape.offset.y)),
                             static_cast<int>(std::lround(shape.Width() * shape.scale)),
                             static_cast<int>(std::lround(shape.Height() * shape.scale))};
        target.images.frame = frame;

        SDL_Renderer* r = target.r;
        target.ClearClip();
        if (rebuild) scene.Build(engine, true);
        // Bars outside the visible area are black; without bars a first camera that clears
        // covers every pixel anyway.
        bool covered = target.canvasRect.x == 0 && target.canvasRect.y == 0 &&
                       target.canvasRect.w == w && target.canvasRect.h == h &&
                       !scene.cameras.empty() && scene.cameras.front().camera->clearBackground;
        if (!covered) {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
        }

        // Copied in the order of scene.groups, because Item::clip and clipParent are indexes into
        // that list.
        target.clips.clear();
        for (const auto& g : scene.groups)
            target.clips.push_back({g.clips, g.world, g.clipMin, g.clipMax, g.clipParent});
        for (const auto& view : scene.cameras) {
            // Has to precede the camera's items, as DrawItem reads targetFromWorld.
            target.BeginCamera(canvasToTarget * view.worldToCanvas);
            Camera& cam = *view.camera;
            if (cam.clearBackground) {
                // Items of the previous camera may have left a clip rectangle set, which would cut
                // the background fill.
                target.ClearClip();
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_Color bg = render::ToSdl(cam.backgroundColor, 1.0f);
                SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
                // Fills the visible area instead of clearing the target, so the black bars
                // survive.
                SDL_RenderFillRect(r, &target.canvasRect);
            }
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            for (const Item& it : scene.sprites)
                if (it.layerBit & view.cullingMask) DrawItem(it);
            for (const Item& it : scene.widgets)
                if (it.layerBit & view.cullingMask) DrawItem(it);
        }
        target.ClearClip();
        // SDL queues draw commands; flushing runs them, so an offscreen surface holds the finished
        // pixels when SaveScreenshot reads it directly.
        SDL_RenderFlush(r);
        drawnSinceAttach = true;
        target.images.EndFrame(frame);
        target.texts.EndFrame(frame);
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

// Uses the same shape and density rules as attaching, so both agree for the same pixel size. A
// window without a size leaves the density as it was.
void Renderer::PreparePictures(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    if (w > 0 && h > 0)
        Resources::SetPictureDensity(DensityFor(ScreenShape::ForPixels(w, h).scale));
}

Renderer& Renderer::Instance() { return Engine::Get().GetOrAddSystem<Renderer>(); }

// The old target is gone even when this returns false, and a null window amounts to a Detach.
bool Renderer::AttachWindow(SDL_Window* window) {
    impl_->ReleaseTarget();
    if (!window) return false;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) {
        spdlog::warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        spdlog::error("cannot create a renderer for the window: {}", SDL_GetError());
        return false;
    }
    impl_->window = window;
    impl_->Attach(r);
    int w, h;
    impl_->OutputSize(w, h);
    // Shape and density are set here rather than at the first frame, so pictures and layouts asked
    // for in between already suit the target.
    Screen::Instance().SetPixelSize(w, h);
    impl_->UseDensity(Screen::Instance().shape().scale);
    return true;
}

bool Renderer::AttachOffscreen(int width, int height) {
    impl_->ReleaseTarget();
    if (width <= 0 || height <= 0) {
        spdlog::error("offscreen target of {} x {} pixels is not possible", width, height);
        return false;
    }
    // Stored in impl_ at once, so ReleaseTarget frees it if creating the renderer fails.
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) {
        spdlog::error("cannot create an offscreen surface of {} x {}: {}", width, height,
                      SDL_GetError());
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!r) {
        spdlog::error("cannot create the software renderer: {}", SDL_GetError());
        impl_->ReleaseTarget();
        return false;
    }
    impl_->Attach(r);
    Screen::Instance().SetPixelSize(width, height);
    impl_->UseDensity(Screen::Instance().shape().scale);
    return true;
}

void Renderer::Detach() { impl_->ReleaseTarget(); }
bool Renderer::HasTarget() const { return impl_->r() != nullptr; }
int Renderer::TargetWidth() const {
    int w, h;
    impl_->OutputSize(w, h);
    return w;
}
int Renderer::TargetHeight() const {
    int w, h;
    impl_->OutputSize(w, h);
    return h;
}
SDL_Renderer* Renderer::sdlRenderer() const { return impl_->r(); }

// The returned reference is to the renderer's own list, which the next rebuilding draw overwrites.
const render::SceneList& Renderer::BuildScene(Engine& engine) {
    impl_->scene.Build(engine, true);
    return impl_->scene;
}

void Renderer::DrawNow() { Present(true); }

void Renderer::DrawBuiltScene() { Present(false); }

// An offscreen target stops after drawing: there is nothing to show, and afterPresent is not
// called.
void Renderer::Present(bool rebuild) {
    if (!impl_->r()) return;
    impl_->Draw(Engine::Get(), rebuild);
    if (!impl_->window) return;
    SDL_RenderPresent(impl_->r());
    if (afterPresent) afterPresent();
}

bool Renderer::SaveScreenshot(const fs::path& png, std::string* error) {
    auto fail = [&](const std::string& msg) {
        spdlog::error("{}", msg);
        if (error) *error = msg;
        return false;
    };
    if (!impl_->r()) return fail("cannot save a screenshot: no render target is attached");
    std::error_code ec;
    // An error here is not reported by itself; a folder that is still missing makes the PNG write
    // fail below.
    if (png.has_parent_path()) fs::create_directories(png.parent_path(), ec);
    SDL_Surface* shot = impl_->surface;
    bool owned = false;
    if (impl_->window) {
        // SDL leaves the back buffer undefined after a present, so a window gets a fresh frame
        // that is read back before it is shown.
        impl_->Draw(Engine::Get());
        int w, h;
        impl_->OutputSize(w, h);
        shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot) return fail(std::string("cannot save a screenshot: ") + SDL_GetError());
        owned = true;
        if (SDL_RenderReadPixels(impl_->r(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                 shot->pitch) != 0) {
            SDL_FreeSurface(shot);
            return fail(std::string("cannot read the window's pixels: ") + SDL_GetError());
        }
        SDL_RenderPresent(impl_->r());
    } else if (!impl_->drawnSinceAttach) {
        impl_->Draw(Engine::Get());
    }
    // A screen has no transparency: blending leaves traces of alpha in the target, so the PNG is
    // written without an alpha channel.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB24, 0);
    // A failed conversion takes the same path as a failed write, and IMG_GetError reads SDL's own
    // error text, so the message fits both.
    int rc = opaque ? IMG_SavePNG(opaque, png.string().c_str()) : -1;
    if (opaque) SDL_FreeSurface(opaque);
    // Only the copy read from a window is freed; the offscreen surface remains the target.
    if (owned) SDL_FreeSurface(shot);
    if (rc != 0)
        return fail("cannot write the screenshot '" + png.string() + "': " + IMG_GetError());
    return true;
}

size_t Renderer::LastDrawCount() const { return impl_->drawCount; }
std::vector<std::string> Renderer::LastDrawnObjects() const { return impl_->drawn; }
bool Renderer::HasLoadedPicture(const std::string& path) const {
    return impl_->target.images.Has(path);
}

Vec2 Renderer::MeasureText(const render::TextRequest& request) {
    Engine* e = Engine::Current();
    Renderer* current = e ? e->GetSystem<Renderer>() : nullptr;
    int w = 0, h = 0;
    if (current) {
        current->impl_->target.texts.Measure(request, w, h);
    } else {
        // Temporary caches serve this one call. The text cache keeps a reference to the image
        // cache, which is therefore declared first and destroyed last.
        render::ImageCache images;
        render::TextCache once(images);
        once.Measure(request, w, h);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Renderer::OnStage(FrameStage stage) {
    if (stage == FrameStage::Draw && autoDraw && impl_->r()) DrawNow();
}

void Renderer::OnShutdown() { impl_->ReleaseTarget(); }

}  // namespace hl
