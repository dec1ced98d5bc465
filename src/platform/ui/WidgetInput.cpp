/*
 * Turns the pointer, wheel and text input into presses, clicks, drags, hover and focus on widgets.
 * Once per frame OnStage runs Press, Move and Release in that order, and each asks HitTest what
 * lies under the pointer when it needs to know. Press records the button, text field, scroll view
 * and camera, and the rest of the gesture works on those until Release clears them. Once a drag
 * begins the button and field are forgotten, so a gesture ends either as a scroll or as a click.
 * Focus outlives the gesture and decides where typed text goes.
 */
#include <SDL.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderList.h"
#include "platform/ui/Widgets.h"

namespace hl {

// ---------------------------------------------------------------- input pass

WidgetInput& WidgetInput::Instance() { return Engine::Get().GetOrAddSystem<WidgetInput>(); }

// Focus goes first, through SetFocus, so that text entry is switched off as well.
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

// Builds a fresh list on each call, so it sees the scene as it is now. Cameras and items are
// walked from the last to the first, and the first match wins.
WidgetInput::Hit WidgetInput::HitTest(Vec2 screen) {
    render::SceneList list;
    list.Build(Engine::Get(), false);
    for (int ci = static_cast<int>(list.cameras.size()) - 1; ci >= 0; --ci) {
        const auto& view = list.cameras[ci];
        Vec2 world = view.canvasToWorld.Apply(Vec3(screen)).xy();
        for (int i = static_cast<int>(list.widgets.size()) - 1; i >= 0; --i) {
            const render::Item& it = list.widgets[i];
            if (!(it.layerBit & view.cullingMask)) continue;
            if (auto* sv = dynamic_cast<ScrollView*>(it.component)) {
                Vec2 mn, mx;
                // A dragAnywhere view catches the pointer in the gaps between its widgets. The hit
                // then has a scroll view but no widget, so it can be dragged or wheeled but not
                // clicked.
                if (!sv->dragAnywhere || !sv->ViewBounds(mn, mx)) continue;
                Vec3 local = it.world.Inverse().Apply(Vec3(world));
                if (local.x < mn.x || local.x > mx.x || local.y < mn.y || local.y > mx.y) continue;
                if (!list.InsideClips(it.clip, world)) continue;
                return {nullptr, view.camera, sv};
            }
            auto* w = dynamic_cast<Widget*>(it.component);
            if (!w || !w->raycastTarget) continue;
            Vec3 local = it.world.Inverse().Apply(Vec3(world));
            // Being inside the widget is not enough: a part cut off by a clip can't be hit.
            if (!w->ContainsLocal(local.xy()) || !list.InsideClips(it.clip, world)) continue;
            // The nearest enabled scroll view above the widget goes along with the hit, so a drag
            // that starts on a button can still scroll its list.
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

// Gives the centre of the widget's rectangle as seen by the last camera that draws its layer.
// Without such a camera it returns false and leaves screen as it was.
bool WidgetInput::ScreenPointOf(const Widget& widget, Vec2& screen) {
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
// Starts at the object itself, so a label inside a button finds that button. Enabled state is not
// looked at here; Press checks it, and a disabled button therefore doesn't hand the press to
// another one further up.
template <class T>
T* NearestUp(GameObject* o) {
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
    // Pressing anywhere but on the focused field drops the focus at once, while the new field
    // gains it on release.
    if (focused_ && focused_.Get() != pressedInput_.Get()) SetFocus(nullptr);
}

void WidgetInput::Move(Vec2 screen) {
    // A still pointer sends no DragBy, so the scroll view measures zero movement for that frame
    // and its speed falls.
    if (screen == lastPos_) return;
    Camera* cam = pressCamera_.Get();
    // Smaller movements stay a press, so a shaky tap still clicks. Without a scroll view under the
    // press no drag begins at all.
    if (!dragging_ && dragScroll_ && cam && (screen - pressPos_).Length() > dragThreshold) {
        dragging_ = true;
        if (Button* b = pressedButton_.Get()) b->SetPressed(false);
        pressedButton_.Reset();
        pressedInput_.Reset();
        dragScroll_->BeginDrag();
        lastPos_ = pressPos_;  // the content follows the finger from where it went down
    }
    if (dragging_) {
        // Both points go through the camera of the press, so the difference is a world distance
        // even when the finger has wandered over another camera's widgets.
        if (dragScroll_ && cam)
            dragScroll_->DragBy(ScreenToWorld(cam, screen) - ScreenToWorld(cam, lastPos_));
    } else if (Button* b = pressedButton_.Get()) {
        // The pressed look follows the finger on and off the button.
        Hit hit = HitTest(screen);
        b->SetPressed(hit.widget && NearestUp<Button>(&hit.widget->gameObject()) == b);
    }
    lastPos_ = screen;
}

// A click or a focus needs the release to land on the same button or field that took the press.
// After a drag neither is set, and the scroll view gets EndDrag instead.
void WidgetInput::Release(Vec2 screen) {
    if (dragging_) {
        if (dragScroll_) dragScroll_->EndDrag();
    } else if (pressedButton_ || pressedInput_) {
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
    // Runs at a single stage, so one button press isn't handled several times in a frame.
    if (stage != FrameStage::Physics) return;
    Input& in = Engine::Get().input();
    Vec2 pos = in.mousePosition();
    // A field that was hidden or disabled gives up the focus before the new input is handled.
    if (TextInput* f = focused_.Get(); f && !f->isActiveAndEnabled()) SetFocus(nullptr);
    if (in.GetMouseButtonDown()) {
        if (pressing_) Release(lastPos_);  // a release that never arrived
        Press(pos);
    }
    if (pressing_) Move(pos);
    // Comes after Press and Move, so a press and release within one frame still make a click, and
    // the last bit of movement reaches the scroll view before EndDrag.
    if (in.GetMouseButtonUp() && pressing_) Release(pos);
    if (Vec2 wheel = in.mouseScrollDelta(); !pressing_ && (wheel.x != 0 || wheel.y != 0))
        if (ScrollView* view = HitTest(pos).scroll.Get()) view->ScrollWheel(wheel);

    // Hover (mouse only matters): re-tested when the pointer moves while nothing is held.
    if (!pressing_ && pos != hoverPos_) {
        // Not updated while pressing, so a pointer that moved during the press is tested again
        // once it is released.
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

// Hides the old field's caret and switches text entry to match the new state. Setting the same
// field again returns early, so text input isn't restarted.
void WidgetInput::SetFocus(TextInput* input) {
    TextInput* old = focused_.Get();
    if (old == input) return;
    if (old)
        if (Label* l = old->label.Get()) l->showCaret = false;
    focused_ = input;
    Engine::Get().input().SetTextEntry(input != nullptr);
    // Without SDL video the focus still changes, and just the SDL calls are skipped.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (input)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

// Text goes to the focused field and is dropped when there is none, as with the two keys below.
void WidgetInput::TypeText(std::string_view utf8) {
    if (TextInput* t = focused_.Get()) t->InsertText(utf8);
}
void WidgetInput::PressBackspace() {
    if (TextInput* t = focused_.Get()) t->Backspace();
}
void WidgetInput::PressEnter() {
    if (TextInput* t = focused_.Get()) t->Submit();
}

}  // namespace hl
