#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/base/Math.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace hl {

class Engine;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string title = "Holdline";
    // Frames per second at most; 0 leaves the pace to vsync (or to nothing without it).
    int maxFrameRate = 60;
    // Present in step with the display's refresh.
    bool vsync = true;
    std::filesystem::path icon;  // PNG; empty or unreadable: the system's default icon
};

// The desktop window and its frame loop. The design canvas is scaled to fit the window's shorter
// side and the rest of the window shows more of the scene around it (ScreenShape); the left mouse
// button and the primary touch finger feed hl::Input in canvas points; F11 or Alt+Enter toggles
// fullscreen; Escape and the back key are Input's Back; keyboard text goes to the focused text
// input. The pointer is a hand over an enabled button. Minimizing or backgrounding the application
// sends Engine::SendApplicationPause(true), and coming back (false); in between the loop only waits
// for events.
class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts SDL video, events and timers and opens the window. Without a usable display it
    // returns false and error says how to run without one.
    bool Open(const WindowOptions& options, std::string* error);
    void Close();
    SDL_Window* sdl() const { return window_; }

    void ToggleFullscreen();
    bool IsFullscreen() const;

    // Canvas point (origin bottom-left, y up) of a point in a window of that size, y flipped.
    // Points beside the canvas (a wide or tall window) map outside 0..1280 x 0..720.
    static Vec2 WindowToCanvas(Vec2 windowPoint, int windowWidth, int windowHeight);
    // Puts text on the system clipboard; false when there is no window system to hold it.
    static bool CopyToClipboard(const std::string& text);

    // Tells the engine's Screen the window's current shape (Run does so at its start and on every
    // resize); called before a scene is built, that scene is laid out for the window at once.
    void UpdateScreen(Engine& engine);

    // Hands pending events to the engine. Returns false once the application is asked to quit.
    bool PumpEvents(Engine& engine);
    // Frames until quit (window closed or Engine::RequestQuit): events, Engine::Tick with the
    // measured frame time, pacing to WindowOptions::maxFrameRate; then SendApplicationQuit. No
    // frames run while the engine is in the background, and the time away is not measured as one.
    // A frame that would show the same picture as the one on screen is not drawn (see
    // FrameSignature), so a still screen costs next to nothing while the game keeps ticking.
    void Run(Engine& engine);

    // What the next frame would show, as one number: the cameras and, for every drawn item, its
    // object, placement, opacity, colour, picture and text. Equal numbers mean an equal picture;
    // particle systems count as always changing.
    static uint64_t FrameSignature(Engine& engine);

  private:
    void Handle(const SDL_Event& e, Engine& engine, bool& quit);
    // Draws unless the picture on screen is still current; true when it drew.
    bool DrawIfChanged(Engine& engine);
    void UpdateCursor(Engine& engine);
    void SetPaused(Engine& engine, bool paused);
    Vec2 ToCanvas(float x, float y) const;

    SDL_Window* window_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    bool handShown_ = false;
    // The picture on screen: its signature, when it was drawn (performance counter), and whether
    // the window needs it again (exposed, resized).
    uint64_t shownSignature_ = 0;
    uint64_t shownAt_ = 0;
    bool redrawNeeded_ = true;
    bool startedSdl_ = false;
    bool paused_ = false;
    bool minimized_ = false;
    int maxFrameRate_ = 60;
    bool fingerDown_ = false;
    int64_t finger_ = 0;
};

}  // namespace hl
