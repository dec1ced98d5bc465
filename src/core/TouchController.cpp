/*
 * Polls the engine's input once per frame and turns the primary button's state into messages and
 * callbacks. For each phase Update first sends the message to the objects hit by the cameras'
 * rays, then runs the subscriber list of that phase, and converts the pointer position only after
 * both. Subscriber lists may be changed from inside a callback: while running_ is above zero
 * removals only mark entries, and the list is compacted once no pass is in progress.
 */
#include "core/TouchController.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/Master.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

namespace hl {

void TouchController::Awake() { registry::PublishFillIfEmpty(Master::Touch, this); }

// The phases are tested independently, so one frame can send several of them; when held and
// pressed are both reported, "OnTouching" goes out before "OnTouchIn".
void TouchController::Update() {
    const Input& input = Engine::Get().input();
    isTouching = input.GetMouseButton();
    if (isTouching) {
        Dispatch("OnTouching");
        RunCallbacks(touchingEvents_);
    }
    if (input.GetMouseButtonDown()) {
        Dispatch("OnTouchIn");
        RunCallbacks(touchInEvents_);
    }
    if (input.GetMouseButtonUp()) {
        Dispatch("OnTouchUp");
        RunCallbacks(touchUpEvents_);
    }
    GetMousePosition();
}

// ---------------------------------------------------------------- objects under the finger

const std::vector<Ref<GameObject>>& TouchController::GetGameObjectAtMousePosition() {
    listGameObjectsAtMousePosition.clear();
    const Vec2 screen = Engine::Get().input().mousePosition();
    for (const Ref<Camera>* slot : {&battleCamera, &gameplayUICamera, &menuUICamera}) {
        Camera* camera = slot->Get();
        if (!camera) continue;
        for (const RaycastHit2D& hit :
             Physics2D::GetRayIntersectionAll(camera->ScreenPointToRay(screen))) {
            if (!hit.collider) continue;
            GameObject* obj = &hit.collider->gameObject();
            // One object can be hit through several cameras or through several of its colliders.
            // Listing it once keeps Dispatch from sending it the same message twice, and the first
            // hit decides its place.
            bool listed = std::any_of(listGameObjectsAtMousePosition.begin(),
                                      listGameObjectsAtMousePosition.end(),
                                      [obj](const Ref<GameObject>& r) { return r.Get() == obj; });
            if (!listed) listGameObjectsAtMousePosition.emplace_back(obj);
        }
    }
    return listGameObjectsAtMousePosition;
}

void TouchController::Dispatch(std::string_view message) {
    GetGameObjectAtMousePosition();
    // Copy: a handler may touch the list (for instance by asking for it again).
    std::vector<Ref<GameObject>> targets = listGameObjectsAtMousePosition;
    // Decided once, before any message goes out, so a handler that deactivates the blocker does
    // not change who receives this message. An inactive blocker does not count.
    bool blocked = std::any_of(targets.begin(), targets.end(), [](const Ref<GameObject>& r) {
        GameObject* o = r.Get();
        return o && o->activeSelf() && o->name.find("BlockTouch") != std::string::npos;
    });
    for (const Ref<GameObject>& r : targets) {
        // Read again for each target because an earlier handler may have destroyed this object.
        GameObject* o = r.Get();
        if (!o) continue;
        // With a panel named "PopupBlockTouch" under the finger, only targets tagged
        // "CanNotBeBlockTouch" get the message, so the panel itself needs that tag to hear it.
        if (blocked && !o->CompareTag("CanNotBeBlockTouch")) continue;
        o->SendMessage(message);
    }
}

void TouchController::GetMousePosition() {
    const Vec3 screen(Engine::Get().input().mousePosition());
    // A missing camera leaves the position from its last conversion in place.
    if (Camera* c = battleCamera.Get()) mousePositionGameplay = c->ScreenToWorldPoint(screen);
    if (Camera* c = gameplayUICamera.Get()) mousePositionUI = c->ScreenToWorldPoint(screen);
    if (Camera* c = menuUICamera.Get()) mousePositionUI = c->ScreenToWorldPoint(screen);
}

// ---------------------------------------------------------------- subscribers

std::vector<TouchController::TouchSubscriber>* TouchController::ListFor(TouchType touchType) {
    switch (touchType) {
        case TouchType::TouchIn:
            return &touchInEvents_;
        case TouchType::TouchUp:
            return &touchUpEvents_;
        case TouchType::Touching:
            return &touchingEvents_;
    }
    // Reached only by a value cast from outside the enumeration; callers treat null as nothing to
    // do.
    return nullptr;
}

const std::vector<TouchController::TouchSubscriber>* TouchController::ListFor(
    TouchType touchType) const {
    return const_cast<TouchController*>(this)->ListFor(touchType);
}

bool TouchController::HasTouchEvent(TouchType touchType, const Object* owner) const {
    const auto* list = ListFor(touchType);
    if (!list || !owner) return false;
    return std::any_of(list->begin(), list->end(), [owner](const TouchSubscriber& s) {
        // Marked entries do not count, so an owner can unsubscribe and subscribe again within the
        // same pass.
        return !s.removed && s.owner.Get() == owner;
    });
}

void TouchController::AddTouchEvent(TouchType touchType, std::function<void()> ev, Object* owner) {
    auto* list = ListFor(touchType);
    if (!list) return;
    if (!owner) {
        spdlog::error("AddTouchEvent needs an owner to identify the callback; ignored");
        return;
    }
    if (HasTouchEvent(touchType, owner)) return;
    list->push_back({Ref<Object>(owner), std::move(ev), false});
}

void TouchController::RemoveTouchEvent(TouchType touchType, const Object* owner) {
    auto* list = ListFor(touchType);
    if (!list || !owner) return;
    for (auto& s : *list)
        if (!s.removed && s.owner.Get() == owner) {
            s.removed = true;
            s.ev = nullptr;
        }
    // Erasing during a pass would shift the entries under the index loop in RunCallbacks, so there
    // the mark has to do.
    if (running_ == 0) Compact(*list);
}

void TouchController::RunCallbacks(std::vector<TouchSubscriber>& list) {
    ++running_;
    // Index loop over the count at entry: callbacks added now run next time.
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        // Indexed afresh at each use, since a callback that subscribes may make the vector
        // reallocate.
        if (list[i].removed || !list[i].owner || !list[i].ev) continue;
        std::function<void()> ev = list[i].ev;  // the entry may be cleared while it runs
        try {
            ev();
        } catch (const std::exception& e) {
            spdlog::error("touch callback failed: {}", e.what());
        }
    }
    --running_;
    // Nested passes leave compaction to the outermost one, which compacts only its own list.
    // Entries marked in another list stay there, skipped, until that list is next compacted.
    if (running_ == 0) Compact(list);
}

void TouchController::Compact(std::vector<TouchSubscriber>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const TouchSubscriber& s) { return s.removed || !s.owner; }),
               list.end());
}

}  // namespace hl
