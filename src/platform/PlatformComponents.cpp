#include "platform/PlatformComponents.h"

#include "platform/Animator.h"
#include "platform/Physics2D.h"
#include "platform/Widgets.h"

namespace hl {

void RegisterPlatformComponents() {
    RegisterWidgetComponents();
    RegisterPhysicsComponents();
    RegisterTweenAnimationComponents();
}

}  // namespace hl
