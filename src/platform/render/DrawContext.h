#pragma once
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace hl {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

namespace render {

struct Image;  // a picture or a text uploaded for the target
class Target;  // the renderer's side of a frame

// A rectangle in local units and the part of the picture it shows (0..1, v up; u1 < u0 mirrors).
struct Quad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Text set in a font at a pixel size. The colour is baked into the image (only its alpha is
// applied at draw time), so coloured text blends like any picture.
struct TextRequest {
    std::string font;  // resource path of a .ttf file
    std::string text;
    int px = 32;
    int outlinePx = 0;  // > 0: the fill set over an outline of this width
    int wrapPx = 0;     // > 0: long lines wrap at this width
    bool wrapped = false;
    TextAlignment alignment = TextAlignment::Center;
    Color color = Color::White();
    Color outlineColor = Color::Black();
};

// What a drawable draws through, for one item of one camera: pictures and texts from the
// renderer's caches, and primitives in the item's local units. Colours are multiplied by the
// alpha of the panels above the item.
class DrawContext {
  public:
    DrawContext(Target& target, const Affine2D& toTarget, float alpha, int clip)
        : target_(target), toTarget_(toTarget), alpha_(alpha), clip_(clip) {}

    // Local units of the item to target pixels.
    const Affine2D& ToTarget() const { return toTarget_; }
    float Alpha() const { return alpha_; }
    // Target pixels per local unit, measured along the item's y axis.
    float PixelsPerUnit() const;

    // Whether the local rectangle shows inside the item's clip; also selects that clip for what
    // is drawn next.
    bool Visible(Vec2 min, Vec2 max);

    // The picture at a resource path, or null when it cannot be drawn (reported once).
    const Image* Picture(const std::string& path);
    // The text's image, or null when the font is missing (reported once) or the text empty.
    const Image* Text(const TextRequest& request);
    // Pixel size of the text as Text() would set it.
    bool MeasureText(const TextRequest& request, int& width, int& height);
    // Design size and pixel size of an image.
    static Vec2 DesignSize(const Image& image);
    static Vec2 PixelSize(const Image& image);

    // The quad with its part of the image, tinted; a null image fills the quad with the colour.
    void Draw(const Image* image, const Quad& quad, Color color);
    // A triangle fan (first point the centre) over the image's rectangle [min, max].
    void DrawFan(const Image* image, const std::vector<Vec2>& points, Vec2 min, Vec2 max,
                 Color color);
    // A sprite-like picture of the given half size, centred at local (0, 0) under a transform of
    // its own (particles). False when it falls outside the clip.
    bool DrawAt(const Image* image, const Affine2D& local, Vec2 halfSize, Color color);

  private:
    Target& target_;
    Affine2D toTarget_;
    float alpha_;
    int clip_;
};

}  // namespace render
}  // namespace hl
