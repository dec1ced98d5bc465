#pragma once
#include <string>
#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Label;
class Panel;

// The one-line notice that drops in from the top edge, holds for a second and leaves. Notices are
// not queued: a new one takes the label at once and runs its own animation.
class Shop_Reporter : public Component {
  public:
    static constexpr int kError = 0;
    static constexpr int kSuccess = 1;
    static constexpr int kPlain = 2;
    // Local heights: shown, and hidden above the visible area (the interface's y points up).
    static constexpr float kShownY = 0;
    static constexpr float kHiddenY = 300;

    static inline Ref<Shop_Reporter> Instance;

    Ref<Label> label_Reporter;        // "Label"
    Ref<GameObject> camera_Reporter;  // "View": the notice's visible parts, active while shown
    Ref<Panel> panel_Reporter;        // on the notice's object or its nearest parent with one

    // The label text of a notice kind; none for an unknown kind (the label keeps its text).
    static bool LabelText(std::string_view reporter, int type, std::string& out);
    // SetReporter on the live notice; only logged when there is none.
    static void Report(std::string_view reporter, int type);

    void SetReporter(std::string_view reporter, int type);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace hl
