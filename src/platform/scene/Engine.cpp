/*
 * Owns the object trees and drives them frame by frame. Adopt and Detach move whole trees in and
 * out of the root and child lists and set structureDirty_, which makes the next pass over
 * components rebuild updateList_. Destroy only marks and queues; FlushDestroyQueue later runs
 * OnDestroy and frees the memory, so raw pointers taken during a frame hold until its end. Tick
 * fixes the order of hooks, scheduled work and system stages, and performs a requested scene load
 * after the flush and before drawing.
 */
#include "platform/scene/Engine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <typeinfo>

#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"

namespace hl {

namespace {
Engine* gCurrent = nullptr;

// Visits a parent before its children. The index and the size are read afresh at each step, so fn
// may append children without breaking the walk.
void PreOrder(GameObject* root, const std::function<void(GameObject*)>& fn) {
    fn(root);
    for (size_t i = 0; i < root->children().size(); ++i) PreOrder(root->children()[i].get(), fn);
}
}  // namespace

// Engines nest: a second one becomes current and its destructor brings the first back, so they
// must be destroyed in reverse order of creation.
Engine::Engine() : previous_(gCurrent) {
    gCurrent = this;
    Time::Reset();
}

Engine::~Engine() {
    // Teardown runs OnDestroy everywhere while the engine is still current.
    for (auto* root : Roots()) Destroy(root);
    // Objects go before the systems and the scheduler, which OnDestroy hooks may still want to
    // use.
    FlushDestroyQueue();
    for (auto& s : systems_) s->OnShutdown();
    scheduler_.Clear();
    systems_.clear();
    gCurrent = previous_;
}

Engine* Engine::Current() { return gCurrent; }

Engine& Engine::Get() {
    if (!gCurrent) {
        spdlog::critical("no engine exists; create an hl::Engine before using scene objects");
        std::abort();
    }
    return *gCurrent;
}

// The member pointer still dispatches virtually, so the override runs. Hooks should throw only
// types derived from std::exception, since those are what is caught here.
void Engine::SafeCall(Component& c, const char* hook, void (Component::*fn)()) {
    try {
        (c.*fn)();
    } catch (const std::exception& e) {
        spdlog::error("{} of {} on '{}' failed: {}", hook, typeid(c).name(), c.gameObject().name,
                      e.what());
    }
}

// ---------------------------------------------------------------- tree ownership

void Engine::Adopt(std::unique_ptr<GameObject> obj, GameObject* parent) {
    GameObject* raw = obj.get();
    // Each object of the tree needs its engine pointer, not just the root, because a built
    // template arrives here as a complete tree.
    PreOrder(raw, [this](GameObject* o) { o->engine_ = this; });
    raw->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(obj));
    else
        sceneRoots_.push_back(std::move(obj));
    structureDirty_ = true;
}

// Hands ownership to the caller, so dropping the result frees the whole tree. Returns null and
// changes nothing when the object is not in the list its parent_ and persistentRoot_ point to.
std::unique_ptr<GameObject> Engine::Detach(GameObject* obj) {
    std::vector<std::unique_ptr<GameObject>>* list =
        obj->parent_ ? &obj->parent_->children_
                     : (obj->persistentRoot_ ? &persistentRoots_ : &sceneRoots_);
    auto it = std::find_if(list->begin(), list->end(), [obj](auto& p) { return p.get() == obj; });
    if (it == list->end()) return nullptr;
    // Moved out before the erase, which would otherwise delete the object along with its list
    // entry.
    std::unique_ptr<GameObject> out = std::move(*it);
    list->erase(it);
    obj->parent_ = nullptr;
    obj->persistentRoot_ = false;
    structureDirty_ = true;
    return out;
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    Adopt(std::move(obj), parent);
    return raw;
}

GameObject* Engine::Instantiate(const TemplatePtr& tpl, GameObject* parent) {
    return Instantiate(tpl, parent, nullptr);
}

