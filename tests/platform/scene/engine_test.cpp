/*
 * Drives the engine frame by frame and checks hook order, object lifetime, scene and template
 * loading, transforms and the background state. Small component types record which hooks ran, and
 * the tests compare that record after Tick, RunFrames or RunSeconds. The Engine is a local of the
 * test, while components reach it through Engine::Get(). Tests that build components from JSON
 * first register the type by name, then write the documents to a scratch folder that must outlive
 * the loading.
 */
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

// Writes its hooks to a log shared with the test. AddComponent on an active object runs Awake
// before it returns, when log is still null, so Awake leaves no line there and the null checks are
// needed.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    int value = 0;
    float speed = 0;
    Ref<GameObject> target;
    void Awake() override {
        if (log) log->push_back(id + ".Awake");
    }
    void Start() override {
        if (log) log->push_back(id + ".Start");
    }
    void Update() override {
        if (log) log->push_back(id + ".Update");
    }
    void OnDestroy() override {
        if (log) log->push_back(id + ".OnDestroy");
    }
    // The return value says whether the message was handled, and SendMessage passes that on to its
    // caller. Pokes add up rather than overwrite value.
    bool OnMessage(std::string_view name, const MessageArg& arg) override {
        if (name != "Poke") return false;
        value += ArgAs<int>(arg);
        return true;
    }
};

// Ties the JSON names to the members. The log pointer is not among them, so a Recorder built from
// a document stays silent unless a test sets it. Tests that load Recorder from JSON call this
// before loading.
void RegisterRecorder() {
    ComponentRegistry::Get()
        .Register<Recorder>("Recorder")
        .Field("id", &Recorder::id)
        .Field("value", &Recorder::value)
        .Field("speed", &Recorder::speed)
        .Field("target", &Recorder::target);
}

}  // namespace

TEST(Engine, HooksRunInTreeOrderAndSpawnedObjectsStartNextFrame) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine;
    auto* a = engine.CreateObject("A");
    auto* ra = a->AddComponent<Recorder>();
    ra->log = &log;
    ra->id = "a";
    engine.Tick(test::kFrame);
    // The first Tick runs both Start and Update. There is no "a.Awake" because it ran inside
    // AddComponent, before log was set.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update"}));
    log.clear();
    // Spawned during a frame: first runs on the next frame.
    struct Spawner : Component {
        std::vector<std::string>* log;
        bool done = false;
        void Update() override {
            // Without this flag a new B would be made in each frame and the expected log of the
            // third Tick would not hold.
            if (done) return;
            done = true;
            auto* b = Engine::Get().CreateObject("B");
            auto* rb = b->AddComponent<Recorder>();
            rb->id = "b";
            rb->log = log;
        }
    };
    a->AddComponent<Spawner>()->log = &log;
    engine.Tick(test::kFrame);
    // B exists by now, yet neither its Start nor its Update ran in the frame that created it.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update"}));
    log.clear();
    engine.Tick(test::kFrame);
    // Start pass first, then the Update pass.
    EXPECT_EQ(log, (std::vector<std::string>{"b.Start", "a.Update", "b.Update"}));
}

TEST(Engine, DestroyIsDeferredAndRefsReadEmpty) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine;
    auto* a = engine.CreateObject("A");
    auto* child = engine.CreateObject("Child", a);
    auto* rc = child->AddComponent<Recorder>();
    rc->log = &log;
    rc->id = "c";
    // Refs are used because they turn empty when their object goes, whereas the raw pointers a and
    // rc would dangle after the Tick.
    Ref<GameObject> ra(a);
    Ref<Recorder> rr(rc);
    engine.Destroy(a);
    EXPECT_TRUE(ra);  // still there until the end of the frame
    engine.Tick(test::kFrame);
    EXPECT_FALSE(ra);
    // Destroying the parent takes the child and its components along, so a Ref to a component
    // empties too.
    EXPECT_FALSE(rr);
    EXPECT_EQ(log.back(), "c.OnDestroy");
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST(Engine, DelayedDestroyUsesGameTime) {
    Engine engine;
    Ref<GameObject> a(engine.CreateObject("A"));
    engine.Destroy(a.Get(), 0.5f);
    // 0.45 s is short of the 0.5 s delay and the next 0.1 s brings the total to 0.55 s. The
    // margins keep the result independent of which exact frame crosses the limit.
    engine.RunSeconds(0.45);
    EXPECT_TRUE(a);
    engine.RunSeconds(0.1);
    EXPECT_FALSE(a);
}

