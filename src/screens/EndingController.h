#pragma once
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Panel;

// The ending after the last level: an overlay (template "UI/Ending") that fades the screen to
// black, then shows its illustrated pages one at a time; the next button moves on once a page has
// faded in, and after the last page the title scene loads. Fades and waits run on real time, so a
// battle frozen under a dialog does not hold the ending. The overlay belongs to the battle scene.
class EndingController : public Component {
  public:
    static inline const char* kTemplate = "UI/Ending";

    Ref<Panel> blackPanel;                  // "BlackPanel"
    Ref<GameObject> blockTouch;             // "BlockTouch"
    Ref<GameObject> nextButton;             // "NextSequenceButton"
    std::vector<Ref<Panel>> listSequences;  // the panels of the children of "Sequences"
    int currentSequenceIndex = -1;
    bool isCanClickNext = false;

    // Creates the overlay; none when the template is missing (logged). Called by the battle when
    // the last level has been won.
    static GameObject* StartEnding();

    void AssignObjects();
    void StartEndingFirst();
    void ShowSequence();
    void NextButton_OnClick();

    void Awake() override { AssignObjects(); }
    void Start() override;
    void OnDestroy() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  private:
    // The next button shows whether it answers: dimmed during fades.
    void SetCanClickNext(bool can);
};

}  // namespace hl
