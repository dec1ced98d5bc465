#pragma once
#include <functional>

#include "platform/scene/GameObject.h"

namespace hl {

class Picture;

// The rest after a card of either bar was used: its sweep shows and empties in half the
// countdown of game time, then `done` runs. Without a sweep the card still waits out its rest.
void StartCardCooldown(Component& card, Picture* sweep, float countdown,
                       std::function<void()> done);
// The rest is over: the sweep is full again and hidden.
void EndCardCooldown(Picture* sweep);

}  // namespace hl
