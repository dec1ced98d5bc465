#pragma once
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/DrawContext.h"
#include "platform/scene/GameObject.h"

namespace hl::render {

// A component the draw list picks up. World drawables (sprites) sort by DrawOrder among the
// camera's sprites; interface drawables (widgets), and any drawable below a DrawGroup, sort by
// the group's depth, then DrawOrder, then tree order, and draw after the sprites.
class Drawable : public Component {
  public:
    virtual bool IsInterface() const { return false; }
    virtual int DrawOrder() const = 0;
    // Draws through the context; returns whether anything was drawn (for the frame statistics).
    virtual bool Draw(DrawContext& context) { return false; }
    // Resource paths of the pictures it may draw, so they load before the first frame shows it.
    virtual void CollectPictures(std::vector<std::string>& out) const {}
    // The colour that tints it (for fades and colour tweens), or none.
    virtual Color* Tint() { return nullptr; }
    // Whether it shows one picture chosen by path, which an animator may swap frame by frame.
    virtual bool ShowsPicture() const { return false; }
    virtual void ShowPicture(const std::string& path) {}
};

// A component that groups the drawables below it (a panel): its alpha multiplies into them, its
// depth orders them, and with a clip rectangle (local units) it clips them.
class DrawGroup {
  public:
    virtual ~DrawGroup() = default;
    virtual float GroupAlpha() const = 0;
    virtual int GroupDepth() const = 0;
    virtual bool GroupClip(Vec2& min, Vec2& max) const = 0;
};

}  // namespace hl::render
