/*
 * Implements the widget layer: alpha and size, sliders, grids, scroll views, buttons, text inputs,
 * tweens, the pointer pass that drives them and the registration of their fields. During the
 * Physics stage WidgetInput finds what lies under the pointer and calls SetPressed, Click, DragBy
 * or SetFocus; the components then change their own transform, colour or text. Grid, ScrollView
 * and TextInput do their follow-up work in LateUpdate, from flags and values set earlier. Buttons,
 * scroll views and inputs create the pointer pass in Start.
 */
#include "platform/ui/Widgets.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/RenderList.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"

namespace hl {

namespace {

bool IsClear(const Color& c) { return c == Color::Clear(); }

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Counts UTF-8 code points (continuation bytes are 10xxxxxx).
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

// Makes the widgets of an interactive component's object catch touches; without any, the
// fallback widget does.
void MakeTouchable(GameObject& obj, Widget* fallback) {
    bool any = false;
    for (auto* w : obj.GetComponents<Widget>()) {
        w->raycastTarget = true;
        any = true;
    }
    if (!any && fallback) fallback->raycastTarget = true;
}

}  // namespace

// ---------------------------------------------------------------- widget

bool Widget::ContainsLocal(Vec2 local) const {
    Vec2 mn = RectMin(), mx = RectMax();
    return local.x >= mn.x && local.x <= mx.x && local.y >= mn.y && local.y <= mx.y;
}

// With a widget alpha of 0.5 in a panel of 0.8 inside a panel of 0.5, the result is 0.2. Without a
// panel the widget's own alpha stands.
float Widget::FinalAlpha() const {
    Panel* p = FindPanel();
    return color.a * (p ? p->FinalAlpha() : 1.0f);
}

Panel* Widget::FindPanel() const {
    // The search starts at the widget's own object and skips disabled panels, so disabling a panel
    // hands its widgets to the next one up.
    for (GameObject* o = &gameObject(); o; o = o->parent())
        for (auto* p : o->GetComponents<Panel>())
            if (p->enabled) return p;
    return nullptr;
}

// Multiplies this panel's alpha with one enabled panel from each ancestor object; the break keeps
// a second panel on the same object from counting, in line with FindPanel.
float Panel::FinalAlpha() const {
    float a = alpha;
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        for (auto* p : o->GetComponents<Panel>())
            if (p->enabled) {
                a *= p->alpha;
                break;
            }
    return a;
}

Vec2 Label::PrintedSize() const { return Renderer::MeasureLabel(*this); }

Vec2 Picture::NativeSize() const { return Renderer::PictureDesignSize(picture); }

Vec2 Picture::EffectiveSize() const {
    // Both sides must be positive, or the native size replaces both: (100, 0) does not keep its
    // 100. With no picture named, size is returned as it is.
    if (size.x > 0 && size.y > 0) return size;
    return picture.empty() ? size : NativeSize();
}

void Picture::MakePixelPerfect() {
    Vec2 s = NativeSize();
    if (s.x > 0 && s.y > 0) size = s;
}

// ---------------------------------------------------------------- slider

void Slider::SetValue(float v) {
    value = std::clamp(v, 0.0f, 1.0f);
    Apply();
}

// Looks for the bar to fill and keeps it for the next call. A descendant named Foreground comes
// first, then a Picture on the slider's own object.
Picture* Slider::Foreground() {
    if (auto* p = foreground.Get()) return p;
    if (GameObject* f = FindInTree(&gameObject(), "Foreground"); f && f != &gameObject())
        if (auto* p = f->GetComponent<Picture>()) {
            foreground = p;
            return p;
        }
    if (auto* p = gameObject().GetComponent<Picture>()) {
        foreground = p;
        return p;
    }
    return nullptr;
}

void Slider::Apply() {
    // value is a plain field that can be written without SetValue, so it is clamped here too.
    value = std::clamp(value, 0.0f, 1.0f);
    if (Picture* p = Foreground()) {
        p->fillMethod =
            fillMethod == FillMethod::Vertical ? FillMethod::Vertical : FillMethod::Horizontal;
        p->fillAmount = value;
    }
}

// ---------------------------------------------------------------- grid

void Grid::Reposition() {
    std::vector<Transform*> cells;
    const auto& kids = gameObject().children();
    for (auto& ch : kids) {
        if (ch->destroyRequested()) continue;  // destroyed this frame: gone at its end
        if (hideInactive && !ch->activeSelf()) continue;
        cells.push_back(&ch->transform());
    }
    std::vector<Vec2> pos(cells.size());
    float maxX = 0, maxY = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        int n = static_cast<int>(i);
        int line = maxPerLine > 0 ? n / maxPerLine : 0;
        int along = maxPerLine > 0 ? n % maxPerLine : n;
        int col = arrangement == GridArrangement::Horizontal ? along : line;
        int row = arrangement == GridArrangement::Horizontal ? line : along;
        pos[i] = {col * cellWidth, -row * cellHeight};
        // The extents run between cell origins, not outer edges: three columns of width 100 give a
        // maxX of 200.
        maxX = std::max(maxX, pos[i].x);
        maxY = std::max(maxY, -pos[i].y);
    }
    // The pivot picks the point of the block [0, maxX] x [-maxY, 0] that sits at the origin.
    float fx = pivot.x * maxX;
    // For maxX 200, maxY 50 and pivot (0.5, 0.5), fx is 100 and fy is -25, which puts the first
    // cell at (-100, 25). A pivot y of 1 keeps the first row at 0.
    float fy = -maxY + pivot.y * maxY;
    for (size_t i = 0; i < cells.size(); ++i) {
        Vec3& lp = cells[i]->localPosition;
        lp.x = pos[i].x - fx;
        lp.y = pos[i].y - fy;
    }
}

