/*
 * Exercises the Master registry with an Engine: the compounding formula, the static slots that
 * hold the services, lookups by name and path, the cheat and the connectivity probe. A component
 * takes its slot while it is being added, so the tests read `Master::instance` or `Master::Touch`
 * right after AddComponent, whereas removal and first-frame work are checked after a Tick. The
 * slots are process-wide statics, so the fixture clears them on both sides of a test. Scene and
 * prefab tests write JSON into a scratch directory and load it back through the engine.
 */
#include "core/Master.h"

#include <gtest/gtest.h>

#include "core/CoreComponents.h"
#include "core/DontDestroyOnLoad.h"
#include "core/StatsController.h"
#include "core/TouchController.h"
#include "data/LevelDataController.h"
#include "platform/base/Settings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "support/TestEnv.h"

using namespace hl;

namespace hl {
// Forwards to Master::CheatCode for the cheat test. It has to stay in `hl`: declared in the
// unnamed namespace below, it would be a different type from `hl::MasterTestAccess`.
struct MasterTestAccess {
    static void CheatCode(Master& m) { m.CheatCode(); }
};
}  // namespace hl

namespace {

class MasterTest : public ::testing::Test {
  protected:
    // Members are constructed before this body runs, so `engine` already exists when the slots are
    // cleared. Registration has to precede the tests because their JSON names components by type
    // string, such as "TouchController".
    MasterTest() {
        Master::ResetForTests();
        RegisterCoreComponents();
    }
    // A destructor body runs before the members are destroyed, so the slots are emptied while
    // `engine` and its objects are still alive.
    ~MasterTest() override { Master::ResetForTests(); }

    Engine engine;
};

}  // namespace

// ---------------------------------------------------------------- IncreaseValues

TEST(MasterIncreaseValues, CompoundsThenRoundsOnceToOneDecimalHalvesToEven) {
    struct Case {
        float value;
        int times;
        float percent;
        float expected;
    };
    // A negative count is treated as zero, but a negative percentage does shrink the value: 200 at
    // -10% goes 180, 162, 145.8. The rows with count 0 isolate the rounding, which applies even
    // when nothing grows. 1.25, 0.25 and 0.75 are exact in binary, so ten times each is a true
    // tie.
    const Case cases[] = {
        {10.0f, 2, 10.0f, 12.1f},  // 10 -> 11 -> 12.1
        {100.0f, 1, 5.0f, 105.0f},   {10.0f, 0, 50.0f, 10.0f},
        {10.0f, -3, 50.0f, 10.0f},  // no growth for a negative count
        {1.25f, 0, 7.0f, 1.2f},     // 12.5 -> 12
        {1.35f, 0, 7.0f, 1.4f},     // 13.5 -> 14
        {0.25f, 0, 0.0f, 0.2f},     // 2.5 -> 2
        {0.75f, 0, 0.0f, 0.8f},     // 7.5 -> 8
        {-1.25f, 0, 0.0f, -1.2f},   // -12.5 -> -12
        {1.26f, 0, 0.0f, 1.3f},      {1.24f, 0, 0.0f, 1.2f},
        {200.0f, 3, -10.0f, 145.8f},
    };
    // EXPECT_EQ compares floats exactly, so the function must return the very float that the
    // literal denotes, not a neighbour a few bits away.
    for (const Case& c : cases)
        EXPECT_EQ(Master::IncreaseValues(c.value, c.times, c.percent), c.expected)
            << c.value << " x" << c.times << " at " << c.percent << "%";
}

TEST(MasterIncreaseValues, EnergyPriceGrowthTruncated) {
    struct Case {
        int lastLevel;
        int gemPerEnergy;
        int minuteFillPerEnergy;
    };
    // The value is rounded to one decimal first and truncated by the cast afterwards. At level 20,
    // 10 x 1.035^20 is about 19.898, which rounds to 19.9 and is cut to 19; from a base of 5 it is
    // about 9.949, then 9.9, then 9.
    const Case cases[] = {{0, 10, 5},  {5, 11, 5},   {10, 14, 7},
                          {20, 19, 9}, {30, 28, 14}, {40, 39, 19}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(Master::IncreaseValues(10, c.lastLevel, 3.5f)), c.gemPerEnergy)
            << "level " << c.lastLevel;
        EXPECT_EQ(static_cast<int>(Master::IncreaseValues(5, c.lastLevel, 3.5f)),
                  c.minuteFillPerEnergy)
            << "level " << c.lastLevel;
    }
}

// ---------------------------------------------------------------- registry protocol

