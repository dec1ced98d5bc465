#include "core/EffectController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "core/Master.h"
#include "core/SceneCameras.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/base/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {

constexpr double kFillPeriod = 0.02;  // game seconds between fill steps
// Replaces the frame time while deltaTime is 0. With a decrease factor of 1, a shake of 1 second
// lasts about 50 frozen frames.
constexpr float kFrozenShakeStep = 0.02f;
constexpr int kEffectSortingOrder = 1000;  // above the interface
// Absorbs float drift, so a fill of 1 in steps of 0.04 ends on the 25th step.
constexpr float kFillTolerance = 1e-5f;

// Draws points in the cube from -1 to 1 and rejects those outside the sphere, which keeps the
// points evenly spread. About 52 of 100 draws are accepted, so the number of random values used
// varies from call to call.
Vec3 RandomInsideUnitSphere() {
    for (;;) {
        Vec3 p{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

// State of one fill, shared between the steps. The pending scheduler action holds the pointer that
// keeps it alive.
struct FillRun {
    Ref<Picture> widget;
    float start = 0;
    float end = 0;
    float step = 0;
    bool decreasing = false;
    // The amount is worked out from this count rather than added up step by step, so rounding
    // errors do not build up.
    int steps = 0;
    double due = 0;  // game time of the next step
    std::function<void()> onComplete;
};

void ScheduleFillStep(const std::shared_ptr<FillRun>& run);

// Runs every step whose time has come (a long frame may owe more than one), then waits for the
// next. Holds the widget by handle: once it is gone the run ends without its callback.
void FillStep(const std::shared_ptr<FillRun>& run) {
    // The small margin lets a step run when rounding puts its due time just after the current
    // time. With steps due at 1.02 and 1.04 and the clock at 1.05, both run now and the next is
    // set for 1.06.
    while (run->due <= Time::time + 1e-6) {
        Picture* w = run->widget.Get();
        if (!w) return;
        ++run->steps;
        // Advances from the due time and not from the current time, so late frames do not slow the
        // fill down.
        run->due += kFillPeriod;
        float travelled = run->step * static_cast<float>(run->steps);
        bool done;
        float amount;
        if (run->decreasing) {
            // The end amount is not used in this direction. From 0.3 in steps of 0.04, the seventh
            // step leaves 0.02 and the eighth goes below 0 and ends the run at 0.
            amount = run->start - travelled;
            done = amount <= kFillTolerance;
            if (done) amount = std::min(amount, 0.0f);
        } else {
            amount = run->start + travelled;
            done = amount >= run->end - kFillTolerance;
            // Lifts an amount just short of the end up to it, and keeps an overshoot: 0 to 0.5 in
            // steps of 0.04 ends on the 13th step at 0.52.
            if (done) amount = std::max(amount, run->end);
        }
        w->fillAmount = std::clamp(amount, 0.0f, 1.0f);
        if (done) {
            // The final amount is already on the picture and nothing further is scheduled, so the
            // callback can start a new fill on the same picture.
            if (run->onComplete) run->onComplete();
            return;
        }
    }
    ScheduleFillStep(run);
}

// The step is an invocation on the widget itself: it goes with the widget (and its scene), and
// a hidden widget only postpones it, as the catching-up loop above makes up the lost steps.
void ScheduleFillStep(const std::shared_ptr<FillRun>& run) {
    Picture* widget = run->widget.Get();
    if (!widget) return;
    Engine::Get().scheduler().Add(widget, Scheduler::Kind::Invoke, TimeMode::Scaled,
                                  run->due - Time::time, [run] { FillStep(run); });
}

}  // namespace

void EffectController::Awake() { registry::PublishPersistentFirstWins(Master::Effect, this); }

void EffectController::Update() {
    if (Time::timeScale <= 0) StepFrozenParticles();

    if (shakeTime > 0) {
        // Cameras rest off their parents' origins (the battle camera sits at the middle of the
        // battle root), so the shake jitters around where each one rested before its first
        // shake, and later shakes do not wander off from a previous offset.
        std::erase_if(shakeRest_, [](const auto& r) { return !r.first; });
        for (Camera* cam : SelectCameras(cameraGetShake)) {
            auto rest = std::find_if(shakeRest_.begin(), shakeRest_.end(),
                                     [cam](const auto& r) { return r.first.Get() == cam; });
            if (rest == shakeRest_.end())
                rest = shakeRest_.emplace(shakeRest_.end(), Ref<Camera>(cam),
                                          cam->transform().localPosition);
            cam->transform().localPosition = rest->second + RandomInsideUnitSphere() * shakeAmount;
        }
        if (Time::deltaTime > 0)
            shakeTime -= Time::deltaTime * shakeDecreaseFactor;
        else
            shakeTime -= kFrozenShakeStep * shakeDecreaseFactor;
        if (shakeTime <= 0) shakeTime = 0;
    }
}

void EffectController::StepFrozenParticles() {
    const float dt = Time::unscaledDeltaTime;
    // Without elapsed real time there is nothing to simulate.
    if (dt <= 0) return;
    for (GameObject* root : Engine::Get().Roots())
        for (ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>())
            // Systems on unscaled time already step themselves while frozen.
            if (ps->enabled && !ps->useUnscaledTime) ps->Simulate(dt);
}

std::vector<Camera*> EffectController::SelectCameras(int selector) {
    std::vector<Camera*> out;
    // Drops empty handles, so callers can use the returned pointers without a null check.
    auto add = [&out](const Ref<Camera>& cam) {
        if (Camera* c = cam.Get()) out.push_back(c);
    };
    switch (selector) {
        case 1:
            add(SceneCameras::battle);
            break;
        case 2:
            add(SceneCameras::gameplayUI);
            add(SceneCameras::menuUI);
            break;
        case 3:
            add(SceneCameras::background);
            break;
        case 4:
            add(SceneCameras::dialog);
            break;
        case 5:
            add(SceneCameras::gameplayUI);
            add(SceneCameras::menuUI);
            add(SceneCameras::battle);
            add(SceneCameras::background);
            add(SceneCameras::dialog);
            break;
        default:
            break;
    }
    return out;
}

void EffectController::ShakeCamera(int cameraGetShake_, float shakeTime_, float shakeAmount_,
                                   float shakeDecreaseFactor_) {
    cameraGetShake = cameraGetShake_;
    shakeTime = shakeTime_;
    shakeAmount = shakeAmount_;
    shakeDecreaseFactor = shakeDecreaseFactor_;
}

// Writes the start amount at once and takes the first step 0.02 s later. It does not stop an
// earlier fill, so two fills on one picture both keep writing to it until each has ended.
void EffectController::Fill(Picture* textureComponent, float time, float startAmount,
                            float endAmount, std::function<void()> onComplete) {
    if (!textureComponent) return;
    textureComponent->fillAmount = std::clamp(startAmount, 0.0f, 1.0f);
    auto run = std::make_shared<FillRun>();
    run->widget = Ref<Picture>(textureComponent);
    run->start = startAmount;
    run->end = endAmount;
    // Equal amounts count as increasing and finish on the first step.
    run->decreasing = startAmount > endAmount;
    // A time of 0 or less finishes on the first step instead of never.
    run->step = time > 0 ? static_cast<float>(kFillPeriod) / (time * 0.5f)
                         : std::numeric_limits<float>::infinity();
    run->due = Time::time + kFillPeriod;
    run->onComplete = std::move(onComplete);
    ScheduleFillStep(run);
}

GameObject* EffectController::CreateEffect(const std::string& effectName, Vec3 position,
                                           float timeToDestroy) {
    Engine& engine = Engine::Get();
    // The root is looked up by name on each call and built when absent: from its template if there
    // is one, otherwise as an empty object. Setting the name afterwards lets the next call find it
    // whichever way it was made.
    GameObject* root = engine.Find("Effect Root");
    if (!root) {
        if (auto tpl = Resources::LoadTemplate("Prefabs/UI/Effect Root"))
            root = engine.Instantiate(tpl);
        if (!root) root = engine.CreateObject("Effect Root");
        root->name = "Effect Root";
        root->transform().localPosition = Vec3{};
    }
    auto tpl = Resources::LoadTemplate("Prefabs/Effects/" + effectName);
    if (!tpl) {
        spdlog::warn("effect '{}' not found (no template 'Prefabs/Effects/{}')", effectName,
                     effectName);
        return nullptr;
    }
    GameObject* fx = engine.Instantiate(tpl, root);
    if (!fx) return nullptr;
    // Applies to a particle system on the effect's top object; those on child objects keep their
    // own order.
    if (auto* ps = fx->GetComponent<ParticleSystem>()) ps->sortingOrder = kEffectSortingOrder;
    // Set after parenting, so the position is relative to the effect root.
    fx->transform().localPosition = position;
    engine.Destroy(fx, timeToDestroy);
    return fx;
}

}  // namespace hl
