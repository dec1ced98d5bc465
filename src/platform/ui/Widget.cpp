/*
 * Holds the shared non-drawing logic of the widgets: hit rectangles, opacity inherited through
 * panels, text and picture sizes, and the slider and grid that drive other objects. Opacity is
 * looked up through the parents on each call, so a changed panel needs no notification. Slider
 * writes its value into a Picture's fill fields, and Grid writes its children's local positions,
 * at once through Reposition or in LateUpdate when repositionNow is set.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Widgets.h"

namespace hl {

// ---------------------------------------------------------------- widget

bool Widget::ContainsLocal(Vec2 local) const {
    Vec2 mn = RectMin(), mx = RectMax();
    return local.x >= mn.x && local.x <= mx.x && local.y >= mn.y && local.y <= mx.y;
}

float Widget::FinalAlpha() const {
    Panel* p = FindPanel();
    return color.a * (p ? p->FinalAlpha() : 1.0f);
}

// The search starts at the widget's own object, and disabled panels are passed over.
Panel* Widget::FindPanel() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        for (auto* p : o->GetComponents<Panel>())
            if (p->enabled) return p;
    return nullptr;
}

// Multiplies by at most one enabled panel per ancestor. A panel at 0.5 inside another at 0.5 gives
// 0.25, and a widget with color.a 0.8 in it ends at 0.2.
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

Vec2 Label::PrintedSize() const {
    if (text.empty() || fontSize <= 0) return {};
    render::TextRequest q = Request(std::clamp(fontSize, 1, 1024), 0);
    if (multiLine) q.wrapPx = std::max(1, static_cast<int>(std::lround(size.x)));
    return Renderer::MeasureText(q);
}

render::TextRequest Label::Request(int px, int wrapPx) const {
    render::TextRequest q;
    q.font = font;
    q.text = text;
    q.px = px;
    q.wrapPx = wrapPx;
    // A line break in the text turns wrapping on even for a single-line label.
    q.wrapped = multiLine || text.find('\n') != std::string::npos;
    q.alignment = alignment;
    q.color = color;
    return q;
}

Vec2 Picture::NativeSize() const { return Resources::PictureDesignSize(picture); }

void Picture::Awake() { Resources::PrefetchPicture(picture); }

void Picture::CollectPictures(std::vector<std::string>& out) const { out.push_back(picture); }

// Both sides must be positive for size to count: a size of 200 x 0 yields the native size, and the
// 200 is dropped.
Vec2 Picture::EffectiveSize() const {
    if (size.x > 0 && size.y > 0) return size;
    return picture.empty() ? size : NativeSize();
}

void Picture::MakePixelPerfect() {
    Vec2 s = NativeSize();
    // If no native size is available the old size stays, so the picture doesn't collapse to
    // nothing.
    if (s.x > 0 && s.y > 0) size = s;
}

// ---------------------------------------------------------------- slider

void Slider::SetValue(float v) {
    value = std::clamp(v, 0.0f, 1.0f);
    Apply();
}

// Tries the assigned picture, then a descendant named "Foreground", then a picture on the slider
// itself, and remembers what it finds.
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
    value = std::clamp(value, 0.0f, 1.0f);
    if (Picture* p = Foreground()) {
        // Anything but Vertical becomes Horizontal; with None the picture would be drawn whole
        // whatever the value.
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
        maxX = std::max(maxX, pos[i].x);
        maxY = std::max(maxY, -pos[i].y);
    }
    // The pivot picks the point of the block [0, maxX] x [-maxY, 0] that sits at the origin.
    float fx = pivot.x * maxX;
    // The block spans cell origins, not cell edges. With maxX 200, maxY 50 and pivot (0.5, 0.5)
    // the pivot point is (100, -25), so the cell at (200, -50) lands at (100, -25) before the
    // offset.
    float fy = -maxY + pivot.y * maxY;
    for (size_t i = 0; i < cells.size(); ++i) {
        Vec3& lp = cells[i]->localPosition;
        lp.x = pos[i].x - fx + offset.x;
        lp.y = pos[i].y - fy + offset.y;
    }
}

void Grid::LateUpdate() {
    if (!repositionNow) return;
    // Cleared before the work, so several requests in one frame cost one layout.
    repositionNow = false;
    Reposition();
}

}  // namespace hl
