// The announcement of newly opened skills after a win, through the dialog manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LevelDataController.h"
#include "data/SkillDataController.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/LevelCompleteDialog.h"
#include "screens/ScreenFixture.h"

namespace hl {
namespace {

using Dialog = UIController::Dialog;

// Stands in for the real dialog and keeps the arguments it was opened with, so the test can read
// which ids were announced.
struct SkillIdsProbe : DialogController {
    std::vector<std::string> arguments;
    void OnOpen(const std::vector<std::string>& agruments,
                std::function<void()> onCloseComplete) override {
        arguments = agruments;
        // The base still receives the callback. Without this hand-over nothing would pass it on,
        // and the chain would stop at this dialog.
        DialogController::OnOpen(agruments, std::move(onCloseComplete));
    }
};

class SkillUnlockDialogTest : public test::ScreenFixture {};

TEST_F(SkillUnlockDialogTest, OpensWithTheIdsAndTheChainGoesOnWhenItCloses) {
    // The prefab written below names this type and sets this field, so both have to be registered
    // before the dialog is built.
    ComponentRegistry::Get()
        .Register<SkillIdsProbe>("SkillIdsProbe")
        .Field("isAutoPlaySound", &DialogController::isAutoPlaySound);
    MakeAudio();
    MakeScreen();
    res_.dir.Write("Data/Skills/SkillData.xml",
                   "<SkillDataCollection><Skills><Skill><SkillID>01</SkillID><UnlockAtLevel>2"
                   "</UnlockAtLevel></Skill><Skill><SkillID>02</SkillID><UnlockAtLevel>3"
                   "</UnlockAtLevel></Skill><Skill><SkillID>03</SkillID><UnlockAtLevel>3"
                   "</UnlockAtLevel></Skill></Skills></SkillDataCollection>");
    res_.dir.Write("Prefabs/UI/Dialogs/NewSkillUnlockDialog.json", R"({
        "name": "NewSkillUnlockDialog",
        "components": [{"type": "SkillIdsProbe", "isAutoPlaySound": false},
                       {"type": "Panel", "depth": 60}]
    })");
    auto* levels = engine_.CreateObject("Levels")->AddComponent<LevelDataController>();
    // With level 2 as the last one won, level 3 is newly open: "02" and "03" unlock at 3 and are
    // announced, while "01" unlocked at 2 and is not.
    levels->lastLevel = 2;
    engine_.CreateObject("Skills")->AddComponent<SkillDataController>();
    engine_.Tick(test::kFrame);

    // The result dialog's unlock chain reaches the skills after the units.
    ASSERT_TRUE(LevelCompleteDialog::skillUnlockCheck);
    int continued = 0;
    LevelCompleteDialog::skillUnlockCheck([&] { ++continued; });
    ASSERT_EQ(Dialog::listDialogShowing.size(), 1u);
    auto* dialog = Dialog::listDialogShowing.back()->GetComponent<SkillIdsProbe>();
    ASSERT_NE(dialog, nullptr);
    // A single argument holding all ids, each followed by a dash, the last one included.
    EXPECT_EQ(dialog->arguments, std::vector<std::string>{"02-03-"});
    Run(0.5);
    // Opening alone must not continue the chain, however long the dialog stays up.
    EXPECT_EQ(continued, 0);
    dialog->gameObject().SendMessage("Close");
    // The callback is due when closing has completed, so the dialog gets 0.6 s for it.
    Run(0.6);
    EXPECT_EQ(continued, 1);
}

}  // namespace
}  // namespace hl