void Grid::LateUpdate() {
    if (!repositionNow) return;
    repositionNow = false;
    Reposition();
}

// ---------------------------------------------------------------- scroll view

GameObject* ScrollView::Content() {
    // A cached object that is about to be destroyed no longer counts, so the search below picks a
    // replacement in the same frame.
    if (GameObject* c = content.Get(); c && !c->destroyRequested()) return c;
    const auto& kids = gameObject().children();
    for (auto& ch : kids)
        if (ch->name == "Content" && !ch->destroyRequested()) {
            content = ch.get();
            return ch.get();
        }
    for (auto& ch : kids)
        if (!ch->destroyRequested()) {
            content = ch.get();
            return ch.get();
        }
    return nullptr;
}

// Reads the content's localPosition, while the offsets added to it come from bounds in this view's
// space. The two agree when the content is a direct child.
Vec3 ScrollView::ContentPosition() {
    GameObject* c = Content();
    return c ? c->transform().localPosition : Vec3{};
}

void ScrollView::SetContentPosition(Vec3 p) {
    if (GameObject* c = Content()) c->transform().localPosition = p;
}

// Spring and coasting both move the content in LateUpdate, so starting a spring ends the coasting.
// A strength of 0 or less selects springStrength.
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

// Finds the box around the enabled widgets below the content, in this view's local space. Returns
// false and leaves mn and mx unset when there is no active content or no enabled widget.
bool ScrollView::ContentBounds(Vec2& mn, Vec2& mx) {
    GameObject* c = Content();
    if (!c || !c->activeInHierarchy()) return false;
    Affine2D toView = transform().WorldMatrix().Inverse();
    bool any = false;
    for (Widget* w : c->GetComponentsInChildren<Widget>()) {
        if (!w->enabled) continue;
        Affine2D m = toView * w->transform().WorldMatrix();
        Vec2 a = w->RectMin(), b = w->RectMax();
        // All four corners are transformed, because with rotation the minimum corner need not stay
        // the minimum.
        Vec3 pts[4] = {m.Apply({a.x, a.y}), m.Apply({b.x, a.y}), m.Apply({b.x, b.y}),
                       m.Apply({a.x, b.y})};
        for (auto& p : pts) {
            if (!any) {
                // The first point seeds the box; starting from zero would pull the origin into it.
                mn = mx = p.xy();
                any = true;
            }
            mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
            mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
        }
    }
    return any;
}

bool ScrollView::ViewBounds(Vec2& mn, Vec2& mx) {
    // The view's size comes from a clipping Panel on the same object. Without one there are no
    // limits, and dragAnywhere has no area to catch.
    Panel* p = gameObject().GetComponent<Panel>();
    if (!p || !p->clipping) return false;
    mn = p->ClipMin();
    mx = p->ClipMax();
    return true;
}

// Returns the shift that would bring the content back into its limits, or zero when it is within
// them or bounds are missing. For a view from x 0 to 100, content from 20 to 300 gives -20,
// content from -250 to 50 gives 50, and content from 30 to 80 gives -30. The axis that does not
// scroll stays at zero.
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
        // y points up, so the top is the larger value and the tests mirror those for x.
        if (cmx.y - cmn.y <= vmx.y - vmn.y)
            off.y = vmx.y - cmx.y;  // shorter than the view: align top
        else if (cmx.y < vmx.y)
            off.y = vmx.y - cmx.y;
        else if (cmn.y > vmn.y)
            off.y = vmn.y - cmn.y;
    }
    return off;
}

