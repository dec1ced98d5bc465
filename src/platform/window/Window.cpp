/*
 * Opens an SDL window and drives the engine from it. Run repeats one cycle: PumpEvents passes each
 * SDL event to Handle, the engine ticks, DrawIfChanged compares a hash of the scene with the one
 * last drawn, and spare time is slept away. Handle turns pointer positions into canvas points for
 * Input and sets redrawNeeded_ when the window has lost its picture. Open and Close are a pair:
 * Close releases whatever Open got, also after an Open that failed halfway.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

#include "platform/animation/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderList.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {
const char* kNoDisplay =
    "No display: run the game under a virtual screen with xvfb-run -a ./build/release/holdline "
    "(Debian package xvfb), or headless with holdline-sim.";

// Even a still picture is drawn again this often, for anything the signature does not cover.
constexpr double kStillRedrawSeconds = 1.0;
// Frames per second while nothing is drawn and no cap is set.
constexpr int kStillFrameRate = 60;

// FNV-1a over the bytes of plain values.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        // The value's own bytes are hashed, so a pointer counts by its address and not by what it
        // points to. Give a type with padding or with storage of its own an overload as below:
        // padding may differ between equal values.
        Bytes(&v, sizeof v);
    }
    void Add(const std::string& s) {
        // The length goes in first to keep neighbouring strings apart: without it "ab" then "c"
        // would feed the same bytes as "a" then "bc".
        Add(s.size());
        Bytes(s.data(), s.size());
    }
    void Add(const Affine2D& m) {
        const float f[] = {m.a, m.b, m.c, m.d, m.tx, m.ty, m.tz, m.sz};
        Bytes(f, sizeof f);
    }
    void Add(const Color& c) {
        const float f[] = {c.r, c.g, c.b, c.a};
        Bytes(f, sizeof f);
    }
};
}  // namespace

uint64_t Window::FrameSignature(Engine& engine) {
    // Kept across calls and only counted up, so a particle item never adds the number it added
    // last time: with 7 in one frame and 8 in the next, the signatures come out different and the
    // frame is drawn.
    static uint64_t changing = 0;
    // DrawIfChanged calls DrawBuiltScene right after this, so the scene built here is the one it
    // draws.
    const render::SceneList& list = Renderer::Instance().BuildScene(engine);
    Hasher h;
    for (const auto& view : list.cameras) {
        h.Add(view.camera);
        h.Add(view.worldToCanvas);
        h.Add(view.cullingMask);
        h.Add(view.camera->backgroundColor);
        h.Add(view.camera->clearBackground);
    }
    for (const auto* items : {&list.sprites, &list.widgets}) {
        for (const render::Item& it : *items) {
            h.Add(it.drawable != nullptr);
            h.Add(it.component);
            h.Add(it.world);
            h.Add(it.layerBit);
            h.Add(it.clip);
            h.Add(it.alpha);
            h.Add(it.key1);
            h.Add(it.key2);
            if (dynamic_cast<const ParticleSystem*>(it.component)) h.Add(++changing);
            // Tested apart from the chain below, so one item can add its widget colour as well as
            // its picture or text.
            if (auto* w = dynamic_cast<Widget*>(it.component)) h.Add(w->color);
            // When a component gains a field that alters its look, add it here; otherwise a change
            // of that field alone appears only with the next forced redraw, up to about
            // kStillRedrawSeconds later.
            if (auto* p = dynamic_cast<Picture*>(it.component)) {
                h.Add(p->picture);
                h.Add(p->fillAmount);
            } else if (auto* l = dynamic_cast<Label*>(it.component)) {
                h.Add(l->text);
                h.Add(l->fontSize);
                h.Add(l->showCaret);
            } else if (auto* s = dynamic_cast<SpriteRenderer*>(it.component)) {
                h.Add(s->sprite);
                h.Add(s->color);
                h.Add(s->flipX);
                h.Add(s->flipY);
            }
        }
    }
    for (const auto& group : list.groups) {
        h.Add(group.world);
        h.Add(group.alpha);
        h.Add(group.clipParent);
    }
    return h.h;
}

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options, std::string* error) {
    // The message is put together before Close runs: callers pass the SDL_GetError text in while
    // SDL still holds it.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ". " + kNoDisplay;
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
    // Set only after the start succeeded, so Close never quits subsystems this window did not
    // start.
    startedSdl_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL starts without trouble on these drivers, but nobody would see the game, so it counts as
    // having no display.
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return fail(std::string("the SDL video driver '") + driver + "' shows nothing");

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Zero or negative sizes fall back one by one: 0 x 900 opens as 1280 x 900.
    int w = options.width > 0 ? options.width : 1280;
    int h = options.height > 0 ? options.height : 720;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, ScreenShape::kMinPixelWidth, ScreenShape::kMinPixelHeight);
    spdlog::info("window {}x{}{}", w, h, options.fullscreen ? ", fullscreen" : "");
    if (!options.icon.empty()) {
        if (SDL_Surface* icon = IMG_Load(options.icon.string().c_str())) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        } else {
            spdlog::warn("window icon '{}' not loaded: {}", options.icon.string(), IMG_GetError());
        }
    }
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    SDL_StopTextInput();  // on only while a text input has focus
    return true;
}

void Window::Close() {
    // Cursors and window go before the video subsystem they belong to. Each handle is cleared once
    // released, so a second call, such as the destructor's after a failed Open, does nothing.
    if (hand_) SDL_FreeCursor(hand_);
    if (arrow_) SDL_FreeCursor(arrow_);
    hand_ = arrow_ = nullptr;
    handShown_ = false;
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

bool Window::CopyToClipboard(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

Vec2 Window::WindowToCanvas(Vec2 p, int ww, int wh) {
    // A window without area has no scale to convert with, so the point becomes the origin.
    // ToCanvas gets here with 0 x 0 when no window is open.
    if (ww <= 0 || wh <= 0) return {};
    return ScreenShape::ForPixels(ww, wh).PixelToCanvas(p);
}

Vec2 Window::ToCanvas(float x, float y) const {
    int w = 0, h = 0;
    // Mouse positions come in window units, so they are measured against the window's size, not
    // the pixel size UpdateScreen uses. On a display with two pixels per unit, x = 400 in a window
    // 800 wide is still the middle.
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return WindowToCanvas({x, y}, w, h);
}

void Window::UpdateScreen(Engine& engine) {
    if (!window_) return;
    // The renderer's output is in pixels (larger than the window's size on a high-density
    // display); the shape is the same either way.
    int w = 0, h = 0;
    Renderer* renderer = engine.GetSystem<Renderer>();
    if (SDL_Renderer* r = renderer ? renderer->sdlRenderer() : nullptr)
        SDL_GetRendererOutputSize(r, &w, &h);
    else
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w > 0 && h > 0) engine.GetOrAddSystem<Screen>().SetPixelSize(w, h);
}

void Window::SetPaused(Engine& engine, bool paused) {
    // Minimizing and backgrounding both end up here, and both may be reported. The engine hears of
    // a change once: a second pause in a row is dropped.
    if (paused == paused_) return;
    paused_ = paused;
    // Coming back, the screen may hold anything: show the picture afresh.
    if (!paused) redrawNeeded_ = true;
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
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                redrawNeeded_ = true;
            // Before the next frame, so what sticks to the screen's edges is laid out anew in it.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreen(engine);
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // Remembered apart from paused_, so a focus or expose event resumes only a window
                // that was minimized, not one paused just by going to the background.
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
                    minimized_ = false;
                    SetPaused(engine, false);
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events made up from touches are skipped, because the finger cases below
            // already feed those presses.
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
        case SDL_MOUSEWHEEL: {
            // Taken as reported, so a desktop set to natural scrolling keeps its direction.
            if (e.wheel.which != SDL_TOUCH_MOUSEID) in.Scroll({e.wheel.preciseX, e.wheel.preciseY});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are normalized to the window.
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            Vec2 p = WindowToCanvas({e.tfinger.x * w, e.tfinger.y * h}, w, h);
            if (e.type == SDL_FINGERDOWN) {
                // A second finger is ignored while the first is down: its own down stops here, and
                // its moves and release fail the id test below.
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
            // Checked before the plain Enter branch, so Alt+Enter toggles fullscreen without also
            // reaching the text input as Enter. Holding it toggles once, since repeats are
            // dropped.
            if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                if (!e.key.repeat) ToggleFullscreen();
            } else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                if (!e.key.repeat) in.PressBack();
            } else if (key == SDLK_SPACE) {
                if (!e.key.repeat) in.PressKey(Input::Key::Space);
            } else if (key == SDLK_BACKSPACE) {
                // Repeats pass here, unlike for the other keys, so holding backspace goes on
                // deleting.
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

bool Window::DrawIfChanged(Engine& engine) {
    // Must run even if a redraw is already due, because it builds the scene drawn below.
    uint64_t signature = FrameSignature(engine);
    Uint64 now = SDL_GetPerformanceCounter();
    double age = static_cast<double>(now - shownAt_) / SDL_GetPerformanceFrequency();
    // One reason is enough to draw: a lost picture, a new signature or an old picture. At 60 ticks
    // a second a still menu is skipped about 59 times out of 60.
    if (!redrawNeeded_ && signature == shownSignature_ && age < kStillRedrawSeconds) return false;
    Renderer::Instance().DrawBuiltScene();
    shownSignature_ = signature;
    shownAt_ = now;
    redrawNeeded_ = false;
    return true;
}

void Window::UpdateCursor(Engine& engine) {
    auto* input = engine.GetSystem<WidgetInput>();
    Button* hovered = input ? input->HoveredButton() : nullptr;
    bool hand = hovered && hovered->isEnabled && hovered->isActiveAndEnabled();
    if (hand == handShown_ || !hand_ || !arrow_) return;
    SDL_SetCursor(hand ? hand_ : arrow_);
    handShown_ = hand;
}

void Window::Run(Engine& engine) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // Drawing is decided here, after each tick.
    Renderer::Instance().autoDraw = false;
    UpdateScreen(engine);
    redrawNeeded_ = true;
    while (PumpEvents(engine) && !engine.QuitRequested()) {
        // Passing null to the wait leaves the event queued for PumpEvents. The 250 ms limit makes
        // the loop look at the engine's state again even if no event comes.
        if (engine.InBackground()) {
            // Suspended: sleep until something happens; the time away is no frame's time.
            SDL_WaitEventTimeout(nullptr, 250);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        Uint64 start = SDL_GetPerformanceCounter();
        double dt = (start - last) / freq;
        last = start;
        engine.Tick(dt);
        if (engine.QuitRequested()) break;
        bool drawn = DrawIfChanged(engine);
        UpdateCursor(engine);
        // An undrawn frame gets no pace from vsync: hold the still-screen rate at least.
        int fps = maxFrameRate_ > 0 ? maxFrameRate_ : drawn ? 0 : kStillFrameRate;
        if (fps > 0) {
            // With a cap of 60 the budget is about 16.7 ms; a frame that took 5 ms asks for 11 ms
            // of sleep, as the fraction is cut off. The time spent includes drawing, so a wait for
            // vsync there shortens the sleep.
            double budget = 1.0 / fps;
            double spent = (SDL_GetPerformanceCounter() - start) / freq;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    Renderer::Instance().autoDraw = true;
    engine.SendApplicationQuit();
}

}  // namespace hl
