/*
 * Builds small interface scenes and drives them with scripted pointer, wheel and keyboard input to
 * pin down how grids, buttons, scroll views, text inputs, sliders and tweens behave. Pointer and
 * wheel input is handed to the engine's input object and judged after the following Tick, so a
 * test places widgets, feeds input, runs frames and then reads positions, colours, texts or logged
 * clicks. Typed keys go straight to the shared WidgetInput instance instead. The table-driven
 * tests build a fresh scene for each row, so no widget carries over to the next. Time::timeScale
 * is global, and the tests that set it to 0 check that widgets go on moving by real time.
 */
#include "platform/ui/Widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

// Canvas point of an interface position (the interface camera sits at the origin).
Vec2 Screen(float x, float y) { return {640 + x, 360 + y}; }

// Plays the part of the object a button names as its target: it accepts just the "Button_OnClick"
// message and logs the sender's name, so the list shows both how many clicks arrived and who sent
// them.
struct Receiver : Component {
    std::vector<std::string> clicks;
    bool OnMessage(std::string_view name, const MessageArg& arg) override {
        if (name != "Button_OnClick") return false;
        // A null sender is logged as "(none)" instead of being dereferenced, so it shows up as a
        // mismatch in the list rather than a crash.
        GameObject* go = ArgAs<GameObject*>(arg);
        clicks.push_back(go ? go->name : "(none)");
        return true;
    }
};

// An engine with one interface camera: one unit = one design pixel, layer "UI".
struct UiStage {
    // Declared before the engine and therefore destroyed after it, so the scratch resources
    // outlive every object the engine holds.
    test::ScratchResources res;
    Engine engine;
    Camera* camera = nullptr;

    UiStage() {
        auto* cam = engine.CreateObject("Camera");
        camera = cam->AddComponent<Camera>();
        // The size is half the view's height: 360 gives a canvas 720 units tall, which is why
        // Screen() adds 360 to y.
        camera->orthographicSize = 360;
        camera->cullingMask = Layers::Mask({"UI"});
    }
    // Puts the object on the "UI" layer, the one layer the stage's camera shows; without it a
    // widget would be outside the camera's mask. The position is local, so it counts from the
    // parent when one is given.
    GameObject* Obj(const std::string& name, Vec3 pos = {}, GameObject* parent = nullptr) {
        auto* o = engine.CreateObject(name, parent);
        o->SetLayerByName("UI");
        o->transform().localPosition = pos;
        return o;
    }
    // Returns the picture rather than its object; tests reach the object through gameObject() to
    // add a Button or TextInput beside it.
    Picture* Pic(const std::string& name, Vec3 pos, Vec2 size, GameObject* parent = nullptr) {
        auto* p = Obj(name, pos, parent)->AddComponent<Picture>();
        p->size = size;
        return p;
    }
    // Ticks once with the pointer down and once after the release, so the widgets see a held frame
    // between the two, as with a real finger.
    void Tap(Vec2 at) {
        engine.input().PressAt(at);
        engine.Tick(test::kFrame);
        engine.input().ReleaseAt(at);
        engine.Tick(test::kFrame);
    }
    // The path needs at least one point, because front() and back() are read unchecked. Each point
    // gets its own frame and the release one more: three points take four ticks.
    void Drag(std::vector<Vec2> path) {
        engine.input().PressAt(path.front());
        engine.Tick(test::kFrame);
        for (size_t i = 1; i < path.size(); ++i) {
            engine.input().MoveTo(path[i]);
            engine.Tick(test::kFrame);
        }
        engine.input().ReleaseAt(path.back());
        engine.Tick(test::kFrame);
    }
};

}  // namespace

