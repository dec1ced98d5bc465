#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scheduler.h"

namespace hl {

struct Template;
using TemplatePtr = std::shared_ptr<const Template>;

// Frame stages at which engine systems (physics, tweens, animation, drawing) take their turn.
enum class FrameStage { Physics, Tweens, Animation, Draw };

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void OnStage(FrameStage stage) {}
    // Called when the engine drops every scene object (engine shutdown).
    virtual void OnShutdown() {}
};

// Owns the scene's objects, the persistent objects and the frame loop. One engine is current per
// process (tests make a fresh one per case).
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    static Engine& Get();

    // --- objects ---
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds a template's tree under parent (or as a scene root); Awake runs inside, in tree order.
    // A broken template logs its error and yields none.
    GameObject* Instantiate(const TemplatePtr& tpl, GameObject* parent = nullptr);
    GameObject* Instantiate(const TemplatePtr& tpl, GameObject* parent, std::string* error);
    // Removes the object (and its children) at the end of this frame, or after delay game seconds.
    void Destroy(GameObject* obj, float delay = 0.0f);
    void Destroy(Component* c);
    // Marks a root object (or the root of obj's tree) to survive scene loads.
    void DontDestroyOnLoad(GameObject* obj);
    // First active object with exactly this name (scene roots first, then persistent ones).
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> Roots() const;  // persistent roots, then scene roots

    // --- scenes ---
    // Requests a load of "Scenes/<name>"; it happens at the end of the current frame.
    void LoadScene(std::string name);
    // Loads at once (start-up and tests). Returns false when the scene document is missing or
    // broken.
    bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
    const std::string& ActiveSceneName() const { return sceneName_; }

    // --- frame ---
    // One whole frame of realDelta seconds of real time. Does nothing while in the background.
    void Tick(double realDelta);
    void RunFrames(int frames, double realDelta = 1.0 / 60.0);
    void RunSeconds(double seconds, double realDelta = 1.0 / 60.0);

    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return input_; }

    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto sys = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *sys;
        systemIndex_[typeid(T)] = sys.get();
        systems_.push_back(std::move(sys));
        return ref;
    }
    // The engine's system of that type, created on first use.
    template <class T>
    T& GetOrAddSystem() {
        T* s = GetSystem<T>();
        return s ? *s : AddSystem<T>();
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemIndex_.find(typeid(T));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Application notices, delivered to every component of every live object.
    // The background notice (paused = true) is delivered, then the engine stops as a suspended
    // phone app does: Tick runs no frame and advances neither game nor real time, so no deferred
    // work comes due and nothing is drawn. The return notice (false) restarts it first, then is
    // delivered; components learn of the time away from the notice and the clock, never as frames.
    void SendApplicationPause(bool paused);
    bool InBackground() const { return background_; }
    void SendApplicationQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Called by GameObject when components or children change.
    void MarkStructureDirty() { structureDirty_ = true; }
    // Awake (and OnEnable) for components of a subtree that just became active.
    void AwakeSubtree(GameObject& root);
    size_t ObjectCount() const;

  private:
    friend class GameObject;
    friend class Transform;
    void FlushDestroyQueue();
    void RunStage(FrameStage stage);
    void DestroyNow(GameObject* obj);
    void DestroyAllSceneObjects();
    void RebuildUpdateList();
    void ForEachComponent(const std::function<void(Component&)>& fn);
    std::unique_ptr<GameObject> Detach(GameObject* obj);
    void Adopt(std::unique_ptr<GameObject> obj, GameObject* parent);
    static void SafeCall(Component& c, const char* hook, void (Component::*fn)());

    std::vector<std::unique_ptr<GameObject>> persistentRoots_;
    std::vector<std::unique_ptr<GameObject>> sceneRoots_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Component*> updateList_;
    bool structureDirty_ = true;
    std::string sceneName_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    bool background_ = false;
    Scheduler scheduler_;
    Input input_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
    Engine* previous_ = nullptr;
};

}  // namespace hl
