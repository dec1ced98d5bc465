/*
 * Runs small stand-alone commands in place of a browser and checks the result and the logged
 * warning for a launcher that succeeds, one that fails and one that cannot be started.
 */
#include <gtest/gtest.h>

#include <string>

#include "screens/SystemBrowser.h"
#include "support/LogCapture.h"

namespace hl {
namespace {

TEST(SystemBrowser, ALauncherThatCannotStartOrFailsIsReportedWithTheAddress) {
    struct Case {
        const char* launcher;
        bool opened;
        const char* says;  // in the warning; none when opened
    };
    const std::string address = "https://play.example/holdline";
    // The standard commands true and false exit with 0 and 1, which gives a success and a failure
    // without a browser. The third name matches no program.
    for (const Case& c : {Case{"true", true, ""}, Case{"false", false, "exited with 1"},
                          Case{"holdline-no-such-browser", false, "is not available"}}) {
        test::LogCapture log;
        EXPECT_EQ(SystemBrowser::LaunchAndWait(c.launcher, address), c.opened) << c.launcher;
        auto warnings = log.Lines("warning");
        if (c.opened) {
            EXPECT_TRUE(warnings.empty()) << c.launcher;
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << c.launcher;
        EXPECT_NE(warnings[0].find("no browser could be started"), std::string::npos);
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(address), std::string::npos) << "says what to open by hand";
    }
}

}  // namespace
}  // namespace hl
