/*
 * Picks the backdrop picture for the current level. Awake finds the root, camera and picture
 * objects by name and keeps references to them; Start then reads the level and sets the sprite,
 * once.
 */
#include "screens/BackgroundController.h"

#include <spdlog/spdlog.h>

#include "core/Master.h"
#include "data/LevelDataController.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"

namespace hl {

// Each bound is the last level of its stage: 15 gives 1, 16 gives 2, 30 gives 3, 35 gives 4. Zero
// and negative levels get stage 1.
int BackgroundController::StageForLevel(int level) {
    if (level <= 15) return 1;
    if (level <= 29) return 2;
    if (level <= 34) return 3;
    return 4;
}

std::string BackgroundController::BackdropPath(int level) {
    return "Textures/Background/bg_stage_" + std::to_string(StageForLevel(level));
}

void BackgroundController::Awake() {
    registry::PublishFillIfEmpty(Master::Background, this);
    GameObject* root = Engine::Get().Find("Background Root");
    // Falling back to its own object keeps root non-null for the lookups and the log line below.
    if (!root) root = &gameObject();
    backgroudRoot = Ref<GameObject>(root);
    GameObject* cameraObject = Master::GetChildByName(root, "Camera");
    // The backdrop is drawn by the battle camera when the root has none of its own.
    if (GameObject* field = Engine::Get().Find("Gameplay Root"); !cameraObject && field)
        cameraObject = Master::GetChildByName(field, "Camera");
    camera = Ref<Camera>(cameraObject ? cameraObject->GetComponent<Camera>() : nullptr);
    GameObject* bg = Master::GetChildByName(root, "BG");
    backgroundTexture = Ref<SpriteRenderer>(bg ? bg->GetComponent<SpriteRenderer>() : nullptr);
    if (!backgroundTexture) spdlog::error("backdrop: no picture \"BG\" below \"{}\"", root->name);
}

void BackgroundController::Start() {
    // Without level data, level 1's backdrop is shown.
    const LevelDataController* levels = Master::LevelData.Get();
    if (SpriteRenderer* bg = backgroundTexture.Get())
        bg->sprite = BackdropPath(levels ? levels->currentLevel : 1);
}

void RegisterBackgroundComponents() {
    ComponentRegistry::Get().Register<BackgroundController>("BackgroundController");
}

}  // namespace hl
