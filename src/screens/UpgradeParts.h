#pragma once
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Picture;

// Pieces the two upgrade panels share: the step bar and the buy button.
namespace upgrade_parts {

inline constexpr const char* kStepOn = "Textures/UI/upgrade_progress_icon_enable";
inline constexpr const char* kStepOff = "Textures/UI/upgrade_progress_icon_disable";
inline constexpr float kUnusableAlpha = 0.6f;

// The shortest text that reads back as the same float: 45 -> "45", 86.4 -> "86.4".
std::string DecimalText(float value);

// The pictures of the children of `bar`, in child order.
std::vector<Ref<Picture>> StepPictures(GameObject* bar);
// Every step off, then the first `value` on.
void SetSteps(const std::vector<Ref<Picture>>& steps, int value);

// A buy button's look and touch: opacity 1 and clickable, or 0.6 and not. `panel` is the
// button's panel object; the button (its touch area) is on it or below it.
void SetUsable(GameObject* panel, bool usable);
// Whether the button below `panel` takes clicks.
bool IsUsable(GameObject* panel);

}  // namespace upgrade_parts
}  // namespace hl
