#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Engine.h"

namespace hl {

// Drives the game headless the way a player would: taps and holds objects by name, advances real
// time at 60 frames per second. Used by scenario tests and by holdline-sim --tap.
class Driver {
  public:
    explicit Driver(Engine& engine) : engine_(engine) {}

    // Screen point of the named active object, through the front-most camera that draws its layer.
    std::optional<Vec2> ScreenPointOf(const std::string& name) const;
    // The same for an object in hand; none when no camera draws it or it lies off the screen.
    static std::optional<Vec2> ScreenPointOf(const GameObject& object);
    // Press and release on the object (one frame each). False when it is not on screen.
    bool Tap(const std::string& name);
    bool TapAt(Vec2 screen);
    // Moves the pointer (no button held) over the object, for one frame. False when not on screen.
    bool Hover(const std::string& name);
    // Back (Escape, the phone's back key), seen in the next frame.
    void Back();
    // Names of the enabled buttons a Tap can reach now, in tree order, each once.
    std::vector<std::string> TappableNames() const;
    // Keep the finger down on the object for the given real seconds, then lift it.
    bool Hold(const std::string& name, double seconds);
    // Press on one object, move to a screen point over the given seconds, release there.
    bool Drag(const std::string& from, Vec2 to, double seconds = 0.3);

    // Turns the mouse wheel by the notches (y up, x right) with the pointer over the object, for
    // one frame. False when it is not on screen.
    bool Wheel(const std::string& over, Vec2 notches);

    // Types into the focused text input as the desktop window's text input does, then runs a
    // frame. False when no input has the focus.
    bool Type(const std::string& utf8);

    void Seconds(double realSeconds);
    void Frames(int frames);
    // Runs frames until cond is true or maxSeconds of real time have passed; returns cond().
    bool WaitFor(const std::function<bool()>& cond, double maxSeconds);
    bool WaitForScene(const std::string& scene, double maxSeconds = 5.0);

    static constexpr double kFrame = 1.0 / 60.0;

  private:
    Engine& engine_;
};

}  // namespace hl