// Returns true if the content was out of its limits, which EndDrag uses to tell whether a spring
// has taken over from the momentum.
bool ScrollView::RestrictWithinBounds(bool instant) {
    Vec2 off = ConstrainOffset();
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

// x and y are fractions of the part that does not fit, with (0, 0) showing the top left. They are
// not clamped, so values outside 0 to 1 can move the content past its edge.
void ScrollView::SetDragAmount(float x, float y) {
    Vec2 cmn, cmx, vmn, vmx;
    if (!ContentBounds(cmn, cmx) || !ViewBounds(vmn, vmx)) return;
    StopSpring();
    Vec3 p = ContentPosition();
    if (movement != ScrollMovement::Vertical) {
        float range = std::max(0.0f, (cmx.x - cmn.x) - (vmx.x - vmn.x));
        // For a view from 0 to 100 and content 300 wide, range is 200, and x = 0.5 puts the
        // content's left edge at -100. Subtracting cmn.x turns that edge position into a shift,
        // whatever the content's pivot.
        p.x += (vmn.x - x * range) - cmn.x;
    }
    if (movement != ScrollMovement::Horizontal) {
        float range = std::max(0.0f, (cmx.y - cmn.y) - (vmx.y - vmn.y));
        // Scrolling down means moving the content up, hence the plus sign: with range 400 and y =
        // 0.25 the content's top lies 100 above the view's top.
        p.y += (vmx.y + y * range) - cmx.y;
    }
    SetContentPosition(p);
}

Vec2 ScrollView::LocalDelta(Vec2 worldDelta) {
    // In a view scaled by 2, a world movement of 10 becomes a local one of 5, so the content stays
    // under the finger.
    return transform().WorldMatrix().Inverse().ApplyVector(worldDelta);
}

Vec2 ScrollView::Axis(Vec2 v) const {
    if (movement == ScrollMovement::Horizontal) return {v.x, 0};
    if (movement == ScrollMovement::Vertical) return {0, v.y};
    return v;
}

// Catches content that is still springing or coasting, so it stops under the finger.
void ScrollView::BeginDrag() {
    dragging_ = true;
    springing_ = false;
    coasting_ = false;
    velocity_ = {};
    pendingDelta_ = {};
}

void ScrollView::DragBy(Vec2 worldDelta) {
    // OnDisable may have ended the drag while the pointer is still down; later moves are then
    // ignored.
    if (!dragging_) return;
    Vec2 d = Axis(LocalDelta(worldDelta));
    if (restrictWithinPanel) {
        // Past the edge the content follows the finger at half speed.
        Vec2 off = ConstrainOffset();
        if (std::fabs(off.x) > 0.01f) d.x *= 0.5f;
        if (std::fabs(off.y) > 0.01f) d.y *= 0.5f;
    }
    SetContentPosition(ContentPosition() + Vec3(d));
    pendingDelta_ = pendingDelta_ + d;
}

// The speed measured during the drag becomes momentum. If the content was let go beyond its
// limits, the spring wins and SpringTo has already cleared the speed.
void ScrollView::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    velocity_ = velocity_ * momentumAmount;
    coasting_ = velocity_.Length() > 1.0f;
    if (restrictWithinPanel && RestrictWithinBounds(false)) coasting_ = false;
}

void ScrollView::LateUpdate() {
    // Unscaled time keeps scrolling alive while the game's time scale is 0.
    float dt = Time::unscaledDeltaTime;
    if (dragging_) {
        if (dt > 0) {
            Vec2 v = pendingDelta_ / dt;
            // Half old, half new evens out jumpy input: at 200 units per second, a frame of 10
            // units in 0.02 s gives 350. A finger held still halves the speed each frame, so a
            // rest before letting go removes the fling.
            velocity_ = velocity_ * 0.5f + v * 0.5f;
        }
        pendingDelta_ = {};
        return;
    }
    if (dt <= 0) return;
    if (coasting_) {
        SetContentPosition(ContentPosition() + Vec3(velocity_ * dt));
        // The exponential ties the slowdown to the time passed and not to the frame rate.
        velocity_ = velocity_ * std::exp(-dampen * dt);
        bool out = restrictWithinPanel && ConstrainOffset().Length() > 0.01f;
        if (out || velocity_.Length() < 1.0f) {
            coasting_ = false;
            velocity_ = {};
            // A spring started here takes its first step in the block below, in this same frame.
            if (restrictWithinPanel) RestrictWithinBounds(false);
        }
    }
    if (springing_) {
        Vec3 p = ContentPosition();
        // Takes a share of the remaining way that fits the frame's length: with springK_ 10 and dt
        // 0.1 it is about 0.63. Such steps keep leaving a remainder, so the last half unit is
        // jumped.
        float k = 1.0f - std::exp(-springK_ * dt);
        p = p + (springTarget_ - p) * k;
        if ((springTarget_ - p).Length() < 0.5f) {
            p = springTarget_;
            springing_ = false;
        }
        SetContentPosition(p);
    }
}

void ScrollView::Start() { WidgetInput::Instance(); }

void ScrollView::OnDisable() {
    dragging_ = false;
    StopSpring();
}

// ---------------------------------------------------------------- button

Widget* Button::Visual() const { return gameObject().GetComponent<Widget>(); }

