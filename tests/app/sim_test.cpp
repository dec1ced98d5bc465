// holdline-sim as a newcomer runs it: the real binary, with HOME and XDG_DATA_HOME pointing at a
// scratch folder that stands in for the player's own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/scene/Resources.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch home, so files left by one run can't satisfy a check in another
// test. Several runs inside one test share that home, which lets a test look at the disk after the
// sim has exited.
class SimTest : public ::testing::Test {
  protected:
    // Standard output of the sim with the arguments, run in the scratch home; rc is its status.
    std::string Sim(const std::string& args, int* rc = nullptr) {
        // The shell splits args into words, so a caller puts its own quotes round paths. Standard
        // error is dropped, which keeps log lines out of the text the tests compare.
        std::string cmd = "HOME='" + home_.path().string() + "' XDG_DATA_HOME='" +
                          (home_.path() / "data").string() + "' HOLDLINE_CONFIG= " +
                          "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" HOLDLINE_SIM "' " + args +
                          " 2>/dev/null";
        std::string out;
        FILE* pipe = popen(cmd.c_str(), "r");
        // If the pipe can't be opened, rc keeps the caller's value. Callers start it at -1 so that
        // this doesn't read as success.
        if (!pipe) return out;
        std::array<char, 512> buf{};
        while (fgets(buf.data(), buf.size(), pipe)) out += buf.data();
        // This is a wait status, not the exit code: tests for a nonzero code must unpack it with
        // WEXITSTATUS, while a plain comparison with 0 still means a clean exit.
        int status = pclose(pipe);
        if (rc) *rc = status;
        return out;
    }
    fs::path PlayersStore() const { return home_.path() / "data" / "holdline" / "holdline.db"; }

    test::TempDir home_;
};

TEST_F(SimTest, LeavesThePlayersStoreAloneUnlessADataDirIsNamed) {
    int rc = -1;
    std::string out = Sim("--do tap:Sound", &rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_FALSE(fs::exists(PlayersStore())) << "a run without --data-dir plays on its own store";
    // ~/.local/share is the usual data folder when XDG_DATA_HOME is not used, so this catches a
    // store put there instead.
    EXPECT_FALSE(fs::exists(home_.path() / ".local"));

    fs::path named = home_.path() / "named";
    Sim("--data-dir '" + named.string() + "' --do tap:Sound", &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(fs::exists(named / "holdline.db"));
}

TEST_F(SimTest, HelpNamesOnlyScenesThatExistAndListShowsWhatATapReaches) {
    std::string help = Sim("--help");
    auto open = help.find("scene to load (");
    ASSERT_NE(open, std::string::npos) << help;
    // The marker "scene to load (" is 15 characters long, so the names start at open + 15 and run
    // up to the closing bracket.
    std::string names = help.substr(open + 15, help.find(')', open) - open - 15);
    size_t start = 0;
    int count = 0;
    while (start < names.size()) {
        size_t comma = names.find(", ", start);
        // For the last name comma is npos, and substr cuts the huge count down to the end of the
        // text. With "A, Bc" the names are taken at 0 and 3.
        std::string name = names.substr(start, comma - start);
        EXPECT_TRUE(Resources::LoadTemplate("Scenes/" + name)) << "--help offers " << name;
        ++count;
        start = comma == std::string::npos ? names.size() : comma + 2;
    }
    // With an empty list the loop would check nothing and pass.
    EXPECT_GE(count, 2) << names;

    std::string listed = Sim("--list");
    EXPECT_NE(listed.find("Button_Play\n"), std::string::npos) << listed;
    std::string inDialog = Sim("--do tap:Button_Exit --do wait:1 --do list");
    // rfind with position 0 matches only at the very start, so the dialog's two buttons must be
    // listed first, in this order.
    EXPECT_EQ(inDialog.rfind("Button_Yes\nButton_No\n", 0), 0u) << inDialog;
}

// A played battle sums itself up in one line, the same for the same seed (but for the CPU time).
TEST_F(SimTest, ABattleRunIsOneLineAndTheSameForTheSameSeed) {
    auto run = [&](const std::string& args, int* rc) {
        std::string out = Sim("--scene Play --level 1 " + args, rc);
        auto cpu = out.find(" cpu_us_per_frame=");
        // The search for the next space starts at cpu + 1 to step over the field's own leading
        // space.
        if (cpu != std::string::npos) out.erase(cpu, out.find(' ', cpu + 1) - cpu);
        return out;
    };
    int rc = -1;
    std::string first = run("--bot basic --seed 7", &rc);
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << first;
    EXPECT_EQ(first.rfind("outcome=victory level=1 hard=0 seed=7 ", 0), 0u) << first;
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1) << first;
    EXPECT_EQ(run("--bot basic --seed 7", &rc), first);

    std::string lost = run("--bot none", &rc);
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 3) << lost;
    EXPECT_EQ(lost.rfind("outcome=defeat ", 0), 0u) << lost;
    // The same idle bot loses when left to run, so the cap has to end the battle before the
    // defeat: status 4 instead of 3.
    std::string capped = run("--bot none --time-cap 20", &rc);
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 4) << capped;
    EXPECT_EQ(capped.rfind("outcome=timeout ", 0), 0u) << capped;
}

