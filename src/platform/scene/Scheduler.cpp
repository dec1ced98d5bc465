#include "platform/scene/Scheduler.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace hl {

namespace {
// Absorbs float drift of summed frame times (60 steps of 1/60 s must reach 1 s).
constexpr double kEpsilon = 1e-6;

template <class Heap, class Entry>
void HeapPush(Heap& heap, const Entry& e) {
    heap.push_back(e);
    std::push_heap(heap.begin(), heap.end(), std::greater<Entry>{});
}

template <class Heap>
void HeapPop(Heap& heap) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<typename Heap::value_type>{});
    heap.pop_back();
}

// Gives the earliest entry a new place: it sinks to where its new due time belongs.
template <class Heap, class Entry>
void HeapReplaceTop(Heap& heap, const Entry& e) {
    const size_t n = heap.size();
    size_t i = 0;
    for (;;) {
        size_t child = 2 * i + 1;
        if (child >= n) break;
        if (child + 1 < n && heap[child] > heap[child + 1]) ++child;
        if (!(e > heap[child])) break;
        heap[i] = heap[child];
        i = child;
    }
    heap[i] = e;
}

}  // namespace

uint64_t Scheduler::Add(Component* host, Kind kind, TimeMode mode, double delay,
                        std::function<void()> fn, double period, std::string name) {
    Task t;
    t.hosted = kind != Kind::Unhosted;
    if (t.hosted) {
        if (!host || !host->IsAlive()) return 0;
        t.host = Ref<Component>(host);
        t.generation = kind == Kind::Invoke ? host->InvokeGeneration() : host->RoutineGeneration();
    }
    t.kind = kind;
    t.mode = mode;
    double now = mode == TimeMode::Scaled ? Time::time : Time::realtimeSinceStartup;
    t.due = now + (delay > 0 ? delay : 0.0);
    t.period = period;
    t.frame = Time::frameCount;
    t.fn = std::move(fn);
    t.name = std::move(name);
    uint64_t id = nextId_++;
    HeapPush(mode == TimeMode::Scaled ? scaled_ : real_, Entry{t.due, id});
    tasks_.emplace(id, std::move(t));
    return id;
}

uint64_t Scheduler::AddWatching(const Object* watched, TimeMode mode, double delay,
                                std::function<void()> fn) {
    if (!watched || !watched->IsAlive()) return 0;
    uint64_t id = Add(nullptr, Kind::Unhosted, mode, delay, std::move(fn));
    Task& t = tasks_.at(id);
    t.watched = Ref<Object>(const_cast<Object*>(watched));
    t.watching = true;
    return id;
}

bool Scheduler::Cancel(uint64_t id) {
    if (id != 0 && id == running_) {
        bool first = !runningCancelled_;
        runningCancelled_ = true;
        return first;
    }
    return tasks_.erase(id) != 0;
}

void Scheduler::CancelInvokes(const Component* host, std::string_view name) {
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        const Task& t = it->second;
        if (t.kind == Kind::Invoke && t.host.Raw() == host && t.name == name) {
            if (it->first == running_) {
                runningCancelled_ = true;
                ++it;
            } else {
                it = tasks_.erase(it);
            }
        } else {
            ++it;
        }
    }
}

bool Scheduler::IsInvoking(const Component* host, std::string_view name) const {
    for (auto& [id, t] : tasks_)
        if (t.kind == Kind::Invoke && t.host.Raw() == host && t.name == name && HostValid(t) &&
            !(id == running_ && runningCancelled_))
            return true;
    return false;
}

std::vector<Scheduler::LiveTask> Scheduler::LiveTasks() const {
    std::vector<LiveTask> live;
    for (const auto& [id, t] : tasks_)
        if (HostValid(t)) live.push_back({id, t.host.Get(), t.kind, t.mode, t.period, t.name});
    std::sort(live.begin(), live.end(),
              [](const LiveTask& a, const LiveTask& b) { return a.id < b.id; });
    return live;
}

bool Scheduler::HostValid(const Task& t) const {
    if (t.watching && !t.watched) return false;
    if (!t.hosted) return true;
    Component* h = t.host.Get();
    if (!h) return false;
    if (t.kind == Kind::Invoke) return h->InvokeGeneration() == t.generation;
    return h->RoutineGeneration() == t.generation;
}

void Scheduler::RunQueue(Heap& heap, double now) {
    // Due entries that must wait for a later frame are set aside and put back at the end, so
    // they never hold up the entries behind them.
    waiting_.clear();
    while (!heap.empty()) {
        Entry e = heap.front();
        auto it = tasks_.find(e.id);
        if (it == tasks_.end() || it->second.due != e.due) {  // cancelled or stale entry
            HeapPop(heap);
            continue;
        }
        Task& t = it->second;
        if (t.due > now + kEpsilon) break;
        if (t.frame >= Time::frameCount) {  // scheduled this frame
            HeapPop(heap);
            waiting_.push_back(e);
            continue;
        }
        if (!HostValid(t)) {
            HeapPop(heap);
            tasks_.erase(it);
            continue;
        }
        bool hostAway = t.kind == Kind::Invoke && !t.host->isActiveAndEnabled();
        if (t.period >= 0) {
            if (t.period > 0) {
                // Repeating: keep cadence by adding the period to the due time. A beat that falls
                // while the host is away is skipped, so a returning host resumes on its beat
                // without a burst of missed calls.
                t.due += t.period;
                HeapReplaceTop(heap, Entry{t.due, e.id});
            } else {
                // Every frame, once.
                HeapPop(heap);
                t.due = now;
                t.frame = Time::frameCount;
                waiting_.push_back({t.due, e.id});
            }
            if (t.fn && !hostAway) RunRepeating(e.id, t);
        } else if (hostAway) {
            // A one-shot invocation waits for its host's next active frame.
            HeapPop(heap);
            waiting_.push_back(e);
        } else {
            HeapPop(heap);
            std::function<void()> fn = std::move(t.fn);
            tasks_.erase(it);
            if (fn) fn();
        }
    }
    for (const Entry& e : waiting_) HeapPush(heap, e);
}

void Scheduler::RunRepeating(uint64_t id, Task& t) {
    // Called in place (a task's node keeps its address while others are added); a cancel of
    // this very task meanwhile is carried out once the call has returned.
    const uint64_t outer = running_;
    const bool outerCancelled = runningCancelled_;
    running_ = id;
    runningCancelled_ = false;
    t.fn();
    if (runningCancelled_) tasks_.erase(id);
    running_ = outer;
    runningCancelled_ = outerCancelled;
}

void Scheduler::Run() {
    RunQueue(real_, Time::realtimeSinceStartup);
    RunQueue(scaled_, Time::time);
}

void Scheduler::Clear() {
    tasks_.clear();
    scaled_.clear();
    real_.clear();
}

ScopedTask& ScopedTask::operator=(ScopedTask&& o) noexcept {
    if (this != &o) {
        Cancel();
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

void ScopedTask::Cancel() {
    if (id_ && Engine::Current()) Engine::Current()->scheduler().Cancel(id_);
    id_ = 0;
}

}  // namespace hl