void Button::Awake() {
    // There is no fallback here: a button whose object has no widget depends on child widgets with
    // raycastTarget set, from which NearestUp reaches it.
    MakeTouchable(gameObject(), nullptr);
    if (Widget* v = Visual()) {
        normalColor_ = v->color;
        if (auto* p = dynamic_cast<Picture*>(v)) awakePicture_ = p->picture;
    }
}

// The input pass is created here rather than on Awake: Awake may run inside an engine stage
// (a tween callback opening a dialog), where no system may be added.
void Button::Start() { WidgetInput::Instance(); }

// Picks one look by rank, disabled before pressed before hover before normal, and touches the
// widget just when the look differs from the one shown. A change of isEnabled therefore shows at
// the next call, and a new colour for the look already shown waits until that look is entered
// again.
void Button::ApplyLook() {
    Widget* v = Visual();
    if (!v) return;
    // Without a pressedColor a held button shows the normal look, not the hover one, since hover
    // asks for !pressed_.
    Look want = !isEnabled                           ? Look::Disabled
                : pressed_ && !IsClear(pressedColor) ? Look::Pressed
                : hover_ && !pressed_                ? Look::Hover
                                                     : Look::Normal;
    Look& shown = shown_;
    if (want == shown) return;
    // Leaving the normal look remembers it, so colours set by other code survive the swap.
    if (shown == Look::Normal) normalColor_ = v->color;
    auto* pic = dynamic_cast<Picture*>(v);
    if (shown == Look::Normal && pic) awakePicture_ = pic->picture;
    // Multiplies the alpha, so a widget at half alpha stays half transparent: 1.0 * 0.5 is 0.5.
    auto tint = [&](const Color& c) { v->color = {c.r, c.g, c.b, c.a * normalColor_.a}; };
    switch (want) {
        case Look::Normal:
            v->color = normalColor_;
            break;
        case Look::Hover:
            // A pointer over a button always shows, even when the template names no colour.
            tint(IsClear(hoverColor) ? Color{0.82f, 0.82f, 0.82f, 1.0f} : hoverColor);
            break;
        case Look::Pressed:
            tint(pressedColor);
            break;
        case Look::Disabled:
            tint(disabledColor);
            break;
    }
    if (pic) {
        // Just the disabled look swaps the picture. Leaving it goes back to normalPicture, or to
        // the remembered picture if none is set.
        if (want == Look::Disabled && !disabledPicture.empty())
            pic->picture = disabledPicture;
        else if (shown == Look::Disabled)
            pic->picture = normalPicture.empty() ? awakePicture_ : normalPicture;
    }
    shown = want;
}

void Button::SetPressed(bool pressed) {
    // Returning on an unchanged state keeps restScale_ from being overwritten with an already
    // scaled value.
    if (pressed == pressed_) return;
    pressed_ = pressed;
    Transform& t = transform();
    if (pressed && pressScale != 1.0f) {
        restScale_ = t.localScale;
        t.localScale = restScale_ * pressScale;
        scaled_ = true;
    } else if (!pressed && scaled_) {
        // The stored scale is put back rather than divided out, so a pressScale of 0, or one
        // changed during the press, still ends at the old scale.
        t.localScale = restScale_;
        scaled_ = false;
    }
    ApplyLook();
}

void Button::SetHover(bool hover) {
    if (hover == hover_) return;
    hover_ = hover;
    ApplyLook();
}

void Button::Click() {
    if (!isEnabled || !isActiveAndEnabled()) return;
    // The message handler may destroy this button, so the Ref is asked before onClick is touched.
    Ref<Button> self(this);
    GameObject* me = &gameObject();
    // The message goes out first, then onClick; a button may use either or both. An empty target
    // means the button's own object.
    if (!message.empty()) {
        GameObject* to = target.empty() ? me : Engine::Get().Find(target);
        if (!to)
            spdlog::warn("button '{}': no active object named '{}' for its message '{}'", me->name,
                         target, message);
        else if (!to->SendMessage(message, MessageArg(me)))
            spdlog::warn("button '{}': nothing on '{}' handles the message '{}'", me->name,
                         to->name, message);
    }
    if (self && onClick) {
        auto fn = onClick;  // the handler may replace onClick
        fn(*this);
    }
}

void Button::OnDisable() {
    // Restores the scale as well, which would otherwise stay at its pressed value while the button
    // is off.
    SetPressed(false);
    hover_ = false;
    ApplyLook();
}

// ---------------------------------------------------------------- text input

Label* TextInput::TargetLabel() {
    // Found once, then kept. A label on the input's own object is preferred to one further down.
    if (Label* l = label.Get()) return l;
    Label* l = gameObject().GetComponent<Label>();
    if (!l) l = gameObject().GetComponentInChildren<Label>(true);
    if (l) label = l;
    return l;
}

