/*
 * Keeps a step's arrow on a followed object by resolving its path, picking a camera that draws its
 * layer and mapping its position onto the tutorial overlay. The object found is cached and looked
 * up again only when it is gone or inactive. If any of these is missing, the step's panel turns
 * transparent.
 */
#include "screens/TutorialStep.h"

#include <charconv>
#include <string_view>

#include "core/Master.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "screens/TutorialController.h"

namespace hl {

namespace {

GameObject* Descend(GameObject* from, std::string_view segment) {
    if (!from) return nullptr;
    if (!segment.empty() && segment.front() == '#') {
        // "#2" is the third child; "#" without digits leaves -1 and finds nothing.
        int index = -1;
        std::from_chars(segment.data() + 1, segment.data() + segment.size(), index);
        Transform* child = index >= 0 && index < from->transform().childCount()
                               ? from->transform().GetChild(index)
                               : nullptr;
        return child ? &child->gameObject() : nullptr;
    }
    return FindInTree(from, std::string(segment));
}

GameObject* Resolve(std::string_view path) {
    size_t slash = path.find('/');
    // Without a slash the whole path is the name. "A/#1/B" finds A, its second child, then B below
    // that.
    GameObject* found = Engine::Get().Find(path.substr(0, slash));
    while (found && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        found = Descend(found, path.substr(0, slash));
    }
    return found;
}

// The camera that draws objects of this layer.
Camera* CameraOfLayer(int layer) {
    // Layer 5 tests bit 32 of the mask; the first match wins.
    for (Camera* camera : Camera::AllCameras())
        if (camera->cullingMask & (1u << layer)) return camera;
    return nullptr;
}

}  // namespace

GameObject* TutorialStep::Target() {
    GameObject* t = target_.Get();
    // An inactive object is resolved again, as another on the same path may be active now.
    if (!t || !t->activeInHierarchy()) {
        t = Resolve(follow);
        target_ = Ref<GameObject>(t);
    }
    return t && t->activeInHierarchy() ? t : nullptr;
}

void TutorialStep::LateUpdate() {
    // Leaves the arrow alone while a tween moves it.
    if (follow.empty() || isFollowPaused) return;
    Panel* panel = gameObject().GetComponent<Panel>();
    TutorialController* tutorial = Master::Tutorial.Get();
    GameObject* target = Target();
    Camera* from = target ? CameraOfLayer(target->layer) : nullptr;
    if (!from || !tutorial || !tutorial->OverlayCamera()) {
        if (panel) panel->alpha = 0;
        return;
    }
    if (panel) panel->alpha = 1;
    if (GameObject* arrows = Master::GetChildByName(&gameObject(), "Arrows")) {
        Vec3 at = tutorial->ToOverlay(*from, target->transform().position());
        arrows->transform().SetPosition({at.x + offset.x, at.y + offset.y, 0});
    }
}

}  // namespace hl
