/*
 * Opens the SDL window, translates its events into engine and widget input, and drives the
 * engine's frames until something asks to quit. Open must succeed before Run, which then
 * alternates between draining the event queue and ticking the engine, with an optional cap on the
 * frame rate. Pointer positions pass through the letterboxed canvas mapping before they reach
 * Input. Minimising and the system's background events share one pause flag, so the engine is told
 * only when it changes.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

#include "platform/render/RenderList.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {
const char* kNoDisplay =
    "No display is available. For headless runs use holdline-sim; to run the game without a "
    "screen, start it under Xvfb: xvfb-run ./build/release/holdline";
}

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options, std::string* error) {
    // Builds the message before Close, whose SDL calls could replace the error text, then undoes
    // whatever had been started.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + "\n" + kNoDisplay;
        Close();
        return false;
    };
    // Touch and mouse are told apart by hand: synthesized events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Read when the renderer is created for this window.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, options.vsync ? "1" : "0");
    maxFrameRate_ = std::max(options.maxFrameRate, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        return fail(std::string("cannot start SDL video: ") + SDL_GetError());
    // Set only once the subsystems are running, so that Close, which also runs after a failed
    // start, quits exactly what Open started.
    startedSdl_ = true;
    // These drivers start successfully without a screen, so only the driver's name, known after
    // initialisation, gives them away.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return fail(std::string("the SDL video driver '") + driver + "' shows nothing");

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = options.width > 0 ? options.width : 1280;
    int h = options.height > 0 ? options.height : 720;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, 320, 180);
    SDL_StopTextInput();  // on only while a text input has focus
    return true;
}

// Repeated calls do nothing, as each step clears its own marker. The window is destroyed while the
// video subsystem is still up.
void Window::Close() {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (startedSdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    startedSdl_ = false;
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::IsFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) &
                       (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Fits the canvas into the window at one scale, centred with bars on the spare sides, and turns y
// to point up. In a window twice as wide as the canvas and equally high, scale is 1 and ox is half
// a canvas width, so a window x of that distance maps to 0. Points on the bars fall outside the
// canvas range. A window without area gives the zero vector, which avoids dividing by a zero
// scale.
Vec2 Window::WindowToCanvas(Vec2 p, int ww, int wh) {
    if (ww <= 0 || wh <= 0) return {};
    float scale = std::min(ww / render::kCanvasWidth, wh / render::kCanvasHeight);
    float ox = (ww - render::kCanvasWidth * scale) / 2,
          oy = (wh - render::kCanvasHeight * scale) / 2;
    return {(p.x - ox) / scale, render::kCanvasHeight - (p.y - oy) / scale};
}

Vec2 Window::ToCanvas(float x, float y) const {
    int w = 0, h = 0;
    // SDL reports mouse positions in window units, which can differ from pixels on a high-DPI
    // display, so the window size is used here and not the drawable size.
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return WindowToCanvas({x, y}, w, h);
}

void Window::SetPaused(Engine& engine, bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    engine.SendApplicationPause(paused);
}

void Window::Handle(const SDL_Event& e, Engine& engine, bool& quit) {
    Input& in = engine.input();
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(engine, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(engine, false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                minimized_ = true;
                SetPaused(engine, true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                       e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                       e.window.event == SDL_WINDOWEVENT_SHOWN ||
                       e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                // Window managers differ in which of these they send on un-minimising; the game
                // is frozen until one arrives, so any sign of being visible again counts.
                if (minimized_) {
                    // Only a minimised window gets here, so an ordinary focus change does not end
                    // a pause set by a background event.
                    minimized_ = false;
                    SetPaused(engine, false);
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                in.PressAt(
                    ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                in.ReleaseAt(
                    ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                in.MoveTo(ToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are normalized to the window.
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            Vec2 p = WindowToCanvas({e.tfinger.x * w, e.tfinger.y * h}, w, h);
            if (e.type == SDL_FINGERDOWN) {
                // Further fingers are ignored until the first one lifts; motion and release count
                // only for its id, so a second finger cannot end the press.
                if (fingerDown_) break;  // primary finger only
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                in.PressAt(p);
            } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERMOTION) {
                    in.MoveTo(p);
                } else {
                    fingerDown_ = false;
                    in.ReleaseAt(p);
                }
            }
            break;
        }
        case SDL_KEYDOWN: {
            SDL_Keycode key = e.key.keysym.sym;
            bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                // A held key toggles once. Its repeats stop here too, so Alt+Enter does not reach
                // the widgets as Enter.
                if (!e.key.repeat) ToggleFullscreen();
            } else if (key == SDLK_BACKSPACE) {
                // Repeats count as further presses here, unlike for Enter below.
                WidgetInput::Instance().PressBackspace();
            } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                if (!e.key.repeat) WidgetInput::Instance().PressEnter();
            }
            break;
        }
        case SDL_TEXTINPUT:
            WidgetInput::Instance().TypeText(e.text.text);
            break;
        default:
            break;
    }
}

bool Window::PumpEvents(Engine& engine) {
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, engine, quit);
    return !quit;
}

void Window::Run(Engine& engine) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (PumpEvents(engine) && !engine.QuitRequested()) {
        // The null argument leaves the event queued for the next PumpEvents, and the 250 ms limit
        // lets the quit request be checked even when no event comes.
        if (engine.InBackground()) {
            // Suspended: sleep until something happens; the time away is no frame's time.
            SDL_WaitEventTimeout(nullptr, 250);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        Uint64 start = SDL_GetPerformanceCounter();
        // Measured from start to start, so it includes the last tick, its delay and the event
        // handling.
        double dt = (start - last) / freq;
        last = start;
        engine.Tick(dt);
        if (engine.QuitRequested()) break;
        if (maxFrameRate_ > 0) {
            // With a cap of 60 the budget is 16.67 ms; after a tick of 4 ms the remaining 12.67 ms
            // are cut to a delay of 12 ms, as SDL_Delay takes whole milliseconds.
            double budget = 1.0 / maxFrameRate_;
            double spent = (SDL_GetPerformanceCounter() - start) / freq;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    // Both ways out of the loop, a quit event and the engine's own request, lead here.
    engine.SendApplicationQuit();
}

}  // namespace hl