GameObject* Engine::Instantiate(const TemplatePtr& tpl, GameObject* parent, std::string* error) {
    if (!tpl) {
        if (error) *error = "no template";
        return nullptr;
    }
    std::string err;
    std::unique_ptr<GameObject> root = BuildTemplate(*tpl, &err);
    if (!root) {
        spdlog::error("cannot instantiate template: {}", err);
        if (error) *error = err;
        return nullptr;
    }
    GameObject* raw = root.get();
    // Attached before waking, so Awake hooks already see the parent and the engine. A failed build
    // returned earlier, leaving the scene untouched.
    Adopt(std::move(root), parent);
    if (raw->activeInHierarchy()) AwakeSubtree(*raw);
    return raw;
}

// Works in two passes, first collecting the active objects and then waking them, because an Awake
// may create, deactivate or destroy objects in the very tree being walked. The Refs let objects
// that died meanwhile be skipped.
void Engine::AwakeSubtree(GameObject& root) {
    std::vector<Ref<GameObject>> order;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        // An inactive object hides its whole branch, even children that are active themselves.
        if (!o->activeSelf()) return;
        order.emplace_back(o);
        for (auto& ch : o->children_) collect(ch.get());
    };
    if (!root.activeInHierarchy()) return;
    collect(&root);
    for (auto& ref : order) {
        GameObject* o = ref.Get();
        if (!o || !o->activeInHierarchy()) continue;
        // By index, since a hook may add components to this object and reallocate the list.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyRequested_) continue;
            if (!c->awoken_) {
                // Set before the call, so a nested activation cannot run Awake twice and an Awake
                // that throws is not repeated.
                c->awoken_ = true;
                SafeCall(*c, "Awake", &Component::Awake);
            }
            // Tested again after Awake, which may have disabled the component or deactivated the
            // object. On reactivation Awake is skipped but OnEnable runs again.
            if (c->enabled && c->IsAlive() && o->activeInHierarchy())
                SafeCall(*c, "OnEnable", &Component::OnEnable);
        }
    }
}

void Engine::Destroy(GameObject* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    if (delay > 0) {
        Ref<GameObject> ref(obj);
        // The object is not marked until the delay is over, so it keeps updating. The Ref turns
        // the callback into nothing if the object is gone by then.
        scheduler_.AddWatching(obj, TimeMode::Scaled, delay, [this, ref] {
            if (ref) Destroy(ref.Get());
        });
        return;
    }
    // Repeated calls are ignored, as are calls for a child of a tree already marked. A child
    // destroyed before its parent is queued as well, and is freed first.
    if (obj->destroyRequested_) return;
    // The whole tree is marked so its components get no Start or Update before the flush.
    PreOrder(obj, [](GameObject* o) { o->destroyRequested_ = true; });
    destroyQueue_.emplace_back(obj);
}

void Engine::Destroy(Component* c) {
    if (!c || !c->IsAlive() || c->destroyRequested_) return;
    c->destroyRequested_ = true;
    componentDestroyQueue_.emplace_back(c);
}

void Engine::DestroyNow(GameObject* obj) {
    // OnDestroy for every component that woke, parent before children.
    std::vector<Ref<Component>> hooks;
    PreOrder(obj, [&](GameObject* o) {
        o->destroyRequested_ = true;
        for (auto& c : o->components_)
            if (c->awoken_) hooks.emplace_back(c.get());
    });
    // Every hook runs before anything in the tree is freed, so an OnDestroy can still reach its
    // parent, siblings and children. Routines and invocations are cancelled ahead of each hook.
    for (auto& h : hooks)
        if (Component* c = h.Get()) {
            c->StopAllRoutines();
            c->CancelInvoke();
            SafeCall(*c, "OnDestroy", &Component::OnDestroy);
        }
    obj->MarkDead();
    auto owned = Detach(obj);
    owned.reset();
    structureDirty_ = true;
}

