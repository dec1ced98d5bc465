#pragma once
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

// One step of a lesson. With `follow` set, the step's "Arrows" keep pointing at that object
// wherever the layout or the screen's shape puts it ("A/B" is the descendant B of the first
// active A, "#n" the n-th child), and the step fades out while its object is not on screen, so a
// lesson never points into the void.
class TutorialStep : public Component {
  public:
    std::string follow;
    Vec2 offset{0, 0};            // from the followed object, in design pixels
    bool isFollowPaused = false;  // while the pointer plays its own move

    // The followed object when it is on screen.
    GameObject* Target();
    void LateUpdate() override;

  private:
    Ref<GameObject> target_;
};

}  // namespace hl
