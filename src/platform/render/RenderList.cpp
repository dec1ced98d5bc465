/*
 * Flattens the scene tree into sorted lists of what to draw, and answers clip tests against them.
 * Build walks down from the roots, handing transform, group, clip and alpha to children by value,
 * so siblings do not affect each other, then sorts. Items name their clip by index into groups and
 * hold plain pointers into the scene, so a list is good only while the scene stays as it was. The
 * picture collection is a separate walk that also enters inactive objects.
 */
#include "platform/render/RenderList.h"

#include <algorithm>
#include <tuple>

#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Engine.h"

namespace hl::render {

CameraView MakeCameraView(Camera& camera) {
    // Sampled from the camera's own conversion so drawing and touch agree with every other user
    // of WorldToScreenPoint; an orthographic view is affine, so three points define it.
    Vec3 o = camera.WorldToScreenPoint(Vec3{0, 0, 0});
    // Subtracting the origin leaves the linear part: if (0, 0) lands at x 640 and (1, 0) at x 740,
    // a is 100 and tx 640.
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

    // Parents come before children. An inactive or dying object ends the walk for its whole
    // subtree.
    void Walk(GameObject* o, const Affine2D& parentWorld, int group, int clip, float alpha) {
        if (!o->activeSelf() || o->destroyRequested()) return;
        Affine2D world = parentWorld * o->transform().LocalMatrix();
        // The mask keeps the shift within 32 bits, beyond which it would be undefined.
        uint32_t bit = 1u << (static_cast<unsigned>(o->layer) & 31u);

        // The group is found before any drawable is listed, so it also governs drawables on its
        // own object, whatever the component order.
        for (auto& up : o->Components()) {
            auto* g = dynamic_cast<DrawGroup*>(up.get());
            if (!g || !up->enabled || up->IsDestroyRequested()) continue;
            GroupState gs;
            gs.group = g;
            gs.world = world;
            // A panel at 0.5 inside another at 0.5 gives 0.25.
            gs.alpha = alpha * g->GroupAlpha();
            gs.clipParent = clip;
            gs.clips = g->GroupClip(gs.clipMin, gs.clipMax);
            list.groups.push_back(gs);
            group = static_cast<int>(list.groups.size()) - 1;
            alpha = gs.alpha;
            // A group without a clip leaves the index alone, so the chain of clipParent skips it.
            if (gs.clips) clip = group;
            break;  // one group per object
        }
        // Only the nearest group's depth counts; outer depths are not added.
        int groupDepth = group >= 0 ? list.groups[group].group->GroupDepth() : 0;

        for (auto& up : o->Components()) {
            Component* c = up.get();
            if (!c->enabled || c->IsDestroyRequested()) continue;
            Item it;
            it.component = c;
            auto* d = dynamic_cast<Drawable*>(c);
            if (!d || (!d->IsInterface() && !includeSprites)) continue;
            it.drawable = d;
            it.key2 = d->DrawOrder();
            it.object = o;
            it.world = world;
            it.layerBit = bit;
            it.clip = clip;
            it.alpha = alpha;
            it.order = ++order;  // tree order, then component order
            if ((it.drawable && it.drawable->IsInterface()) || group >= 0) {
                it.key1 = groupDepth;
                list.widgets.push_back(it);
            } else {
                it.key1 = it.key2;
                it.key2 = 0;
                list.sprites.push_back(it);
            }
        }
        for (size_t i = 0; i < o->children().size(); ++i)
            Walk(o->children()[i].get(), world, group, clip, alpha);
    }
};

void Collect(GameObject* o, std::vector<std::string>& out) {
    if (o->destroyRequested()) return;
    for (auto& up : o->Components()) {
        if (auto* d = dynamic_cast<Drawable*>(up.get())) d->CollectPictures(out);
    }
    for (auto& child : o->children()) Collect(child.get(), out);
}

}  // namespace

void SceneList::Build(Engine& engine, bool includeSprites) {
    cameras.clear();
    groups.clear();
    sprites.clear();
    widgets.clear();
    Walker w{*this, includeSprites, 0};
    for (GameObject* root : engine.Roots()) w.Walk(root, Affine2D{}, -1, -1, 1.0f);
    for (Camera* cam : Camera::AllCameras()) cameras.push_back(MakeCameraView(*cam));

    // The tree order is unique within a build, so ties cannot occur and std::sort, though not
    // stable, gives the same result each time.
    std::sort(sprites.begin(), sprites.end(), [](const Item& a, const Item& b) {
        return std::tie(a.key1, a.order) < std::tie(b.key1, b.order);
    });
    std::sort(widgets.begin(), widgets.end(), [](const Item& a, const Item& b) {
        return std::tie(a.key1, a.key2, a.order) < std::tie(b.key1, b.key2, b.order);
    });
}

// Tests the point in each group's own units, so rotated panels clip correctly. Edges count as
// inside, and a clip of -1 accepts everything.
bool SceneList::InsideClips(int clip, Vec2 world) const {
    for (int c = clip; c >= 0; c = groups[c].clipParent) {
        const GroupState& gs = groups[c];
        Vec3 local = gs.world.Inverse().Apply(Vec3(world));
        if (local.x < gs.clipMin.x || local.x > gs.clipMax.x || local.y < gs.clipMin.y ||
            local.y > gs.clipMax.y)
            return false;
    }
    return true;
}

void CollectPictures(Engine& engine, std::vector<std::string>& out) {
    for (GameObject* root : engine.Roots()) Collect(root, out);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    out.erase(std::remove(out.begin(), out.end(), std::string()), out.end());
}

}  // namespace hl::render
