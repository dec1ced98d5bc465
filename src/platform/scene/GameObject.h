#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/MessageArg.h"
#include "platform/scene/Object.h"

namespace hl {

class GameObject;
class Component;
class Engine;

// Layers are named; each name gets a fixed bit index on first use (at most 32).
struct Layers {
    static int Index(std::string_view name);  // creates on first use
    static std::string Name(int index);
    static uint32_t Mask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t kAll = 0xffffffffu;
};

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition;
    Vec3 localEulerAngles;  // degrees; z spins in the plane, x and y foreshorten
    Vec3 localScale{1, 1, 1};

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Reparents; with worldPositionStays the world position is kept (rotation and scale are not
    // adjusted).
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    Affine2D LocalMatrix() const;
    Affine2D WorldMatrix() const;
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float eulerZ() const;  // world spin in degrees
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    void Translate(Vec3 delta) { localPosition += delta; }

  private:
    GameObject& owner_;
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool enabled = true;
    bool isActiveAndEnabled() const;

    // Engine hooks. Awake runs inside Instantiate (or on first activation), Start before the first
    // Update, LateUpdate after animation, OnDestroy when the object is removed at the end of a
    // frame.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    // Named message; return true when handled. Read the argument with ArgAs.
    virtual bool OnMessage(std::string_view name, const MessageArg& arg) { return false; }

    // Deferred work hosted by this component (scaled game time unless stated).
    uint64_t Invoke(std::function<void()> fn, float delay, std::string name = {});
    uint64_t InvokeRepeating(std::function<void()> fn, float firstDelay, float period,
                             std::string name = {});
    void CancelInvoke();                       // every invocation of this host
    void CancelInvoke(std::string_view name);  // invocations started under that name
    bool IsInvoking(std::string_view name) const;
    // Deferred routines (one-shot waits); they also die when the object is deactivated.
    uint64_t StartRoutine(std::function<void()> fn, float delay, bool realTime);
    void StopAllRoutines();

    // Lifecycle state, written only by the engine.
    uint32_t RoutineGeneration() const { return routineGeneration_; }
    uint32_t InvokeGeneration() const { return invokeGeneration_; }
    bool IsAwake() const { return awoken_; }
    bool IsStarted() const { return started_; }
    bool IsDestroyRequested() const { return destroyRequested_; }

    // Whether the frame loop calls Update and LateUpdate. A component made as its own type (by
    // AddComponent<T> or a template's factory) skips a hook its type leaves to this base, which
    // does nothing; any other keeps both.
    bool RunsUpdate() const { return runsUpdate_; }
    bool RunsLateUpdate() const { return runsLateUpdate_; }
    template <class T>
    void NoteFrameHooksOf() {
        // The hook's declaring class shows in the type of its address; a hook declared out of
        // reach (protected or private) counts as declared.
        if constexpr (requires { &T::Update; })
            runsUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        if constexpr (requires { &T::LateUpdate; })
            runsLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    }

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool runsUpdate_ = true;
    bool runsLateUpdate_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyRequested_ = false;
    uint32_t routineGeneration_ = 0;
    uint32_t invokeGeneration_ = 0;
    void MarkDead() { MarkDestroyed(); }
};

class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    void SetLayerByName(std::string_view layerName) { layer = Layers::Index(layerName); }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->template NoteFrameHooksOf<T>();
        return static_cast<T*>(AddComponent(std::move(c)));
    }
    Component* AddComponent(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested())
                out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Delivers a named message to every component of this object (active objects only).
    // Returns true when some component handled it.
    bool SendMessage(std::string_view message, const MessageArg& arg = {});

    // Tree access (Transform forwards here).
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    bool IsDescendantOf(const GameObject* other) const;

    bool IsPersistent() const;  // survives scene loads
    bool destroyRequested() const { return destroyRequested_; }

  private:
    friend class Transform;
    friend class Engine;
    friend class TemplateLinker;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    void PropagateActivation(bool nowActive);
    void MarkDead();

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    Engine* engine_ = nullptr;
    mutable uint32_t siblingHint_ = 0;  // where this object was last found among its siblings
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool persistentRoot_ = false;
};

}  // namespace hl