// Cells are 100 x 50 and lines run downwards. In "rows of two" child 2 starts the second row at
// (0, -50). A centred pivot shifts the block by half its extent, so three cells in one line land
// at -100, 0 and 100. The offset is added last: the centred column's 50, 0 and -50 become 420, 370
// and 320 with an offset y of 370.
TEST(Grid, RepositionLaysOutActiveChildrenInCells) {
    struct Case {
        const char* what;
        GridArrangement arrangement;
        int maxPerLine;
        Vec2 pivot;
        int children;
        int inactive;   // index or -1
        int destroyed;  // index or -1
        bool hideInactive;
        std::vector<Vec2> expected;  // per child; (999, 999) = left alone
        Vec2 offset{0, 0};
    };
    // Equals the position each child is given before the layout, so a child the grid leaves alone
    // matches it without a special case in the checks.
    const Vec2 kept{999, 999};
    const std::vector<Case> cases{
        {"rows of two",
         GridArrangement::Horizontal,
         2,
         {0, 1},
         3,
         -1,
         -1,
         true,
         {{0, 0}, {100, 0}, {0, -50}}},
        {"columns of two",
         GridArrangement::Vertical,
         2,
         {0, 1},
         3,
         -1,
         -1,
         true,
         {{0, 0}, {0, -50}, {100, 0}}},
        {"one centred line",
         GridArrangement::Horizontal,
         0,
         {0.5f, 0.5f},
         3,
         -1,
         -1,
         true,
         {{-100, 0}, {0, 0}, {100, 0}}},
        {"centred block",
         GridArrangement::Horizontal,
         2,
         {0.5f, 0.5f},
         4,
         -1,
         -1,
         true,
         {{-50, 25}, {50, 25}, {-50, -25}, {50, -25}}},
        {"inactive child takes no cell",
         GridArrangement::Horizontal,
         0,
         {0, 1},
         3,
         1,
         -1,
         true,
         {{0, 0}, kept, {100, 0}}},
        {"inactive child keeps its cell",
         GridArrangement::Horizontal,
         0,
         {0, 1},
         3,
         1,
         -1,
         false,
         {{0, 0}, {100, 0}, {200, 0}}},
        {"child destroyed this frame takes no cell",
         GridArrangement::Horizontal,
         0,
         {0, 1},
         3,
         -1,
         0,
         true,
         {kept, {0, 0}, {100, 0}}},
        {"centred column moved by the offset",
         GridArrangement::Vertical,
         0,
         {0, 0.5f},
         3,
         -1,
         -1,
         true,
         {{130, 420}, {130, 370}, {130, 320}},
         {130, 370}},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto* root = engine.CreateObject("Buttons");
        auto* grid = root->AddComponent<Grid>();
        grid->cellWidth = 100;
        grid->cellHeight = 50;
        grid->maxPerLine = c.maxPerLine;
        grid->arrangement = c.arrangement;
        grid->pivot = c.pivot;
        grid->hideInactive = c.hideInactive;
        grid->offset = c.offset;
        std::vector<GameObject*> kids;
        for (int i = 0; i < c.children; ++i) {
            kids.push_back(engine.CreateObject("Cell" + std::to_string(i), root));
            // The z of 7 lets the checks show that the layout writes x and y and leaves depth
            // alone.
            kids.back()->transform().localPosition = {999, 999, 7};
        }
        if (c.inactive >= 0) kids[c.inactive]->SetActive(false);
        // No tick runs between Destroy and Reposition, so the grid has to skip a child that is
        // marked for destruction but still readable in the checks below.
        if (c.destroyed >= 0) engine.Destroy(kids[c.destroyed]);
        grid->Reposition();
        for (int i = 0; i < c.children; ++i) {
            Vec3 p = kids[i]->transform().localPosition;
            EXPECT_NEAR(p.x, c.expected[i].x, 1e-4) << c.what << ", child " << i;
            EXPECT_NEAR(p.y, c.expected[i].y, 1e-4) << c.what << ", child " << i;
            EXPECT_EQ(p.z, 7) << c.what;
        }
    }
}

