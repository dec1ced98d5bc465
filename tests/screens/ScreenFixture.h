#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/GameComponents.h"
#include "core/AudioController.h"
#include "core/CoreComponents.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "core/StatsController.h"
#include "platform/PlatformComponents.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Widgets.h"
#include "screens/ScreenComponents.h"
#include "screens/SystemBrowser.h"
#include "screens/UIController.h"
#include "support/TestEnv.h"

namespace hl::test {

// A fresh engine with every component type the screens use, an in-memory store and clean
// class-wide state (registry slots, dialog manager, cameras, browser record).
class ScreenFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterPlatformComponents();
        RegisterGameComponents();
        ResetClassState();
        Prefs::OpenInMemory();
    }
    void TearDown() override {
        ResetClassState();
        Time::Reset();
    }
    static void ResetClassState() {
        Master::ResetForTests();
        UIController::Dialog::Reset();
        SceneCameras::Reset();
        SystemBrowser::Reset();
    }

    // The registry object with its audio service (the transition and dialogs play through it).
    AudioController* MakeAudio() {
        GameObject* o = engine_.CreateObject("Master");
        o->AddComponent<Master>();
        return o->AddComponent<AudioController>();
    }
    // A bare screen: "UI Root" with its interface camera and a base screen controller, which
    // creates the anchors and the dialog root.
    template <class T = UIController>
    T* MakeScreen() {
        GameObject* root = engine_.CreateObject("UI Root");
        root->SetLayerByName("UI");
        GameObject* cam = engine_.CreateObject("Camera", root);
        Camera* camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 360;
        camera->cullingMask = Layers::Mask({"UI"});
        cam->transform().localPosition = {0, 0, -10};
        T* ui = root->AddComponent<T>();
        Master::UI = Ref<UIController>(ui);
        return ui;
    }
    void Run(double seconds) { engine_.RunSeconds(seconds, kFrame); }

    ScratchResources res_;  // for documents a test writes
    Engine engine_;
};

}  // namespace hl::test
