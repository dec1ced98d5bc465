#pragma once
#include "platform/scene/GameObject.h"

namespace hl {

// A shot: flies right along its lane and delivers its damage to the first enemy it touches.
// Variants Bullet01, Bullet03Upgrade, Bullet04, Bullet06, Bullet07.
class BulletController : public Component {
  public:
    float damage = 0;     // set by the firing unit
    bool isCrit = false;  // set by the firing unit
};

void RegisterBulletComponents();

}  // namespace hl
