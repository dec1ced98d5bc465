/*
 * Renders dialogs, the transition and the menu offscreen at 1280x720 and saves a picture of each
 * stage. It has no expectations, so the pictures are meant to be judged by eye.
 */
#include <gtest/gtest.h>
#include "platform/Renderer.h"
#include "screens/ScreenFixture.h"
#include "screens/RatingDialog.h"
#include "screens/UIControllerMenu.h"
namespace hl {
namespace {
class Preview : public test::ScreenFixture {
protected:
    void Shot(const std::string& name) {
        std::string e;
        Renderer::Instance().SaveScreenshot("/tmp/shots/" + name + ".png", &e);
    }
};
TEST_F(Preview, All) {
    Renderer::Instance().AttachOffscreen(1280, 720);
    engine_.LoadSceneNow("FirstMenu");
    Run(0.1);
    Master::UI->ShowDialog("ExitGameDialog", 0.4f, {}, nullptr, nullptr, DialogController::ShowDialogType::FromTop, true, false, true);
    Run(0.2); Shot("exit_mid");
    Run(0.5); Shot("exit");
    Master::UI->ShowDialog("RatingDialog", 0.3f, {}, nullptr, nullptr, DialogController::ShowDialogType::FromTop, true, false, true);
    Run(0.5); Shot("rating");
    Master::UI->Transition([]{}, nullptr, 0.6f, 0.2f);
    // Halfway through the 0.6 s closing; the next shot, at 0.65 s, falls in the 0.2 s delay while
    // the doors are shut.
    Run(0.3); Shot("trans_mid");
    Run(0.35); Shot("trans_closed");
    Run(2);
    engine_.LoadSceneNow("Menu");
    Master::Stats->SetEnergy(3);
    Master::Stats->SetGem(1250);
    Master::Stats->SetStar(87);
    Run(0.2); Shot("menu");
}
}
}