TEST_F(MasterTest, FirstMasterWinsAndLaterCopyIsRemovedOnCreation) {
    // Starting from 30 makes the 60 below evidence that adding the component set the rate, without
    // any frame having run.
    Time::targetFrameRate = 30;
    GameObject* first = engine.CreateObject("Master");
    Master* m1 = first->AddComponent<Master>();
    EXPECT_EQ(Master::instance, m1);
    EXPECT_TRUE(first->IsPersistent());
    EXPECT_EQ(Time::targetFrameRate, 60);

    // Back to 30 to show that the copy about to be discarded still sets the rate to 60. Its
    // effects on creation are not undone by its removal.
    Time::targetFrameRate = 30;
    // Held by Ref because the object dies within this test: a Ref reads as empty afterwards, while
    // a raw pointer would dangle.
    Ref<GameObject> second(engine.CreateObject("Master (2)"));
    second->AddComponent<Master>();
    EXPECT_EQ(Time::targetFrameRate, 60);
    // The request is visible at once, but the object stays valid until the Tick below removes it.
    EXPECT_TRUE(second->destroyRequested());
    engine.Tick(test::kFrame);
    EXPECT_FALSE(second);
    EXPECT_EQ(Master::instance, m1);
}

TEST_F(MasterTest, FillIfEmptyKeepsTheFirstHolderUntilItIsDestroyed) {
    Ref<GameObject> a(engine.CreateObject("TouchA"));
    TouchController* ta = a->AddComponent<TouchController>();
    GameObject* b = engine.CreateObject("TouchB");
    b->AddComponent<TouchController>();
    EXPECT_EQ(Master::Touch, ta);
    EXPECT_FALSE(b->destroyRequested());  // fill-if-empty never discards the later copy

    engine.Destroy(a.Get());
    // The Tick lets the destruction complete. TouchB, though still alive, does not move into the
    // freed slot; the next controller to be created takes it.
    engine.Tick(test::kFrame);
    EXPECT_FALSE(Master::Touch);  // a destroyed holder reads empty
    TouchController* tc = engine.CreateObject("TouchC")->AddComponent<TouchController>();
    EXPECT_EQ(Master::Touch, tc);
}

// Both scenes carry a Master and a TouchController. The Master of scene A persists, so the one in
// scene B is the surplus copy, while the touch controller of scene A dies with its scene and
// leaves its slot to the new one.
TEST_F(MasterTest, SceneChangeKeepsPersistentSlotsAndReplacesSceneSlots) {
    test::ScratchResources res;
    res.dir.Write("Scenes/SceneA.json", R"({"objects":[
        {"name":"Master","components":[{"type":"Master"}]},
        {"name":"Touch","components":[{"type":"TouchController"}]},
        {"name":"Keep","components":[{"type":"DontDestroyOnLoad"}],"children":[{"name":"KeptChild"}]}]})");
    res.dir.Write("Scenes/SceneB.json", R"({"objects":[
        {"name":"Master","components":[{"type":"Master"}]},
        {"name":"Touch","components":[{"type":"TouchController"}]}]})");
    ASSERT_TRUE(engine.LoadSceneNow("SceneA"));
    // Refs rather than raw pointers, so that after the scene change they tell whether the original
    // objects survived.
    Ref<Master> firstMaster = Master::instance;
    Ref<TouchController> firstTouch = Master::Touch;
    ASSERT_TRUE(firstMaster);
    ASSERT_TRUE(firstTouch);
    // The child carries no DontDestroyOnLoad of its own; it survives because its root does.
    Ref<GameObject> kept(engine.Find("KeptChild"));
    Master::isHardMode = true;
    Master::defaultPanelMenu = 4;

    engine.LoadScene("SceneB");
    // This frame performs the scene change requested by LoadScene. LoadSceneNow above needed no
    // frame before its results could be read.
    engine.Tick(test::kFrame);
    EXPECT_FALSE(firstTouch);
    ASSERT_TRUE(Master::Touch);
    EXPECT_EQ(Master::Touch->gameObject().name, "Touch");
    EXPECT_EQ(Master::instance, firstMaster.Get());
    EXPECT_TRUE(kept);
    EXPECT_TRUE(Master::isHardMode);  // flags live for the whole process
    EXPECT_EQ(Master::defaultPanelMenu, 4);

    engine.Tick(test::kFrame);  // the discarded copy of scene B is gone
    // Counting the roots catches a surplus Master that `Master::instance` alone would not reveal,
    // since that slot keeps pointing at the first one either way.
    int masters = 0;
    for (GameObject* root : engine.Roots())
        if (root->GetComponent<Master>()) ++masters;
    EXPECT_EQ(masters, 1);
}

