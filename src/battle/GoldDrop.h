#pragma once
#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Rigidbody2D;

// A coin dropped by a dead enemy. It hops out once, lands on the height it popped out at and
// waits to be touched; then it glides to the battle screen's gold counter, which gains its gold
// when it arrives.
class GoldDrop : public Component {
  public:
    Ref<Rigidbody2D> rgBody2d;
    float firstY = 0;  // world y at which the coin appeared
    // The hop in design pixels, whatever the frame of the root the coin moves to: velocity per
    // unit of the drawn force, and the fall's acceleration.
    float pixelsPerForce = 9.6f;
    float gravityPixels = 1560.0f;

    void Start() override;
    void Update() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  private:
    void Collect();
    void RemoveBody();
    bool collecting_ = false;
};

void RegisterGoldDropComponents();

}  // namespace hl
