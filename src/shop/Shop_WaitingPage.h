#pragma once
#include <functional>
#include <string>

#include "platform/animation/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Button;
class Label;

// Shown over the shop while a payment page is open in the player's browser: the game cannot see
// that page, so it says it is waiting, shows the page's address (a player whose browser did not
// start can open it by hand) and offers Cancel, which closes the page as the player's close
// action would.
class Shop_WaitingPage : public Component {
  public:
    static constexpr const char* kTitle = "Waiting for payment";

    static inline Ref<Shop_WaitingPage> Instance;

    Ref<GameObject> view;     // "WaitView": the visible parts, active while shown
    Ref<Label> hint;          // "WaitHint"
    Ref<Label> address;       // "WaitAddress"
    Ref<Button> btnCancel;    // "Btn_CancelWait"
    Ref<Button> btnCopy;      // "Btn_CopyAddress": the address onto the clipboard
    Ref<GameObject> spinner;  // "WaitSpinner"
    std::function<void()> onCancel;

    // "host[:port]" of an address; empty when it has none.
    static std::string HostOf(const std::string& url);

    void Show(const std::string& url);
    // The browser did not start: the player is asked to open the address themselves.
    void ShowBrowserUnavailable();
    void Hide();
    bool IsShown() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    TweenHandle spin_;
    std::string url_;
};

}  // namespace hl
