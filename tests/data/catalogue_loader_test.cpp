/*
 * Checks that catalogues survive the trip between records and XML files, and that failures are
 * both returned and logged. Documents go into a scratch resource folder, LoadCatalogue reads them
 * by resource path without the extension, and the results are compared as whole records.
 * SampleLevels supplies the data for the round trip, for the stale value before a failed load and
 * for the saves meant to fail. The shipped documents take the same save and reload path.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/CatalogueLoader.h"
#include "data/EnemyDataController.h"
#include "data/LevelData.h"
#include "data/LevelDataController.h"
#include "data/UnitDataController.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

namespace fs = std::filesystem;
constexpr const char* kRoot = LevelDataCollection::kRootName;

using test::LogCapture;

// Binary mode keeps line endings untranslated, so the text can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Packs the awkward shapes into one catalogue: an absent and an empty enemy ID, a wave without
// sequences, a default level, and different contents in the two difficulty lists.
LevelDataCollection SampleLevels() {
    LevelDataCollection levels;
    LevelData level;
    level.LevelIndex = 1;
    level.NumberOfLanes = 4;
    level.NumberOfPositionsCanBuildUnitInLane = 7;
    level.NumberOfUnitsAllowedDead = 6;
    level.InitialGold = 220;
    Sequences first{2.5f, {{"01", 1}, {"03", 4}}};
    Sequences noID{0.2f, {{std::nullopt, 2}, {"", 3}}};  // absent text and empty text differ
    level.ListWaves = {Waves{{first, noID}}, Waves{}};
    levels.ListLevelData = {level, LevelData{}};
    // The normal list already holds its own copy with 220 gold, so this change reaches the hard
    // list alone and a mix-up of the two lists would show.
    level.InitialGold = 180;
    levels.ListLevelDataHard = {level};
    return levels;
}

TEST(CatalogueLoader, UnreadableDocumentLeavesTheCatalogueEmptyWithOneError) {
    struct Case {
        const char* name;
        const char* document;  // nullptr: no resource at all
        const char* reason;
    };
    const Case cases[] = {
        {"missing", nullptr, "no such text resource"},
        {"not well-formed", "<LevelDataCollection><Levels>", "not well-formed XML"},
        {"other root", "<UnitDataCollection><Units /></UnitDataCollection>",
         "root element is <UnitDataCollection>"},
        {"bad number",
         "<LevelDataCollection><Levels><Level><InitialGold>lots</InitialGold>"
         "</Level></Levels></LevelDataCollection>",
         "'lots' is not an integer"},
        {"empty file", "", "no root element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchResources scratch;
        // A null document writes nothing, while "" writes an empty file; the two must fail with
        // different reasons.
        if (c.document) scratch.dir.Write("Data/Test/Levels.xml", c.document);
        std::optional<LevelDataCollection> catalogue = SampleLevels();  // a previous load
        LogCapture log;
        EXPECT_FALSE(LoadCatalogue("Data/Test/Levels", kRoot, catalogue));
        // The catalogue held SampleLevels before the call, so this shows that a failed load clears
        // old records instead of leaving them in use.
        EXPECT_FALSE(catalogue);
        auto errors = log.Lines("error");
        // Fatal on purpose: the lines below index errors[0], which needs exactly one entry.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("'Data/Test/Levels'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
}

TEST(CatalogueLoader, SaveThenLoadGivesEqualRecordsInOrder) {
    test::ScratchResources scratch;
    fs::path target = scratch.dir.path() / "Data/Test/RoundTrip.xml";
    // The old file needs its folder first, as an ofstream does not create directories.
    fs::create_directories(target.parent_path());
    // A longer old file: the save truncates it.
    std::ofstream(target) << std::string(100000, ' ') << "<junk/>";

    const LevelDataCollection saved = SampleLevels();
    LogCapture log;
    ASSERT_TRUE(SaveCatalogue(saved, kRoot, target));
    EXPECT_EQ(log.Lines("info"), std::vector<std::string>{"info: Saved XML to " + target.string()});
    EXPECT_TRUE(log.Lines("error").empty());

    std::optional<LevelDataCollection> loaded;
    ASSERT_TRUE(LoadCatalogue("Data/Test/RoundTrip", kRoot, loaded));
    EXPECT_EQ(*loaded, saved);
    // Comparing bytes with the in-memory writer catches any tail of the 100000 spaces and junk
    // element that a parse might not reveal.
    EXPECT_EQ(ReadFile(target), xml::Write(saved, kRoot));
}

TEST(CatalogueLoader, ShippedLevelsSurviveASaveAndReload) {
    std::optional<LevelDataCollection> shipped;
    ASSERT_TRUE(LoadCatalogue(LevelDataController::kResourcePath, kRoot, shipped));

    test::ScratchResources scratch;
    ASSERT_TRUE(SaveCatalogue(*shipped, kRoot, scratch.dir.path() / "Copy.xml"));
    std::optional<LevelDataCollection> again;
    ASSERT_TRUE(LoadCatalogue("Copy", kRoot, again));
    // Equality is between parsed records, so the saved copy may differ from the shipped file in
    // layout.
    EXPECT_EQ(*again, *shipped);
}

// Returns void because the ASSERT macros need it. A fatal failure leaves this helper but not the
// calling test, so the next catalogue is still tried.
template <class Collection>
void ExpectShippedSurvivesASaveAndReload(std::string_view resourcePath) {
    SCOPED_TRACE(std::string(resourcePath));
    const char* root = Collection::kRootName;
    std::optional<Collection> shipped;
    ASSERT_TRUE(LoadCatalogue(resourcePath, root, shipped));
    test::ScratchResources scratch;
    ASSERT_TRUE(SaveCatalogue(*shipped, root, scratch.dir.path() / "Copy.xml"));
    std::optional<Collection> again;
    ASSERT_TRUE(LoadCatalogue("Copy", root, again));
    EXPECT_EQ(*again, *shipped);
}

TEST(CatalogueLoader, ShippedUnitsAndEnemiesSurviveASaveAndReload) {
    ExpectShippedSurvivesASaveAndReload<UnitDataCollection>(UnitDataController::kResourcePath);
    ExpectShippedSurvivesASaveAndReload<EnemyDataCollection>(EnemyDataController::kResourcePath);
}

TEST(CatalogueLoader, FailedSaveReportsAnErrorAndNoSuccess) {
    test::TempDir dir;
    // Two ways to fail: the parent folder does not exist, or the target is itself a directory.
    for (const fs::path& target : {dir.path() / "no-such-folder" / "LevelData.xml", dir.path()}) {
        SCOPED_TRACE(target.string());
        LogCapture log;
        EXPECT_FALSE(SaveCatalogue(SampleLevels(), kRoot, target));
        auto errors = log.Lines("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(target.string()), std::string::npos) << errors[0];
        // The success message must not appear when the write failed, so it cannot be logged before
        // the outcome is known.
        EXPECT_TRUE(log.Lines("info").empty());
    }
}

TEST(CatalogueLoader, SaveTargetIsTheSourceDocumentOfTheProject) {
    fs::path target = CatalogueSaveTarget(LevelDataController::kSavePath);
    // Compares file identity rather than spelling, so a differently written path to the same file
    // passes. The files must exist for this to work.
    EXPECT_TRUE(
        fs::equivalent(target, fs::path(HOLDLINE_RESOURCES_DIR) / "Data/Levels/LevelData.xml"))
        << target;
    const std::pair<std::string_view, const char*> documents[] = {
        {UnitDataController::kSavePath, "Data/Characters/UnitData.xml"},
        {EnemyDataController::kSavePath, "Data/Characters/EnemyData.xml"}};
    for (const auto& [savePath, source] : documents) {
        fs::path document = CatalogueSaveTarget(savePath);
        EXPECT_TRUE(fs::equivalent(document, fs::path(HOLDLINE_RESOURCES_DIR) / source))
            << document;
    }
}

}  // namespace
}  // namespace hl
