/*
 * Drives the quest component through a small scene and checks how it combines a quest document
 * with the counters and steps kept in Prefs. Most tests place a document or stored values first,
 * create the component, which loads at once, and then compare the quests it holds with what the
 * static getters read back. Documents come from a scratch folder or are the shipped one, so
 * expected values depend on which is in place when the component is created. Master and Prefs are
 * process-wide, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/Master.h"
#include "core/StatsController.h"
#include "data/LevelDataController.h"
#include "data/QuestDataController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/store/Prefs.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

using test::LogCapture;

// Progress 777 and step 9 are decoys that no test expects back. If a loaded quest showed either of
// them, its state would have come from the document instead of from Prefs.
std::string QuestXml(const std::string& id, int target, float targetPercent, int star, int gem,
                     float rewardPercent) {
    return "<Quest><QuestID>" + id + "</QuestID><QuestName>Quest " + id +
           "</QuestName><RequireValue><Value>" + std::to_string(target) +
           "</Value><PercentIncreasePerStep>" + std::to_string(targetPercent) +
           "</PercentIncreasePerStep></RequireValue><Reward><Star>" + std::to_string(star) +
           "</Star><Gem>" + std::to_string(gem) + "</Gem><PercentIncreasePerStep>" +
           std::to_string(rewardPercent) +
           "</PercentIncreasePerStep></Reward><CurrentProgressValue>777</CurrentProgressValue>"
           "<CurrentStep>9</CurrentStep></Quest>";
}

// Every known quest, target 10 and 10 %; `extra` is added after them.
std::string Document(const std::string& first, const std::string& extra = "") {
    // The loop below starts at 2, so `first` has to supply quest 01. The zero is added only below
    // 10, which gives "02" to "09" and then "10", the identifiers the tests compare as text.
    std::string quests = first;
    for (int i = 2; i <= 10; ++i) {
        std::string id = (i < 10 ? "0" : "") + std::to_string(i);
        quests += QuestXml(id, 10, 10, 50, 1, 10);
    }
    return "<QuestDataCollection><Quests>" + quests + extra + "</Quests></QuestDataCollection>";
}

// Gives each test an empty in-memory store, a scratch resource folder and its own engine. The
// global registry is reset on both sides, so a component registered by one test cannot be found by
// the next.
class QuestDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Master::ResetForTests();
        Prefs::OpenInMemory();
    }
    void TearDown() override { Master::ResetForTests(); }

    // The document is loaded while the component is being added, so callers can read the
    // collection without a Tick. Anything that must influence that first load, such as a document
    // or a log capture, has to be in place before this call.
    QuestDataController* MakeQuests() {
        return engine_.CreateObject("Quests")->AddComponent<QuestDataController>();
    }
    // Keeps the order of the collection, which the comparisons rely on. Without a collection the
    // result is an empty list, as the rows with no usable document expect.
    std::vector<std::string> LoadedIDs(const QuestDataController& quests) const {
        std::vector<std::string> ids;
        if (quests.questDataCollection)
            for (const QuestData& q : quests.questDataCollection->ListQuestData)
                ids.push_back(q.QuestID);
        return ids;
    }

    // Declared before the engine and therefore destroyed after it, so the scratch folder outlives
    // the components that were loaded from it.
    test::ScratchResources res_;
    Engine engine_;
};

TEST_F(QuestDataTest, EachStepGrowsTargetAndRewardFromTheBaseAndCutsTheFraction) {
    // Target 100 at 10 %: 100, 110, 121. Reward 10 stars and 3 gems at 29 %: 12.9 -> 12 and
    // 3.87 -> 3.9 -> 3 at step 1; 16.64 -> 16.6 -> 16 and 4.99 -> 5.0 -> 5 at step 2.
    res_.dir.Write("Data/Quests/QuestData.xml", Document(QuestXml("01", 100, 10, 10, 3, 29)));
    QuestDataController* quests = MakeQuests();
    // 130 is chosen to lie between the third target, 121, and the fourth, 133. The quest therefore
    // stays complete through three steps and stops being so on the next one.
    quests->SetProgressValue("01", 130);
    struct Step {
        int target, star, gem;
    };
    const Step steps[] = {{100, 10, 3}, {110, 12, 3}, {121, 16, 5}};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        if (s > 0) quests->IncreaseStep("01");
        // Every reload starts again from the document's 100 and applies the stored step: step 2
        // gives 100 * 1.1 * 1.1 = 121. Growing the already grown value on each load would
        // overshoot.
        quests->LoadQuestData();
        const QuestData* quest = quests->GetQuestDataByID("01");
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->CurrentStep, s) << "from the store, not the document's 9";
        EXPECT_EQ(quest->RequireValue.Value, steps[s].target);
        EXPECT_EQ(quest->Reward.Star, steps[s].star);
        EXPECT_EQ(quest->Reward.Gem, steps[s].gem);
        EXPECT_EQ(quest->CurrentProgressValue, 130) << "the counter is never reset by a step";
        EXPECT_TRUE(quest->IsComplete()) << "130 meets every target up to 121";
    }
    EXPECT_TRUE(quests->isHaveQuestComplete());
    // No explicit reload follows, so the new target has to be seen by isHaveQuestComplete itself.
    // The other nine quests ask for 10 and have no stored progress, so none of them can turn the
    // answer true.
    quests->IncreaseStep("01");  // target 133.1 -> 133
    EXPECT_FALSE(quests->isHaveQuestComplete());
    EXPECT_EQ(quests->GetQuestDataByID("01")->RequireValue.Value, 133);
}

TEST_F(QuestDataTest, IncreasesCountAtLeastOneAndStopAtTheTargetOnlyWhenAsked) {
    QuestDataController* quests = MakeQuests();  // shipped document: quest "01" target 50
    struct Case {
        int before;
        int value;
        bool allowLarger;
        int after;
    };
    // Zero and negative amounts count as 1. With allowLarger off, the target is compared with the
    // counter before the addition: 49 is below 50, so 3 is added in full and gives 52, while 50 is
    // left alone. The last row stops at INT_MAX instead of wrapping round.
    const Case cases[] = {
        {0, 0, true, 1},    {0, -5, true, 1},
        {0, 1, true, 1},    {7, 25, true, 32},
        {60, 25, true, 85}, {49, 3, false, 52},
        {50, 3, false, 50}, {INT_MAX - 2, 10, true, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " + " << c.value);
        // Overwrites what the previous row left, so the rows don't depend on their order.
        quests->SetProgressValue("01", c.before);
        quests->IncreaseProgressValue("01", c.value, c.allowLarger);
        EXPECT_EQ(QuestDataController::GetCurrentProgressValue("01"), c.after);
    }
}

TEST_F(QuestDataTest, GemsAndStarsCountOnlyWhatIsGainedNotWhatIsSpent) {
    MakeQuests();
    auto* stats = engine_.CreateObject("Stats")->AddComponent<StatsController>();
    engine_.Tick(test::kFrame);
    // Gems go 0, 30, 18, 23. Only the rises count, 30 + 5 = 35, and the drop of 12 is not taken
    // back. For stars the rise to 100 counts and the fall to 40 changes nothing.
    stats->SetGem(30);
    stats->SetGem(stats->Gem() - 12);  // a purchase
    stats->SetGem(stats->Gem() + 5);
    stats->SetStar(100);
    stats->SetStar(40);
    EXPECT_EQ(QuestDataController::GetCurrentProgressValue("08"), 35);
    EXPECT_EQ(QuestDataController::GetCurrentProgressValue("09"), 100);
}

TEST_F(QuestDataTest, StarSumQuestIsSetFromTheLevelsOnEveryStart) {
    Prefs::SetInt("LastLevel", 3);
    // Each level holds as many stars as its number, so the sum reveals which levels were included.
    // Level 4 is stored from the start but must stay out until LastLevel reaches it.
    for (int level = 1; level <= 4; ++level)
        Prefs::SetInt("StarAtLevel_" + std::to_string(level), level);
    Prefs::SetInt("CurrentProgressValueQuest_06", 99);  // stale count of an earlier run

    // The expected counters are 6, 7 and 11. The first also has to replace the stale 99, which
    // shows that the sum is assigned and not added to the old count.
    struct Run {
        int lastLevel;
        int stars;  // of level 2
        int counter;
    };
    // A restart re-sums: a better replay counts once, a level beyond lastLevel not at all.
    const Run runs[] = {{3, 2, 1 + 2 + 3}, {3, 3, 1 + 3 + 3}, {4, 3, 1 + 3 + 3 + 4}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.lastLevel);
        Prefs::SetInt("LastLevel", run.lastLevel);
        Prefs::SetInt("StarAtLevel_2", run.stars);
        // Imitates a restart: the registered components are forgotten while the values in Prefs
        // remain.
        Master::ResetForTests();
        GameObject* scene = engine_.CreateObject("Scene");
        // The level catalogue must exist by the time the quest component runs its first frame,
        // because the sum is taken from it. Both hang under one parent, so a single Destroy ends
        // the run.
        engine_.CreateObject("Levels", scene)->AddComponent<LevelDataController>();
        const int before = QuestDataController::GetCurrentProgressValue("06");
        engine_.CreateObject("Quests", scene)->AddComponent<QuestDataController>();
        EXPECT_EQ(QuestDataController::GetCurrentProgressValue("06"), before)
            << "set after the first frame, not at creation";
        engine_.Tick(test::kFrame);
        EXPECT_EQ(QuestDataController::GetCurrentProgressValue("06"), run.counter);
        engine_.Destroy(scene);
        engine_.Tick(test::kFrame);
    }

    // Without a level catalogue the sum is unknown and the counter stays.
    Master::ResetForTests();
    // Only the quest component is created this time. The counter must still be 11 from the last
    // run, not fall to 0.
    MakeQuests();
    engine_.Tick(test::kFrame);
    EXPECT_EQ(QuestDataController::GetCurrentProgressValue("06"), runs[2].counter);
}

TEST_F(QuestDataTest, BadDocumentsGiveOneErrorNamingTheProblemAndKeepTheCounters) {
    const std::string good01 = QuestXml("01", 10, 10, 50, 1, 10);
    struct Case {
        const char* what;
        std::string text;  // empty: no document at all
        const char* named;
        std::vector<std::string> loaded;
    };
    const std::vector<std::string> all = {"01", "02", "03", "04", "05",
                                          "06", "07", "08", "09", "10"};
    const std::vector<std::string> without01 = {"02", "03", "04", "05", "06",
                                                "07", "08", "09", "10"};
    // The extra records ask for 1 where the regular ones ask for 10, so the later check of quest
    // 03 can tell which of two duplicates was kept. A repeated or unknown record costs only
    // itself, and the other quests still load.
    const Case cases[] = {
        {"repeated", Document(good01, QuestXml("03", 1, 0, 1, 1, 0)), "'03'", all},
        {"unknown", Document(good01, QuestXml("11", 1, 0, 1, 1, 0)), "'11'", all},
        {"missing", Document(""), "'01'", without01},
        {"no document", "", "Data/Quests/QuestData", {}},
        {"malformed", "<QuestDataCollection><Quests>", "Data/Quests/QuestData", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scratch folder per row hides the previous row's document. It shadows nothing in
        // the fixture but takes over the resource roots until the end of the iteration.
        test::ScratchResources res;
        if (c.text.empty()) {
            Resources::SetRoots({res.dir.path()});  // restored with `res`
        } else {
            res.dir.Write("Data/Quests/QuestData.xml", c.text);
        }
        // Progress 42 and step 2 are stored before the component exists, so a faulty load has
        // something to damage.
        Prefs::SetInt("CurrentProgressValueQuest_01", 42);
        Prefs::SetInt("CurrentStepQuest_01", 2);
        Master::ResetForTests();

        // Has to start before MakeQuests, since the first load already reports the problem. The
        // reload and the query after it must add no second error.
        LogCapture log;
        QuestDataController* quests = MakeQuests();
        quests->LoadQuestData();
        quests->isHaveQuestComplete();
        const auto errors = log.Lines("error");
        ASSERT_EQ(errors.size(), 1u) << "once, not on every reload";
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
        EXPECT_EQ(LoadedIDs(*quests), c.loaded);
        if (const QuestData* q = quests->GetQuestDataByID("03")) {
            EXPECT_EQ(q->RequireValue.Value, 10) << "the first of a repeated identifier";
        }

        // An amount of 0 counts as 1, so 42 becomes 43. This must hold even in the rows where
        // quest 01 is not in the loaded list.
        quests->IncreaseProgressValue("01", 0, true);
        EXPECT_EQ(QuestDataController::GetCurrentProgressValue("01"), 43)
            << "the counter neither reset nor lost";
        EXPECT_EQ(QuestDataController::GetCurrentStep("01"), 2);
        engine_.Destroy(&quests->gameObject());
        engine_.Tick(test::kFrame);
    }
}

TEST_F(QuestDataTest, ShippedDocumentHasTheTenQuestsWithGrowingTargets) {
    LogCapture log;
    QuestDataController* quests = MakeQuests();
    EXPECT_TRUE(log.Lines("error").empty());
    EXPECT_EQ(LoadedIDs(*quests), (std::vector<std::string>{"01", "02", "03", "04", "05", "06",
                                                            "07", "08", "09", "10"}));
    // A copy, because the loop reloads the document on every step and iterating over the live list
    // would not survive its replacement.
    const std::vector<QuestData> shipped = quests->questDataCollection->ListQuestData;
    for (const QuestData& quest : shipped) {
        SCOPED_TRACE(quest.QuestID);
        EXPECT_FALSE(quest.QuestName.empty());
        EXPECT_GT(quest.Reward.Star + quest.Reward.Gem, 0);
        // Each of the first twenty steps must ask for more than the one before, or a claim
        // would leave the quest complete at once for ever.
        int previous = 0;
        // Writes the step straight to the store and reloads, so each target is computed from the
        // base. Small bases are the risk: a target of 5 growing by 10 % gives 5.5, cut to 5 again,
        // and would fail here.
        for (int step = 0; step < 20; ++step) {
            quests->SetStep(quest.QuestID, step);
            quests->LoadQuestData();
            int target = quests->GetQuestDataByID(quest.QuestID)->RequireValue.Value;
            EXPECT_GT(target, previous) << "step " << step;
            previous = target;
        }
    }
}

}  // namespace
}  // namespace hl
