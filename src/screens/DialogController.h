#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"

namespace hl {

class Panel;

// Base of every dialog. The dialog manager (UIController::ShowDialog) creates the dialog's
// template under the dialog root, which runs AssignObjects() and OnAwake() here, then hands it its
// arguments through OnOpen before its first frame. Buttons of a dialog template reach it by named
// messages on the dialog's root object; the base answers "Close".
class DialogController : public Component {
  public:
    // Stored values of the enumerations are the integers below.
    enum class ShowDialogType {
        FromLeft = 0,
        FromTop = 1,
        FromRight = 2,
        FromBottom = 3,
        Center = 4
    };
    // Any value other than 0..3 flies the dialog out to the top.
    enum class CloseDialogType { ToLeft = 0, ToTop = 1, ToRight = 2, ToBottom = 3 };
    enum class BannerAdPosition { Top = 0, Bottom = 1 };

    // Stored by the base OnOpen; Close runs it when it is given no callback of its own.
    std::function<void()> onCloseComplete;
    bool isAutoPlaySound = true;  // show/hide sound on the dialog's first frame
    bool isShowBannerAd = true;   // settings of the banner hook, which does nothing
    BannerAdPosition bannerAdPosition = BannerAdPosition::Bottom;
    // Back (Escape, the phone's back key) closes the dialog as Close() would; a dialog that must
    // be answered turns this off in its template.
    bool isClosableByBack = true;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void AssignObjects() {}
    virtual void ShowBannerAd() {}
    // The arguments are the dialog's own (each dialog defines its entries); none is empty.
    virtual void OnOpen(const std::vector<std::string>& agruments,
                        std::function<void()> onCloseComplete);
    // Plays the show/hide sound and flies the dialog out through the screen controller in
    // Master::UI (0.4 s, to the top). A given callback replaces the stored one.
    virtual void Close(std::function<void()> onComplete = nullptr);
    // Called by the dialog manager exactly once per opening: when the fly-in has ended, or, for a
    // dialog closed while still flying in, as the close begins (before its close callback). Work
    // that must not be lost (recording progress, paying rewards) may rely on it.
    virtual void OnShowComplete() {}
    // Back while this is the topmost open dialog (see UIController::HandleBack).
    virtual void OnBack();

    void PlayShowHideSound();
    // The panel whose depth and opacity the dialog manager drives: the one on the dialog's root
    // object, else the first one below it.
    static Panel* PanelOf(GameObject* dialog);

    void Awake() override;
    void Start() override;
    void Update() override { OnUpdate(); }
    void OnDestroy() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace hl
