/*
 * Plays picture-by-picture animations described by JSON controller documents.
 * LoadAnimationController finds, checks and caches a document; an Animator fetches it on demand
 * through Controller, and Play enters one of its states and sets the clock. A shared system steps
 * the started, active animators at FrameStage::Animation: Step moves the clock, currentFrame turns
 * it into a frame index, and SetPicture sends that picture to a drawable under the animator or its
 * target. RegisterTweenAnimationComponents ties the document field names to the Animator and
 * ParticleSystem members.
 */
#include "platform/animation/Animator.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/animation/ParticleSystem.h"
#include "platform/render/Drawable.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"

namespace hl {

// ---------------------------------------------------------------- documents

const AnimationState* AnimationController::Find(const std::string& name) const {
    // The result points into states, so it is valid while the controller lives and its list is
    // unchanged. Names are unique in a parsed document, which makes the first match the sole one.
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {

// Marks a mistake in the document. LoadAnimationController catches this type alone and turns it
// into a null result with a message.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole name has to be a number: "12" and "007" pass, while "12a", "+3" and an empty name do
// not.
bool ParseFrameNumber(const std::string& name, long& out) {
    const char* first = name.data();
    const char* last = first + name.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return !name.empty() && ec == std::errc() && ptr == last;
}

std::vector<std::string> FramesOfFolder(const std::string& folder, const std::string& state) {
    std::vector<std::pair<long, std::string>> numbered;
    for (const PictureRef& pic : Resources::LoadPicturesInFolder(folder)) {
        long n = 0;
        if (!ParseFrameNumber(pic.name, n))
            throw LoadError("state '" + state + "': picture '" + pic.name + "' in folder '" +
                            folder +
                            "' is not named by a frame number; name the frames \"0\", \"1\", ...");
        numbered.emplace_back(n, pic.path);
    }
    if (numbered.empty())
        throw LoadError("state '" + state + "': folder '" + folder + "' holds no pictures");
    // Sorted by number because text order would put "10" before "2". Names with equal numbers,
    // such as "1" and "01", keep the order in which the folder listed them.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& [n, path] : numbered) out.push_back(std::move(path));
    return out;
}

AnimationState ParseState(const nlohmann::json& j, size_t index) {
    // Only the name and the frames are required; an absent frameRate or loop keeps the default of
    // AnimationState.
    if (!j.is_object()) throw LoadError("states[" + std::to_string(index) + "] is not an object");
    AnimationState s;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        throw LoadError("states[" + std::to_string(index) + "] needs a \"name\" text");
    s.name = j["name"].get<std::string>();
    const std::string where = "state '" + s.name + "'";
    if (j.contains("frameRate")) {
        // A rate of 0 would hold currentFrame at frame 0 and a negative one would give negative
        // indexes, so both are refused here.
        if (!j["frameRate"].is_number() || !(j["frameRate"].get<float>() > 0))
            throw LoadError(where + ": \"frameRate\" must be a number above 0, got " +
                            j["frameRate"].dump());
        s.frameRate = j["frameRate"].get<float>();
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) throw LoadError(where + ": \"loop\" must be true or false");
        s.loop = j["loop"].get<bool>();
    }
    if (!j.contains("frames"))
        throw LoadError(where + " needs \"frames\": a picture folder or a list of pictures");
    const auto& frames = j["frames"];
    if (frames.is_string()) {
        s.frames = FramesOfFolder(frames.get<std::string>(), s.name);
    } else if (frames.is_array()) {
        for (auto& f : frames) {
            if (!f.is_string())
                throw LoadError(where + ": every frame must be a picture path, got " + f.dump());
            std::string path = f.get<std::string>();
            // Looked up at load time, so a missing picture is reported together with its state
            // instead of when its frame comes up.
            if (!Resources::LoadPicture(path))
                throw LoadError(where + ": picture '" + path + "' not found");
            s.frames.push_back(std::move(path));
        }
        // Together with the same check in FramesOfFolder this gives each parsed state at least one
        // frame.
        if (s.frames.empty()) throw LoadError(where + ": the frame list is empty");
    } else {
        throw LoadError(where + ": \"frames\" must be a picture folder or a list of pictures");
    }
    return s;
}

AnimationControllerPtr Parse(const std::string& path, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        // Rethrown as LoadError, since the caller does not catch the JSON library's own
        // exceptions. A file that cannot be opened also ends here, because empty input is not
        // valid JSON.
        throw LoadError(std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("states") || !doc["states"].is_array() ||
        doc["states"].empty())
        throw LoadError(
            "expected { \"states\": [ ... ], \"default\": \"...\" } with at least one state");
    auto ctl = std::make_shared<AnimationController>();
    ctl->path = path;
    for (size_t i = 0; i < doc["states"].size(); ++i) {
        AnimationState s = ParseState(doc["states"][i], i);
        // Tested before the state is added; afterwards Find would match the new state itself.
        if (ctl->Find(s.name)) throw LoadError("state '" + s.name + "' is defined twice");
        ctl->states.push_back(std::move(s));
    }
    // The first state is the default until the document names another.
    ctl->defaultState = ctl->states.front().name;
    if (doc.contains("default")) {
        if (!doc["default"].is_string() || !ctl->Find(doc["default"].get<std::string>()))
            throw LoadError("\"default\" must name one of the states, got " +
                            doc["default"].dump());
        ctl->defaultState = doc["default"].get<std::string>();
    }
    return ctl;
}

// Keyed by file and modification time, so scratch documents and edited files are read afresh.
std::map<std::string, AnimationControllerPtr>& Cache() {
    static std::map<std::string, AnimationControllerPtr> cache;
    return cache;
}

// Steps every animator once per frame at FrameStage::Animation.
class AnimatorSystem : public EngineSystem {
  public:
    static AnimatorSystem& Instance() { return Engine::Get().GetOrAddSystem<AnimatorSystem>(); }
    void Add(Animator* a) { animators_.emplace_back(a); }

    void OnStage(FrameStage stage) override {
        if (stage != FrameStage::Animation) return;
        // The loop goes by index because a step may lead to new animators being added, and growing
        // the vector would invalidate iterators.
        const size_t count = animators_.size();  // animators added meanwhile run next frame
        for (size_t i = 0; i < count; ++i) {
            Animator* a = animators_[i].Get();
            // Before Start has run no default state has been chosen, so the animator waits.
            // Disabled animators stay listed and go on from the same time once enabled again.
            if (!a || !a->IsStarted() || !a->isActiveAndEnabled()) continue;
            // Caught per animator, so one failure does not keep the others from being stepped in
            // this frame.
            try {
                a->Step(a->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
            } catch (const std::exception& e) {
                spdlog::error("Animator on '{}' failed: {}", a->gameObject().name, e.what());
            }
        }
        // Destroyed animators are dropped after the loop, so indexes do not shift while it runs.
        std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    }
    void OnShutdown() override { animators_.clear(); }

  private:
    std::vector<Ref<Animator>> animators_;
};

// First drawable that shows a picture (a sprite or an interface picture), in pre-order, inactive
// objects included.
Component* FindView(GameObject* root) {
    // An object's own components come before those of its children, and a component already
    // waiting for destruction is passed over so that it is not picked as the view.
    for (auto& c : root->Components())
        if (auto* d = dynamic_cast<render::Drawable*>(c.get());
            d && !c->IsDestroyRequested() && d->ShowsPicture())
            return c.get();
    for (auto& child : root->children())
        if (Component* c = FindView(child.get())) return c;
    return nullptr;
}

}  // namespace

AnimationControllerPtr LoadAnimationController(const std::string& path, std::string* error) {
    // The message is written only if the caller gave a place for it; on success that text is left
    // untouched.
    auto fail = [&](const std::string& msg) -> AnimationControllerPtr {
        if (error) *error = msg;
        return nullptr;
    };
    auto file = Resources::FindFile(path, {".json"});
    if (!file)
        return fail("animation controller '" + path + "' not found (expected " + path +
                    ".json under a resource root)");
    // The error_code form does not throw; a file whose time cannot be read still gets a key and is
    // then parsed.
    std::error_code ec;
    auto stamp = std::filesystem::last_write_time(*file, ec).time_since_epoch().count();
    std::string key = file->string() + "@" + std::to_string(stamp);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    try {
        auto ctl = Parse(path, *file);
        // Stored only after a successful parse, so a faulty document is read again at the next
        // call. Animators with the same document share one controller, and an edited file gets a
        // new entry while holders of the earlier one keep theirs.
        cache.emplace(key, ctl);
        return ctl;
    } catch (const LoadError& e) {
        return fail("animation controller '" + path + "': " + e.what());
    }
}

// ---------------------------------------------------------------- animator

void Animator::Awake() { AnimatorSystem::Instance().Add(this); }

void Animator::Start() {
    if (controller.empty()) {
        spdlog::warn("Animator on '{}' has no controller document; set its \"controller\" field",
                     gameObject().name);
        return;
    }
    const AnimationController* ctl = Controller();
    if (!ctl || state_) return;  // a Play before Start wins
    // A playOnStart that names no state is logged by Play and leaves the animator without a state;
    // the default is not used in its place.
    Play(playOnStart.empty() ? ctl->defaultState : playOnStart);
}

// Fetches the document ahead of time, so that the first Play does not have to read it.
bool Animator::LoadController() { return Controller() != nullptr; }

const AnimationController* Animator::Controller() {
    // Comparing with the path last tried makes the field live: assigning another controller takes
    // effect at the next Step or Play, which drops the current state.
    if (controller != loadedPath_) {
        // Recorded before the load, so a failing path is tried and logged once and not again in
        // each frame.
        loadedPath_ = controller;
        doc_.reset();
        // Points into the document released above, so the two must be cleared together.
        state_ = nullptr;
        loadFailed_ = false;
        if (controller.empty()) return nullptr;
        std::string err;
        doc_ = LoadAnimationController(controller, &err);
        if (!doc_) {
            loadFailed_ = true;
            spdlog::error("Animator on '{}': {}; the animator stays idle", gameObject().name, err);
        }
    }
    return doc_.get();
}

void Animator::Play(const std::string& state, float normalizedTime) {
    const AnimationController* ctl = Controller();
    if (!ctl) return;
    const AnimationState* s = ctl->Find(state);
    if (!s) {
        // insert reports true just the first time, so each unknown name is logged once per
        // animator even if it is asked for every frame.
        if (warnedStates_.insert(state).second)
            spdlog::warn("Animator on '{}': controller '{}' has no state '{}'; ignored",
                         gameObject().name, ctl->path, state);
        return;
    }
    // A plain Play ends a cross-fade that is still running. An unknown state returned earlier and
    // leaves both the fade and the current state alone.
    blendLeft_ = 0;
    isBlending = false;
    Enter(*s, normalizedTime);
}

void Animator::CrossFade(const std::string& state, float seconds) {
    const AnimationController* ctl = Controller();
    if (!ctl || !ctl->Find(state)) {
        Play(state);  // logs the unknown state
        return;
    }
    // Has to come before the timer is set, because Play resets it. The new state's pictures show
    // at once; the fade does not mix pictures, it just keeps isBlending set for the given seconds.
    Play(state);
    blendLeft_ = std::max(0.0f, seconds);
    isBlending = blendLeft_ > 0;
}

void Animator::Enter(const AnimationState& s, float normalizedTime) {
    state_ = &s;
    // A start of 0.5 in a state 2 seconds long gives 1 second; negative starts become 0. Values
    // above 1 are kept, and currentFrame wraps or holds them.
    time_ = std::max(0.0f, normalizedTime) * static_cast<double>(s.length());
    // Remembers the frame of the start so that Step does not advance the clock in that same frame,
    // which would cut the first picture short.
    playFrame_ = Time::frameCount;
    // Shown now rather than at the animation stage, so the previous state's picture does not
    // linger.
    ShowFrame();
}

std::string Animator::currentState() const { return state_ ? state_->name : std::string{}; }

float Animator::normalizedTime() const {
    // The clock is not wrapped, so the result passes 1: a looping state halfway through its third
    // pass gives 2.5.
    if (!state_ || state_->length() <= 0) return 0;
    return static_cast<float>(time_ / state_->length());
}

bool Animator::IsPlaying(const std::string& state) const { return state_ && state_->name == state; }

// Looks at the document already loaded and does not load one, so it is false until Controller has
// run successfully.
bool Animator::HasState(const std::string& state) const { return doc_ && doc_->Find(state); }

int Animator::currentFrame() const {
    // −1 tells ShowFrame that there is nothing to show.
    if (!state_ || state_->frames.empty()) return -1;
    const int count = static_cast<int>(state_->frames.size());
    // A little slack so that summed frame times land on the frame they add up to.
    double f = std::floor(time_ * state_->frameRate + 1e-4);
    // With 4 frames at 10 per second, 0.6 seconds is frame number 6: a loop shows 6 mod 4 = 2, and
    // a state that does not loop holds the last index, 3.
    if (state_->loop) return static_cast<int>(std::fmod(f, count));
    return static_cast<int>(std::min<double>(f, count - 1));
}

void Animator::Step(float dt) {
    if (!Controller() || !state_) return;
    if (playFrame_ != Time::frameCount) {
        double step = static_cast<double>(dt) * speed;
        // A negative speed runs the clock backwards until it stops at 0; a looping state does not
        // wrap round to its end.
        time_ = std::max(0.0, time_ + step);
        if (blendLeft_ > 0) {
            // The fade counts down in frame time without speed, so a slowed, paused or reversed
            // animator still finishes it on time.
            blendLeft_ -= std::fabs(dt);
            // The small margin ends the fade when rounding leaves a tiny remainder after the last
            // step.
            if (blendLeft_ <= 1e-6) {
                blendLeft_ = 0;
                isBlending = false;
            }
        }
    }
    // Sent on each step even when the frame is the same, so a drawable that appears later still
    // gets its picture.
    ShowFrame();
}

void Animator::ShowFrame() {
    int f = currentFrame();
    if (f >= 0) SetPicture(state_->frames[f]);
}

void Animator::SetPicture(const std::string& path) {
    Component* view = view_.Get();
    // The view found is remembered, and the tree is searched again only when there is none yet or
    // it has been destroyed.
    if (!view) {
        // A token without an object means that a target was set and then destroyed. A target that
        // was never set falls through to the animator's own object instead.
        if (target.Token() && !target) return;  // the named target is gone
        view = FindView(target ? target.Get() : &gameObject());
        if (!view) return;
        view_ = Ref<Component>(view);
    }
    // The view is held as a Component, so it is cast back to reach the drawing interface.
    if (auto* d = dynamic_cast<render::Drawable*>(view)) d->ShowPicture(path);
}

// ---------------------------------------------------------------- registration

void RegisterTweenAnimationComponents() {
    // These texts are the keys that documents use, so renaming one breaks existing documents even
    // if the member keeps its name.
    auto& r = ComponentRegistry::Get();
    r.Register<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("useUnscaledTime", &Animator::useUnscaledTime)
        .Field("playOnStart", &Animator::playOnStart)
        .Field("target", &Animator::target);
    r.Register<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        // [{"time": 0, "count": 20}, ...] or [[0, 20], ...]
        .Custom("bursts",
                [](ParticleSystem& p, const nlohmann::json& j, FieldContext& ctx) {
                    if (!j.is_array()) ctx.Fail("expected a list of bursts, got " + j.dump());
                    std::vector<ParticleBurst> out;
                    for (auto& b : j) {
                        ParticleBurst burst;
                        // The time may have a fraction but the count must be whole: [0.5, 20] is
                        // accepted and [0.5, 2.5] is not.
                        if (b.is_array() && b.size() == 2 && b[0].is_number() &&
                            b[1].is_number_integer()) {
                            burst.time = b[0].get<float>();
                            burst.count = b[1].get<int>();
                        } else if (b.is_object() && b.contains("time") && b["time"].is_number() &&
                                   b.contains("count") && b["count"].is_number_integer()) {
                            burst.time = b["time"].get<float>();
                            burst.count = b["count"].get<int>();
                        } else {
                            ctx.Fail(
                                "expected a burst {\"time\": seconds, \"count\": whole number} or "
                                "[seconds, count], got " +
                                b.dump());
                        }
                        out.push_back(burst);
                    }
                    // Built aside and moved in at the end, so the document's list replaces earlier
                    // bursts instead of adding to them.
                    p.bursts = std::move(out);
                })
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread)
        .Field("radius", &ParticleSystem::radius)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("sortingOrder", &ParticleSystem::sortingOrder)
        // 0 / "Local" or 1 / "World"
        .Custom("simulationSpace",
                [](ParticleSystem& p, const nlohmann::json& j, FieldContext& ctx) {
                    // Names are matched exactly, so "local" is refused.
                    if (j == 0 || j == "Local")
                        p.simulationSpace = SimulationSpace::Local;
                    else if (j == 1 || j == "World")
                        p.simulationSpace = SimulationSpace::World;
                    else
                        ctx.Fail("expected \"Local\" (0) or \"World\" (1), got " + j.dump());
                })
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("manualStep", &ParticleSystem::manualStep);
}

}  // namespace hl
