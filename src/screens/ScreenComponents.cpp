#include "screens/ScreenComponents.h"

#include "core/Master.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/DialogController.h"
#include "screens/ExitGameDialog.h"
#include "screens/RatingDialog.h"
#include "screens/Transition.h"
#include "screens/UIControllerFirstMenu.h"
#include "screens/UIControllerMenu.h"

namespace hl {

namespace {
// Settings every dialog type shares.
template <class T>
void RegisterDialog(ComponentRegistry& r, const std::string& name) {
    r.Register<T>(name)
        .Field("isAutoPlaySound", &DialogController::isAutoPlaySound)
        .Field("isShowBannerAd", &DialogController::isShowBannerAd)
        .Field("bannerAdPosition", &DialogController::bannerAdPosition)
        .Field("isClosableByBack", &DialogController::isClosableByBack);
}
}  // namespace

void RegisterScreenComponents() {
    Master::ratingDialogHook = &ShowRatingDialogIfDue;
    auto& r = ComponentRegistry::Get();
    r.Register<UIControllerFirstMenu>("UIControllerFirstMenu");
    r.Register<UIControllerMenu>("UIControllerMenu").Field("panels", &UIControllerMenu::panels);
    r.Register<Transition>("Transition");
    RegisterDialog<DialogController>(r, "DialogController");
    RegisterDialog<ExitGameDialog>(r, "ExitGameDialog");
    RegisterDialog<RatingDialog>(r, "RatingDialog");
}

}  // namespace hl