TEST_F(MasterTest, FirstFrameCopiesTheStoreLinkAndSelectsAndroid) {
    test::ScratchResources res;
    res.dir.Write("Prefabs/Reg.json", R"({"name":"Reg","components":[{"type":"Master",
        "platform":1,"linkGooglePlay":"https://gp.example/game","timesLevelCompleteToShowRatingDialog":3}]})");
    // The name "Reg" resolves to the file Prefabs/Reg.json, and Instantiate fills the fields from
    // its JSON before returning. That is why `platform` reads iOS, stored as 1, until the first
    // frame overrides it.
    Master* m = engine.Instantiate(Master::GetGameObjectInPrefabs("Reg"))->GetComponent<Master>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->platform, Platform::iOS);
    engine.Tick(test::kFrame);
    EXPECT_EQ(m->platform, Platform::Android);
    // `linkInMarket` is absent from the JSON, so its value can only have come from
    // `linkGooglePlay` during the frame.
    EXPECT_EQ(m->linkInMarket, "https://gp.example/game");
    EXPECT_EQ(m->timesLevelCompleteToShowRatingDialog, 3);
}

TEST_F(MasterTest, SettingsFillWhatTheSceneLeavesUnset) {
    // Settings are global, so values left by earlier code are dropped first, and the Reset at the
    // end keeps these from reaching later tests.
    Settings::Reset();
    Settings::Set("store.link_google_play", "https://settings.example/gp");
    Settings::Set("store.link_app_store", "https://settings.example/as");
    Settings::Set("store.link_google_play_developer", "https://settings.example/gpd");
    Settings::Set("store.link_app_store_developer", "https://settings.example/asd");
    Settings::Set("rating.times_level_complete_to_show", "7");
    test::ScratchResources res;
    res.dir.Write("Prefabs/Bare.json", R"({"name":"Bare","components":[{"type":"Master"}]})");
    res.dir.Write("Prefabs/Named.json", R"({"name":"Named","components":[{"type":"Master",
        "linkAppStore":"https://scene.example/as","timesLevelCompleteToShowRatingDialog":2}]})");

    Master* bare =
        engine.Instantiate(Master::GetGameObjectInPrefabs("Bare"))->GetComponent<Master>();
    // No Tick has run yet: the gaps are filled during Instantiate.
    EXPECT_EQ(bare->linkGooglePlay, "https://settings.example/gp");
    EXPECT_EQ(bare->linkAppStore, "https://settings.example/as");
    EXPECT_EQ(bare->linkGooglePlayDeveloperStore, "https://settings.example/gpd");
    EXPECT_EQ(bare->linkAppsStoreDeveloperStore, "https://settings.example/asd");
    EXPECT_EQ(bare->timesLevelCompleteToShowRatingDialog, 7);

    // The first Master has to be gone before the next prefab is created, or it would keep the slot
    // and the new one would be discarded as a duplicate.
    engine.Destroy(&bare->gameObject());
    engine.Tick(test::kFrame);
    Master* named =
        engine.Instantiate(Master::GetGameObjectInPrefabs("Named"))->GetComponent<Master>();
    EXPECT_EQ(Master::instance, named);
    // The choice is made field by field. The prefab's own link and its count of 2 win over the
    // settings' link and 7, while the link it leaves out still comes from the settings.
    EXPECT_EQ(named->linkAppStore, "https://scene.example/as");
    EXPECT_EQ(named->linkGooglePlay, "https://settings.example/gp");
    EXPECT_EQ(named->timesLevelCompleteToShowRatingDialog, 2);
    Settings::Reset();
}

// ---------------------------------------------------------------- lookups

