/*
 * Turns object names into screen points and feeds pointer, wheel, key and text input to the
 * engine, ticking it so that the game sees each act. Calls that take a name go through
 * ScreenPointOf first and do nothing but return false when it finds no point. Time passes only
 * inside these calls, in steps of kFrame, so a press and its release land in separate frames.
 */
#include "app/Driver.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Widgets.h"

namespace hl {

std::optional<Vec2> Driver::ScreenPointOf(const std::string& name) const {
    GameObject* o = engine_.Find(name);
    if (!o) return std::nullopt;
    return ScreenPointOf(*o);
}

std::optional<Vec2> Driver::ScreenPointOf(const GameObject& o) {
    Camera* best = nullptr;
    for (Camera* cam : Camera::AllCameras())  // by depth: the last match draws on top
        if (cam->cullingMask & (1u << o.layer)) best = cam;
    if (!best) return std::nullopt;
    Vec2 p = best->WorldToScreenPoint(o.transform().position()).xy();
    const ScreenShape* screen = Screen::CurrentShape();
    // Without a current screen shape, a default-constructed ScreenShape sets the bounds.
    if (screen ? !screen->Contains(p) : !ScreenShape{}.Contains(p)) return std::nullopt;
    return p;
}

bool Driver::TapAt(Vec2 screen) {
    engine_.input().PressAt(screen);
    // The tick between press and release lets the game handle the finger going down before it
    // lifts.
    engine_.Tick(kFrame);
    engine_.input().ReleaseAt(screen);
    engine_.Tick(kFrame);
    return true;
}

bool Driver::Tap(const std::string& name) {
    auto p = ScreenPointOf(name);
    if (!p) {
        spdlog::warn("driver: '{}' is not on screen", name);
        return false;
    }
    return TapAt(*p);
}

bool Driver::Hover(const std::string& name) {
    auto p = ScreenPointOf(name);
    if (!p) return false;
    engine_.input().MoveTo(*p);
    engine_.Tick(kFrame);
    return true;
}

bool Driver::Type(const std::string& utf8) {
    WidgetInput& input = WidgetInput::Instance();
    if (!input.FocusedInput()) return false;
    input.TypeText(utf8);
    engine_.Tick(kFrame);
    return true;
}

void Driver::Back() {
    engine_.input().PressBack();
    engine_.Tick(kFrame);
}

std::vector<std::string> Driver::TappableNames() const {
    std::vector<std::string> names;
    for (GameObject* root : engine_.Roots())
        for (Button* b : root->GetComponentsInChildren<Button>()) {
            const std::string& name = b->gameObject().name;
            // Tap finds its target by name, so a name already listed is skipped.
            if (!b->isEnabled || std::find(names.begin(), names.end(), name) != names.end())
                continue;
            // Reachable: what the touch pass hits at the object's point belongs to this button.
            auto at = ScreenPointOf(name);
            Widget* hit = at ? WidgetInput::Instance().WidgetAt(*at) : nullptr;
            // The hit widget may be a child of the button, such as its label, hence the search up
            // through the parents. A button covered by something else fails here.
            if (hit && hit->gameObject().GetComponentInParent<Button>() == b) names.push_back(name);
        }
    return names;
}

bool Driver::Hold(const std::string& name, double seconds) {
    auto p = ScreenPointOf(name);
    if (!p) return false;
    engine_.input().PressAt(*p);
    // The finger stays down while these frames run; the release is seen in the one after them.
    Seconds(seconds);
    engine_.input().ReleaseAt(*p);
    engine_.Tick(kFrame);
    return true;
}

bool Driver::Drag(const std::string& from, Vec2 to, double seconds) {
    auto p = ScreenPointOf(from);
    if (!p) return false;
    engine_.input().PressAt(*p);
    engine_.Tick(kFrame);
    // At least one move, however short the time: 0.3 s gives 18 steps, while 0.01 s truncates to 0
    // and is raised to 1.
    int steps = std::max(1, static_cast<int>(seconds / kFrame));
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        // Each point is computed from the start, not from the last one, so rounding does not add
        // up and the last step, t = 1, reaches the target before the release.
        engine_.input().MoveTo(*p + (to - *p) * t);
        engine_.Tick(kFrame);
    }
    engine_.input().ReleaseAt(to);
    engine_.Tick(kFrame);
    return true;
}

bool Driver::Wheel(const std::string& over, Vec2 notches) {
    auto p = ScreenPointOf(over);
    if (!p) return false;
    engine_.input().MoveTo(*p);
    engine_.input().Scroll(notches);
    engine_.Tick(kFrame);
    return true;
}

void Driver::Seconds(double realSeconds) { engine_.RunSeconds(realSeconds, kFrame); }
void Driver::Frames(int frames) { engine_.RunFrames(frames, kFrame); }

bool Driver::WaitFor(const std::function<bool()>& cond, double maxSeconds) {
    // Rounded to the nearest frame: 5 s is 300 frames.
    int frames = static_cast<int>(maxSeconds / kFrame + 0.5);
    // The condition is tested before each tick, so one that already holds costs no frame. The test
    // after the loop covers the last frame run.
    for (int i = 0; i < frames && !cond(); ++i) engine_.Tick(kFrame);
    return cond();
}

bool Driver::WaitForScene(const std::string& scene, double maxSeconds) {
    return WaitFor([&] { return engine_.ActiveSceneName() == scene; }, maxSeconds);
}

}  // namespace hl