// Each row changes one condition of a plain tap and expects the target's message and the onClick
// callback to agree on the number of clicks.
TEST(Button, ScriptedTapsClickOnceUnlessDisabledBlockedOrReleasedElsewhere) {
    enum class Tap { Separate, SameFrame, ReleaseOff };
    struct Case {
        const char* what;
        bool enabled;
        bool blocker;     // full-screen raycast target above the button
        bool decoration;  // picture above the button that catches nothing
        Tap tap;
        int clicks;
    };
    for (const Case& c :
         {Case{"press then release", true, false, false, Tap::Separate, 1},
          Case{"press and release in one frame", true, false, false, Tap::SameFrame, 1},
          Case{"disabled", false, false, false, Tap::Separate, 0},
          Case{"touch blocker above", true, true, false, Tap::Separate, 0},
          Case{"decoration above", true, false, true, Tap::Separate, 1},
          Case{"released off the button", true, false, false, Tap::ReleaseOff, 0}}) {
        UiStage st;
        auto* root = st.Obj("UI Root");
        auto* receiver = root->AddComponent<Receiver>();
        // Centred at (740, 410) on the canvas, the button covers x 640 to 840 and y 370 to 450.
        st.Pic("Button_Play", {100, 50, 0}, {200, 80}, root);
        GameObject* bo = st.engine.Find("Button_Play");
        auto* button = bo->AddComponent<Button>();
        button->target = "UI Root";
        button->message = "Button_OnClick";
        int calls = 0;
        // Adds 1 only when the callback is handed this very button, so a call with another one
        // would leave the count short.
        button->onClick = [&](Button& b) { calls += &b == button; };
        button->isEnabled = c.enabled;
        if (c.blocker) {
            auto* dialog = st.Obj("Dialog Root");
            // The dialog's panel depth puts the whole dialog above the button, and the picture
            // below it covers the full 1280 x 720 canvas, so the press never gets through.
            dialog->AddComponent<Panel>()->depth = 50;
            st.Pic("BlockTouch", {}, {1280, 720}, dialog)->raycastTarget = true;
        }
        // Lies over the whole button at a greater depth, but raycastTarget is left unset, so the
        // press has to fall through to the button.
        if (c.decoration) st.Pic("Shine", {100, 50, 0}, {300, 300})->depth = 10;
        st.engine.Tick(test::kFrame);

        Vec2 at = Screen(100, 50);
        // Press and release both arrive before a single tick; the click must not be lost although
        // no frame ever saw the pointer held down.
        if (c.tap == Tap::SameFrame) {
            st.engine.input().PressAt(at);
            st.engine.input().ReleaseAt(at);
            st.engine.Tick(test::kFrame);
        } else {
            st.engine.input().PressAt(at);
            st.engine.Tick(test::kFrame);
            // The pressed look, a scale of 0.95, is expected just where the press reaches a
            // working button; the disabled and blocked rows skip this check.
            if (c.enabled && !c.blocker) {
                EXPECT_FLOAT_EQ(bo->transform().localScale.x, 0.95f) << c.what;
            }
            // The off-button release is at canvas point (240, 60), far left of the button's edge
            // at x 640.
            Vec2 up = c.tap == Tap::ReleaseOff ? Screen(-400, -300) : at;
            st.engine.input().MoveTo(up);
            st.engine.input().ReleaseAt(up);
            st.engine.Tick(test::kFrame);
        }
        // Spare frames let the scale return to 1 and would reveal a click that was delivered late
        // or twice.
        st.engine.RunFrames(3);
        // Builds a list of c.clicks copies of the name, so a row expecting 0 compares with an
        // empty list.
        EXPECT_EQ(receiver->clicks, std::vector<std::string>(c.clicks, "Button_Play")) << c.what;
        EXPECT_EQ(calls, c.clicks) << c.what;
        EXPECT_FLOAT_EQ(bo->transform().localScale.x, 1.0f) << c.what;
    }
}

