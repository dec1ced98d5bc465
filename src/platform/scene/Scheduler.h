#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/Object.h"

namespace hl {

class Component;

enum class TimeMode { Scaled, Real };

// Timed callbacks for the whole engine. A task is bound to a host component by handle: it is
// dropped silently when the host is destroyed, when the host stops its routines (routine tasks;
// deactivation stops them too) or cancels its invocations (invoke tasks). A task never runs on the
// frame that scheduled it, so a callback never runs inside the call that scheduled it.
// Invocations never call into a host that is inactive, disabled or being destroyed: a repeating
// one skips the beats that fall meanwhile and keeps its cadence, a one-shot one runs on the
// host's next active frame. Repeating invocations catch up within a frame: a period shorter than
// the frame's game time runs several times in it; a period of 0 runs once every frame.
class Scheduler {
  public:
    enum class Kind { Routine, Invoke, Unhosted };

    uint64_t Add(Component* host, Kind kind, TimeMode mode, double delay, std::function<void()> fn,
                 double period = -1.0, std::string name = {});
    // An unhosted one-shot that is dropped once `watched` is gone (a delayed destroy of an
    // object must not outlive the object's scene).
    uint64_t AddWatching(const Object* watched, TimeMode mode, double delay,
                         std::function<void()> fn);
    bool Cancel(uint64_t id);
    void CancelInvokes(const Component* host, std::string_view name);
    bool IsInvoking(const Component* host, std::string_view name) const;
    bool IsPending(uint64_t id) const {
        return tasks_.count(id) != 0 && !(id == running_ && runningCancelled_);
    }

    // Runs every task whose time has come (frame step 4).
    void Run();
    size_t PendingCount() const { return tasks_.size(); }

    // A task that will still run (its host, if it has one, is alive and has not dropped it).
    // Ids grow with every Add, so they tell when a task was scheduled.
    struct LiveTask {
        uint64_t id = 0;
        const Component* host = nullptr;  // none for unhosted tasks
        Kind kind = Kind::Routine;
        TimeMode mode = TimeMode::Scaled;
        double period = -1;
        std::string name;
    };
    std::vector<LiveTask> LiveTasks() const;
    // The id the last Add returned (0 before any).
    uint64_t LastId() const { return nextId_ - 1; }
    void Clear();

  private:
    struct Task {
        Ref<Component> host;
        bool hosted = false;
        Ref<Object> watched;
        bool watching = false;
        Kind kind = Kind::Routine;
        TimeMode mode = TimeMode::Scaled;
        uint32_t generation = 0;
        double due = 0;
        double period = -1;
        int64_t frame = 0;  // frame that scheduled it
        std::function<void()> fn;
        std::string name;
    };
    struct Entry {
        double due;
        uint64_t id;
        bool operator>(const Entry& o) const { return due != o.due ? due > o.due : id > o.id; }
    };
    // A binary min-heap by due time (then id), kept by hand so a repeating entry can take its
    // next beat in one step down instead of a pop and a push.
    using Heap = std::vector<Entry>;

    bool HostValid(const Task& t) const;
    void RunQueue(Heap& heap, double now);
    void RunRepeating(uint64_t id, Task& t);

    std::unordered_map<uint64_t, Task> tasks_;
    Heap scaled_, real_;
    std::vector<Entry> waiting_;  // scratch of RunQueue
    uint64_t nextId_ = 1;
    uint64_t running_ = 0;  // the repeating task whose callback runs now
    bool runningCancelled_ = false;
};

// Cancels its task when it goes out of scope.
class ScopedTask {
  public:
    ScopedTask() = default;
    explicit ScopedTask(uint64_t id) : id_(id) {}
    ScopedTask(ScopedTask&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    ScopedTask& operator=(ScopedTask&& o) noexcept;
    ~ScopedTask() { Cancel(); }
    void Cancel();
    uint64_t id() const { return id_; }

  private:
    uint64_t id_ = 0;
};

}  // namespace hl
