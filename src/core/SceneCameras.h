#pragma once
#include "platform/scene/Object.h"

namespace hl {

class Camera;

// The scene cameras other services reach (screen shake). Each is set by the controller that owns
// it when it publishes itself: battle (battle controller), gameplayUI and menuUI (the two screen
// controllers), background (backdrop controller), dialog (dialog manager). A camera of a destroyed
// scene reads empty.
struct SceneCameras {
    static inline Ref<Camera> battle;
    static inline Ref<Camera> gameplayUI;
    static inline Ref<Camera> menuUI;
    static inline Ref<Camera> background;
    static inline Ref<Camera> dialog;

    static void Reset() {
        battle.Reset();
        gameplayUI.Reset();
        menuUI.Reset();
        background.Reset();
        dialog.Reset();
    }
};

}  // namespace hl
