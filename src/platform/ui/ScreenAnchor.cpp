#include "platform/ui/ScreenAnchor.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {

constexpr std::pair<std::string_view, ScreenAnchor::Edge> kEdges[] = {
    {"Left", ScreenAnchor::Edge::Left},
    {"Right", ScreenAnchor::Edge::Right},
    {"Top", ScreenAnchor::Edge::Top},
    {"Bottom", ScreenAnchor::Edge::Bottom},
    {"TopLeft", ScreenAnchor::Edge::TopLeft},
    {"TopRight", ScreenAnchor::Edge::TopRight},
    {"BottomLeft", ScreenAnchor::Edge::BottomLeft},
    {"BottomRight", ScreenAnchor::Edge::BottomRight},
};

bool Has(ScreenAnchor::Edge e, ScreenAnchor::Edge a, ScreenAnchor::Edge b, ScreenAnchor::Edge c) {
    return e == a || e == b || e == c;
}

bool Draws(const Camera& cam, const GameObject& o) {
    return (cam.cullingMask & (1u << (static_cast<unsigned>(o.layer) & 31u))) != 0;
}

}  // namespace

bool ScreenAnchor::ParseEdge(std::string_view name, Edge& out) {
    for (const auto& [n, e] : kEdges)
        if (n == name) {
            out = e;
            return true;
        }
    return false;
}

Camera* ScreenAnchor::DrawingCamera() const {
    Camera* best = nullptr;
    for (Camera* cam : Camera::AllCameras())  // by depth: the last match draws on top
        if (Draws(*cam, gameObject())) best = cam;
    if (best) return best;
    // While a tree is being built its camera may not be awake yet: look in the tree itself.
    GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    for (Camera* cam : root->GetComponentsInChildren<Camera>(true))
        if (Draws(*cam, gameObject()) && (!best || cam->depth >= best->depth)) best = cam;
    return best;
}

void ScreenAnchor::Update() {
    Engine* engine = Engine::Current();
    Screen* screen = engine ? engine->GetSystem<Screen>() : nullptr;
    uint64_t generation = screen ? screen->generation() : 0;
    if (!applied_ || generation != generation_) Apply();
}

void ScreenAnchor::Apply() {
    Engine* engine = Engine::Current();
    Screen* screen = engine ? engine->GetSystem<Screen>() : nullptr;
    const ScreenShape shape = screen ? screen->shape() : ScreenShape{};
    generation_ = screen ? screen->generation() : 0;
    applied_ = true;
    Camera* cam = DrawingCamera();
    if (!cam) return;  // nothing draws it, so no screen to stick to

    Transform& t = transform();
    Transform* parent = t.parent();
    auto toWorld = [parent](Vec3 local) { return parent ? parent->TransformPoint(local) : local; };
    const Vec3 authoredLocal = t.localPosition - localShift_;
    const Vec3 authored = toWorld(authoredLocal);
    const Vec3 undo = authored - t.position();

    // The rectangle to keep clear of the safe band, in canvas points at the authored place.
    Vec2 p = cam->WorldToScreenPoint(authored).xy();
    Vec2 lo = p, hi = p;
    auto* widget = gameObject().GetComponent<Widget>();
    if (size.x > 0 || size.y > 0) {
        lo = {p.x - pivot.x * size.x, p.y - pivot.y * size.y};
        hi = {p.x + (1 - pivot.x) * size.x, p.y + (1 - pivot.y) * size.y};
    } else if (widget) {
        const Affine2D m = t.WorldMatrix();
        const Vec2 mn = widget->RectMin(), mx = widget->RectMax();
        bool first = true;
        for (Vec2 c : {mn, mx, Vec2{mn.x, mx.y}, Vec2{mx.x, mn.y}}) {
            Vec2 q = cam->WorldToScreenPoint(m.Apply(Vec3(c)) + undo).xy();
            lo = first ? q : Vec2{std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = first ? q : Vec2{std::max(hi.x, q.x), std::max(hi.y, q.y)};
            first = false;
        }
    }

    // How far inward the part must go to clear the band, given its authored distance from the
    // canvas's edge (which becomes its distance from the real edge). Margin 0 never pushes, so an
    // anchor placed off the screen stays off it.
    auto push = [this](float band, float distance) {
        return margin > 0 ? std::max(0.0f, band - distance) : 0.0f;
    };
    const float bandX = margin * shape.Width(), bandY = margin * shape.Height();
    const float W = ScreenShape::kCanvasWidth, H = ScreenShape::kCanvasHeight;
    Vec2 d{0, 0};
    if (Has(edge, Edge::Left, Edge::TopLeft, Edge::BottomLeft))
        d.x = shape.min.x + push(bandX, lo.x);
    else if (Has(edge, Edge::Right, Edge::TopRight, Edge::BottomRight))
        d.x = shape.max.x - W - push(bandX, W - hi.x);
    if (Has(edge, Edge::Bottom, Edge::BottomLeft, Edge::BottomRight))
        d.y = shape.min.y + push(bandY, lo.y);
    else if (Has(edge, Edge::Top, Edge::TopLeft, Edge::TopRight))
        d.y = shape.max.y - H - push(bandY, H - hi.y);

    const Vec3 target = cam->ScreenToWorldPoint(Vec3(p.x + d.x, p.y + d.y, 0));
    const Vec3 from = cam->ScreenToWorldPoint(Vec3(p.x, p.y, 0));
    Vec3 worldMove = target - from;
    worldMove.z = 0;
    Vec3 localMove = parent ? parent->InverseTransformPoint(authored + worldMove) -
                                  parent->InverseTransformPoint(authored)
                            : worldMove;
    localMove.z = 0;
    t.localPosition = authoredLocal + localMove;
    localShift_ = localMove;
    shift_ = d;
}

}  // namespace hl
