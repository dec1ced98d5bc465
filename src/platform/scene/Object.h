#pragma once
#include <memory>

namespace hl {

// Shared liveness flag: every Ref to an object reads through it, so a destroyed object reads as
// empty everywhere at once without a registry of observers.
struct LifeToken {
    bool alive = true;
};

class Object {
  public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }

  protected:
    void MarkDestroyed() { life_->alive = false; }

  private:
    std::shared_ptr<LifeToken> life_;
};

// Weak reference to an engine object; reads empty once its target has been destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? p->Life() : nullptr), ptr_(p) {}
    template <class U>
    Ref(const Ref<U>& o) : life_(o.Token()), ptr_(o.Raw()) {}

    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    // For conversions between Ref types only.
    const std::shared_ptr<LifeToken>& Token() const { return life_; }
    T* Raw() const { return ptr_; }

  private:
    std::shared_ptr<LifeToken> life_;
    T* ptr_ = nullptr;
};

}  // namespace hl
