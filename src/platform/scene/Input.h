#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "platform/base/Math.h"

namespace hl {

// The primary finger (or left mouse button). Positions are screen points on the design canvas:
// origin bottom-left, x right, y up, 1280 x 720, and beyond it where the screen is wider or
// taller. Platform code and tests feed events; the engine
// folds them into one state per frame, so a press and release inside one frame are both seen.
// "Back" is the phone's back key and the desktop's Escape: one event, seen for one frame. Other
// desktop keys the game answers are pressed the same way: seen in the frame after the press.
// A frame takes the queued events up to its first press or release (a press with its release
// right behind it counts as one): each is seen where it happened, so a press followed by a
// quick move still lands on what was under the finger; what follows waits for the next frame.
// The mouse wheel is summed between frames and seen for one frame, at the pointer's position.
class Input {
  public:
    enum class Key { Space, Count };

    void PressAt(Vec2 screen) { events_.push_back({Kind::Press, screen}); }
    void ReleaseAt(Vec2 screen) { events_.push_back({Kind::Release, screen}); }
    void MoveTo(Vec2 screen) { events_.push_back({Kind::Move, screen}); }
    void PressBack() { backQueued_ = true; }
    // While a text field has the focus a key typed is text for it, not a key press (a space in
    // an address must not also toggle or show anything).
    void PressKey(Key key) {
        if (!textEntry_) keysQueued_[Index(key)] = true;
    }
    void SetTextEntry(bool on) { textEntry_ = on; }
    // Wheel notches: x positive to the right, y positive away from the user (up).
    void Scroll(Vec2 notches) { wheelQueued_ = wheelQueued_ + notches; }

    // Frame step 1.
    void Poll() {
        down_ = up_ = false;
        back_ = backQueued_;
        backQueued_ = false;
        wheel_ = wheelQueued_;
        wheelQueued_ = {};
        for (size_t i = 0; i < kKeys; ++i) {
            keys_[i] = keysQueued_[i];
            keysQueued_[i] = false;
        }
        size_t taken = 0;
        while (taken < events_.size()) {
            const Event& e = events_[taken++];
            position_ = e.pos;
            if (e.kind == Kind::Press && !held_) {
                down_ = held_ = true;
                // A tap inside one frame is still one frame's press and release.
                if (taken < events_.size() && events_[taken].kind == Kind::Release) continue;
                break;
            }
            if (e.kind == Kind::Release && held_) {
                up_ = true;
                held_ = false;
                break;
            }
        }
        // A press and release in the same frame still counts as held for this frame.
        heldThisFrame_ = held_ || (down_ && up_);
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(taken));
    }

    bool GetMouseButtonDown() const { return down_; }
    bool GetMouseButton() const { return heldThisFrame_; }
    bool GetMouseButtonUp() const { return up_; }
    Vec2 mousePosition() const { return position_; }
    // True in the frame after PressBack.
    bool GetBackDown() const { return back_; }
    // True in the frame after PressKey(key).
    bool GetKeyDown(Key key) const { return keys_[Index(key)]; }
    // The wheel notches of this frame (zero when the wheel did not turn).
    Vec2 mouseScrollDelta() const { return wheel_; }

  private:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    bool textEntry_ = false;

    enum class Kind { Press, Release, Move };
    struct Event {
        Kind kind;
        Vec2 pos;
    };
    std::vector<Event> events_;
    Vec2 position_;
    bool held_ = false, heldThisFrame_ = false, down_ = false, up_ = false;
    bool backQueued_ = false, back_ = false;
    Vec2 wheelQueued_, wheel_;
    std::array<bool, kKeys> keysQueued_{}, keys_{};
};

}  // namespace hl
