#pragma once
#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Tween.h"
#include "platform/base/Math.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Camera;
class Panel;

// Widgets draw themselves: the draw list picks them up as interface drawables and panels as draw
// groups; the renderer knows neither.
//
// Interface widgets live in local units of their object; under an interface camera whose
// orthographicSize is 360, one unit is one design pixel. Each widget covers a rectangle of `size`
// with the object's origin at `pivot` (0,0 bottom-left, 1,1 top-right; centre by default).
// Within a camera they draw after its sprites, sorted by the depth of their nearest panel, then
// by widget depth, then by tree order.

// Base of the interface widgets. A bare Widget draws nothing; with raycastTarget it is an
// invisible touch area (a dialog's full-screen touch blocker, for instance).
class Widget : public render::Drawable {
  public:
    int depth = 0;
    Color color = Color::White();
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    // Catches touches in the interface input pass. The topmost target under the finger gets the
    // touch; a target that is not part of a button, text input or scroll view swallows it.
    bool raycastTarget = false;

    Color* Tint() override { return &color; }

    // The rectangle covered, in local units: `size` (a picture of zero size: its own size).
    virtual Vec2 EffectiveSize() const { return size; }
    Vec2 RectMin() const {
        Vec2 s = EffectiveSize();
        return {-pivot.x * s.x, -pivot.y * s.y};
    }
    Vec2 RectMax() const {
        Vec2 s = EffectiveSize();
        return {(1 - pivot.x) * s.x, (1 - pivot.y) * s.y};
    }
    // Inside the rectangle (local point of this object).
    bool ContainsLocal(Vec2 local) const;
    // Opacity of this widget's colour, and with every panel above it multiplied in.
    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    float FinalAlpha() const;
    // Nearest panel on this object or above it, or none.
    Panel* FindPanel() const;

    bool IsInterface() const override { return true; }
    int DrawOrder() const override { return depth; }
};

// ---------------------------------------------------------------- label

// Overflow lets the text run past `size`; Shrink scales it down (never up) to fit inside.
enum class TextOverflow { Overflow = 0, Shrink = 1 };

// A line (or lines) of text drawn with SDL2_ttf. `font` is a resource path ("Fonts/Body",
// "Fonts/Title") of a .ttf file; `fontSize` and `outlineWidth` are in local units. The text sits
// centred vertically in the rectangle and is aligned horizontally by `alignment`. Newlines break
// lines; with multiLine, long lines also wrap at the rectangle's width.
class Label : public Widget {
  public:
    std::string text;
    std::string font = "Fonts/Body";
    int fontSize = 32;
    TextAlignment alignment = TextAlignment::Center;
    TextOverflow overflow = TextOverflow::Overflow;
    bool multiLine = false;
    Color outlineColor = Color::Black();
    float outlineWidth = 0;
    bool showCaret = false;  // set by a focused TextInput

    // Size of the text as drawn at scale 1, before any shrinking, in local units. Zero when the
    // font is missing or the text is empty.
    Vec2 PrintedSize() const;

    bool Draw(render::DrawContext& context) override;

  private:
    render::TextRequest Request(int px, int wrapPx) const;
    // The shrink-to-fit pixel size, kept until what it was measured for changes (measuring
    // resizes the shared font).
    std::string fitKey_;
    int fitPx_ = 0;
};

// ---------------------------------------------------------------- picture

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

// A picture widget; `picture` is the resource path of the texture shown, stretched over the
// rectangle (a zero size uses the picture's own size). An empty path draws a flat rectangle of
// `color` (dimming panels, bars).
//
// Fill shows only `fillAmount` (0..1) of the picture: Horizontal from the left (fillOrigin 0) or
// the right (1); Vertical from the bottom (0) or the top (1); Radial360 sweeps clockwise around the
// centre starting at the bottom (0), right (1), top (2) or left (3). `invert` flips the side (bars)
// or the sweep direction (radial).
//
// Borders (design pixels of the picture: left, bottom / right, top) make a 9-slice picture whose
// corners keep their size while the middle stretches; radial fill draws unsliced.
class Picture : public Widget {
  public:
    std::string picture;
    bool ShowsPicture() const override { return true; }
    void ShowPicture(const std::string& path) override { picture = path; }
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool invert = false;
    Vec2 borderMin{0, 0};  // left, bottom
    Vec2 borderMax{0, 0};  // right, top

