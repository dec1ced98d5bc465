/*
 * Implements the object tree, the transforms placed along it, and the components' side of
 * activation, timers and messages. Ownership runs downwards through children_ and components_,
 * while parent_, owner_ and engine_ are plain back pointers. World values are computed from the
 * parent chain on every call, so nothing cached has to be invalidated when a local value changes.
 * An object without engine_ can be assembled freely, because its Awake hooks wait until an Engine
 * has adopted it. Timers are handed to the current engine's scheduler.
 */
#include "platform/scene/GameObject.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

#include "platform/scene/Engine.h"

namespace hl {

// ---------------------------------------------------------------- layers

namespace {
// Shared by the whole process. Names are only appended, so an index once given out stays valid;
// the first new name gets 6.
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Default", "TransparentFX", "Ignore Raycast", "Water",
                                          "UI",      "Gameplay"};
    return names;
}
}  // namespace

int Layers::Index(std::string_view name) {
    auto& names = LayerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    // An index must stay below 32 to fit the shift in Mask. When the table is full, an unknown
    // name falls back to layer 0.
    if (names.size() >= 32) {
        spdlog::error("layer '{}' cannot be created: all 32 layers are in use", name);
        return 0;
    }
    names.emplace_back(name);
    return static_cast<int>(names.size() - 1);
}

std::string Layers::Name(int index) {
    auto& names = LayerNames();
    return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : std::string{};
}

// Sets one bit per name: "UI" (4) and "Gameplay" (5) give 16 + 32 = 48. Unknown names are created
// on the way.
uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names) m |= 1u << Index(n);
    return m;
}

// ---------------------------------------------------------------- transform

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}
int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }
Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_.children_[index]->transform_;
}

int Transform::GetSiblingIndex() const {
    // Roots have no sibling list to search here, so each of them reports 0.
    if (!owner_.parent_) return 0;
    auto& sib = owner_.parent_->children_;
    // The remembered index is checked, never trusted: any change of the sibling list that moved
    // this object makes the check fail and the scan find it again.
    const size_t hint = owner_.siblingHint_;
    if (hint < sib.size() && sib[hint].get() == &owner_) return static_cast<int>(hint);
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == &owner_) {
            owner_.siblingHint_ = static_cast<uint32_t>(i);
            return static_cast<int>(i);
        }
    return 0;
}

// The index is the final position, after removal. Moving A to 2 in A B C D leaves B C D, then
// gives B C A D; an index of 9 is clamped to 3.
void Transform::SetSiblingIndex(int index) {
    if (!owner_.parent_) return;
    auto& sib = owner_.parent_->children_;
    int cur = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (cur == index) return;
    auto item = std::move(sib[cur]);
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(item));
    // Update order follows sibling order, so the engine's list is now out of date.
    if (owner_.engine_) owner_.engine_->MarkStructureDirty();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    Engine* eng = owner_.engine_ ? owner_.engine_ : Engine::Current();
    if (!eng) return;
    GameObject* np = newParent ? &newParent->owner_ : nullptr;
    if (np == owner_.parent_) return;
    // A cycle would make the walks along parent_ endless and let the object own itself.
    if (np && (np == &owner_ || np->IsDescendantOf(&owner_))) {
        spdlog::error("cannot parent '{}' under its own descendant '{}'", owner_.name, np->name);
        return;
    }
    // Position and activity both depend on the parent chain, so they must be read before the move.
    Vec3 world = position();
    bool wasActive = owner_.activeInHierarchy();
    // Detach drops the persistent flag and Adopt files a parentless object under the scene roots,
    // so a child taken out of a persistent tree no longer survives a scene load.
    auto self = eng->Detach(&owner_);
    eng->Adopt(std::move(self), np);
    if (worldPositionStays) SetPosition(world);
    bool nowActive = owner_.activeInHierarchy();
    // Moving between active and inactive parents counts as an activation change, though
    // activeSelf_ stays the same.
    if (wasActive != nowActive) owner_.PropagateActivation(nowActive);
}

// The pair (a, b) is where the local x axis lands and (c, d) the y axis. With z at 90 degrees and
// a scale of (2, 1), x becomes (0, 2) and y becomes (-1, 0). Turning about y narrows the width by
// its cosine: 60 degrees halves it, 180 mirrors it.
Affine2D Transform::LocalMatrix() const {
    float rz = localEulerAngles.z * kDegToRad;
    float sx = localScale.x * std::cos(localEulerAngles.y * kDegToRad);
    float sy = localScale.y * std::cos(localEulerAngles.x * kDegToRad);
    float c = std::cos(rz), s = std::sin(rz);
    Affine2D m;
    m.a = c * sx;
    m.b = s * sx;
    m.c = -s * sy;
    m.d = c * sy;
    m.tx = localPosition.x;
    m.ty = localPosition.y;
    m.tz = localPosition.z;
    m.sz = localScale.z;
    return m;
}

Affine2D Transform::WorldMatrix() const {
    Affine2D m = LocalMatrix();
    // Each ancestor is multiplied on the left, so the object's own matrix applies first and the
    // root's last. The cost grows with depth.
    for (GameObject* p = owner_.parent_; p; p = p->parent_) m = p->transform_.LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    if (!owner_.parent_) return localPosition;
    // localPosition is expressed in the parent's space, so the parent's matrix is used; this
    // object's own would apply its offset twice.
    return owner_.parent_->transform_.WorldMatrix().Apply(localPosition);
}