TEST(Engine, InactiveObjectsGetNoUpdatesAndNoAwakeUntilActivated) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine;
    auto* a = engine.CreateObject("A");
    // Must come before AddComponent: on an active object Awake would run at once and would not run
    // again on activation.
    a->SetActive(false);
    auto* r = a->AddComponent<Recorder>();
    r->log = &log;
    r->id = "a";
    engine.Tick(test::kFrame);
    EXPECT_TRUE(log.empty());
    a->SetActive(true);
    // Awake runs within SetActive(true) itself, without waiting for a Tick.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake"}));
    engine.Tick(test::kFrame);
    // The three lines are the Awake from above plus the Start and Update of this frame.
    EXPECT_EQ(log.size(), 3u);
}

TEST(Engine, MessagesReachHandlersOnly) {
    Engine engine;
    auto* a = engine.CreateObject("A");
    auto* r = a->AddComponent<Recorder>();
    EXPECT_TRUE(a->SendMessage("Poke", 3));
    EXPECT_FALSE(a->SendMessage("Unknown", 3));
    // The value went from 0 to 3 once, so the unknown message changed nothing.
    EXPECT_EQ(r->value, 3);
}

TEST(Engine, PersistentObjectsSurviveSceneLoads) {
    RegisterRecorder();
    test::ScratchResources res;
    res.dir.Write("Scenes/One.json",
                  R"({"objects":[{"name":"S1","components":[{"type":"Recorder","id":"s1"}]}]})");
    res.dir.Write("Scenes/Two.json", R"({"objects":[{"name":"S2"}]})");
    Engine engine;
    ASSERT_TRUE(engine.LoadSceneNow("One"));
    // Created while scene One is active, so it would go with that scene if it were not marked on
    // the next line.
    Ref<GameObject> keep(engine.CreateObject("Keep"));
    engine.DontDestroyOnLoad(keep.Get());
    Ref<GameObject> s1(engine.Find("S1"));
    ASSERT_TRUE(s1);
    // Unlike LoadSceneNow above, the result of this call is looked at after a Tick, which gives
    // the engine a frame to swap the scenes.
    engine.LoadScene("Two");
    engine.Tick(test::kFrame);
    EXPECT_FALSE(s1);
    EXPECT_TRUE(keep);
    EXPECT_NE(engine.Find("S2"), nullptr);
    EXPECT_EQ(engine.ActiveSceneName(), "Two");
}

TEST(Templates, BuildNestedTemplatesWithFieldsAndReferences) {
    RegisterRecorder();
    test::ScratchResources res;
    res.dir.Write(
        "Prefabs/Inner.json",
        R"({"name":"Inner","children":[{"name":"Deep"}],"components":[{"type":"Recorder","id":"inner","value":1}]})");
    // InnerCopy reuses Inner and overrides parts of it. Its Recorder entry is applied to the
    // Recorder that Inner already has, and its target is given by object name, here one that comes
    // from the nested document.
    res.dir.Write("Prefabs/Outer.json", R"({"name":"Outer","layer":"UI","children":[
        {"prefab":"Inner","name":"InnerCopy","position":[5,6],"components":[{"type":"Recorder","value":7,"target":"Deep"}]},
        {"name":"Off","active":false}]})");
    Engine engine;
    auto tpl = Resources::LoadTemplate("Prefabs/Outer");
    ASSERT_TRUE(tpl);
    GameObject* root = engine.Instantiate(tpl);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->layer, Layers::Index("UI"));
    GameObject* inner = FindInTree(root, "InnerCopy");
    ASSERT_NE(inner, nullptr);
    auto* rec = inner->GetComponent<Recorder>();
    // An id from Inner next to a value from Outer shows that the fields were merged in one
    // component: what Outer leaves out keeps Inner's setting.
    EXPECT_EQ(rec->id, "inner");
    EXPECT_EQ(rec->value, 7);
    // The name resolves to the Deep inside this instance, so the reference points at a live object
    // of the new tree.
    EXPECT_EQ(rec->target.Get(), FindInTree(root, "Deep"));
    // A position of two numbers leaves z at 0.
    EXPECT_EQ(inner->transform().localPosition, Vec3(5, 6, 0));
    EXPECT_FALSE(FindInTree(root, "Off")->activeSelf());
}

