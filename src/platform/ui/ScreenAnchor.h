#pragma once
#include <cstdint>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"

namespace hl {

class Camera;

// Sticks an object to an edge or a corner of the real screen. Layouts are authored on the
// 1280 x 720 canvas; on a screen of another shape (ScreenShape) the object moves along with its
// edge, keeping its authored distance from it, so a corner button stays in the corner of a wide
// phone and a bottom bar at the bottom of a tablet. Anything that must be read or touched also
// keeps out of the screen's safe band (rounded corners, notches): the object's rectangle stays at
// least `margin` (a share of the screen's width for the left and right edges, of its height for
// the top and bottom) inside the edges it sticks to, pushed inward when its authored place is
// nearer. Decorations and off-screen anchors set margin 0.
//
// The rectangle is `size` around the object's position with `pivot`, in design pixels; a zero
// size takes the object's widget rectangle, and an object without one counts as its point. The
// object is laid out when it wakes and again whenever the screen changes shape (in Update,
// before anything reads it in that frame); the move is added to its position, so whatever else
// moves the object keeps doing so. The conversion to the object's units goes through the camera
// that draws its layer.
class ScreenAnchor : public Component {
  public:
    enum class Edge { Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
    // Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight; false otherwise.
    static bool ParseEdge(std::string_view name, Edge& out);

    Edge edge = Edge::Left;
    float margin = 0.03f;
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};

    void Awake() override { Apply(); }
    void Update() override;

    // Lays the object out for the current screen now.
    void Apply();
    // The move applied for the current screen, in design pixels.
    Vec2 shift() const { return shift_; }

  private:
    Camera* DrawingCamera() const;
    Vec2 shift_{0, 0};
    Vec3 localShift_{0, 0, 0};  // what Apply added to localPosition
    uint64_t generation_ = 0;
    bool applied_ = false;
};

}  // namespace hl