TEST(Button, TemplateFieldsAndDisabledLook) {
    // Both registrations come before the template is instantiated, since its components are given
    // by type name and have to be looked up.
    RegisterPlatformComponents();
    RegisterWidgetComponents();
    UiStage st;
    // The button starts disabled and the picture says nothing of raycastTarget, so the checks
    // below can show that adding the button is what makes it a touch target. The caption's
    // alignment is given as a number, 0, which must load as Left.
    st.res.dir.Write("Prefabs/Test/PlayButton.json", R"({
        "name": "Button_Play", "layer": "UI", "position": [0, -100],
        "components": [
            {"type": "Picture", "picture": "Textures/UI/Play", "size": [240, 90], "color": [1, 1, 1, 1]},
            {"type": "Button", "target": "UI Root", "message": "Button_OnClick", "isEnabled": false,
             "disabledPicture": "Textures/UI/Play_Off", "disabledColor": [0.5, 0.5, 0.5, 1]}
        ],
        "children": [{"name": "Caption", "layer": "UI",
                      "components": [{"type": "Label", "text": "Play", "fontSize": 40, "alignment": 0}]}]
    })");
    auto* root = st.Obj("UI Root");
    auto* receiver = root->AddComponent<Receiver>();
    std::string err;
    GameObject* bo =
        st.engine.Instantiate(Resources::LoadTemplate("Prefabs/Test/PlayButton"), root, &err);
    ASSERT_NE(bo, nullptr) << err;
    auto* button = bo->GetComponent<Button>();
    auto* pic = bo->GetComponent<Picture>();
    // Both pointers are dereferenced from here on, so a missing component ends the test at this
    // point.
    ASSERT_TRUE(button && pic);
    EXPECT_TRUE(pic->raycastTarget);  // a button's own widget is its touch area
    EXPECT_EQ(bo->GetComponentInChildren<Label>()->alignment, TextAlignment::Left);
    st.engine.Tick(test::kFrame);
    EXPECT_EQ(pic->picture, "Textures/UI/Play_Off");
    EXPECT_EQ(pic->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    Vec2 centre;
    // Works out the canvas point from the picture itself: local (0, -100) under a root at the
    // origin gives (640, 260).
    ASSERT_TRUE(WidgetInput::ScreenPointOf(*pic, centre));
    EXPECT_EQ(centre, Screen(0, -100));
    st.Tap(centre);
    EXPECT_TRUE(receiver->clicks.empty());

    button->SetEnabled(true);
    st.engine.input().MoveTo(Screen(-500, 300));  // the pointer rests elsewhere: no hover look
    st.engine.Tick(test::kFrame);
    // Enabling must bring back the picture and colour the template gave, not leave the disabled
    // ones in place.
    EXPECT_EQ(pic->picture, "Textures/UI/Play");
    EXPECT_EQ(pic->color, Color::White());
    // The picture is 240 wide, so its right edge lies 120 from the centre and x 110 is 10 units
    // inside it.
    st.Tap(Screen(110, -100));  // near the edge, still inside
    EXPECT_EQ(receiver->clicks, std::vector<std::string>{"Button_Play"});
}

// A hoverColor of Clear counts as none named, and the white picture then darkens to 0.82 per
// channel. A named colour is shown as it is, and a disabled button keeps its grey.
TEST(Button, PointerOverAnEnabledButtonShowsTheHoverLookAndLeavingRestoresIt) {
    struct Case {
        const char* what;
        Color hoverColor;
        bool enabled;
        Color over;  // the picture's colour while the pointer is over the button
    };
    const Color tint{0.5f, 0.8f, 1.0f, 1.0f};
    for (const Case& c :
         {Case{"no colour named: a slight darkening",
               Color::Clear(),
               true,
               {0.82f, 0.82f, 0.82f, 1}},
          Case{"the template's colour", tint, true, tint},
          Case{"disabled keeps its look", Color::Clear(), false, {0.5f, 0.5f, 0.5f, 1}}}) {
        UiStage st;
        Picture* pic = st.Pic("Button_Play", {100, 50, 0}, {200, 80});
        auto* button = pic->gameObject().AddComponent<Button>();
        button->hoverColor = c.hoverColor;
        button->isEnabled = c.enabled;
        st.engine.Tick(test::kFrame);
        // Read after the first tick, when the disabled grey has already been applied; leaving the
        // button must bring back this colour, which is not white in every row.
        const Color rest = pic->color;

        st.engine.input().MoveTo(Screen(100, 50));
        st.engine.Tick(test::kFrame);
        EXPECT_EQ(pic->color, c.over) << c.what;
        // Holds for the disabled row too: the button is still reported as hovered although its
        // look does not change.
        EXPECT_EQ(WidgetInput::Instance().HoveredButton(), button) << c.what;

        st.engine.input().MoveTo(Screen(-500, 300));
        st.engine.Tick(test::kFrame);
        EXPECT_EQ(pic->color, rest) << c.what;
        EXPECT_EQ(WidgetInput::Instance().HoveredButton(), nullptr) << c.what;
    }
}