// With no widget on the object itself, the label takes the touches and NearestUp leads from it to
// this input.
void TextInput::Awake() { MakeTouchable(gameObject(), TargetLabel()); }

void TextInput::Start() { WidgetInput::Instance(); }

bool TextInput::IsFocused() const {
    auto* input = Engine::Get().GetSystem<WidgetInput>();
    return input && input->FocusedInput() == this;
}
void TextInput::Focus() { WidgetInput::Instance().SetFocus(this); }
void TextInput::Unfocus() {
    // Checking first leaves another input's focus alone, and a true answer means the system
    // exists.
    if (IsFocused()) Engine::Get().GetSystem<WidgetInput>()->SetFocus(nullptr);
}

// Cuts the value to characterLimit code points; 0 or less means no limit. contentType is not
// applied here, unlike in InsertText, and onChange fires even if the text stays the same.
void TextInput::SetText(std::string value) {
    if (characterLimit > 0 && CodePoints(value) > static_cast<size_t>(characterLimit)) {
        size_t n = 0, i = 0;
        // Stops at the lead byte of the first code point too many, so none is split. With a limit
        // of 3, "añbcd" stops at c, byte 4, and "añb" remains.
        for (; i < value.size(); ++i)
            if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80 &&
                n++ == static_cast<size_t>(characterLimit))
                break;
        value.resize(i);
    }
    text = std::move(value);
    if (onChange) {
        auto fn = onChange;
        fn(*this);
    }
}

// Adds text one code point at a time. Control characters and, for Integer, non-digits are skipped
// without counting; at the limit the rest is dropped. With limit 5 and text "abc", inserting "12",
// a tab and "3" gives "abc12".
void TextInput::InsertText(std::string_view utf8) {
    size_t count = CodePoints(text);
    std::string added;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The top bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so two bytes. A stray
        // continuation byte counts as one, which keeps the loop moving.
        size_t len = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 1;
        std::string_view cp = utf8.substr(i, len);
        i += len;
        if (lead < 0x20 || lead == 0x7F) continue;  // control characters
        if (contentType == InputContent::Integer && !(lead >= '0' && lead <= '9')) continue;
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        added += cp;
        ++count;
    }
    if (added.empty()) return;
    text += added;
    if (onChange) {
        auto fn = onChange;
        fn(*this);
    }
}

void TextInput::Backspace() {
    if (text.empty()) return;
    // Walks back over continuation bytes to the lead byte: "aé" is three bytes, i goes from 3 to
    // 2, and the resize to 1 leaves "a".
    size_t i = text.size();
    while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) --i;
    text.resize(i > 0 ? i - 1 : 0);
    if (onChange) {
        auto fn = onChange;
        fn(*this);
    }
}

void TextInput::Submit() {
    if (onSubmit) {
        auto fn = onSubmit;
        fn(*this);
    }
}

// Brings the label in line with text on each run, so code may also assign text directly.
void TextInput::LateUpdate() {
    Label* l = TargetLabel();
    if (!l) return;
    bool focused = IsFocused();
    bool placeholderShown = text.empty() && !focused && !placeholder.empty();
    // Taken on the first run, before the placeholder can recolour the label.
    if (!hasLabelColor_) {
        labelColor_ = l->color;
        hasLabelColor_ = true;
    }
    if (placeholderShown) {
        if (l->text != placeholder || !(l->color == placeholderColor)) {
            // Saved just when the label is not yet in the placeholder colour, or that colour would
            // be taken for the label's own.
            if (!(l->color == placeholderColor)) labelColor_ = l->color;
            l->text = placeholder;
            l->color = placeholderColor;
        }
    } else {
        // The colour is put back just if the label still shows the placeholder's, so a colour set
        // by other code is kept.
        if (l->color == placeholderColor && !(labelColor_ == placeholderColor))
            l->color = labelColor_;
        l->text = contentType == InputContent::Password ? std::string(CodePoints(text), '*') : text;
    }
    // Visible for the first half of each second of real time, so the blink needs no timer of its
    // own.
    l->showCaret = focused && std::fmod(Time::realtimeSinceStartup, 1.0) < 0.5;
}

void TextInput::OnDisable() {
    Unfocus();
    if (Label* l = label.Get()) l->showCaret = false;
}

// ---------------------------------------------------------------- tweens

void WidgetTween::ResetToBeginning() {
    // Leaves enabled alone, so a finished Once tween must be enabled again to replay.
    elapsed_ = 0;
    Apply(0);
}

