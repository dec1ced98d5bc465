#pragma once
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Camera;
class SpriteRenderer;

// Picks the battlefield backdrop by level number. The backdrops are drawn wider than the design
// canvas (1680 px, centred) so wide screens show more field rather than bars.
class BackgroundController : public Component {
  public:
    Ref<GameObject> backgroudRoot;          // "Background Root"
    Ref<Camera> camera;                     // the camera a screen shake moves
    Ref<SpriteRenderer> backgroundTexture;  // its descendant "BG"

    static constexpr int kStages = 4;
    // Backdrop number for a level: meadow up to 15, desert town to 29, snowy outskirts to 34,
    // the ruined city at night from 35.
    static int StageForLevel(int level);
    static std::string BackdropPath(int level);

    void Awake() override;
    void Start() override;
};

void RegisterBackgroundComponents();

}  // namespace hl
