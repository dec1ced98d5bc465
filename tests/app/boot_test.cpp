// Start-up of the real executable: which faults stop it, and what it tells the player.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/Settings.h"
#include "platform/store/DataFolderLock.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

struct SimRun {
    int code = -1;
    std::string output;  // stdout and stderr
};

// Runs holdline-sim for one frame from `cwd` with extra environment and arguments.
SimRun Sim(const fs::path& cwd, const std::string& env, const std::string& args) {
    const fs::path sim = Settings::ExecutableDirectory() / "holdline-sim";
    const std::string command = "cd '" + cwd.string() + "' && env HOLDLINE_CONFIG=/nonexistent " +
                                env + " '" + sim.string() + "' --frames 1 " + args + " 2>&1";
    SimRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(Boot, FaultsStopTheGameWithTheirOwnMessage) {
    test::TempDir temp;
    const fs::path locked = temp.path() / "locked";
    DataFolderLock otherGame(locked);
    const fs::path noScenes = temp.path() / "empty";
    fs::create_directories(noScenes);
    const std::string data = "--data-dir '" + (temp.path() / "data").string() + "'";
    struct Case {
        const char* name;
        std::string env, args;
        std::vector<std::string> says;
    };
    // The runner ignores game.data_dir without --data-dir (it plays on a scratch store), so the
    // relative data folder setting is refused in the settings tests instead.
    const std::vector<Case> cases = {
        {"second game on one folder",
         "",
         "--data-dir '" + locked.string() + "'",
         {"already running on the data folder '" + locked.string() + "'", "--data-dir"}},
        {"relative resources setting",
         "HOLDLINE_GAME_RESOURCES_DIR=Resources",
         data,
         {"game.resources_dir", "relative path"}},
        {"resources folder without scenes",
         "",
         data + " --resources '" + noScenes.string() + "'",
         {"no Resources folder", noScenes.string()}},
        {"missing scene",
         "",
         data + " --scene Nowhere",
         {"Scenes/Nowhere.json", HOLDLINE_RESOURCES_DIR, "--resources"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SimRun run = Sim(temp.path(), c.env, c.args);
        EXPECT_EQ(run.code, 1) << run.output;
        for (const std::string& text : c.says)
            EXPECT_NE(run.output.find(text), std::string::npos) << text << " in: " << run.output;
    }
    EXPECT_FALSE(fs::exists(locked / "holdline.db")) << "the refused game touched nothing";
}

TEST(Boot, ARelativeDataDirOptionIsTheFolderUnderTheCurrentOne) {
    test::TempDir temp;
    const SimRun run = Sim(temp.path(), "", "--data-dir saves");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(fs::is_regular_file(temp.path() / "saves" / "holdline.db")) << run.output;
    EXPECT_TRUE(fs::is_regular_file(temp.path() / "saves" / DataFolderLock::kFileName));
    // The lock went with the process: the folder is free again.
    EXPECT_NO_THROW(DataFolderLock(temp.path() / "saves"));
}

}  // namespace
}  // namespace hl
