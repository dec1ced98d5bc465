#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Camera;

enum class TouchType { TouchIn = 0, TouchUp = 1, Touching = 2 };

// Routes the primary finger to the objects under it as the messages "OnTouchIn", "OnTouching" and
// "OnTouchUp", and to subscribers that want every touch wherever it lands. Keeps the finger
// position in battle-world and interface coordinates, refreshed after each frame's dispatch (a
// handler reading them during dispatch sees the previous frame's position). One per scene that
// needs touch; it fills Master::Touch if empty.
class TouchController : public Component {
  public:
    // Cameras the finger is cast through, in this order: battle, battle interface, menu interface.
    // The battle, battle screen and main-menu controllers set them when they publish themselves;
    // a camera of a destroyed scene reads empty and is skipped.
    static inline Ref<Camera> battleCamera;
    static inline Ref<Camera> gameplayUICamera;
    static inline Ref<Camera> menuUICamera;

    Vec3 mousePositionGameplay;
    Vec3 mousePositionUI;  // the menu camera's conversion wins when both interface cameras exist
    std::vector<Ref<GameObject>> listGameObjectsAtMousePosition;
    bool isTouching = false;

    // Subscribers are identified by their owner (usually the subscribing component): an owner holds
    // at most one callback per touch type, and removes it by owner. A callback whose owner has been
    // destroyed is skipped and dropped, so a forgotten removal never calls into a dead object.
    // Callbacks run in subscription order; one added while its list runs first runs next time.
    // Values other than the three touch types are ignored.
    struct TouchSubscriber {
        Ref<Object> owner;
        std::function<void()> ev;
        bool removed = false;  // removed while its list was running; dropped after the pass
    };
    void AddTouchEvent(TouchType touchType, std::function<void()> ev, Object* owner);
    void RemoveTouchEvent(TouchType touchType, const Object* owner);
    bool HasTouchEvent(TouchType touchType, const Object* owner) const;
    const std::vector<TouchSubscriber>& TouchInEvents() const { return touchInEvents_; }
    const std::vector<TouchSubscriber>& TouchUpEvents() const { return touchUpEvents_; }
    const std::vector<TouchSubscriber>& TouchingEvents() const { return touchingEvents_; }

    // Rebuilds listGameObjectsAtMousePosition from the cameras' ray casts and returns it.
    const std::vector<Ref<GameObject>>& GetGameObjectAtMousePosition();
    // Refreshes mousePositionGameplay and mousePositionUI from the current finger position.
    void GetMousePosition();

    void Awake() override;
    void Update() override;

  private:
    std::vector<TouchSubscriber>* ListFor(TouchType touchType);
    const std::vector<TouchSubscriber>* ListFor(TouchType touchType) const;
    void Dispatch(std::string_view message);
    void RunCallbacks(std::vector<TouchSubscriber>& list);
    static void Compact(std::vector<TouchSubscriber>& list);

    std::vector<TouchSubscriber> touchInEvents_;
    std::vector<TouchSubscriber> touchUpEvents_;
    std::vector<TouchSubscriber> touchingEvents_;
    int running_ = 0;  // callback passes in progress; removals then only mark
};

}  // namespace hl
