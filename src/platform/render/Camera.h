#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"

namespace hl {

struct Ray {
    Vec3 origin;
    Vec3 direction;
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Orthographic camera looking along +z from its object's world position; rotation and scale of
// its transform are ignored. Screen points are design-canvas pixels (1280 x 720, origin
// bottom-left, y up; a screen of another shape shows points beyond, see ScreenShape): a world
// point maps to (world - position) / pixelSize + canvas centre, where pixelSize =
// orthographicSize * 2 / 720 world units.
class Camera : public Component {
  public:
    Camera();

    float orthographicSize = 3.6f;  // half the view height in world units (interface cameras: 360)
    int depth = 0;                  // cameras draw in increasing depth
    uint32_t cullingMask = Layers::kAll;
    Color backgroundColor{0, 0, 0, 1};
    bool clearBackground = false;

    static constexpr float kCanvasWidth = 1280.0f;
    static constexpr float kCanvasHeight = 720.0f;

    // World units per design pixel.
    float PixelSize() const;
    // screen.z passes through as the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Origin on the camera plane under the screen point, direction +z (into the scene).
    Ray ScreenPointToRay(Vec2 screen) const;

    // Active and enabled cameras of the running scene, by depth, then creation order.
    static std::vector<Camera*> AllCameras();
    // The first of AllCameras() tagged "MainCamera", else the first one; null when there is none.
    static Camera* main();

  private:
    uint64_t creationOrder_ = 0;
};

}  // namespace hl
