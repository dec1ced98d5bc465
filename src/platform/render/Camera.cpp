/*
 * Converts between canvas pixels and world units, and finds the cameras in use through a
 * process-wide registry. Each camera enters itself on construction and never signs off: the
 * registry holds Refs, and emptied ones are swept out later. AllCameras filters and sorts that
 * list anew on each call, and main picks from its result.
 */
#include "platform/render/Camera.h"

#include <algorithm>

namespace hl {

namespace {

struct CameraRegistry {
    std::vector<Ref<Camera>> cameras;
    // Counts up and is never reused, so it separates cameras of equal depth.
    uint64_t nextOrder = 0;

    void Compact() {
        cameras.erase(std::remove_if(cameras.begin(), cameras.end(), [](auto& r) { return !r; }),
                      cameras.end());
    }
};

CameraRegistry& Registry() {
    static CameraRegistry registry;
    return registry;
}

}  // namespace

// The bit test holds just for powers of two, so sweeps happen at sizes 64, 128, 256 and so on.
Camera::Camera() {
    auto& reg = Registry();
    creationOrder_ = reg.nextOrder++;
    // Bounded growth: dead entries go whenever the list doubles.
    if (reg.cameras.size() >= 64 && (reg.cameras.size() & (reg.cameras.size() - 1)) == 0)
        reg.Compact();
    reg.cameras.emplace_back(this);
}

// The default size of 3.6 gives 3.6 * 2 / 720 = 0.01 units per pixel. WorldToScreenPoint divides
// by this, so it must stay above zero.
float Camera::PixelSize() const {
    // A zero or negative size would collapse the view; keep the conversions finite.
    return std::max(orthographicSize, 1e-6f) * 2.0f / kCanvasHeight;
}

// With the camera at the origin and 0.01 units per pixel, screen (740, 360) lies 100 pixels right
// of the centre and gives world (1, 0).
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 cam = transform().position();
    const float px = PixelSize();
    return {cam.x + (screen.x - kCanvasWidth / 2) * px, cam.y + (screen.y - kCanvasHeight / 2) * px,
            cam.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 cam = transform().position();
    const float px = PixelSize();
    return {(world.x - cam.x) / px + kCanvasWidth / 2, (world.y - cam.y) / px + kCanvasHeight / 2,
            world.z - cam.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return {ScreenToWorldPoint(Vec3(screen.x, screen.y, 0)), Vec3(0, 0, 1)};
}

std::vector<Camera*> Camera::AllCameras() {
    auto& reg = Registry();
    reg.Compact();
    std::vector<Camera*> out;
    for (auto& r : reg.cameras) {
        Camera* c = r.Get();
        if (c && c->IsAwake() && c->isActiveAndEnabled()) out.push_back(c);
    }
    // std::sort is not stable; the creation order makes the result the same on each call.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->creationOrder_ < b->creationOrder_;
    });
    return out;
}

Camera* Camera::main() {
    auto all = AllCameras();
    for (Camera* c : all)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

}  // namespace hl
