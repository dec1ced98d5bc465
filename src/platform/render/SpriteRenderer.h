#pragma once
#include <string>

#include "platform/base/Math.h"
#include "platform/render/Drawable.h"

namespace hl {

// Draws one picture at its object's transform, in order of sortingOrder (then tree order), centred
// on the object. At scale 1 a picture is its design size / 100 world units: a picture authored
// 200 design pixels wide is 2 units wide. The colour tints it, alpha included. Below a Panel it
// draws among that panel's widgets instead, with sortingOrder as its widget depth and the panel's
// alpha multiplied in. Its picture starts decoding when it wakes.
class SpriteRenderer : public render::Drawable {
  public:
    std::string sprite;  // resource path of the picture, e.g. "Textures/Units/Unit_01/Idle/0"
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    void Awake() override;
    int DrawOrder() const override { return sortingOrder; }
    bool Draw(render::DrawContext& context) override;
    void CollectPictures(std::vector<std::string>& out) const override { out.push_back(sprite); }
    Color* Tint() override { return &color; }
    bool ShowsPicture() const override { return true; }
    void ShowPicture(const std::string& path) override { sprite = path; }
};

}  // namespace hl
