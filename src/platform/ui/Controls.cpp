/*
 * Holds the state behind buttons and text fields and shows it through the widgets on their
 * objects. A button combines its enabled, pressed and hover flags into one look and recolours its
 * widget only when that look changes; a click first sends a message by name, then runs the
 * handler. A text field edits its own UTF-8 string by whole code points, and LateUpdate carries
 * the result to a label as text, asterisks or placeholder. Both ask for the shared input pass in
 * Start, and focus lives in that pass, not in the field.
 */
#include <spdlog/spdlog.h>

#include <cmath>

#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {

bool IsClear(const Color& c) { return c == Color::Clear(); }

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

// ---------------------------------------------------------------- button

Widget* Button::Visual() const { return gameObject().GetComponent<Widget>(); }

void Button::Awake() {
    MakeTouchable(gameObject(), nullptr);
    if (Widget* v = Visual()) {
        normalColor_ = v->color;
        if (auto* p = dynamic_cast<Picture*>(v)) awakePicture_ = p->picture;
    }
}

// The input pass is created here rather than on Awake: Awake may run inside an engine stage
// (a tween callback opening a dialog), where no system may be added.
void Button::Start() { WidgetInput::Instance(); }

void Button::ApplyLook() {
    Widget* v = Visual();
    if (!v) return;
    // Disabled outranks pressed, and pressed outranks hover. A press without a pressedColor shows
    // the normal look even under the pointer, because hover needs the button not to be pressed.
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
    // The look's alpha is multiplied by the normal one, so a button at alpha 0.5 tinted with an
    // opaque colour stays at 0.5.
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
    // The picture can change only on the way into or out of the disabled look; hover and press
    // leave it alone.
    if (pic) {
        if (want == Look::Disabled && !disabledPicture.empty())
            pic->picture = disabledPicture;
        else if (shown == Look::Disabled)
            pic->picture = normalPicture.empty() ? awakePicture_ : normalPicture;
    }
    shown = want;
}

void Button::SetPressed(bool pressed) {
    // A repeated press must stop here, or restScale_ would be overwritten with the already scaled
    // size.
    if (pressed == pressed_) return;
    pressed_ = pressed;
    Transform& t = transform();
    if (pressed && pressScale != 1.0f) {
        restScale_ = t.localScale;
        t.localScale = restScale_ * pressScale;
        scaled_ = true;
    } else if (!pressed && scaled_) {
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
    // The message may destroy this button, so the reference is tested again before onClick is
    // touched.
    Ref<Button> self(this);
    GameObject* me = &gameObject();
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
    SetPressed(false);
    hover_ = false;
    // SetPressed returns early when the button was not pressed, so the cleared hover still needs
    // its own refresh.
    ApplyLook();
}

// ---------------------------------------------------------------- text input

Label* TextInput::TargetLabel() {
    if (Label* l = label.Get()) return l;
    Label* l = gameObject().GetComponent<Label>();
    if (!l) l = gameObject().GetComponentInChildren<Label>(true);
    if (l) label = l;
    return l;
}

void TextInput::Awake() { MakeTouchable(gameObject(), TargetLabel()); }

void TextInput::Start() { WidgetInput::Instance(); }

bool TextInput::IsFocused() const {
    auto* input = Engine::Get().GetSystem<WidgetInput>();
    return input && input->FocusedInput() == this;
}
void TextInput::Focus() { WidgetInput::Instance().SetFocus(this); }
void TextInput::Unfocus() {
    if (IsFocused()) Engine::Get().GetSystem<WidgetInput>()->SetFocus(nullptr);
}

void TextInput::SetText(std::string value) {
    if (characterLimit > 0 && CodePoints(value) > static_cast<size_t>(characterLimit)) {
        size_t n = 0, i = 0;
        // Stops at the first byte of the code point past the limit, so no character is split. With
        // limit 2, "aéb" has lead bytes at 0, 1 and 3; the cut falls at 3 and leaves "aé".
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

void TextInput::InsertText(std::string_view utf8) {
    size_t count = CodePoints(text);
    std::string added;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length of the sequence; a byte that fits no pattern counts as
        // one, and substr shortens a sequence that the input cuts off.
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
    // Input that was filtered out entirely does not reach onChange.
    if (added.empty()) return;
    text += added;
    if (onChange) {
        auto fn = onChange;
        fn(*this);
    }
}

void TextInput::Backspace() {
    if (text.empty()) return;
    size_t i = text.size();
    while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) --i;
    // i now stands just past the lead byte, so one less removes the whole code point: for the two
    // bytes of "é" it stops at 1 and the size becomes 0.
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

void TextInput::LateUpdate() {
    Label* l = TargetLabel();
    if (!l) return;
    bool focused = IsFocused();
    bool placeholderShown = text.empty() && !focused && !placeholder.empty();
    if (!hasLabelColor_) {
        labelColor_ = l->color;
        hasLabelColor_ = true;
    }
    if (placeholderShown) {
        if (l->text != placeholder || !(l->color == placeholderColor)) {
            // The label's colour doubles as the sign that the placeholder is up, so a colour set
            // by other code is saved before it is overwritten.
            if (!(l->color == placeholderColor)) labelColor_ = l->color;
            l->text = placeholder;
            l->color = placeholderColor;
        }
    } else {
        if (l->color == placeholderColor && !(labelColor_ == placeholderColor))
            l->color = labelColor_;
        // One asterisk per code point, not per byte.
        l->text = contentType == InputContent::Password ? std::string(CodePoints(text), '*') : text;
    }
    // Blinks by the fraction of the clock: 3.2 shows the caret, 3.7 hides it.
    l->showCaret = focused && std::fmod(Time::realtimeSinceStartup, 1.0) < 0.5;
}

void TextInput::OnDisable() {
    Unfocus();
    if (Label* l = label.Get()) l->showCaret = false;
}

}  // namespace hl