// Releases the content beyond a bound and checks that it overshoots first, then settles on the
// bound, with no item clicked along the way.
TEST(ScrollView, DragPastAnEdgeSpringsBackWithoutClicking) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;
        float boundX;
    };
    // Content spans 1000 units across a 400-unit view: positions -600..0 keep it covering the view.
    for (const Case& c :
         {Case{"past the left edge", {Screen(0, 0), Screen(60, 0), Screen(160, 0)}, 0.0f},
          Case{"past the right edge",
               {Screen(150, 0), Screen(-50, 0), Screen(-250, 0), Screen(-450, 0)},
               -600.0f}}) {
        UiStage st;
        auto* view = st.Obj("LevelSelect");
        auto* panel = view->AddComponent<Panel>();
        panel->clipping = true;
        panel->clipSize = {400, 200};
        auto* scroll = view->AddComponent<ScrollView>();
        auto* content = st.Obj("Content", {}, view);
        int clicks = 0;
        // Five items 200 wide, centred at -100 to 700, fill -200..800 without gaps. Each one is a
        // button, so a drag that ended as a tap would raise the click count.
        for (int i = 0; i < 5; ++i) {
            auto* item =
                st.Pic("Item" + std::to_string(i), {-100.0f + 200 * i, 0, 0}, {200, 200}, content);
            item->gameObject().AddComponent<Button>()->onClick = [&](Button&) { ++clicks; };
        }
        // Off-view items catch nothing: clipped away.
        st.engine.Tick(test::kFrame);
        // The right-edge row starts in the middle: its pointer travels 600 to the left, which from
        // -300 aims at -900, well past the bound of -600. The other row starts at 0, already on
        // its bound.
        if (c.boundX < 0) scroll->SetContentPosition({-300, 0, 0});
        st.Drag(c.path);
        float released = scroll->ContentPosition().x;
        // More than 20 units of overshoot is required on the side being tested; without it the
        // settling check could pass with no spring at all.
        EXPECT_TRUE(c.boundX == 0 ? released > 20 : released < c.boundX - 20)
            << c.what << ": " << released;
        st.engine.RunFrames(120);
        EXPECT_NEAR(scroll->ContentPosition().x, c.boundX, 0.5f) << c.what;
        EXPECT_FALSE(scroll->IsSpringing()) << c.what;
        // Compared exactly, as a sideways drag must not touch y at all.
        EXPECT_EQ(scroll->ContentPosition().y, 0) << c.what;
        EXPECT_EQ(clicks, 0) << c.what;
    }
}

TEST(ScrollView, DragAmountResetAndSpringTarget) {
    UiStage st;
    auto* view = st.Obj("Map");
    auto* panel = view->AddComponent<Panel>();
    panel->clipping = true;
    panel->clipSize = {400, 200};
    auto* scroll = view->AddComponent<ScrollView>();
    auto* content = st.Obj("Content", {}, view);
    st.Pic("Wide", {300, 0, 0}, {1000, 200}, content);  // spans -200..800
    // Amount 1 shows the far end: the content's right edge at 800 has to meet the view's at 200,
    // hence -600. No frame has run yet, so the extent must be worked out during the call.
    scroll->SetDragAmount(1, 0);
    EXPECT_NEAR(scroll->ContentPosition().x, -600, 1e-3);
    // Back at the start, the content's left edge at -200 meets the view's left edge, so the
    // position is 0.
    scroll->ResetPosition();
    EXPECT_NEAR(scroll->ContentPosition().x, 0, 1e-3);
    // The larger second argument has to arrive exactly within 60 frames; the call with 13 further
    // down gets 120 frames and a tolerance of half a unit.
    scroll->SpringTo({-250, 0, 0}, 100);
    st.engine.RunFrames(60);
    EXPECT_FALSE(scroll->IsSpringing());
    EXPECT_NEAR(scroll->ContentPosition().x, -250, 1e-3);
    // With time frozen the view still moves: it runs on real time.
    Time::timeScale = 0;
    scroll->SpringTo({-100, 0, 0}, 13);
    st.engine.RunFrames(120);
    EXPECT_NEAR(scroll->ContentPosition().x, -100, 0.5f);
}

