#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Engine.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace hl {

class Label;

// Draws the scene at FrameStage::Draw whenever a target is attached: an SDL window, or an
// offscreen surface through SDL's software renderer (no display needed; tests and screenshots).
//
// Drawing works on the 1280 x 720 design canvas, scaled to fit the target and letterboxed with
// black bars when the aspect differs. Each active, enabled camera, by depth, clears to its
// background colour if it says so and then draws what its culling mask selects: sprite renderers
// and particles by sortingOrder (then tree order), then interface widgets by panel depth, widget
// depth and tree order. A sprite's world size is its picture's design size (cooked pictures
// are twice that) / 100 x the object's scale, centred on the object.
//
// Pictures are loaded once per path from the cooked PNGs; a missing picture, or one that exists
// only as its SVG source, draws nothing and is reported once.
class Renderer : public EngineSystem {
  public:
    Renderer();
    ~Renderer() override;
    static Renderer& Instance();

    // Replaces any current target. The window must outlive the renderer or a Detach().
    bool AttachWindow(SDL_Window* window);
    bool AttachOffscreen(int width = 1280, int height = 720);
    void Detach();
    bool HasTarget() const;
    int TargetWidth() const;
    int TargetHeight() const;

    // Draws at FrameStage::Draw when true (and a target is attached).
    bool autoDraw = true;
    // Draws one frame now (and shows it, on a window).
    void DrawNow();
    // Writes the last frame as a PNG (drawing one first if nothing was drawn since attaching;
    // a window target draws a fresh frame). Creates the folder if needed.
    bool SaveScreenshot(const std::filesystem::path& png, std::string* error);

    // Statistics of the last frame: items drawn (sprites, widgets, particle systems; culled and
    // invisible ones excluded) and their objects' names in draw order.
    size_t LastDrawCount() const;
    std::vector<std::string> LastDrawnObjects() const;

    // A picture's own size in design pixels (half its cooked pixels), zero when unreadable.
    // Size of a label's text at scale 1 in local units, zero when the font is missing.
    // Both use the current engine's renderer caches when it has a renderer, and never create one
    // (they may be called from inside an engine stage).
    static Vec2 PictureDesignSize(const std::string& path);
    static Vec2 MeasureLabel(const Label& label);

    void OnStage(FrameStage stage) override;
    void OnShutdown() override;

    SDL_Renderer* sdlRenderer() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hl
