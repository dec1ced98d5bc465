/*
 * Binds the fields of sprite, widget, layout, input and tween components to string names, so that
 * values given as JSON can reach the C++ members. Two templates hold the field lists that several
 * types share; RegisterWidgetComponents combines them with each type's own fields through the
 * builder it gets from Register. The strings are the names that data has to use, so changing one
 * breaks data written with the old name, while renaming only the C++ member does not.
 */
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "platform/ui/ScreenAnchor.h"
#include "platform/ui/Widgets.h"

namespace hl {

// ---------------------------------------------------------------- registration

namespace {
template <class T>
void WidgetFields(ComponentRegistry::Builder<T>& b) {
    // Each T reaches these members through Widget or its bases, so a field added here appears on
    // Widget, Picture and Label alike.
    b.Field("enabled", &T::enabled)
        .Field("depth", &T::depth)
        .Field("color", &T::color)
        .Field("size", &T::size)
        .Field("pivot", &T::pivot)
        .Field("raycastTarget", &T::raycastTarget);
}
template <class T>
void TweenFields(ComponentRegistry::Builder<T>& b) {
    // from and to are declared in each concrete tween with different types (Color, float, Vec3),
    // so this has to be a template over T and cannot take a WidgetTween.
    b.Field("enabled", &T::enabled)
        .Field("duration", &T::duration)
        .Field("delay", &T::delay)
        .Field("style", &T::style)
        .Field("ignoreTimeScale", &T::ignoreTimeScale)
        .Field("from", &T::from)
        .Field("to", &T::to);
}
}  // namespace

// There is no guard here: a repeated call runs every registration again.
void RegisterWidgetComponents() {
    auto& r = ComponentRegistry::Get();
    // A sprite is ordered by sortingOrder and has none of the widget rectangle fields, so it lists
    // its own fields instead of using WidgetFields.
    r.Register<SpriteRenderer>("SpriteRenderer")
        .Field("enabled", &SpriteRenderer::enabled)
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);

    // WidgetFields takes a non-const reference, so the builder is kept in a named variable.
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
    // showCaret is not bound because a focused TextInput sets it at run time.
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

    // Unlike a widget's pivot, this one picks a point of the laid-out block of cells.
    // repositionNow stays unbound, as it is a run-time request for a new layout.
    r.Register<Grid>("Grid")
        .Field("enabled", &Grid::enabled)
        .Field("cellWidth", &Grid::cellWidth)
        .Field("cellHeight", &Grid::cellHeight)
        .Field("maxPerLine", &Grid::maxPerLine)
        .Field("arrangement", &Grid::arrangement)
        .Field("pivot", &Grid::pivot)
        .Field("offset", &Grid::offset)
        .Field("hideInactive", &Grid::hideInactive);

    // With the default clipSize of 1280 x 720 and a clipOffset of 0,0 the clip rectangle runs from
    // -640,-360 to 640,360.
    r.Register<Panel>("Panel")
        .Field("enabled", &Panel::enabled)
        .Field("alpha", &Panel::alpha)
        .Field("depth", &Panel::depth)
        .Field("clipping", &Panel::clipping)
        .Field("clipSize", &Panel::clipSize)
        .Field("clipOffset", &Panel::clipOffset);

    r.Register<ScreenAnchor>("ScreenAnchor")
        .Field("enabled", &ScreenAnchor::enabled)
        .Custom("edge",
                [](ScreenAnchor& a, const nlohmann::json& j, FieldContext& ctx) {
                    // The type test comes first because get<std::string>() throws on a JSON value
                    // that is not a string. A number such as 3 therefore ends in ctx.Fail with the
                    // value quoted, just like an unknown edge name.
                    if (!j.is_string() || !ScreenAnchor::ParseEdge(j.get<std::string>(), a.edge))
                        ctx.Fail(
                            "expected one of Left, Right, Top, Bottom, TopLeft, TopRight, "
                            "BottomLeft, BottomRight, got " +
                            FieldContext::Quote(j));
                })
        .Field("margin", &ScreenAnchor::margin)
        .Field("size", &ScreenAnchor::size)
        .Field("pivot", &ScreenAnchor::pivot);

    r.Register<ScrollView>("ScrollView")
        .Field("enabled", &ScrollView::enabled)
        .Field("movement", &ScrollView::movement)
        .Field("content", &ScrollView::content)
        .Field("restrictWithinPanel", &ScrollView::restrictWithinPanel)
        .Field("dragAnywhere", &ScrollView::dragAnywhere)
        .Field("momentumAmount", &ScrollView::momentumAmount)
        .Field("dampen", &ScrollView::dampen)
        .Field("springStrength", &ScrollView::springStrength);

    // enabled switches the component, while isEnabled decides whether the button takes clicks and
    // which look it shows. onClick is a C++ callback and is not bound, so a button set up from
    // data acts through target and message.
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

    // text is bound as a plain member, so filling it from data bypasses SetText and does not run
    // onChange.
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