TEST_F(MasterTest, GetChildByNameSearchesPreOrderIncludingInactive) {
    // The finished tree is Root with children A, B and Target; A holds A1 and a second Root, and
    // A1 holds the deeper Target. Pre-order therefore visits Root, A, A1 and the deep Target
    // before it reaches B or the shallow Target.
    GameObject* root = engine.CreateObject("Root");
    GameObject* a = engine.CreateObject("A", root);
    GameObject* a1 = engine.CreateObject("A1", a);
    GameObject* deep = engine.CreateObject("Target", a1);
    a1->SetActive(false);
    engine.CreateObject("B", root);
    engine.CreateObject("Target", root);
    GameObject* dup = engine.CreateObject("Root", a);  // a descendant sharing the root's name

    struct Case {
        const char* name;
        GameObject* expected;
    };
    // Names must match whole and in the same case, so "target" and "Tar" find nothing.
    const Case cases[] = {
        {"Target", deep},  // the inactive branch's one comes first in pre-order
        {"Root", root},    // the root itself before any descendant
        {"A1", a1},       {"target", nullptr}, {"Tar", nullptr}, {"Missing", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Master::GetChildByName(root, c.name), c.expected) << c.name;
    // Starting at A leaves the real root outside the search, so the descendant of the same name is
    // found. A null start gives null instead of a crash.
    EXPECT_EQ(Master::GetChildByName(a, "Root"), dup);
    EXPECT_EQ(Master::GetChildByName(nullptr, "Root"), nullptr);
}

TEST_F(MasterTest, TemplateLookupsUseTheNamingScheme) {
    test::ScratchResources res;
    for (const char* p : {"Prefabs/UI/Thing", "Prefabs/Characters/Units/Unit_01",
                          "Prefabs/Characters/Enemies/Enemy_03", "Prefabs/Skills/Skill_02"})
        res.dir.Write(std::string(p) + ".json", R"({"name":"X"})");

    struct Case {
        TemplatePtr tpl;
        const char* path;
    };
    // The scheme puts an ID behind a fixed folder and prefix, so "01" becomes
    // Prefabs/Characters/Units/Unit_01. The template's `path` keeps the Prefabs folder but not the
    // .json ending.
    const Case found[] = {
        {Master::GetGameObjectInPrefabs("UI/Thing"), "Prefabs/UI/Thing"},
        {Master::GetUnitPrefabByID("01"), "Prefabs/Characters/Units/Unit_01"},
        {Master::GetEnemyPrefabByID("03"), "Prefabs/Characters/Enemies/Enemy_03"},
        {Master::GetSkillPrefabByID("02"), "Prefabs/Skills/Skill_02"},
    };
    for (const Case& c : found) {
        // ASSERT stops here on a missing template, since the next line dereferences it.
        ASSERT_NE(c.tpl, nullptr) << c.path;
        EXPECT_EQ(c.tpl->path, c.path);
    }
    // A name without a file yields null, which callers have to check before instantiating.
    EXPECT_EQ(Master::GetGameObjectInPrefabs("UI/Nothing"), nullptr);
    EXPECT_EQ(Master::GetUnitPrefabByID("99"), nullptr);
    EXPECT_EQ(Master::GetEnemyPrefabByID("1"), nullptr);
    EXPECT_EQ(Master::GetSkillPrefabByID(""), nullptr);
}

TEST_F(MasterTest, ClickSoundWithoutAudioServiceDoesNothing) {
    EXPECT_FALSE(Master::Audio);
    // Returning normally is the whole test: the call must cope with an empty Audio slot.
    Master::PlaySoundButtonClick();
}

TEST_F(MasterTest, CheatCodeGrantsCurrenciesTutorialsAndLevels) {
    // An in-memory store keeps the cheat's writes out of any preferences file.
    Prefs::OpenInMemory();
    Master* m = engine.CreateObject("Master")->AddComponent<Master>();
    auto* stats = engine.CreateObject("Stats")->AddComponent<StatsController>();
    auto* levels = engine.CreateObject("Levels")->AddComponent<LevelDataController>();
    ASSERT_EQ(Master::Stats, stats);
    ASSERT_EQ(Master::LevelData, levels);
    // Nonzero starting amounts tell adding from overwriting: 10 gems grow by 5555 to 5565, and 3
    // stars by 50 to 53.
    stats->SetGem(10);
    stats->SetStar(3);

    MasterTestAccess::CheatCode(*m);
    EXPECT_EQ(stats->Gem(), 5565);
    EXPECT_EQ(stats->Star(), 53);
    EXPECT_EQ(levels->lastLevel, 10);
    // Tutorials 0 to 6 are marked done; the check on 7 pins the upper end of that range.
    for (int i = 0; i <= 6; ++i)
        EXPECT_EQ(Prefs::GetInt("isTutorialDone_" + std::to_string(i)), 1) << i;
    EXPECT_FALSE(Prefs::HasKey("isTutorialDone_7"));
    Prefs::Close();
}

// ---------------------------------------------------------------- connectivity

TEST_F(MasterTest, InternetCheckTellsWhetherTheProbeCouldBeSentWithoutWaiting) {
    Master* m = engine.CreateObject("Master")->AddComponent<Master>();
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"not an address", false},
        {"ftp://127.0.0.1/", false},
        // Nothing listens there: the request still started, and no answer is awaited.
        {"http://127.0.0.1:9/", true},
    };
    for (const auto& [probe, connected] : cases) {
        // The address is read again on each call, so one Master can serve all the rows. Text that
        // is no address, or an ftp scheme, gives false.
        Settings::Set("network.probe_url", probe);
        EXPECT_EQ(m->isInternetConnected(), connected) << probe;
    }
    engine.RunFrames(2);
    Settings::Reset();
}
