#include "core/DontDestroyOnLoad.h"

#include "platform/Engine.h"

namespace hl {

void DontDestroyOnLoad::Awake() { Engine::Get().DontDestroyOnLoad(&gameObject()); }

}  // namespace hl