TEST(Templates, ErrorsNameDocumentObjectAndField) {
    RegisterRecorder();
    test::ScratchResources res;
    // Pairs a document that breaks one rule with a piece of the error text it must produce. The
    // text is matched as a substring, so the wording around it may change.
    struct Case {
        const char* doc;
        const char* expect;
    } cases[] = {
        {R"({"name":"R","children":[{"name":"Kid","components":[{"type":"Nope"}]}]})",
         "unknown component type 'Nope'"},
        {R"({"name":"R","components":[{"type":"Recorder","missing":1}]})",
         "has no field 'missing'"},
        {R"({"name":"R","components":[{"type":"Recorder","value":"ten"}]})",
         "expected a whole number"},
        {R"({"name":"R","components":[{"type":"Recorder","target":"Ghost"}]})",
         "no object named 'Ghost'"},
        {R"({"name":"R","children":[{"prefab":"DoesNotExist"}]})", "not found"},
        {R"({"name":"R","wobble":1})", "unknown key"},
    };
    Engine engine;
    int i = 0;
    for (auto& c : cases) {
        // A fresh name per case keeps a template loaded earlier from answering for a later
        // document, and lets the last check tell which document the error names.
        std::string name = "Bad" + std::to_string(i++);
        res.dir.Write("Prefabs/" + name + ".json", c.doc);
        std::string err;
        GameObject* obj =
            engine.Instantiate(Resources::LoadTemplate("Prefabs/" + name), nullptr, &err);
        // One bad entry, even in a nested child, fails the whole build: the caller gets null and
        // the reason in err, not a partial tree.
        EXPECT_EQ(obj, nullptr) << c.doc;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        EXPECT_NE(err.find("Prefabs/" + name), std::string::npos) << err;
    }
    // A missing top-level document gives null right away, while a missing nested one, as in the
    // DoesNotExist case, is reported through err.
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/NotThere"), nullptr);
}

TEST(Transform, WorldAndLocalConversions) {
    Engine engine;
    auto* root = engine.CreateObject("Root");
    root->transform().localScale = {0.01f, 0.01f, 1};
    root->transform().localPosition = {-6.4f, 0, 0};
    auto* child = engine.CreateObject("Child", root);
    child->transform().localPosition = {1280, 360, 0};
    // World position is the local one scaled by the parent, then shifted: 1280 * 0.01 - 6.4 = 6.4
    // and 360 * 0.01 = 3.6.
    Vec3 w = child->transform().position();
    EXPECT_NEAR(w.x, 6.4f, 1e-4);
    EXPECT_NEAR(w.y, 3.6f, 1e-4);
    child->transform().SetPosition({0, 0, 0});
    // The inverse undoes the shift first and the scale second: (0 + 6.4) / 0.01 = 640.
    EXPECT_NEAR(child->transform().localPosition.x, 640, 1e-3);
    // Reparenting keeps the world position.
    auto* other = engine.CreateObject("Other");
    other->transform().localPosition = {1, 1, 0};
    child->transform().SetParent(&other->transform());
    // The new parent sits at (1, 1), so the child's local position has to be recomputed for its
    // world x to stay 0.
    EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
    EXPECT_EQ(other->transform().GetChild(0), &child->transform());
}

// Per-frame hooks reach every type that declares them, however the component was made: a hook
// declared by a base of the type, one declared out of public reach, and a component handed over
// as a plain component all keep being called; a type that keeps the base's empty hooks is left out
// without changing what runs.
struct Ticks : Component {
    int updates = 0, lates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};
// Declares nothing itself, so its hooks can be found only through its base.
struct InheritsTicks : Ticks {};
// Its Update is private, which does not stop a virtual call made through Component.
struct HiddenTicks : Component {
    int updates = 0;

  private:
    void Update() override { ++updates; }
};
struct StartsOnly : Component {
    int starts = 0;
    void Start() override { ++starts; }
};

