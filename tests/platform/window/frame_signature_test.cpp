// The desktop loop draws only when the picture would change; these cases must all change it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "platform/window/Window.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

// A small scene with one label, one picture and one sprite, and pointers to them so that a case
// can change a single property.
struct Stage {
    Engine engine;
    Camera* camera = nullptr;
    Label* label = nullptr;
    Picture* picture = nullptr;
    SpriteRenderer* sprite = nullptr;

    Stage() {
        camera = engine.CreateObject("Camera")->AddComponent<Camera>();
        camera->orthographicSize = 360;
        // The sprite's object is never given a layer, unlike the interface objects, so the mask
        // needs "Default" beside "UI" for it to be drawn.
        camera->cullingMask = Layers::Mask({"UI", "Default"});
        GameObject* ui = engine.CreateObject("Panel");
        ui->SetLayerByName("UI");
        ui->AddComponent<Panel>();
        GameObject* l = engine.CreateObject("Label", ui);
        l->SetLayerByName("UI");
        label = l->AddComponent<Label>();
        label->text = "05:00";
        GameObject* p = engine.CreateObject("Picture", ui);
        p->SetLayerByName("UI");
        picture = p->AddComponent<Picture>();
        picture->picture = "Textures/UI/Star_Full";
        picture->size = {80, 80};
        sprite = engine.CreateObject("Sprite")->AddComponent<SpriteRenderer>();
        sprite->sprite = "Textures/UI/Icon_Gem";
        // Lets the new components run once, so the first signature is taken from a settled scene
        // and not from one still starting up.
        engine.Tick(test::kFrame);
    }
};

// Both directions matter: a signature that changed in a still scene would cause needless drawing,
// and one that missed a change would leave an old picture on screen.
TEST(FrameSignature, AStillSceneKeepsItsSignatureAndEveryVisibleChangeAltersIt) {
    {
        Stage st;
        uint64_t first = Window::FrameSignature(st.engine);
        st.engine.RunFrames(5);
        EXPECT_EQ(Window::FrameSignature(st.engine), first) << "nothing moved";
    }
    struct Case {
        const char* what;
        std::function<void(Stage&)> change;
    };
    for (const Case& c : {
             Case{"label text", [](Stage& s) { s.label->text = "04:59"; }},
             Case{"widget colour",
                  [](Stage& s) {
                      s.picture->color = {0.82f, 0.82f, 0.82f, 1};
                  }},
             Case{"picture", [](Stage& s) { s.picture->picture = "Textures/UI/Star_Empty"; }},
             Case{"fill amount", [](Stage& s) { s.picture->fillAmount = 0.5f; }},
             Case{"position",
                  [](Stage& s) {
                      s.picture->transform().localPosition = {10, 0, 0};
                  }},
             Case{"panel alpha",
                  [](Stage& s) { s.engine.Find("Panel")->GetComponent<Panel>()->alpha = 0.5f; }},
             Case{"hidden object", [](Stage& s) { s.picture->gameObject().SetActive(false); }},
             Case{"sprite picture", [](Stage& s) { s.sprite->sprite = "Textures/UI/Icon_Star"; }},
             Case{"sprite colour", [](Stage& s) { s.sprite->color.a = 0.5f; }},
             Case{"camera moved",
                  [](Stage& s) {
                      // No drawn object moves here; the view of them does.
                      s.camera->transform().localPosition = {5, 0, -10};
                  }},
         }) {
        Stage st;
        uint64_t before = Window::FrameSignature(st.engine);
        // No tick follows the change, so the signature has to be computed from the scene's current
        // state and not from something stored during the last frame.
        c.change(st);
        EXPECT_NE(Window::FrameSignature(st.engine), before) << c.what;
    }
}

}  // namespace
