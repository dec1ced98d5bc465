/*
 * Camera tests against a live Engine, with no renderer attached. MakeCamera puts a Camera on a new
 * object of the engine, and the tests then read it back in two ways: through conversions between
 * screen points and world points, and through the static calls Camera::AllCameras and
 * Camera::main. Those static calls take no engine, so what they return depends on which Engine is
 * alive and which cameras it holds.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"

using namespace hl;

namespace {

Camera* MakeCamera(Engine& engine, const char* name, Vec3 pos, float size, int depth = 0) {
    GameObject* o = engine.CreateObject(name);
    o->transform().localPosition = pos;
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = size;
    cam->depth = depth;
    return cam;
}

void ExpectNear(Vec3 a, Vec3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST(Camera, ScreenAndWorldConvertBothWays) {
    Engine engine;
    // Battle: 720 px / 100 px per unit / 2, looking from the middle of the battlefield.
    Camera* battle = MakeCamera(engine, "Battle", {6.4f, 3.6f, -10}, 3.6f);
    // Interface in design pixels, centred on its root's origin.
    Camera* ui = MakeCamera(engine, "UI", {0, 0, 0}, 360);
    // Half the view height is 1.8 units, so 720 / 3.6 gives 200 px per unit: the right edge lies
    // 640 / 200 = 3.2 units from the camera's x of 1.
    Camera* zoomed = MakeCamera(engine, "Zoomed", {1, 1, 0}, 1.8f);

    struct Case {
        const char* what;
        Camera* cam;
        Vec3 screen;
        Vec3 world;
    } cases[] = {
        {"battle bottom-left", battle, {0, 0, 10}, {0, 0, 0}},
        {"battle top-right", battle, {1280, 720, 10}, {12.8f, 7.2f, 0}},
        {"battle centre", battle, {640, 360, 0}, {6.4f, 3.6f, -10}},
        {"ui bottom-left", ui, {0, 0, 0}, {-640, -360, 0}},
        {"ui point", ui, {1000, 100, 5}, {360, -260, 5}},
        {"zoomed", zoomed, {1280, 360, 0}, {1 + 3.2f, 1, 0}},
    };
    for (const Case& c : cases) {
        ExpectNear(c.cam->ScreenToWorldPoint(c.screen), c.world, 1e-3f, c.what);
        ExpectNear(c.cam->WorldToScreenPoint(c.world), c.screen, 1e-2f, c.what);
    }
    // The camera's own transform moves the view (a shake offsets it).
    battle->transform().localPosition.x += 1;
    // A screen z of 0 means the camera's own plane, hence world z -10; x is 7.4 - 6.4 = 1.
    ExpectNear(battle->ScreenToWorldPoint({0, 0, 0}), {1, 0, -10}, 1e-4f, "moved");

    Ray r = ui->ScreenPointToRay({640, 360});
    ExpectNear(r.origin, {0, 0, 0}, 1e-4f, "ray origin");
    EXPECT_EQ(r.direction, Vec3(0, 0, 1));
}

TEST(Camera, AllCamerasByDepthThenCreationAndMainByTag) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera(engine, "A", {}, 1, 5);
    Camera* b = MakeCamera(engine, "B", {}, 1, -1);
    Camera* c = MakeCamera(engine, "C", {}, 1, 5);
    Camera* off = MakeCamera(engine, "Off", {}, 1, 0);
    off->gameObject().SetActive(false);
    Camera* disabled = MakeCamera(engine, "Disabled", {}, 1, 0);
    disabled->enabled = false;

    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, a, c}));
    // No camera carries the tag yet, so main falls back to the first of the sorted list.
    EXPECT_EQ(Camera::main(), b);
    c->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), c);

    engine.Destroy(&b->gameObject());
    engine.Tick(1.0 / 60);
    // Read after a tick, so the check does not depend on whether Destroy acts at once or at the
    // end of a frame.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{a, c}));
}

TEST(Camera, CamerasOfAnEndedEngineAreGone) {
    {
        Engine engine;
        MakeCamera(engine, "Old", {}, 1);
        EXPECT_EQ(Camera::AllCameras().size(), 1u);
    }
    Engine engine;
    EXPECT_TRUE(Camera::AllCameras().empty());
}

}  // namespace