TEST(Engine, FrameHooksReachEveryTypeThatDeclaresThem) {
    ComponentRegistry::Get().Register<InheritsTicks>("InheritsTicksForTest");
    Engine engine;
    GameObject* o = engine.CreateObject("O");
    auto* inherited = o->AddComponent<InheritsTicks>();
    auto* hidden = o->AddComponent<HiddenTicks>();
    // This overload returns a pointer that has to be cast back to Ticks, so the concrete type is
    // not visible in what it hands out.
    auto* handed = static_cast<Ticks*>(o->AddComponent(std::make_unique<Ticks>()));
    auto* starts = o->AddComponent<StartsOnly>();
    // The factory takes the route of components created by registered name, where the type is
    // again hidden behind a base pointer.
    auto made = ComponentRegistry::Get().Find("InheritsTicksForTest")->factory();
    auto* fromTemplate = static_cast<InheritsTicks*>(o->AddComponent(std::move(made)));
    engine.RunFrames(3);
    for (Ticks* t : {static_cast<Ticks*>(inherited), handed, static_cast<Ticks*>(fromTemplate)}) {
        // Three frames give exactly three calls, so the first frame counts and no component is
        // called twice in a frame.
        EXPECT_EQ(t->updates, 3);
        EXPECT_EQ(t->lates, 3);
    }
    EXPECT_EQ(hidden->updates, 3);
    EXPECT_EQ(starts->starts, 1);
    // Calling an empty hook would leave no trace, so the skipping can be seen only through these
    // flags.
    EXPECT_FALSE(starts->RunsUpdate());
    EXPECT_FALSE(starts->RunsLateUpdate());
}

TEST(Engine, ObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    std::vector<std::string> log;
    Engine engine;
    auto* dup = engine.CreateObject("Duplicate");
    auto* child = engine.CreateObject("Child", dup);
    auto* r = child->AddComponent<Recorder>();
    r->log = &log;
    r->id = "c";
    engine.Destroy(dup);
    engine.Tick(test::kFrame);
    // The whole log is compared, so a Start or Update of the child would fail the test. OnDestroy
    // still runs although Start never did.
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDestroy"}));
}

TEST(Engine, NothingTicksInTheBackground) {
    // Notes the engine's background state at the moment of the notice, which reveals whether the
    // state changes before or after the hook is called.
    struct Watcher : Component {
        int updates = 0;
        std::vector<std::string> notices;
        void Update() override { ++updates; }
        void OnApplicationPause(bool paused) override {
            bool bg = Engine::Get().InBackground();
            notices.push_back(std::string(paused ? "away" : "back") +
                              (bg ? " stopped" : " running"));
        }
    };
    Engine engine;
    auto* w = engine.CreateObject("W")->AddComponent<Watcher>();
    engine.Tick(test::kFrame);
    int real = 0, scaled = 0;
    // Both timers are set up after the first Tick and before the pause, so any call counted during
    // the pause would be a fault in stopping them.
    w->StartRoutine([&] { ++real; }, 0.5f, true);
    w->InvokeRepeating([&] { ++scaled; }, 0.1f, 0.1f);

    engine.SendApplicationPause(true);
    EXPECT_TRUE(engine.InBackground());
    const int64_t frames = Time::frameCount;
    const double realNow = Time::realtimeSinceStartup, gameNow = Time::time;
    engine.RunSeconds(600, 0.1);  // a desktop loop that kept calling Tick
    // The clocks are compared for exact equality, even the floating-point ones, because they must
    // not be advanced at all.
    EXPECT_EQ(Time::frameCount, frames);
    EXPECT_EQ(Time::realtimeSinceStartup, realNow);
    EXPECT_EQ(Time::time, gameNow);
    // The one update is from the Tick before the pause.
    EXPECT_EQ(w->updates, 1);
    EXPECT_EQ(real + scaled, 0);

    engine.SendApplicationPause(false);
    EXPECT_FALSE(engine.InBackground());
    EXPECT_EQ(w->notices, (std::vector<std::string>{"away running", "back running"}))
        << "the leaving notice comes before the stop, the return after the restart";
    engine.RunSeconds(0.55);
    EXPECT_EQ(real, 1);
    // The time away is not caught up. After 0.55 s the repeating call has run at about 0.1, 0.2,
    // 0.3, 0.4 and 0.5 s, and the 0.5 s routine once.
    EXPECT_EQ(scaled, 5);
}
