#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace hl {

// Draws one picture at its object's transform, in order of sortingOrder (then tree order).
class SpriteRenderer : public Component {
public:
    std::string sprite;  // resource path of the picture, e.g. "Textures/Units/Unit_01/Idle/0"
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
};

}  // namespace hl
