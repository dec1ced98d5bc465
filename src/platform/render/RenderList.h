#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"

namespace hl {

class Camera;
class Engine;

// The drawable and touchable contents of the scene at one moment, in draw order. The renderer
// and the interface input pass build one from the same walk, so what is hit is what is drawn.
namespace render {

class Drawable;
class DrawGroup;

constexpr float kCanvasWidth = 1280.0f;
constexpr float kCanvasHeight = 720.0f;

// One camera's view: world to design canvas points (origin bottom-left, y up) and back.
struct CameraView {
    Camera* camera = nullptr;
    Affine2D worldToCanvas;
    Affine2D canvasToWorld;
    uint32_t cullingMask = 0;
};
CameraView MakeCameraView(Camera& camera);

struct GroupState {
    DrawGroup* group = nullptr;
    Affine2D world;
    float alpha = 1;      // product of this group's and every group above it
    int clipParent = -1;  // next clipping group above, or -1
    bool clips = false;
    Vec2 clipMin, clipMax;  // local units of the group's object
};

struct Item {
    Component* component = nullptr;
    Drawable* drawable = nullptr;
    GameObject* object = nullptr;
    Affine2D world;
    uint32_t layerBit = 0;
    int clip = -1;    // innermost clipping group at or above the object, or -1
    float alpha = 1;  // groups' alpha
    int key1 = 0;     // sprites: draw order; interface: group depth
    int key2 = 0;     // interface: draw order
    int order = 0;    // tree order
};

struct SceneList {
    std::vector<CameraView> cameras;  // Camera::AllCameras(): by depth, then creation order
    std::vector<GroupState> groups;
    std::vector<Item> sprites;  // world drawables outside groups, in draw order
    std::vector<Item> widgets;  // interface drawables and everything inside groups, in draw order

    // includeSprites false leaves out world drawables (touch needs only widgets).
    void Build(Engine& engine, bool includeSprites = true);
    // Whether a world point lies inside every clipping group of the chain starting at clip.
    bool InsideClips(int clip, Vec2 world) const;
};

// Resource paths of every picture the objects' drawables may draw, active or not.
void CollectPictures(Engine& engine, std::vector<std::string>& out);

}  // namespace render
}  // namespace hl
