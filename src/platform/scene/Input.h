#pragma once
#include <vector>

#include "platform/base/Math.h"

namespace hl {

// The primary finger (or left mouse button). Positions are screen points on the design canvas:
// origin bottom-left, x right, y up, 1280 x 720. Platform code and tests feed events; the engine
// folds them into one state per frame, so a press and release inside one frame are both seen.
// "Back" is the phone's back key and the desktop's Escape: one event, seen for one frame.
class Input {
  public:
    void PressAt(Vec2 screen) { events_.push_back({Kind::Press, screen}); }
    void ReleaseAt(Vec2 screen) { events_.push_back({Kind::Release, screen}); }
    void MoveTo(Vec2 screen) { events_.push_back({Kind::Move, screen}); }
    void PressBack() { backQueued_ = true; }

    // Frame step 1.
    void Poll() {
        down_ = up_ = false;
        back_ = backQueued_;
        backQueued_ = false;
        for (auto& e : events_) {
            position_ = e.pos;
            if (e.kind == Kind::Press) {
                if (!held_) down_ = true;
                held_ = true;
            } else if (e.kind == Kind::Release) {
                if (held_) up_ = true;
                held_ = false;
            }
        }
        // A press and release in the same frame still counts as held for this frame.
        heldThisFrame_ = held_ || (down_ && up_);
        events_.clear();
    }

    bool GetMouseButtonDown() const { return down_; }
    bool GetMouseButton() const { return heldThisFrame_; }
    bool GetMouseButtonUp() const { return up_; }
    Vec2 mousePosition() const { return position_; }
    // True in the frame after PressBack.
    bool GetBackDown() const { return back_; }

  private:
    enum class Kind { Press, Release, Move };
    struct Event {
        Kind kind;
        Vec2 pos;
    };
    std::vector<Event> events_;
    Vec2 position_;
    bool held_ = false, heldThisFrame_ = false, down_ = false, up_ = false;
    bool backQueued_ = false, back_ = false;
};

}  // namespace hl
