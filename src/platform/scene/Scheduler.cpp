#include "platform/scene/Scheduler.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace hl {

namespace {
// Absorbs float drift of summed frame times (60 steps of 1/60 s must reach 1 s).
constexpr double kEpsilon = 1e-6;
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
    (mode == TimeMode::Scaled ? scaled_ : real_).push({t.due, id});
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

bool Scheduler::Cancel(uint64_t id) { return tasks_.erase(id) != 0; }

void Scheduler::CancelInvokes(const Component* host, std::string_view name) {
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        const Task& t = it->second;
        if (t.kind == Kind::Invoke && t.host.Raw() == host && t.name == name)
            it = tasks_.erase(it);
        else
            ++it;
    }
}

bool Scheduler::IsInvoking(const Component* host, std::string_view name) const {
    for (auto& [id, t] : tasks_)
        if (t.kind == Kind::Invoke && t.host.Raw() == host && t.name == name && HostValid(t))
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
        Entry e = heap.top();
        auto it = tasks_.find(e.id);
        if (it == tasks_.end() || it->second.due != e.due) {  // cancelled or stale entry
            heap.pop();
            continue;
        }
        Task& t = it->second;
        if (t.due > now + kEpsilon) break;
        heap.pop();
        if (t.frame >= Time::frameCount) {  // scheduled this frame
            waiting_.push_back(e);
            continue;
        }
        if (!HostValid(t)) {
            tasks_.erase(it);
            continue;
        }
        bool hostAway = t.kind == Kind::Invoke && !t.host->isActiveAndEnabled();
        if (t.period > 0) {
            // Repeating: keep cadence by adding the period to the due time. A beat that falls
            // while the host is away is skipped, so a returning host resumes on its beat
            // without a burst of missed calls.
            std::function<void()> fn = t.fn;
            t.due += t.period;
            heap.push({t.due, e.id});
            if (fn && !hostAway) fn();
        } else if (t.period == 0) {
            // Every frame, once.
            std::function<void()> fn = t.fn;
            t.due = now;
            t.frame = Time::frameCount;
            waiting_.push_back({t.due, e.id});
            if (fn && !hostAway) fn();
        } else if (hostAway) {
            // A one-shot invocation waits for its host's next active frame.
            waiting_.push_back(e);
        } else {
            std::function<void()> fn = std::move(t.fn);
            tasks_.erase(it);
            if (fn) fn();
        }
    }
    for (const Entry& e : waiting_) heap.push(e);
}

void Scheduler::Run() {
    RunQueue(real_, Time::realtimeSinceStartup);
    RunQueue(scaled_, Time::time);
}

void Scheduler::Clear() {
    tasks_.clear();
    scaled_ = Heap();
    real_ = Heap();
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
