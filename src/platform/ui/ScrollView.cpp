/*
 * Moves a content object under a clipping panel by writing its localPosition. WidgetInput feeds it
 * through BeginDrag, DragBy, EndDrag and ScrollWheel, and LateUpdate then advances whichever
 * motion is active: measuring a held drag, coasting after release, or springing to a target. The
 * limits come from ConstrainOffset, which compares ContentBounds with ViewBounds in the scroll
 * view's own space, where y points up. Starting a drag cancels both other motions, and starting a
 * spring cancels coasting, so they don't fight over the position.
 */
#include <algorithm>
#include <cmath>

#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"

namespace hl {

// ---------------------------------------------------------------- scroll view

GameObject* ScrollView::Content() {
    // The cached object is dropped as soon as its destruction is requested, so a replacement made
    // in the same frame can be picked up below.
    if (GameObject* c = content.Get(); c && !c->destroyRequested()) return c;
    const auto& kids = gameObject().children();
    for (auto& ch : kids)
        if (ch->name == "Content" && !ch->destroyRequested()) {
            content = ch.get();
            return ch.get();
        }
    // Without a child named "Content" the first live child serves. It is cached too, so a
    // "Content" child added later is not picked up while this one lives.
    for (auto& ch : kids)
        if (!ch->destroyRequested()) {
            content = ch.get();
            return ch.get();
        }
    return nullptr;
}

Vec3 ScrollView::ContentPosition() {
    GameObject* c = Content();
    return c ? c->transform().localPosition : Vec3{};
}

void ScrollView::SetContentPosition(Vec3 p) {
    if (GameObject* c = Content()) c->transform().localPosition = p;
}

// A strength of zero or less falls back to springStrength. Velocity is cleared so that no momentum
// is left when the spring settles.
void ScrollView::SpringTo(Vec3 target, float strength) {
    springTarget_ = target;
    springK_ = strength > 0 ? strength : springStrength;
    springing_ = true;
    coasting_ = false;
    velocity_ = {};
}

void ScrollView::StopSpring() {
    springing_ = false;
    coasting_ = false;
    velocity_ = {};
}

// Returns false, leaving mn and mx untouched, when there is no active content or no enabled widget
// in it. Callers take that as nothing to limit.
bool ScrollView::ContentBounds(Vec2& mn, Vec2& mx) {
    GameObject* c = Content();
    if (!c || !c->activeInHierarchy()) return false;
    Affine2D toView = transform().WorldMatrix().Inverse();
    bool any = false;
    for (Widget* w : c->GetComponentsInChildren<Widget>()) {
        if (!w->enabled) continue;
        Affine2D m = toView * w->transform().WorldMatrix();
        Vec2 a = w->RectMin(), b = w->RectMax();
        // All four corners are transformed because under rotation any of them may become the
        // extreme one.
        Vec3 pts[4] = {m.Apply({a.x, a.y}), m.Apply({b.x, a.y}), m.Apply({b.x, b.y}),
                       m.Apply({a.x, b.y})};
        for (auto& p : pts) {
            if (!any) {
                mn = mx = p.xy();
                any = true;
            }
            mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
            mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
        }
    }
    return any;
}

// The limits exist only with a clipping Panel on this same object. Without one ConstrainOffset
// returns zero and SetDragAmount does nothing.
bool ScrollView::ViewBounds(Vec2& mn, Vec2& mx) {
    Panel* p = gameObject().GetComponent<Panel>();
    if (!p || !p->clipping) return false;
    mn = p->ClipMin();
    mx = p->ClipMax();
    return true;
}

// Gives the shift that would bring the content back to cover the view, zero when it already does.
// With a view of 0..100 and content at -150..50, the right edge falls short and off.x is 50.
Vec2 ScrollView::ConstrainOffset() {
    Vec2 cmn, cmx, vmn, vmx;
    if (!ContentBounds(cmn, cmx) || !ViewBounds(vmn, vmx)) return {};
    Vec2 off;
    if (movement != ScrollMovement::Vertical) {
        if (cmx.x - cmn.x <= vmx.x - vmn.x)
            off.x = vmn.x - cmn.x;  // narrower than the view: align left
        else if (cmn.x > vmn.x)
            off.x = vmn.x - cmn.x;
        else if (cmx.x < vmx.x)
            off.x = vmx.x - cmx.x;
    }
    if (movement != ScrollMovement::Horizontal) {
        if (cmx.y - cmn.y <= vmx.y - vmn.y)
            off.y = vmx.y - cmx.y;  // shorter than the view: align top
        else if (cmx.y < vmx.y)
            off.y = vmx.y - cmx.y;
        else if (cmn.y > vmn.y)
            off.y = vmn.y - cmn.y;
    }
    return off;
}

bool ScrollView::RestrictWithinBounds(bool instant) {
    Vec2 off = ConstrainOffset();
    // The tolerance keeps rounding residue from starting a new spring after the content has
    // settled.
    if (std::fabs(off.x) < 0.01f && std::fabs(off.y) < 0.01f) return false;
    Vec3 target = ContentPosition() + Vec3(off);
    if (instant) {
        SetContentPosition(target);
        StopSpring();
    } else {
        SpringTo(target, springStrength);
    }
    return true;
}

void ScrollView::ResetPosition() { SetDragAmount(0, 0); }

// Zero shows the left or top end and 1 the opposite end. With content 300 wide in a view of 100
// the range is 200, so x = 0.5 puts the content's left edge 100 left of the view's. Content that
// fits has range 0 and stays aligned left and top.
void ScrollView::SetDragAmount(float x, float y) {
    Vec2 cmn, cmx, vmn, vmx;
    if (!ContentBounds(cmn, cmx) || !ViewBounds(vmn, vmx)) return;
    StopSpring();
    Vec3 p = ContentPosition();
    if (movement != ScrollMovement::Vertical) {
        float range = std::max(0.0f, (cmx.x - cmn.x) - (vmx.x - vmn.x));
        p.x += (vmn.x - x * range) - cmn.x;
    }
    if (movement != ScrollMovement::Horizontal) {
        float range = std::max(0.0f, (cmx.y - cmn.y) - (vmx.y - vmn.y));
        p.y += (vmx.y + y * range) - cmx.y;
    }
    SetContentPosition(p);
}

Vec2 ScrollView::LocalDelta(Vec2 worldDelta) {
    return transform().WorldMatrix().Inverse().ApplyVector(worldDelta);
}

Vec2 ScrollView::Axis(Vec2 v) const {
    if (movement == ScrollMovement::Horizontal) return {v.x, 0};
    if (movement == ScrollMovement::Vertical) return {0, v.y};
    return v;
}

void ScrollView::BeginDrag() {
    dragging_ = true;
    springing_ = false;
    coasting_ = false;
    velocity_ = {};
    pendingDelta_ = {};
}

void ScrollView::DragBy(Vec2 worldDelta) {
    if (!dragging_) return;
    Vec2 d = Axis(LocalDelta(worldDelta));
    // Measured before the move, so the step that first crosses the edge still counts in full.
    if (restrictWithinPanel) {
        // Past the edge the content follows the finger at half speed.
        Vec2 off = ConstrainOffset();
        if (std::fabs(off.x) > 0.01f) d.x *= 0.5f;
        if (std::fabs(off.y) > 0.01f) d.y *= 0.5f;
    }
    SetContentPosition(ContentPosition() + Vec3(d));
    // Collects the movement after halving, so the release speed matches what the content did and
    // not what the finger did.
    pendingDelta_ = pendingDelta_ + d;
}

void ScrollView::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    velocity_ = velocity_ * momentumAmount;
    coasting_ = velocity_.Length() > 1.0f;
    // Content released outside its limits springs back at once instead of coasting further out.
    if (restrictWithinPanel && RestrictWithinBounds(false)) coasting_ = false;
}

