#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/Prefs.h"
#include "shop/PendingOrders.h"
#include "support/TestEnv.h"

namespace hl {
namespace {

std::vector<std::string> Numbers(int64_t now) {
    std::vector<std::string> out;
    for (const auto& o : payment::LoadPendingOrders(now)) out.push_back(o.orderNo);
    return out;
}

TEST(PendingOrders, KeepOneEntryPerOrderWithinTheirLifetimeAndSurviveARestart) {
    test::TempDir dir;
    Prefs::Open(dir.path() / "prefs.db");
    const int64_t t0 = 1'800'000'000;
    payment::RememberPendingOrder("A", "Gem_Pack_01", t0);
    payment::RememberPendingOrder("B", "Star_Pack_02", t0 + 10);
    payment::RememberPendingOrder("A", "Gem_Pack_01", t0 + 20);  // moves to the end, renewed
    payment::RememberPendingOrder("", "Gem_Pack_01", t0);        // no number: not kept
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    Prefs::Open(dir.path() / "prefs.db");
    EXPECT_EQ(Numbers(t0 + 30), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(payment::LoadPendingOrders(t0 + 30)[0].productId, "Star_Pack_02");
    EXPECT_EQ(Numbers(t0 + 15 + payment::kPendingOrderLifetime), (std::vector<std::string>{"A"}));
    payment::ForgetPendingOrder("A");
    payment::ForgetPendingOrder("nobody");
    EXPECT_EQ(Numbers(t0 + 30), (std::vector<std::string>{"B"}));
    payment::ForgetPendingOrder("B");
    EXPECT_FALSE(Prefs::HasKey(payment::kPendingOrdersKey));

    for (size_t i = 0; i < payment::kMaxPendingOrders + 3; ++i)
        payment::RememberPendingOrder("N" + std::to_string(i), "Gem_Pack_01", t0 + int64_t(i));
    const auto kept = Numbers(t0 + 100);
    ASSERT_EQ(kept.size(), payment::kMaxPendingOrders);
    EXPECT_EQ(kept.front(), "N3");  // the oldest give way

    for (
        const char* damaged :
        {"not json", R"({"order_no":"X"})",
         R"([{"order_no":"X","product":"P"},7,{"order_no":"Y","product":"P","since":1800000000}])"}) {
        Prefs::SetString(payment::kPendingOrdersKey, damaged);
        EXPECT_EQ(Numbers(t0),
                  damaged[0] == '[' ? std::vector<std::string>{"Y"} : std::vector<std::string>{})
            << damaged;
    }
    Prefs::Close();
}

}  // namespace
}  // namespace hl