// Each queue is moved aside before it is walked, because OnDestroy may call Destroy and append to
// it. If A's hook destroys object B, B lands in the emptied queue and the outer loop frees it in
// the next round.
void Engine::FlushDestroyQueue() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            if (c->awoken_) SafeCall(*c, "OnDestroy", &Component::OnDestroy);
            c->MarkDead();
            // Removing the component here, before the object queue is handled, keeps DestroyNow
            // from running its OnDestroy a second time when its object is dying too.
            auto& list = c->owner_->components_;
            list.erase(
                std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                list.end());
            structureDirty_ = true;
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objs)
            if (GameObject* o = ref.Get()) DestroyNow(o);
    }
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    while (obj->parent_) obj = obj->parent_;  // only whole trees persist
    if (obj->persistentRoot_) return;
    auto owned = Detach(obj);
    if (!owned) return;
    // Set only after Detach, which reads the flag to choose the list and then clears it.
    owned->persistentRoot_ = true;
    persistentRoots_.push_back(std::move(owned));
    structureDirty_ = true;
}

// Searches depth first, so a deep match under an earlier root wins over a later root of the same
// name. Inactive or dying objects are skipped with all their children.
GameObject* Engine::Find(std::string_view name) const {
    std::function<GameObject*(GameObject*)> search = [&](GameObject* o) -> GameObject* {
        if (!o->activeSelf() || o->destroyRequested_) return nullptr;
        if (o->name == name) return o;
        for (auto& ch : o->children_)
            if (auto* f = search(ch.get())) return f;
        return nullptr;
    };
    for (auto& r : sceneRoots_)
        if (auto* f = search(r.get())) return f;
    for (auto& r : persistentRoots_)
        if (auto* f = search(r.get())) return f;
    return nullptr;
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    for (auto& r : persistentRoots_) out.push_back(r.get());
    for (auto& r : sceneRoots_) out.push_back(r.get());
    return out;
}

// Counts inactive objects too, and those marked for destruction until they are flushed.
size_t Engine::ObjectCount() const {
    size_t n = 0;
    for (auto* r : Roots()) PreOrder(r, [&](GameObject*) { ++n; });
    return n;
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(std::string name) {
    // A second request before the load happens replaces the first.
    pendingScene_ = std::move(name);
    hasPendingScene_ = true;
}

void Engine::DestroyAllSceneObjects() {
    // Destroy only queues, so sceneRoots_ does not change under this loop; the flush then empties
    // it. Persistent trees stay.
    for (auto& r : sceneRoots_) Destroy(r.get());
    FlushDestroyQueue();
}

bool Engine::LoadSceneNow(const std::string& name, std::string* error) {
    // Inside a frame, true means only that the load was requested; a later failure is logged and
    // does not reach error.
    if (inFrame_) {  // never free objects under a running frame
        LoadScene(name);
        return true;
    }
    std::string err;
    auto doc = Resources::LoadTemplate("Scenes/" + name, &err);
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!doc) {
        err = err.empty() ? "scene 'Scenes/" + name + "' not found" : err;
    } else {
        roots = BuildScene(*doc, &err);
    }
    if (!err.empty()) {
        spdlog::error("cannot load scene '{}': {}", name, err);
        if (error) *error = err;
        return false;
    }
    // The new scene is fully built by now, so a missing or broken document has already returned
    // and left the old scene running.
    DestroyAllSceneObjects();
    sceneName_ = name;
    std::vector<GameObject*> raws;
    for (auto& r : roots) {
        raws.push_back(r.get());
        Adopt(std::move(r), nullptr);
    }
    // All roots are adopted before the first one wakes, so an Awake can find objects under any
    // other root.
    for (auto* r : raws)
        if (r->IsAlive() && r->activeSelf()) AwakeSubtree(*r);
    spdlog::info("scene '{}' loaded", name);
    return true;
}

// ---------------------------------------------------------------- frame

void Engine::RebuildUpdateList() {
    updateList_.clear();
    // Inactive components are listed too; activity is tested at each call, so toggling it needs no
    // rebuild.
    for (auto* r : Roots())
        PreOrder(r, [this](GameObject* o) {
            for (auto& c : o->components_) updateList_.push_back(c.get());
        });
    structureDirty_ = false;
}

