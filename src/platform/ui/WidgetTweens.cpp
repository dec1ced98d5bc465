/*
 * Runs the time-based animation of colour, alpha and scale. WidgetTween::Update adds the frame
 * time, Factor turns the elapsed time into a position from 0 to 1, and the subclass's Apply writes
 * the value between from and to.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

// ---------------------------------------------------------------- tweens

void WidgetTween::ResetToBeginning() {
    elapsed_ = 0;
    Apply(0);
}

float WidgetTween::Factor() const {
    float e = elapsed_ - delay;
    if (e <= 0) return 0;
    float d = std::max(duration, 1e-4f);
    float x = e / d;
    switch (style) {
        case TweenStyle::Once:
            return std::min(x, 1.0f);
        case TweenStyle::Loop:
            return x - std::floor(x);
        // With delay 1, duration 2 and 4 seconds elapsed, x is 1.5 and the result 0.5, on the way
        // back.
        case TweenStyle::PingPong: {
            float p = std::fmod(x, 2.0f);
            return p > 1 ? 2 - p : p;
        }
    }
    return 0;
}

void WidgetTween::Update() {
    elapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    Apply(Factor());
    // Checked after Apply, so the end value is written before the tween stops.
    if (style == TweenStyle::Once && elapsed_ - delay >= duration) enabled = false;
}

void TweenColor::Apply(float t) {
    Color c = Lerp(from, to, t);
    if (auto* w = gameObject().GetComponent<Widget>())
        w->color = c;
    else if (auto* s = gameObject().GetComponent<SpriteRenderer>())
        s->color = c;
}

// A Panel comes first, so that the fade reaches the widgets below it.
void TweenAlpha::Apply(float t) {
    float a = from + (to - from) * t;
    if (auto* p = gameObject().GetComponent<Panel>())
        p->alpha = a;
    else if (auto* w = gameObject().GetComponent<Widget>())
        w->color.a = a;
    else if (auto* s = gameObject().GetComponent<SpriteRenderer>())
        s->color.a = a;
}

void TweenScale::Apply(float t) { transform().localScale = Vec3::Lerp(from, to, t); }

}  // namespace hl
