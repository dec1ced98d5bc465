/*
 * Formats numbers for the upgrade panels and sets the look and state of their step bars and buy
 * buttons.
 */
#include "screens/UpgradeParts.h"

#include <charconv>

#include "platform/ui/Widgets.h"

namespace hl::upgrade_parts {

std::string DecimalText(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    // to_chars writes no terminating zero, so the string is built from the range up to end.
    return std::string(buf, end);
}

std::vector<Ref<Picture>> StepPictures(GameObject* bar) {
    std::vector<Ref<Picture>> out;
    if (!bar) return out;
    for (const auto& child : bar->children())
        if (Picture* p = child->GetComponent<Picture>()) out.emplace_back(p);
    return out;
}

void SetSteps(const std::vector<Ref<Picture>>& steps, int value) {
    int i = 0;
    for (const Ref<Picture>& step : steps) {
        // With value 3, indexes 0 to 2 are on. A step whose picture is gone still counts, so the
        // later ones keep their places.
        if (Picture* p = step.Get()) p->picture = i < value ? kStepOn : kStepOff;
        ++i;
    }
}

void SetUsable(GameObject* panel, bool usable) {
    if (!panel) return;
    if (Panel* p = panel->GetComponent<Panel>()) p->alpha = usable ? 1.0f : kUnusableAlpha;
    if (Button* b = panel->GetComponentInChildren<Button>(true)) b->SetEnabled(usable);
}

bool IsUsable(GameObject* panel) {
    Button* b = panel ? panel->GetComponentInChildren<Button>(true) : nullptr;
    return b && b->isEnabled;
}

}  // namespace hl::upgrade_parts
