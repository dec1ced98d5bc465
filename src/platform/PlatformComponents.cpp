/*
 * Hands registration on to the widget, physics and animation modules, so start-up code needs one
 * call.
 */
#include "platform/PlatformComponents.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Widgets.h"

namespace hl {

void RegisterPlatformComponents() {
    RegisterWidgetComponents();
    RegisterPhysicsComponents();
    RegisterTweenAnimationComponents();
}

}  // namespace hl