    // The picture's own size in design pixels (cooked pictures are twice that), or zero when it
    // cannot be read.
    Vec2 NativeSize() const;
    // Sets `size` to the picture's own size.
    void MakePixelPerfect();
    Vec2 EffectiveSize() const override;

    void Awake() override;  // starts decoding the picture
    bool Draw(render::DrawContext& context) override;
    void CollectPictures(std::vector<std::string>& out) const override;
};

// ---------------------------------------------------------------- slider

// A bar showing `value` (0..1) as the fill of its foreground picture. The foreground is
// `foreground`, else the descendant named "Foreground", else a picture on the slider's own object.
class Slider : public Component {
  public:
    float value = 1.0f;
    Ref<Picture> foreground;
    FillMethod fillMethod = FillMethod::Horizontal;  // Horizontal or Vertical

    void SetValue(float v);
    Picture* Foreground();
    // Pushes the value into the foreground's fill (also done after every frame's updates).
    void Apply();
    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

// ---------------------------------------------------------------- grid

enum class GridArrangement { Horizontal = 0, Vertical = 1 };

// Lays out its active children in cells: Horizontal fills rows left to right, starting a new row
// below after maxPerLine cells; Vertical fills columns top to bottom, starting a new column to the
// right. maxPerLine 0 means one line. `pivot` says which point of the laid-out block sits at the
// grid's origin (moved by `offset`, in local units): (0,1) its top-left cell (the default),
// (0.5,0.5) its centre. Children that are
// inactive, or being destroyed, take no cell (with hideInactive; otherwise inactive ones keep
// theirs). Lays out at Start, when Reposition() is called, and after the frame's updates when
// repositionNow is set.
class Grid : public Component {
  public:
    float cellWidth = 200;
    float cellHeight = 200;
    int maxPerLine = 0;
    GridArrangement arrangement = GridArrangement::Horizontal;
    Vec2 pivot{0, 1};
    Vec2 offset{0, 0};
    bool hideInactive = true;
    bool repositionNow = false;

    void Reposition();
    void Start() override { Reposition(); }
    void LateUpdate() override;
};

// ---------------------------------------------------------------- panel

// Groups the widgets below it: its alpha multiplies into every descendant widget (and into
// nested panels), its depth orders its widgets against other panels' widgets, and with clipping
// its rectangle (clipSize centred on clipOffset, in the panel's local units) clips everything
// drawn below it. A sprite renderer below a panel draws among the panel's widgets, its
// sortingOrder acting as its depth.
class Panel : public Component, public Fadeable, public render::DrawGroup {
  public:
    float alpha = 1.0f;
    int depth = 0;
    bool clipping = false;
    Vec2 clipSize{1280, 720};
    Vec2 clipOffset{0, 0};

    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    float FinalAlpha() const;
    Vec2 ClipMin() const { return clipOffset - clipSize * 0.5f; }
    Vec2 ClipMax() const { return clipOffset + clipSize * 0.5f; }

    float GroupAlpha() const override { return alpha; }
    int GroupDepth() const override { return depth; }
    bool GroupClip(Vec2& min, Vec2& max) const override {
        min = ClipMin();
        max = ClipMax();
        return clipping;
    }
};

// ---------------------------------------------------------------- scroll view

enum class ScrollMovement { Horizontal = 0, Vertical = 1, Unrestricted = 2 };

// Drags its content (the child `content`, else the child named "Content", else the first child)
// inside the clip rectangle of the panel on its own object. After a drag the content coasts with
// momentum and, with restrictWithinPanel, springs back so that it covers the view (content
// smaller than the view aligns to its top-left). Runs on real time. The content position is the
// content's local position.
class ScrollView : public render::Drawable {
  public:
    ScrollMovement movement = ScrollMovement::Horizontal;
    Ref<GameObject> content;
    bool restrictWithinPanel = true;
    bool dragAnywhere = true;  // a press on the view's empty parts drags too
    float momentumAmount = 1;  // share of the release speed kept as momentum
    float dampen = 9;          // momentum decay per second
    float springStrength = 13;
    float wheelStep = 120;  // local units the content glides per wheel notch

