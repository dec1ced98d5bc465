/*
 * Opens the reward and new-skill notices through ShowDialog and checks what they display and what
 * their OK button does with the close callback. A test steers a notice by its string arguments,
 * and in one case by a picture file added to the resource folder. Open dialogs are tracked in the
 * static Dialog::listDialogShowing, so a notice counts as closed once that list is empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/Resources.h"
#include "platform/ui/Widgets.h"
#include "screens/GotRewardDialog.h"
#include "screens/NewSkillUnlockDialog.h"
#include "screens/ScreenFixture.h"
#include "support/LogCapture.h"

namespace hl {
namespace {

using Dialog = UIController::Dialog;

class NoticeTest : public test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        MakeAudio();
        ui_ = MakeScreen();
        engine_.Tick(test::kFrame);
    }
    GameObject* Show(const std::string& name, std::vector<std::string> arguments,
                     std::function<void()> onClose = nullptr) {
        return ui_->ShowDialog(name, 0.3f, std::move(arguments), nullptr, std::move(onClose),
                               DialogController::ShowDialogType::FromTop, true, false, true);
    }
    static std::string LabelText(GameObject* dialog, const char* part) {
        GameObject* o = Master::GetChildByName(dialog, part);
        Label* label = o ? o->GetComponent<Label>() : nullptr;
        return label ? label->text : "<none>";
    }
    UIController* ui_ = nullptr;
};

TEST_F(NoticeTest, GotRewardShowsTheAmountsItIsGivenAndForgetsTheCloseCallback) {
    int closed = 0;
    GameObject* dialog =
        Show(Dialog::ListDialogs::GotRewardDialog, {"12", "340"}, [&] { ++closed; });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(LabelText(dialog, "GemValueLabel"), "12");
    EXPECT_EQ(LabelText(dialog, "StarValueLabel"), "340");
    Run(0.4);
    Master::GetChildByName(dialog, "OkButton")->GetComponent<Button>()->Click();
    Run(0.6);
    EXPECT_TRUE(Dialog::listDialogShowing.empty());
    // Unlike the skill notice below, this dialog is expected to close without calling what Show
    // was given, so the counter stays at 0.
    EXPECT_EQ(closed, 0);
}

TEST_F(NoticeTest, TheSkillNoticeShowsTheFirstSkillsCardAndItsButtonContinuesTheChain) {
    test::LogCapture log;
    int continued = 0;
    GameObject* dialog =
        Show(Dialog::ListDialogs::NewSkillUnlockDialog, {"02-03-"}, [&] { ++continued; });
    ASSERT_NE(dialog, nullptr);
    Picture* card = Master::GetChildByName(dialog, "Skill")->GetComponent<Picture>();
    // Of the ids in "02-03-" the first, 02, picks the picture, and the icon is expected because 02
    // has no card file.
    EXPECT_EQ(card->picture, "Textures/Skills/Skill_02/Skill_02_Icon") << "no card drawn yet";
    const auto lines = log.Lines("info");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "info: SkillUnlock 02-03-"), lines.end());
    Run(0.4);
    EXPECT_EQ(continued, 0);
    Master::GetChildByName(dialog, "OkButton")->GetComponent<Button>()->Click();
    Run(0.6);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(Dialog::listDialogShowing.empty());
}

TEST_F(NoticeTest, TheSkillNoticePrefersTheSkillsCard) {
    const auto png = Resources::FindFile("Textures/UI/Star_Full", {".png"});
    ASSERT_TRUE(png);
    std::filesystem::create_directories(res_.dir.path() / "Textures/Skills/Skill_03");
    // Only the picture's path is compared, so any existing PNG will do. The folder is created
    // first because copy_file does not make missing parents.
    std::filesystem::copy_file(*png,
                               res_.dir.path() / "Textures/Skills/Skill_03/Skill_03_Card.png");
    Resources::ClearCache();
    GameObject* dialog = Show(Dialog::ListDialogs::NewSkillUnlockDialog, {"03-"});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Master::GetChildByName(dialog, "Skill")->GetComponent<Picture>()->picture,
              "Textures/Skills/Skill_03/Skill_03_Card");
}

}  // namespace
}  // namespace hl
