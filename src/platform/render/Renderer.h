#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderList.h"
#include "platform/scene/Engine.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace hl {

// Draws the scene at FrameStage::Draw whenever a target is attached: an SDL window, or an
// offscreen surface through SDL's software renderer (no display needed; tests and screenshots).
//
// Drawing works on the 1280 x 720 design canvas, scaled to fit the target's shorter side; the
// cameras see the rest of the target as more design space around the canvas (see ScreenShape,
// which the renderer keeps up to date with the target's size in the engine's Screen). Each active,
// enabled camera, by depth, clears to its background colour if it says so and then draws what its
// culling mask selects: the draw list's world drawables (sprites, particles) by draw order (then
// tree order), then its interface drawables by group depth, draw order and tree order. The renderer
// knows drawables only through render::Drawable and render::DrawGroup; they draw themselves through
// a render::DrawContext.
//
// Pictures load at the density that suits the target (1 pixel per design pixel up to a canvas
// scale of 1, else 2). When the scene changes, every picture its objects may draw is decoded (in
// parallel) and uploaded before the first frame of the new scene, so nothing loads on a later
// frame; a missing picture, or one that exists only as its SVG source, draws nothing and is
// reported once.
class Renderer : public EngineSystem {
  public:
    Renderer();
    ~Renderer() override;
    static Renderer& Instance();

    // Picks the picture density for a window not attached yet, so that pictures prefetched
    // while a scene is built decode at the size they will be drawn at.
    static void PreparePictures(SDL_Window* window);

    // Replaces any current target. The window must outlive the renderer or a Detach().
    bool AttachWindow(SDL_Window* window);
    bool AttachOffscreen(int width = 1280, int height = 720);
    void Detach();
    bool HasTarget() const;
    int TargetWidth() const;
    int TargetHeight() const;

    // Draws at FrameStage::Draw when true (and a target is attached).
    bool autoDraw = true;
    // Called after each frame shown on a window.
    std::function<void()> afterPresent;
    // Draws one frame now (and shows it, on a window).
    void DrawNow();
    // Builds the draw list of the scene as it stands, for a caller that inspects it before
    // deciding to draw; DrawBuiltScene then draws exactly that list without walking the scene
    // again. Nothing may change in between.
    const render::SceneList& BuildScene(Engine& engine);
    void DrawBuiltScene();
    // Writes the last frame as a PNG (drawing one first if nothing was drawn since attaching;
    // a window target draws a fresh frame). Creates the folder if needed.
    bool SaveScreenshot(const std::filesystem::path& png, std::string* error);

    // Statistics of the last frame: items drawn (sprites, widgets, particle systems; culled and
    // invisible ones excluded) and their objects' names in draw order.
    size_t LastDrawCount() const;
    std::vector<std::string> LastDrawnObjects() const;
    // Whether a picture is uploaded for the target (or known to be missing).
    bool HasLoadedPicture(const std::string& path) const;

    // Pixel size of a text as it would be set, zero when the font is missing or the text empty.
    // Uses the current engine's renderer fonts when it has a renderer, and never creates one (it
    // may be called from inside an engine stage).
    static Vec2 MeasureText(const render::TextRequest& request);

    void OnStage(FrameStage stage) override;
    void OnShutdown() override;

    SDL_Renderer* sdlRenderer() const;

  private:
    void Present(bool rebuild);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hl
