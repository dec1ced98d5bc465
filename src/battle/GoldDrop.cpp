/*
 * Throws a coin out with a physics impulse and pays its gold once it has been touched and has
 * glided to the counter. Start moves the coin under the interface root first, because the hop is
 * scaled by that root. Update takes the body away when the coin falls below its starting height,
 * and Collect does so if the touch comes earlier. The gold is added only when the glide completes,
 * so a coin destroyed on the way pays nothing.
 */
#include "battle/GoldDrop.h"

#include <cmath>

#include "battle/GameplayController.h"
#include "core/AudioController.h"
#include "core/Master.h"
#include "core/StatsController.h"
#include "platform/animation/Tween.h"
#include "platform/base/Random.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "screens/UIControllerGameplay.h"

namespace hl {

namespace {

constexpr float kGlideTime = 0.7f;
constexpr float kHorizontalForces[] = {-20, -18, -16, 16, 18, 20};

// Each object carries its own layer, so setting the coin's alone would leave its children on their
// old one.
void SetLayerInTree(GameObject& obj, int layer) {
    obj.layer = layer;
    for (auto& child : obj.children()) SetLayerInTree(*child, layer);
}

}  // namespace

void GoldDrop::Start() {
    GameObject& self = gameObject();
    SetLayerInTree(self, Layers::Index("UI"));
    UIControllerGameplay* ui = Master::UIGameplay.Get();
    if (GameObject* uiRoot = ui ? ui->uiRoot.Get() : nullptr; uiRoot && self.parent() != uiRoot) {
        // The same point of the screen, seen through the interface camera, so the coin does not
        // jump when it changes frames.
        Vec3 world = transform().position();
        GameplayController* gameplay = Master::Gameplay.Get();
        Camera* battleCamera = gameplay ? gameplay->camera.Get() : nullptr;
        Camera* uiCamera = ui->camera.Get();
        if (battleCamera && uiCamera) {
            Vec3 screen = battleCamera->WorldToScreenPoint(world);
            world = uiCamera->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0));
        }
        transform().SetParent(&uiRoot->transform(), true);
        transform().SetPosition(Vec3(world.x, world.y, uiRoot->transform().position().z));
    }
    // Read after the change of root, since Update compares it with positions in the new frame.
    firstY = transform().position().y;

    rgBody2d = Ref<Rigidbody2D>(self.GetComponent<Rigidbody2D>());
    Rigidbody2D* body = rgBody2d.Get();
    if (!body) return;
    // World units per design pixel of the root the coin now lives in.
    const Transform* root = transform().parent();
    // With a root scale of 0.002, 1560 pixels become 3.12 units per second squared; under a world
    // gravity of 9.81 that gives a gravityScale of about 0.318.
    const float unitsPerPixel = root ? std::fabs(root->lossyScale().y) : 1.0f;
    const float gravity = std::fabs(Physics2D::Instance().gravity.y);
    body->gravityScale = gravity > 0 ? gravityPixels * unitsPerPixel / gravity : 0.0f;
    // The mass factor cancels in the impulse, leaving a plain velocity. A force of (20, 65) gives
    // 192 pixels/s sideways and 624 up: without drag the coin peaks after 0.4 s, about 125 pixels
    // high, and is back at its height after 0.8 s.
    Vec2 force(kHorizontalForces[Random::Range(0, 6)], static_cast<float>(Random::Range(60, 70)));
    body->AddForce(force * (pixelsPerForce * unitsPerPixel * body->mass), ForceMode2D::Impulse);
}

void GoldDrop::Update() {
    if (rgBody2d && transform().position().y < firstY) RemoveBody();
}

void GoldDrop::RemoveBody() {
    if (Rigidbody2D* body = rgBody2d.Get()) Engine::Get().Destroy(body);
    rgBody2d.Reset();
}

bool GoldDrop::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnTouchIn") return false;
    Collect();
    return true;
}

void GoldDrop::Collect() {
    // A second touch during the 0.7 s glide would start another tween and pay twice.
    if (collecting_) return;
    collecting_ = true;
    // A body left on the coin would go on moving it against the tween.
    RemoveBody();
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound("snd_getGold");
    UIControllerGameplay* ui = Master::UIGameplay.Get();
    GameObject* label = ui ? ui->TotalGoldLabel() : nullptr;
    // Without a label the coin stays where it is for the glide time and still pays.
    Vec3 target = label ? label->transform().position() : transform().position();
    Ref<GameObject> self(&gameObject());
    Tween::Move(&gameObject(), target, kGlideTime).OnComplete([self] {
        GameObject* coin = self.Get();
        if (!coin) return;
        if (GameplayController* gameplay = Master::Gameplay.Get())
            gameplay->gold += StatsController::GoldPerCoin;
        Engine::Get().Destroy(coin);
    });
}

void RegisterGoldDropComponents() {
    ComponentRegistry::Get()
        .Register<GoldDrop>("GoldDrop")
        .Field("pixelsPerForce", &GoldDrop::pixelsPerForce)
        .Field("gravityPixels", &GoldDrop::gravityPixels);
}

}  // namespace hl
