/*
 * Calls the registration function of each game module in turn, so that a program needs a single
 * call to make the game's component types known before scenes use them.
 */
#include "app/GameComponents.h"

#include "battle/BattleComponents.h"
#include "core/AudioController.h"
#include "core/CoreComponents.h"
#include "core/MoveObject.h"
#include "core/StatsController.h"
#include "data/DataComponents.h"
#include "screens/ScreenComponents.h"
#include "shop/ShopComponents.h"

namespace hl {

void RegisterGameComponents() {
    RegisterCoreComponents();
    RegisterMoveObject();
    RegisterStatsController();
    RegisterAudioEffectComponents();
    RegisterDataComponents();
    RegisterScreenComponents();
    RegisterShopComponents();
    RegisterBattleComponents();
}

}  // namespace hl
