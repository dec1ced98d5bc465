/*
 * Runs a card's rest by emptying its sweep picture through the effect controller, or by a bare
 * timer, and afterwards resets the sweep.
 */
#include "battle/CardCooldown.h"

#include <utility>

#include "core/EffectController.h"
#include "core/Master.h"
#include "platform/ui/Widgets.h"

namespace hl {

void StartCardCooldown(Component& card, Picture* sweep, float countdown,
                       std::function<void()> done) {
    EffectController* effect = Master::Effect.Get();
    if (!sweep || !effect) {
        // Halved so that the rest lasts as long as the sweep would take.
        card.Invoke(std::move(done), countdown / 2);
        return;
    }
    sweep->gameObject().SetActive(true);
    effect->Fill(sweep, countdown, 1, 0, std::move(done));
}

void EndCardCooldown(Picture* sweep) {
    if (!sweep) return;
    sweep->fillAmount = 1;
    sweep->gameObject().SetActive(false);
}

}  // namespace hl