// Width and height from a PNG's header, zero when it is not one.
std::pair<int, int> PngSize(const fs::path& png) {
    std::FILE* f = std::fopen(png.string().c_str(), "rb");
    if (!f) return {0, 0};
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, so width lies at byte 16 and height at byte 20.
    unsigned char h[24] = {};
    size_t n = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    if (n != sizeof h || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    // PNG numbers are stored high byte first: 00 00 09 24 gives 9 * 256 + 36 = 2340.
    auto be = [&h](int at) {
        return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
    };
    return {be(16), be(20)};
}

TEST_F(SimTest, SizeShapesTheScreenshotAndSmallSizesAreRaisedToTheSmallestScreen) {
    struct Case {
        const char* size;
        int rc, w, h;
    };
    // Malformed sizes must end with status 2 and leave no picture, for which PngSize gives 0 by 0.
    for (const Case& c : {
             Case{"2340x1080", 0, 2340, 1080},
             Case{"2048x1536", 0, 2048, 1536},
             Case{"100x50", 0, 320, 180},
             Case{"wide", 2, 0, 0},
             Case{"1280x", 2, 0, 0},
             Case{"1280x720x3", 2, 0, 0},
         }) {
        // The size is part of the file name, so a picture from an earlier case can't pass for this
        // one.
        fs::path png = home_.path() / (std::string("shot-") + c.size + ".png");
        int rc = -1;
        Sim(std::string("--scene FirstMenu --frames 2 --size ") + c.size + " --screenshot '" +
                png.string() + "'",
            &rc);
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == c.rc) << c.size << ": status " << rc;
        EXPECT_EQ(PngSize(png), std::make_pair(c.w, c.h)) << c.size;
    }
}

TEST_F(SimTest, BadBattleInputIsRefusedWithItsOwnStatus) {
    struct Case {
        const char* args;
        const char* why;
    };
    // Status 2 keeps refused input apart from a lost (3) or timed-out (4) battle, and no summary
    // line may be printed.
    for (const Case& c : {
             Case{"--scene Play --level 0 --bot none", "level below the catalogue"},
             Case{"--scene Play --level 999 --bot none", "level above the catalogue"},
             Case{"--scene Play --level 999 --hard --bot none", "level above the hard list"},
             Case{"--scene Play --level 1 --bot cheater", "unknown bot"},
             Case{"--scene FirstMenu --level 1", "a level outside the battle scene"},
         }) {
        int rc = -1;
        std::string out = Sim(c.args, &rc);
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2) << c.why << ": status " << rc;
        EXPECT_EQ(out.find("outcome="), std::string::npos) << c.why << ": " << out;
    }
    EXPECT_NE(Sim("--help").find("Exit status:"), std::string::npos);
}

}  // namespace
}  // namespace hl