// The wheel over a view glides its content a step per notch and, restricted, stops at its edges;
// a wheel elsewhere or while a finger drags does nothing.
TEST(ScrollView, WheelGlidesTheContentOverTheView) {
    // One notch is worth 120 units. Two notches down on a horizontal view move the content by
    // -240, while one down on a vertical view moves it by +120, inside the 0..300 that the
    // content's height allows. Twenty notches ask for -2400 and stop at -600.
    struct Case {
        const char* what;
        ScrollMovement movement;
        Vec2 at;
        Vec2 notches;
        bool restrict;
        Vec2 expected;
    };
    // Content spans -200..800 (x) and -400..100 (y) over a 400 x 200 view centred at the origin.
    const Case cases[] = {
        {"down on a horizontal view shows what lies right",
         ScrollMovement::Horizontal,
         Screen(0, 0),
         {0, -2},
         true,
         {-240, 0}},
        {"right on a horizontal view",
         ScrollMovement::Horizontal,
         Screen(0, 0),
         {1, 0},
         true,
         {-120, 0}},
        {"up at the start stays at the edge",
         ScrollMovement::Horizontal,
         Screen(0, 0),
         {0, 3},
         true,
         {0, 0}},
        {"up at the start, unrestricted",
         ScrollMovement::Horizontal,
         Screen(0, 0),
         {0, 1},
         false,
         {120, 0}},
        {"far down stops at the far edge",
         ScrollMovement::Horizontal,
         Screen(0, 0),
         {0, -20},
         true,
         {-600, 0}},
        {"down on a vertical view",
         ScrollMovement::Vertical,
         Screen(0, 0),
         {0, -1},
         true,
         {0, 120}},
        {"outside the view", ScrollMovement::Horizontal, Screen(0, 200), {0, -2}, true, {0, 0}},
    };
    for (const Case& c : cases) {
        UiStage st;
        auto* view = st.Obj("Map");
        auto* panel = view->AddComponent<Panel>();
        panel->clipping = true;
        panel->clipSize = {400, 200};
        auto* scroll = view->AddComponent<ScrollView>();
        scroll->movement = c.movement;
        scroll->restrictWithinPanel = c.restrict;
        auto* content = st.Obj("Content", {}, view);
        st.Pic("Wide", {300, -150, 0}, {1000, 500}, content);
        st.engine.Tick(test::kFrame);
        // Taken after a tick, so the expected values are distances moved and do not depend on
        // where the view first places its content.
        Vec3 start = scroll->ContentPosition();
        st.engine.input().MoveTo(c.at);
        // The wheel is turned once and the frames after it play out the glide, so the check sees
        // where it ends and not a point on the way.
        st.engine.input().Scroll(c.notches);
        st.engine.RunFrames(90);
        Vec3 moved = scroll->ContentPosition() - start;
        EXPECT_NEAR(moved.x, c.expected.x, 0.5f) << c.what;
        EXPECT_NEAR(moved.y, c.expected.y, 0.5f) << c.what;
    }

    UiStage st;
    auto* view = st.Obj("Map");
    auto* panel = view->AddComponent<Panel>();
    panel->clipping = true;
    panel->clipSize = {400, 200};
    auto* scroll = view->AddComponent<ScrollView>();
    st.Pic("Wide", {300, 0, 0}, {1000, 200}, st.Obj("Content", {}, view));
    st.engine.Tick(test::kFrame);
    // The pointer goes down and is never released, so the wheel turns while the view is held; the
    // position must then stay exactly 0.
    st.engine.input().PressAt(Screen(0, 0));
    st.engine.Tick(test::kFrame);
    st.engine.input().Scroll({0, -2});
    st.engine.RunFrames(30);
    EXPECT_EQ(scroll->ContentPosition().x, 0) << "a finger on the view holds it";
}