void ScrollView::ScrollWheel(Vec2 notches) {
    if (dragging_ || (notches.x == 0 && notches.y == 0)) return;
    Vec2 d;
    if (movement == ScrollMovement::Horizontal)
        d.x = (notches.y - notches.x) * wheelStep;
    else if (movement == ScrollMovement::Vertical)
        d.y = -notches.y * wheelStep;
    else
        d = Vec2{-notches.x, -notches.y} * wheelStep;
    Vec3 from = ContentPosition();
    // Notches arriving during a spring add to its target, so quick turns of the wheel add up
    // instead of restarting from the half-way position.
    Vec3 target = (springing_ ? springTarget_ : from) + Vec3(d);
    if (restrictWithinPanel) {
        // Where the content would have to stop to still cover the view, measured at the target.
        SetContentPosition(target);
        target = target + Vec3(ConstrainOffset());
        // The content was moved just to be measured; it goes back so that the spring starts from
        // where it is seen.
        SetContentPosition(from);
    }
    SpringTo(target, springStrength);
}

void ScrollView::LateUpdate() {
    float dt = Time::unscaledDeltaTime;
    if (dragging_) {
        if (dt > 0) {
            Vec2 v = pendingDelta_ / dt;
            // Averages with earlier frames, so one jerky frame doesn't decide the throw. While the
            // finger rests the speed halves each frame, 600 to 300 to 150, and a pause before
            // lifting ends in little or no coasting.
            velocity_ = velocity_ * 0.5f + v * 0.5f;
        }
        pendingDelta_ = {};
        return;
    }
    if (dt <= 0) return;
    if (coasting_) {
        SetContentPosition(ContentPosition() + Vec3(velocity_ * dt));
        velocity_ = velocity_ * std::exp(-dampen * dt);
        bool out = restrictWithinPanel && ConstrainOffset().Length() > 0.01f;
        if (out || velocity_.Length() < 1.0f) {
            coasting_ = false;
            velocity_ = {};
            // May start a spring, which the block below then steps in this same frame.
            if (restrictWithinPanel) RestrictWithinBounds(false);
        }
    }
    if (springing_) {
        Vec3 p = ContentPosition();
        // The exponential makes two steps of dt cover the same share as one of 2 dt, so the pace
        // doesn't depend on the frame rate. With springK_ 10 and dt 0.1 the content covers about
        // 63% of the way.
        float k = 1.0f - std::exp(-springK_ * dt);
        p = p + (springTarget_ - p) * k;
        if ((springTarget_ - p).Length() < 0.5f) {
            p = springTarget_;
            springing_ = false;
        }
        SetContentPosition(p);
    }
}

// Creates the input system if it does not exist yet.
void ScrollView::Start() { WidgetInput::Instance(); }

void ScrollView::OnDisable() {
    // Later DragBy and EndDrag calls from a press still held return early once this is cleared.
    dragging_ = false;
    StopSpring();
}

}  // namespace hl