// Maps elapsed time to 0 to 1, and stays at 0 through the delay. The lower limit on the duration
// avoids a division by zero.
float WidgetTween::Factor() const {
    float e = elapsed_ - delay;
    if (e <= 0) return 0;
    float d = std::max(duration, 1e-4f);
    float x = e / d;
    switch (style) {
        case TweenStyle::Once:
            return std::min(x, 1.0f);
        case TweenStyle::Loop:
            // Keeps the fraction: 1.2 s at duration 0.5 gives x = 2.4 and a result of 0.4.
            return x - std::floor(x);
        case TweenStyle::PingPong: {
            // Folds the second half of each pair back: x = 3.25 gives p = 1.25 and a result of
            // 0.75.
            float p = std::fmod(x, 2.0f);
            return p > 1 ? 2 - p : p;
        }
    }
    return 0;
}

void WidgetTween::Update() {
    elapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    // During the delay from is written again on each update, because Factor returns 0 then.
    Apply(Factor());
    if (style == TweenStyle::Once && elapsed_ - delay >= duration) enabled = false;
}

void TweenColor::Apply(float t) {
    Color c = Lerp(from, to, t);
    if (auto* w = gameObject().GetComponent<Widget>())
        w->color = c;
    else if (auto* s = gameObject().GetComponent<SpriteRenderer>())
        s->color = c;
}

// Changes alpha alone, so red, green and blue can be set elsewhere. On a Panel the value reaches
// the widgets below through FinalAlpha.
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

// ---------------------------------------------------------------- input pass

WidgetInput& WidgetInput::Instance() { return Engine::Get().GetOrAddSystem<WidgetInput>(); }

void WidgetInput::OnShutdown() {
    SetFocus(nullptr);
    pressedButton_.Reset();
    pressedInput_.Reset();
    dragScroll_.Reset();
    pressCamera_.Reset();
    hovered_.Reset();
}

Vec2 WidgetInput::ScreenToWorld(Camera* camera, Vec2 screen) const {
    return render::MakeCameraView(*camera).canvasToWorld.Apply(Vec3(screen)).xy();
}

// Goes through both lists backwards: a later camera beats an earlier one, and within a camera a
// later item wins. An empty Hit means nothing was found.
WidgetInput::Hit WidgetInput::HitTest(Vec2 screen) {
    render::SceneList list;
    list.Build(Engine::Get(), false);
    for (int ci = static_cast<int>(list.cameras.size()) - 1; ci >= 0; --ci) {
        const auto& view = list.cameras[ci];
        Vec2 world = view.canvasToWorld.Apply(Vec3(screen)).xy();
        for (int i = static_cast<int>(list.widgets.size()) - 1; i >= 0; --i) {
            const render::Item& it = list.widgets[i];
            if (!(it.layerBit & view.cullingMask)) continue;
            if (it.kind == render::ItemKind::ScrollArea) {
                // The kind stands in for a type check, so the list must give ScrollArea to
                // ScrollView components alone; the Widget cast below relies on its three kinds
                // likewise.
                auto* sv = static_cast<ScrollView*>(it.component);
                Vec2 mn, mx;
                if (!sv->dragAnywhere || !sv->ViewBounds(mn, mx)) continue;
                Vec3 local = it.world.Inverse().Apply(Vec3(world));
                if (local.x < mn.x || local.x > mx.x || local.y < mn.y || local.y > mx.y) continue;
                if (!list.InsideClips(it.clip, world)) continue;
                // No widget is returned, so a press on bare scroll area can drag but not click.
                return {nullptr, view.camera, sv};
            }
            if (it.kind != render::ItemKind::Picture && it.kind != render::ItemKind::Label &&
                it.kind != render::ItemKind::Widget)
                continue;
            auto* w = static_cast<Widget*>(it.component);
            if (!w->raycastTarget) continue;
            Vec3 local = it.world.Inverse().Apply(Vec3(world));
            if (!w->ContainsLocal(local.xy()) || !list.InsideClips(it.clip, world)) continue;
            ScrollView* sv = nullptr;
            for (GameObject* o = it.object; o && !sv; o = o->parent())
                for (auto* s : o->GetComponents<ScrollView>())
                    if (s->enabled) {
                        sv = s;
                        break;
                    }
            return {w, view.camera, sv};
        }
    }
    return {};
}

Widget* WidgetInput::WidgetAt(Vec2 screen, Camera** camera) {
    Hit h = HitTest(screen);
    if (camera) *camera = h.camera.Get();
    return h.widget.Get();
}

bool WidgetInput::ScreenPointOf(const Widget& widget, Vec2& screen) {
    // The mask keeps the shift within 0 to 31; a larger one would be undefined for a 32-bit value.
    uint32_t bit = 1u << (static_cast<unsigned>(widget.gameObject().layer) & 31u);
    auto cams = Camera::AllCameras();
    for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
        if (!((*it)->cullingMask & bit)) continue;
        Vec2 mn = widget.RectMin(), mx = widget.RectMax();
        Vec3 world = widget.transform().TransformPoint(Vec3((mn + mx) * 0.5f));
        screen = (*it)->WorldToScreenPoint(world).xy();
        return true;
    }
    return false;
}

