#pragma once
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"

namespace hl {

// Draws one picture at its object's transform, in order of sortingOrder (then tree order), centred
// on the object. At scale 1 a picture is its design size / 100 world units (cooked pictures are
// twice the design size): a picture authored 200 design pixels wide is 2 units wide. The colour
// tints it, alpha included. Below a Panel it draws among that panel's widgets instead, with
// sortingOrder as its widget depth and the panel's alpha multiplied in.
class SpriteRenderer : public Component {
  public:
    std::string sprite;  // resource path of the picture, e.g. "Textures/Units/Unit_01/Idle/0"
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
};

}  // namespace hl
