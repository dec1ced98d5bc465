#pragma once
#include "platform/scene/GameObject.h"

namespace hl {

// Scene marker: on creation its object's whole tree is kept across scene loads. Controllers that
// do not mark themselves persist by sitting on such an object.
class DontDestroyOnLoad : public Component {
  public:
    void Awake() override;
};

}  // namespace hl