    GameObject* Content();
    Vec3 ContentPosition();
    void SetContentPosition(Vec3 p);
    // Moves the content towards target (content position) until it arrives, strength as in
    // 1 - e^(-strength * dt) of the way per frame.
    void SpringTo(Vec3 target, float strength);
    void StopSpring();  // also stops the momentum
    bool IsSpringing() const { return springing_; }
    bool IsDragging() const { return dragging_; }
    // Content to its start: top-left of the content at the top-left of the view.
    void ResetPosition();
    // Places the content by share of its scroll range: x 0 left .. 1 right, y 0 top .. 1 bottom.
    void SetDragAmount(float x, float y);
    // Content and view rectangles in the scroll view's local units.
    bool ContentBounds(Vec2& min, Vec2& max);
    bool ViewBounds(Vec2& min, Vec2& max);
    // How far the content must move to sit within the view (zero when it does).
    Vec2 ConstrainOffset();
    // Springs (or, instantly, jumps) back within the view; false when already inside.
    bool RestrictWithinBounds(bool instant);

    // Driven by the interface input pass; deltas are in world units.
    void BeginDrag();
    void DragBy(Vec2 worldDelta);
    void EndDrag();
    // A turn of the mouse wheel over the view: the content glides by wheelStep per notch (its
    // spring carries it); a wheel turned up or left shows what lies before, and a vertical wheel
    // scrolls a horizontal view. With restrictWithinPanel the glide stops at the edges.
    void ScrollWheel(Vec2 notches);

    void Start() override;  // makes sure the input pass exists
    void LateUpdate() override;
    void OnDisable() override;

    // In the draw list (drawing nothing) so that touch finds its empty area, below everything
    // of its panel.
    bool IsInterface() const override { return true; }
    int DrawOrder() const override { return INT_MIN; }

  private:
    Vec2 LocalDelta(Vec2 worldDelta);
    Vec2 Axis(Vec2 v) const;
    bool dragging_ = false;
    bool springing_ = false;
    Vec3 springTarget_;
    float springK_ = 13;
    Vec2 velocity_;  // local units per second
    Vec2 pendingDelta_;
    bool coasting_ = false;
};

// ---------------------------------------------------------------- button

// A clickable object. The touch area is the widgets on the button's own object (made raycast
// targets on Awake) and, through them, their children. A click (press and release on the same
// button without dragging a scroll view) sends `message` to the object named `target` (the
// button's own object when empty) with the button's GameObject* as the argument, then calls
// onClick. A disabled button shows disabledPicture / disabledColor and ignores touches.
// hoverColor and pressedColor are used unless they are fully transparent black (the default); the
// hover look then darkens the button slightly.
class Button : public Component {
  public:
    std::string target;
    std::string message;
    std::function<void(Button&)> onClick;
    bool isEnabled = true;
    std::string normalPicture;  // empty: the picture the widget had on Awake
    std::string disabledPicture;
    Color disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    Color hoverColor = Color::Clear();
    Color pressedColor = Color::Clear();
    float pressScale = 0.95f;

    void SetEnabled(bool enabled) { isEnabled = enabled; }
    bool IsPressed() const { return pressed_; }
    // Performs a click as a tap would (no-op while disabled).
    void Click();

    void Awake() override;
    void Start() override;  // makes sure the input pass exists
    void LateUpdate() override { ApplyLook(); }
    void OnDisable() override;

    // Driven by the interface input pass.
    void SetPressed(bool pressed);
    void SetHover(bool hover);
    void ApplyLook();

  private:
    enum class Look { Normal, Hover, Pressed, Disabled };
    Widget* Visual() const;
    Look shown_ = Look::Normal;
    bool pressed_ = false;
    bool hover_ = false;
    bool scaled_ = false;
    Vec3 restScale_{1, 1, 1};
    Color normalColor_ = Color::White();
    std::string awakePicture_;
};

// ---------------------------------------------------------------- text input

enum class InputContent { Standard = 0, Integer = 1, Password = 2 };

// An editable line. A tap focuses it (a tap elsewhere unfocuses); typed text arrives through
// WidgetInput (the desktop window forwards SDL text input there). It shows its text, or
// `placeholder` in placeholderColor while empty and unfocused, through `label` (else the label on
// its own object, else the first label below it); Password shows '*' per character. onChange
// runs after every edit and SetText; onSubmit on Enter. Assigning `text` directly notifies nobody.
class TextInput : public Component {
  public:
    std::string text;
    std::string placeholder;
    Color placeholderColor{0.6f, 0.6f, 0.6f, 1.0f};
    int characterLimit = 0;  // characters (not bytes); 0 = no limit
    InputContent contentType = InputContent::Standard;
    Ref<Label> label;
    std::function<void(TextInput&)> onChange;
    std::function<void(TextInput&)> onSubmit;

