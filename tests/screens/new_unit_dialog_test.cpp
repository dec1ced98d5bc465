/*
 * Checks how CheckUnitUnlock announces newly unlocked units through a dialog and when it runs the
 * callback it was given. The fixture writes two units that unlock at level 3 and sets lastLevel to
 * 2, so a check has both to announce. Each test then writes its own dialog prefab before calling
 * it: a working one that records its arguments, or broken JSON that cannot open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LevelDataController.h"
#include "data/UnitDataController.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/ScreenFixture.h"
#include "support/LogCapture.h"

namespace hl {
namespace {

using Dialog = UIController::Dialog;

// The arguments the dialog was opened with.
struct ArgumentsProbe : DialogController {
    std::vector<std::string> arguments;
    void OnOpen(const std::vector<std::string>& agruments,
                std::function<void()> onCloseComplete) override {
        arguments = agruments;
        // The base class still receives the close callback, since this probe keeps only the
        // arguments.
        DialogController::OnOpen(agruments, std::move(onCloseComplete));
    }
};

class NewUnitDialogTest : public test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The type is registered by name before a test opens the dialog, because the prefab JSON
        // asks for "ArgumentsProbe" as a string.
        ComponentRegistry::Get()
            .Register<ArgumentsProbe>("ArgumentsProbe")
            .Field("isAutoPlaySound", &DialogController::isAutoPlaySound);
        MakeAudio();
        MakeScreen();
        res_.dir.Write("Data/Characters/UnitData.xml",
                       "<UnitDataCollection><Units><Unit><UnitID>04</UnitID><UnlockAtLevel>3"
                       "</UnlockAtLevel></Unit><Unit><UnitID>05</UnitID><UnlockAtLevel>3"
                       "</UnlockAtLevel></Unit></Units></UnitDataCollection>");
        levels_ = engine_.CreateObject("Levels")->AddComponent<LevelDataController>();
        levels_->lastLevel = 2;
        units_ = engine_.CreateObject("Units")->AddComponent<UnitDataController>();
        engine_.Tick(test::kFrame);
    }

    LevelDataController* levels_ = nullptr;
    UnitDataController* units_ = nullptr;
};

TEST_F(NewUnitDialogTest, TheDialogGetsTheUnitIdsAndTheChainGoesOnWhenItCloses) {
    res_.dir.Write("Prefabs/UI/Dialogs/NewUnitUnlockDialog.json", R"({
        "name": "NewUnitUnlockDialog",
        "components": [{"type": "ArgumentsProbe", "isAutoPlaySound": false},
                       {"type": "Panel", "depth": 60}]
    })");
    int continued = 0;
    units_->CheckUnitUnlock([&] { ++continued; });
    ASSERT_EQ(Dialog::listDialogShowing.size(), 1u);
    auto* dialog = Dialog::listDialogShowing.back()->GetComponent<ArgumentsProbe>();
    ASSERT_NE(dialog, nullptr);
    // Both ids travel in one string, each followed by a dash: 04 and 05 give "04-05-", not two
    // arguments.
    EXPECT_EQ(dialog->arguments, std::vector<std::string>{"04-05-"});
    // An open dialog holds the chain: half a second passes and the callback has not run.
    Run(0.5);
    EXPECT_EQ(continued, 0);
    dialog->gameObject().SendMessage("Close");
    Run(0.6);
    EXPECT_EQ(continued, 1);
}

TEST_F(NewUnitDialogTest, ADialogThatCannotOpenDoesNotStallTheChain) {
    res_.dir.Write("Prefabs/UI/Dialogs/NewUnitUnlockDialog.json", "{ broken");
    test::LogCapture log;
    int continued = 0;
    units_->CheckUnitUnlock([&] { ++continued; });
    // No frames run between the call and this check, so the callback must have run inside
    // CheckUnitUnlock itself.
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(Dialog::listDialogShowing.empty());
    EXPECT_FALSE(log.Lines("error").empty());
}

}  // namespace
}  // namespace hl