namespace {
template <class T>
T* NearestUp(GameObject* o) {
    // A disabled component is returned as well, so Press checks enabled itself.
    for (; o; o = o->parent())
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
}
}  // namespace

void WidgetInput::Press(Vec2 screen) {
    Hit hit = HitTest(screen);
    pressing_ = true;
    dragging_ = false;
    pressPos_ = lastPos_ = screen;
    pressCamera_ = hit.camera;
    dragScroll_ = hit.scroll;
    pressedButton_.Reset();
    pressedInput_.Reset();
    GameObject* obj = hit.widget ? &hit.widget->gameObject() : nullptr;
    if (Button* b = NearestUp<Button>(obj); b && b->isEnabled && b->enabled) {
        pressedButton_ = b;
        b->SetPressed(true);
    }
    if (TextInput* t = NearestUp<TextInput>(obj); t && t->enabled) pressedInput_ = t;
    if (focused_ && focused_.Get() != pressedInput_.Get()) SetFocus(nullptr);
}

void WidgetInput::Move(Vec2 screen) {
    if (screen == lastPos_) return;
    Camera* cam = pressCamera_.Get();
    // Needs a scroll view and a camera; otherwise the press stays a press however far it moves.
    if (!dragging_ && dragScroll_ && cam && (screen - pressPos_).Length() > dragThreshold) {
        dragging_ = true;
        if (Button* b = pressedButton_.Get()) b->SetPressed(false);
        pressedButton_.Reset();
        pressedInput_.Reset();
        dragScroll_->BeginDrag();
        lastPos_ = pressPos_;  // the content follows the finger from where it went down
    }
    if (dragging_) {
        if (dragScroll_ && cam)
            dragScroll_->DragBy(ScreenToWorld(cam, screen) - ScreenToWorld(cam, lastPos_));
    } else if (Button* b = pressedButton_.Get()) {
        // The pressed look follows the finger on and off the button.
        Hit hit = HitTest(screen);
        // pressedButton_ is kept while the finger is off the button, so coming back shows it
        // pressed again.
        b->SetPressed(hit.widget && NearestUp<Button>(&hit.widget->gameObject()) == b);
    }
    lastPos_ = screen;
}

void WidgetInput::Release(Vec2 screen) {
    if (dragging_) {
        if (dragScroll_) dragScroll_->EndDrag();
    } else if (pressedButton_ || pressedInput_) {
        // Hit-tested ahead of SetPressed(false), which can change the scale and thus the button's
        // area.
        Hit hit = HitTest(screen);
        GameObject* obj = hit.widget ? &hit.widget->gameObject() : nullptr;
        if (Button* b = pressedButton_.Get()) {
            b->SetPressed(false);
            if (NearestUp<Button>(obj) == b) b->Click();
        }
        if (TextInput* t = pressedInput_.Get(); t && NearestUp<TextInput>(obj) == t) SetFocus(t);
    }
    pressing_ = false;
    dragging_ = false;
    pressedButton_.Reset();
    pressedInput_.Reset();
    dragScroll_.Reset();
    pressCamera_.Reset();
}

void WidgetInput::OnStage(FrameStage stage) {
    if (stage != FrameStage::Physics) return;
    Input& in = Engine::Get().input();
    Vec2 pos = in.mousePosition();
    // An input that was hidden or disabled must not go on receiving text.
    if (TextInput* f = focused_.Get(); f && !f->isActiveAndEnabled()) SetFocus(nullptr);
    if (in.GetMouseButtonDown()) {
        if (pressing_) Release(lastPos_);  // a release that never arrived
        Press(pos);
    }
    // Move runs before Release, so a jump past the threshold in the release frame counts as a
    // drag, not a click.
    if (pressing_) Move(pos);
    if (in.GetMouseButtonUp() && pressing_) Release(pos);

    // Hover (mouse only matters): re-tested when the pointer moves while nothing is held.
    if (!pressing_ && pos != hoverPos_) {
        hoverPos_ = pos;
        Hit hit = HitTest(pos);
        Button* b = hit.widget ? NearestUp<Button>(&hit.widget->gameObject()) : nullptr;
        if (hovered_.Get() != b) {
            if (Button* old = hovered_.Get()) old->SetHover(false);
            hovered_ = b;
            if (b) b->SetHover(true);
        }
    }
}

