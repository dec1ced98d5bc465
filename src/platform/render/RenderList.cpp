#include "platform/render/RenderList.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "platform/animation/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

namespace hl::render {

CameraView MakeCameraView(Camera& camera) {
    // Sampled from the camera's own conversion so drawing and touch agree with every other user
    // of WorldToScreenPoint; an orthographic view is affine, so three points define it.
    Vec3 o = camera.WorldToScreenPoint(Vec3{0, 0, 0});
    Vec3 ex = camera.WorldToScreenPoint(Vec3{1, 0, 0}) - o;
    Vec3 ey = camera.WorldToScreenPoint(Vec3{0, 1, 0}) - o;
    CameraView v;
    v.camera = &camera;
    v.worldToCanvas.a = ex.x;
    v.worldToCanvas.b = ex.y;
    v.worldToCanvas.c = ey.x;
    v.worldToCanvas.d = ey.y;
    v.worldToCanvas.tx = o.x;
    v.worldToCanvas.ty = o.y;
    v.canvasToWorld = v.worldToCanvas.Inverse();
    v.cullingMask = camera.cullingMask;
    return v;
}

namespace {

struct Walker {
    SceneList& list;
    bool includeSprites;
    int order = 0;

    void Walk(GameObject* o, const Affine2D& parentWorld, int panel, int clip, float alpha) {
        if (!o->activeSelf() || o->destroyRequested()) return;
        Affine2D world = parentWorld * o->transform().LocalMatrix();
        uint32_t bit = 1u << (static_cast<unsigned>(o->layer) & 31u);

        for (auto& up : o->Components()) {
            auto* p = dynamic_cast<Panel*>(up.get());
            if (!p || !p->enabled || p->IsDestroyRequested()) continue;
            PanelState ps;
            ps.panel = p;
            ps.world = world;
            ps.alpha = alpha * p->alpha;
            ps.clipParent = clip;
            list.panels.push_back(ps);
            panel = static_cast<int>(list.panels.size()) - 1;
            alpha = ps.alpha;
            if (p->clipping) clip = panel;
            break;  // one panel per object
        }
        int panelDepth = panel >= 0 ? list.panels[panel].panel->depth : 0;

        auto push = [&](ItemKind kind, Component* c, int sortKey, bool isWidget) {
            Item it;
            it.kind = kind;
            it.component = c;
            it.object = o;
            it.world = world;
            it.layerBit = bit;
            it.clip = clip;
            it.alpha = alpha;
            it.order = ++order;  // tree order, then component order
            if (isWidget || panel >= 0) {
                it.key1 = panelDepth;
                it.key2 = sortKey;
                list.widgets.push_back(it);
            } else {
                it.key1 = sortKey;
                list.sprites.push_back(it);
            }
        };

        for (auto& up : o->Components()) {
            Component* c = up.get();
            if (!c->enabled || c->IsDestroyRequested()) continue;
            if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
                if (includeSprites) push(ItemKind::Sprite, c, sr->sortingOrder, false);
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
                if (includeSprites) push(ItemKind::Particles, c, ps->sortingOrder, false);
            } else if (auto* pic = dynamic_cast<Picture*>(c)) {
                push(ItemKind::Picture, c, pic->depth, true);
            } else if (auto* lab = dynamic_cast<Label*>(c)) {
                push(ItemKind::Label, c, lab->depth, true);
            } else if (auto* w = dynamic_cast<Widget*>(c)) {
                push(ItemKind::Widget, c, w->depth, true);
            } else if (dynamic_cast<ScrollView*>(c)) {
                // The view's empty area sits below everything of its panel.
                push(ItemKind::ScrollArea, c, INT_MIN, true);
            }
        }
        for (size_t i = 0; i < o->children().size(); ++i)
            Walk(o->children()[i].get(), world, panel, clip, alpha);
    }
};

}  // namespace

void SceneList::Build(Engine& engine, bool includeSprites) {
    cameras.clear();
    panels.clear();
    sprites.clear();
    widgets.clear();
    Walker w{*this, includeSprites, 0};
    for (GameObject* root : engine.Roots()) w.Walk(root, Affine2D{}, -1, -1, 1.0f);
    for (Camera* cam : Camera::AllCameras()) cameras.push_back(MakeCameraView(*cam));

    std::sort(sprites.begin(), sprites.end(), [](const Item& a, const Item& b) {
        return std::tie(a.key1, a.order) < std::tie(b.key1, b.order);
    });
    std::sort(widgets.begin(), widgets.end(), [](const Item& a, const Item& b) {
        return std::tie(a.key1, a.key2, a.order) < std::tie(b.key1, b.key2, b.order);
    });
}

bool SceneList::InsideClips(int clip, Vec2 world) const {
    for (int c = clip; c >= 0; c = panels[c].clipParent) {
        const PanelState& ps = panels[c];
        Vec3 local = ps.world.Inverse().Apply(Vec3(world));
        Vec2 mn = ps.panel->ClipMin(), mx = ps.panel->ClipMax();
        if (local.x < mn.x || local.x > mx.x || local.y < mn.y || local.y > mx.y) return false;
    }
    return true;
}

}  // namespace hl::render
