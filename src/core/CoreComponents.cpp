/*
 * Binds the core component types to their names, mapping Master's fields to scene keys and
 * registering the other two types without fields.
 */
#include "core/CoreComponents.h"

#include "core/DontDestroyOnLoad.h"
#include "core/Master.h"
#include "core/TouchController.h"
#include "platform/scene/ComponentRegistry.h"

namespace hl {

void RegisterCoreComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<Master>("Master")
        // Named in the scene, the interval wins over the "rating.times_level_complete_to_show"
        // setting.
        .Custom("timesLevelCompleteToShowRatingDialog",
                [](Master& m, const nlohmann::json& j, FieldContext& ctx) {
                    // The flag is set along with the value because Master::ApplySettingsDefaults
                    // tests it. With 5 in the scene and 3 in the settings, the interval stays 5.
                    FieldCodec<int>::Read(j, m.timesLevelCompleteToShowRatingDialog, ctx);
                    m.ratingIntervalFromScene_ = true;
                })
        .Field("platform", &Master::platform)
        .Field("linkGooglePlay", &Master::linkGooglePlay)
        .Field("linkAppStore", &Master::linkAppStore)
        .Field("linkGooglePlayDeveloperStore", &Master::linkGooglePlayDeveloperStore)
        .Field("linkAppsStoreDeveloperStore", &Master::linkAppsStoreDeveloperStore)
        .Field("linkInMarket", &Master::linkInMarket);
    r.Register<DontDestroyOnLoad>("DontDestroyOnLoad");
    r.Register<TouchController>("TouchController");
}

}  // namespace hl
