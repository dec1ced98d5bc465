#pragma once
#include "data/ProductData.h"
#include "platform/animation/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Panel;

// The payment overlay that slides in over the shop when a pack is touched, and the loading
// indicator that blocks the interface while a request is under way. Children by position: 0 the
// overlay body, 3 the payment method page, 4 the card form. The web payment client reads the
// chosen pack from currentProductData and drives the rest through these operations.
// Turns a spinner from upright, a full turn every `secondsPerTurn` of real time, until the
// returned tween is killed.
TweenHandle SpinForever(GameObject& spinner, float secondsPerTurn);

class Shop_PaymentOverlay : public Component {
  public:
    // Local heights of the sliding pages: on screen, and off screen above it.
    static constexpr float kPageShownY = 7;
    static constexpr float kPageHiddenY = 707;
    static constexpr float kSlide = 0.5f;
    static constexpr int kBodyChild = 0;
    static constexpr int kMethodPageChild = 3;
    static constexpr int kCardFormChild = 4;

    static inline Ref<Shop_PaymentOverlay> Instance;

    bool isShow = false;
    // The pack being paid for: a record of the catalogue, which outlives the overlay.
    const ProductData* currentProductData = nullptr;
    Ref<Panel> panel_Loading;    // children 0 and 1 are its visible parts
    Ref<GameObject> spinner;     // turned by tween_Loading while loading
    Ref<GameObject> BlackPanel;  // backdrop behind the overlay; its name blocks touches
    TweenHandle tween_Loading;

    void OpenPayment(const ProductData& Data);
    void ClosePayment();
    void LoadingPayment();
    void LoadingClose();
    bool IsLoading() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  private:
    GameObject* Child(int index) const;
    Panel* OwnPanel() const;
};

}  // namespace hl