    void SetText(std::string value);
    bool IsFocused() const;
    void Focus();
    void Unfocus();
    // Edits as typed: invalid characters for the content type and text past the limit are dropped.
    void InsertText(std::string_view utf8);
    void Backspace();
    void Submit();

    Label* TargetLabel();
    void Awake() override;
    void Start() override;  // makes sure the input pass exists
    void LateUpdate() override;
    void OnDisable() override;

  private:
    bool hasLabelColor_ = false;
    Color labelColor_ = Color::White();
};

// ---------------------------------------------------------------- tween components

enum class TweenStyle { Once = 0, Loop = 1, PingPong = 2 };

// A looping or one-shot animation that runs while the component is enabled; switching it off
// leaves the value where it is. Real time unless ignoreTimeScale is false.
class WidgetTween : public Component {
  public:
    float duration = 1.0f;
    float delay = 0.0f;
    TweenStyle style = TweenStyle::Once;
    bool ignoreTimeScale = true;

    void ResetToBeginning();
    float Factor() const;  // 0..1 of the current position
    void Update() override;

  protected:
    virtual void Apply(float t) = 0;
    float elapsed_ = 0;
};

// Colour of the widget on the same object.
class TweenColor : public WidgetTween {
  public:
    Color from = Color::White();
    Color to = Color::White();

  protected:
    void Apply(float t) override;
};

// Alpha of the panel on the same object, else of its widget.
class TweenAlpha : public WidgetTween {
  public:
    float from = 1.0f;
    float to = 1.0f;

  protected:
    void Apply(float t) override;
};

// Local scale of the object.
class TweenScale : public WidgetTween {
  public:
    Vec3 from{1, 1, 1};
    Vec3 to{1, 1, 1};

  protected:
    void Apply(float t) override;
};

// ---------------------------------------------------------------- input pass

// The interface's touch pass: an engine system run at FrameStage::Physics (just after input is
// polled, before any Update), so handlers of a click see this frame's state. It hit-tests the
// primary finger (design-canvas screen points) against raycast-target widgets under every camera,
// the topmost by draw order first; presses and clicks buttons, drags scroll views (a press that
// moves more than dragThreshold canvas pixels becomes a drag and cancels the press), and focuses
// text inputs; a wheel turn goes to the scroll view under the pointer while no finger is down.
// Created on demand by the interactive widgets.
class WidgetInput : public EngineSystem {
  public:
    static WidgetInput& Instance();
    void OnStage(FrameStage stage) override;
    void OnShutdown() override;

    float dragThreshold = 8.0f;

    // Keyboard for the focused text input.
    void TypeText(std::string_view utf8);
    void PressBackspace();
    void PressEnter();
    TextInput* FocusedInput() const { return focused_.Get(); }
    Button* HoveredButton() const { return hovered_.Get(); }
    void SetFocus(TextInput* input);

    // The topmost raycast-target widget under a screen point, and the camera it was hit through.
    Widget* WidgetAt(Vec2 screen, Camera** camera = nullptr);
    // Screen point of a widget's centre through the topmost camera that draws its layer (for
    // scripted taps); false when no camera shows it.
    static bool ScreenPointOf(const Widget& widget, Vec2& screen);

  private:
    struct Hit {
        Ref<Widget> widget;
        Ref<Camera> camera;
        Ref<ScrollView> scroll;
    };
    Hit HitTest(Vec2 screen);
    void Press(Vec2 screen);
    void Move(Vec2 screen);
    void Release(Vec2 screen);
    Vec2 ScreenToWorld(Camera* camera, Vec2 screen) const;

    Ref<Button> pressedButton_;
    Ref<TextInput> pressedInput_;
    Ref<ScrollView> dragScroll_;
    Ref<Camera> pressCamera_;
    Ref<Button> hovered_;
    Ref<TextInput> focused_;
    Vec2 pressPos_, lastPos_;
    Vec2 hoverPos_{-1e9f, -1e9f};
    bool pressing_ = false;
    bool dragging_ = false;
};

// Registers the widget, sprite and tween component types and their fields (idempotent).
void RegisterWidgetComponents();

}  // namespace hl