void Transform::SetPosition(Vec3 world) {
    if (!owner_.parent_) {
        localPosition = world;
        return;
    }
    localPosition = owner_.parent_->transform_.WorldMatrix().Inverse().Apply(world);
}

// A plain product of the scales along the chain. Foreshortening is left out: under a parent turned
// 60 degrees about y, WorldMatrix halves the width but this value does not change.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (GameObject* p = owner_.parent_; p; p = p->parent_) {
        s.x *= p->transform_.localScale.x;
        s.y *= p->transform_.localScale.y;
        s.z *= p->transform_.localScale.z;
    }
    return s;
}

// A sum that is not wrapped: 270 under a parent at 180 gives 450.
float Transform::eulerZ() const {
    float z = localEulerAngles.z;
    for (GameObject* p = owner_.parent_; p; p = p->parent_) z += p->transform_.localEulerAngles.z;
    return z;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return WorldMatrix().Inverse().Apply(world);
}

// ---------------------------------------------------------------- component

Transform& Component::transform() const { return owner_->transform(); }

// Turns false as soon as destruction is requested, which silences Start, Update and LateUpdate
// before the flush.
bool Component::isActiveAndEnabled() const {
    return enabled && owner_ && !destroyRequested_ && !owner_->destroyRequested() &&
           owner_->activeInHierarchy();
}

// Needs a current engine, since Engine::Get() aborts without one. The -1.0 stands where
// InvokeRepeating passes its period.
uint64_t Component::Invoke(std::function<void()> fn, float delay, std::string name) {
    return Engine::Get().scheduler().Add(this, Scheduler::Kind::Invoke, TimeMode::Scaled, delay,
                                         std::move(fn), -1.0, std::move(name));
}

uint64_t Component::InvokeRepeating(std::function<void()> fn, float firstDelay, float period,
                                    std::string name) {
    return Engine::Get().scheduler().Add(this, Scheduler::Kind::Invoke, TimeMode::Scaled,
                                         firstDelay, std::move(fn), period, std::move(name));
}

// Moves a counter on without touching the scheduler, so it needs no engine. InvokeGeneration()
// exposes the value, by which work started earlier can be told from newer work.
void Component::CancelInvoke() { ++invokeGeneration_; }
void Component::CancelInvoke(std::string_view name) {
    Engine::Get().scheduler().CancelInvokes(this, name);
}
bool Component::IsInvoking(std::string_view name) const {
    return Engine::Get().scheduler().IsInvoking(this, name);
}

uint64_t Component::StartRoutine(std::function<void()> fn, float delay, bool realTime) {
    return Engine::Get().scheduler().Add(this, Scheduler::Kind::Routine,
                                         realTime ? TimeMode::Real : TimeMode::Scaled, delay,
                                         std::move(fn));
}

// Uses a counter separate from CancelInvoke, so deactivation can stop routines while invocations
// live on.
void Component::StopAllRoutines() { ++routineGeneration_; }

// ---------------------------------------------------------------- game object

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, so their Refs die before the parent's memory goes.
    children_.clear();
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive ancestor the effective state is false before and after, so no hook runs.
    // The new activeSelf_ counts once that ancestor is activated.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
    if (nowActive) {
        if (engine_) engine_->AwakeSubtree(*this);
        return;
    }
    // Deactivation: routines of the subtree stop; OnDisable for components that had woken.
    std::vector<GameObject*> stack{this};
    // The object itself is exempt from the activeSelf_ test below, because SetActive has already
    // cleared its flag. Routines stop even on disabled components, but OnDisable goes only to
    // enabled ones that woke.
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o != this && !o->activeSelf_) continue;  // that branch was already inactive
        for (auto& c : o->components_) {
            c->StopAllRoutines();
            if (c->awoken_ && c->enabled) c->OnDisable();
        }
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before Awake, which may already call gameObject() or transform().
    raw->owner_ = this;
    components_.push_back(std::move(c));
    if (engine_) {
        engine_->MarkStructureDirty();
        // On an active object in an engine, Awake and OnEnable run before this returns; otherwise
        // AwakeSubtree runs them on activation. Start waits for a Tick either way.
        if (activeInHierarchy() && !raw->awoken_) {
            raw->awoken_ = true;
            raw->Awake();
            if (raw->enabled && raw->IsAlive()) raw->OnEnable();
        }
    }
    return raw;
}

bool GameObject::SendMessage(std::string_view message, const MessageArg& arg) {
    if (!activeInHierarchy() || destroyRequested_) return false;
    message_detail::Scope scope(message, this);
    bool handled = false;
    // Index loop: a handler may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyRequested_) continue;
        try {
            // The |= does not short-circuit, so the remaining components get the message even
            // after one has handled it.
            handled |= c->OnMessage(message, arg);
        } catch (const std::exception& e) {
            spdlog::error("message '{}' to '{}' failed: {}", message, name, e.what());
        }
    }
    return handled;
}

// An object is not its own descendant, which is why SetParent tests for equality separately.
bool GameObject::IsDescendantOf(const GameObject* other) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

// The flag is kept on the root alone, so the answer follows the tree the object is in now.
bool GameObject::IsPersistent() const {
    const GameObject* r = this;
    while (r->parent_) r = r->parent_;
    return r->persistentRoot_;
}

// Marks components, the object and then its children without freeing anything; DestroyNow releases
// the memory afterwards.
void GameObject::MarkDead() {
    for (auto& c : components_) c->MarkDead();
    MarkDestroyed();
    for (auto& ch : children_) ch->MarkDead();
}

}  // namespace hl