// Walks one field through its whole life: placeholder, focus by tap, character limit, submit, loss
// of focus, content types and being hidden. The label is refreshed by the engine's frames, so a
// tick comes before each check of its text, while input->text is checked right after the keys.
TEST(TextInput, TapFocusesTypingEditsAndEnterSubmits) {
    UiStage st;
    auto* field = st.Pic("input_FirstName", {0, 100, 0}, {300, 60});
    auto* label = st.Obj("Text", {}, &field->gameObject())->AddComponent<Label>();
    auto* input = field->gameObject().AddComponent<TextInput>();
    input->characterLimit = 5;
    input->placeholder = "First name";
    int changes = 0;
    std::vector<std::string> submitted;
    input->onChange = [&](TextInput&) { ++changes; };
    input->onSubmit = [&](TextInput& t) { submitted.push_back(t.text); };
    auto& keys = WidgetInput::Instance();

    st.engine.Tick(test::kFrame);
    EXPECT_EQ(label->text, "First name");  // placeholder while empty and unfocused
    // Keys typed while no input has the focus are dropped, not kept for the next field that gains
    // it.
    keys.TypeText("ignored");
    EXPECT_EQ(input->text, "");

    st.Tap(Screen(0, 100));
    ASSERT_TRUE(input->IsFocused());
    // The accented letter takes two bytes, so the five characters kept here are six bytes long.
    keys.TypeText("h\xC3\xA9llo world");  // the limit counts characters, not bytes
    EXPECT_EQ(input->text, "h\xC3\xA9llo");
    keys.TypeText("!");  // full: nothing changes, nobody is told
    keys.PressBackspace();
    EXPECT_EQ(input->text, "h\xC3\xA9ll");
    keys.PressBackspace();
    keys.PressBackspace();
    keys.PressBackspace();  // a two-byte character goes whole
    EXPECT_EQ(input->text, "h");
    // One for the whole first TypeText call, none for the refused "!", and one for each of the
    // four backspaces.
    EXPECT_EQ(changes, 5);
    keys.PressEnter();
    EXPECT_EQ(submitted, std::vector<std::string>{"h"});
    st.engine.Tick(test::kFrame);
    EXPECT_EQ(label->text, "h");

    st.Tap(Screen(0, -300));  // elsewhere
    EXPECT_FALSE(input->IsFocused());
    keys.TypeText("zz");
    EXPECT_EQ(input->text, "h");

    input->SetText("");
    input->contentType = InputContent::Integer;
    // Takes the focus from code, without a tap; the field lost it when the pointer went down
    // elsewhere.
    input->Focus();
    // The letter is refused, and so is the minus sign, which comes after digits.
    keys.TypeText("4a2-");
    EXPECT_EQ(input->text, "42");
    input->contentType = InputContent::Password;
    st.engine.Tick(test::kFrame);
    // The label shows one star for each character, while the content type was changed without
    // touching the text itself.
    EXPECT_EQ(label->text, "**");
    field->gameObject().SetActive(false);  // a hidden input lets go of the keyboard
    st.engine.Tick(test::kFrame);
    EXPECT_EQ(WidgetInput::Instance().FocusedInput(), nullptr);
}

TEST(Slider, ValueBecomesTheForegroundFill) {
    Engine engine;
    auto* bar = engine.CreateObject("HealthBar");
    bar->AddComponent<Picture>();  // background
    // The slider is never handed this picture; it has to find the child itself, as the
    // Foreground() check shows.
    auto* fg = engine.CreateObject("Foreground", bar)->AddComponent<Picture>();
    auto* slider = bar->AddComponent<Slider>();
    // Takes effect at once: the fill is checked with no tick in between, unlike the direct write
    // to value further down.
    slider->SetValue(0.3f);
    EXPECT_EQ(slider->Foreground(), fg);
    EXPECT_EQ(fg->fillMethod, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(fg->fillAmount, 0.3f);
    slider->value = 1.7f;  // set directly: applied after the frame's updates, clamped
    engine.Tick(test::kFrame);
    EXPECT_FLOAT_EQ(fg->fillAmount, 1.0f);
}

TEST(WidgetTweens, RunOnRealTimeAndOnceSwitchesItselfOff) {
    Engine engine;
    auto* o = engine.CreateObject("UnitsDeadValue");
    // Holds the alpha that the fade drives; the scale tween works on the object's transform
    // instead, so the two can run side by side.
    auto* panel = o->AddComponent<Panel>();
    auto* fade = o->AddComponent<TweenAlpha>();
    fade->from = 1;
    fade->to = 0;
    fade->duration = 1;
    auto* pulse = o->AddComponent<TweenScale>();
    pulse->from = {1, 1, 1};
    pulse->to = {2, 2, 1};
    pulse->duration = 0.5f;
    pulse->style = TweenStyle::PingPong;
    Time::timeScale = 0;
    // Half of the one-second fade; the tolerance allows for time advancing in whole frames.
    engine.RunSeconds(0.5);
    EXPECT_NEAR(panel->alpha, 0.5f, 0.05f);
    engine.RunSeconds(0.7);
    EXPECT_FLOAT_EQ(panel->alpha, 0.0f);
    EXPECT_FALSE(fade->enabled);
    // By now 1.2 s have passed. The fade ended at 1 s and switched itself off, while the pulse has
    // finished two legs of 0.5 s and is 0.4 of the way into a third, so its scale is above 1
    // again.
    EXPECT_TRUE(pulse->enabled);
    EXPECT_GT(o->transform().localScale.x, 1.0f);
    pulse->enabled = false;  // switched off: the scale stays where it is
    float held = o->transform().localScale.x;
    engine.RunSeconds(0.3);
    EXPECT_EQ(o->transform().localScale.x, held);
}