void WidgetInput::SetFocus(TextInput* input) {
    TextInput* old = focused_.Get();
    if (old == input) return;
    if (old)
        if (Label* l = old->label.Get()) l->showCaret = false;
    focused_ = input;
    // Without SDL video the focus still changes, and TypeText works.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (input)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

void WidgetInput::TypeText(std::string_view utf8) {
    if (TextInput* t = focused_.Get()) t->InsertText(utf8);
}
void WidgetInput::PressBackspace() {
    if (TextInput* t = focused_.Get()) t->Backspace();
}
void WidgetInput::PressEnter() {
    if (TextInput* t = focused_.Get()) t->Submit();
}

// ---------------------------------------------------------------- registration

namespace {
template <class T>
void WidgetFields(ComponentRegistry::Builder<T>& b) {
    b.Field("enabled", &T::enabled)
        .Field("depth", &T::depth)
        .Field("color", &T::color)
        .Field("size", &T::size)
        .Field("pivot", &T::pivot)
        .Field("raycastTarget", &T::raycastTarget);
}
template <class T>
void TweenFields(ComponentRegistry::Builder<T>& b) {
    b.Field("enabled", &T::enabled)
        .Field("duration", &T::duration)
        .Field("delay", &T::delay)
        .Field("style", &T::style)
        .Field("ignoreTimeScale", &T::ignoreTimeScale)
        .Field("from", &T::from)
        .Field("to", &T::to);
}
}  // namespace

// A component type or field added to this layer needs a line here to be known to the registry
// under its name.
void RegisterWidgetComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<SpriteRenderer>("SpriteRenderer")
        .Field("enabled", &SpriteRenderer::enabled)
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);

    auto widget = r.Register<Widget>("Widget");
    WidgetFields(widget);

    auto picture = r.Register<Picture>("Picture");
    WidgetFields(picture);
    picture.Field("picture", &Picture::picture)
        .Field("fillMethod", &Picture::fillMethod)
        .Field("fillAmount", &Picture::fillAmount)
        .Field("fillOrigin", &Picture::fillOrigin)
        .Field("invert", &Picture::invert)
        .Field("borderMin", &Picture::borderMin)
        .Field("borderMax", &Picture::borderMax);

    auto label = r.Register<Label>("Label");
    WidgetFields(label);
    label.Field("text", &Label::text)
        .Field("font", &Label::font)
        .Field("fontSize", &Label::fontSize)
        .Field("alignment", &Label::alignment)
        .Field("overflow", &Label::overflow)
        .Field("multiLine", &Label::multiLine)
        .Field("outlineColor", &Label::outlineColor)
        .Field("outlineWidth", &Label::outlineWidth);

    r.Register<Slider>("Slider")
        .Field("enabled", &Slider::enabled)
        .Field("value", &Slider::value)
        .Field("foreground", &Slider::foreground)
        .Field("fillMethod", &Slider::fillMethod);

    r.Register<Grid>("Grid")
        .Field("enabled", &Grid::enabled)
        .Field("cellWidth", &Grid::cellWidth)
        .Field("cellHeight", &Grid::cellHeight)
        .Field("maxPerLine", &Grid::maxPerLine)
        .Field("arrangement", &Grid::arrangement)
        .Field("pivot", &Grid::pivot)
        .Field("hideInactive", &Grid::hideInactive);

    r.Register<Panel>("Panel")
        .Field("enabled", &Panel::enabled)
        .Field("alpha", &Panel::alpha)
        .Field("depth", &Panel::depth)
        .Field("clipping", &Panel::clipping)
        .Field("clipSize", &Panel::clipSize)
        .Field("clipOffset", &Panel::clipOffset);

    r.Register<ScrollView>("ScrollView")
        .Field("enabled", &ScrollView::enabled)
        .Field("movement", &ScrollView::movement)
        .Field("content", &ScrollView::content)
        .Field("restrictWithinPanel", &ScrollView::restrictWithinPanel)
        .Field("dragAnywhere", &ScrollView::dragAnywhere)
        .Field("momentumAmount", &ScrollView::momentumAmount)
        .Field("dampen", &ScrollView::dampen)
        .Field("springStrength", &ScrollView::springStrength);

    r.Register<Button>("Button")
        .Field("enabled", &Button::enabled)
        .Field("target", &Button::target)
        .Field("message", &Button::message)
        .Field("isEnabled", &Button::isEnabled)
        .Field("normalPicture", &Button::normalPicture)
        .Field("disabledPicture", &Button::disabledPicture)
        .Field("disabledColor", &Button::disabledColor)
        .Field("hoverColor", &Button::hoverColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("pressScale", &Button::pressScale);

    // Writing text through this field passes by SetText, so neither the limit nor onChange
    // applies.
    r.Register<TextInput>("TextInput")
        .Field("enabled", &TextInput::enabled)
        .Field("text", &TextInput::text)
        .Field("placeholder", &TextInput::placeholder)
        .Field("placeholderColor", &TextInput::placeholderColor)
        .Field("characterLimit", &TextInput::characterLimit)
        .Field("contentType", &TextInput::contentType)
        .Field("label", &TextInput::label);

    auto tc = r.Register<TweenColor>("TweenColor");
    TweenFields(tc);
    auto ta = r.Register<TweenAlpha>("TweenAlpha");
    TweenFields(ta);
    auto ts = r.Register<TweenScale>("TweenScale");
    TweenFields(ts);
}

}  // namespace hl
