/*
 * Passes its own object to the engine's keep-across-loads call on Awake.
 */
#include "core/DontDestroyOnLoad.h"

#include "platform/scene/Engine.h"

namespace hl {

void DontDestroyOnLoad::Awake() { Engine::Get().DontDestroyOnLoad(&gameObject()); }

}  // namespace hl
