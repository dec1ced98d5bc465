/*
 * Checks that the device identifier is created on first request, survives closing and reopening
 * the preferences file and is replaced when the stored entry is malformed, and that the platform
 * strings name Linux.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/store/Prefs.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

TEST(Device, TheIdentifierIsMadeOnceAndKeptInTheStore) {
    test::TempDir dir;
    const auto file = dir.path() / "prefs.db";
    Prefs::Open(file);
    const std::string id = Device::UniqueIdentifier();
    EXPECT_TRUE(std::regex_match(id, std::regex("^[0-9a-f]{32}$"))) << id;
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    Prefs::Close();

    Prefs::Open(file);  // a restart
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    // A damaged entry is replaced by a fresh identifier rather than sent as it is.
    Prefs::SetString(Device::kIdentifierKey, "not an identifier");
    // A copy cached in memory would still give the old id here, so this call has to look at the
    // store again.
    const std::string fresh = Device::UniqueIdentifier();
    EXPECT_TRUE(std::regex_match(fresh, std::regex("^[0-9a-f]{32}$"))) << fresh;
    EXPECT_NE(fresh, id);
    Prefs::Close();
}

TEST(Device, NamesThePlatformAndDescribesTheSystem) {
    EXPECT_EQ(Device::PlatformName(), "Linux");
    const std::string os = Device::OperatingSystem();
    EXPECT_EQ(os.rfind("Linux ", 0), 0u) << os;
}

}  // namespace
}  // namespace hl