void Engine::ForEachComponent(const std::function<void(Component&)>& fn) {
    if (structureDirty_) RebuildUpdateList();
    // Refs rather than raw pointers, because fn may destroy components and this also runs outside
    // a frame. Inactive components are included as long as they have woken.
    std::vector<Ref<Component>> snapshot(updateList_.begin(), updateList_.end());
    for (auto& r : snapshot)
        if (Component* c = r.Get(); c && c->awoken_) fn(*c);
}

void Engine::Tick(double realDelta) {
    if (background_) return;
    if (realDelta < 0) realDelta = 0;
    Time::unscaledDeltaTime = static_cast<float>(realDelta);
    // The cap applies before the scale, and only to game time. With maximumDeltaTime at 0.1 and
    // timeScale at 2, a stall of 0.5 s gives a deltaTime of 0.2, while the unscaled and real
    // clocks advance by 0.5.
    Time::deltaTime =
        std::min(static_cast<float>(realDelta), Time::maximumDeltaTime) * Time::timeScale;
    Time::realtimeSinceStartup += realDelta;
    Time::time += Time::deltaTime;
    ++Time::frameCount;
    inFrame_ = true;

    input_.Poll();
    RunStage(FrameStage::Physics);

    if (structureDirty_) RebuildUpdateList();
    // The snapshot keeps this frame's set fixed: what is created now first runs next frame.
    // Destruction is deferred to the end of the frame, so the pointers stay valid.
    std::vector<Component*> list = updateList_;
    // A pass of its own, so every Start due this frame runs before the first Update. started_ is
    // set first, so a Start that throws is not retried.
    for (Component* c : list)
        if (!c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            SafeCall(*c, "Start", &Component::Start);
        }
    for (Component* c : list)
        if (c->started_ && c->runsUpdate_ && c->isActiveAndEnabled())
            SafeCall(*c, "Update", &Component::Update);

    scheduler_.Run();
    RunStage(FrameStage::Tweens);
    RunStage(FrameStage::Animation);

    // Components created since the first list appear here, but started_ keeps them out of
    // LateUpdate until their Start has run.
    if (structureDirty_) RebuildUpdateList();
    list = updateList_;
    for (Component* c : list)
        if (c->started_ && c->runsLateUpdate_ && c->isActiveAndEnabled())
            SafeCall(*c, "LateUpdate", &Component::LateUpdate);

    FlushDestroyQueue();
    inFrame_ = false;
    if (hasPendingScene_) {
        // Cleared before loading, so a LoadScene call from an Awake of the new scene survives as a
        // request for the next frame.
        hasPendingScene_ = false;
        LoadSceneNow(pendingScene_);
    }
    // Comes after the load, so a new scene is drawn in this same frame, before its components have
    // had Start.
    RunStage(FrameStage::Draw);
}

void Engine::RunStage(FrameStage stage) {
    // By index: a system may be created on demand inside another system's stage.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnStage(stage);
}

void Engine::RunFrames(int frames, double realDelta) {
    for (int i = 0; i < frames; ++i) Tick(realDelta);
}

void Engine::RunSeconds(double seconds, double realDelta) {
    // Rounds to the nearest whole frame, so a quotient just under 60 still gives 60; realDelta
    // must be above zero. For 0.02 s at 1/60 the quotient is 1.2, which gives one frame.
    int frames = static_cast<int>(seconds / realDelta + 0.5);
    RunFrames(frames, realDelta);
}

void Engine::SendApplicationPause(bool paused) {
    if (!paused) background_ = false;
    // Has its own try block because SafeCall only takes hooks without arguments; one failing
    // component does not keep the notice from the rest.
    ForEachComponent([paused](Component& c) {
        try {
            c.OnApplicationPause(paused);
        } catch (const std::exception& e) {
            spdlog::error("OnApplicationPause on '{}' failed: {}", c.gameObject().name, e.what());
        }
    });
    if (paused) background_ = true;
}

void Engine::SendApplicationQuit() {
    ForEachComponent(
        [](Component& c) { SafeCall(c, "OnApplicationQuit", &Component::OnApplicationQuit); });
}

}  // namespace hl
