#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"

namespace hl {

class Camera;
class Engine;
class Panel;
class ScrollView;

// The drawable and touchable contents of the scene at one moment, in draw order. The renderer
// and the interface input pass build one from the same walk, so what is hit is what is drawn.
namespace render {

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

struct PanelState {
    Panel* panel = nullptr;
    Affine2D world;
    float alpha = 1;      // product of this panel's and every panel above it
    int clipParent = -1;  // next clipping panel above, or -1
};

enum class ItemKind { Sprite, Particles, Picture, Label, Widget, ScrollArea };

struct Item {
    ItemKind kind = ItemKind::Widget;
    Component* component = nullptr;
    GameObject* object = nullptr;
    Affine2D world;
    uint32_t layerBit = 0;
    int clip = -1;    // innermost clipping panel at or above the object, or -1
    float alpha = 1;  // panels' alpha
    int key1 = 0;     // sprites: sortingOrder; widgets: panel depth
    int key2 = 0;     // widgets: widget depth (sprites in a panel: sortingOrder)
    int order = 0;    // tree order
};

struct SceneList {
    std::vector<CameraView> cameras;  // Camera::AllCameras(): by depth, then creation order
    std::vector<PanelState> panels;
    std::vector<Item> sprites;  // sprites and particles outside panels, in draw order
    std::vector<Item> widgets;  // widgets and everything inside panels, in draw order

    // includeSprites false leaves out sprites and particles (touch needs only widgets).
    void Build(Engine& engine, bool includeSprites = true);
    // Whether a world point lies inside every clipping panel of the chain starting at clip.
    bool InsideClips(int clip, Vec2 world) const;
};

}  // namespace render
}  // namespace hl
