#pragma once
#include <string>
#include <string_view>

#include "platform/scene/GameObject.h"

namespace hl {

// The contact button: opens the e-mail application with a prepared message to the support
// address of the settings.
class Main_ContactUs : public Component {
  public:
    static constexpr const char* kSubject = "Contact Us";
    static constexpr const char* kBody = "I have a question about the game.";

    std::string ContactUsUrl;  // the settings' support address unless set on the object

    // "mailto:" + recipient (unescaped), then the form-escaped subject and body as parameters.
    static std::string BuildEmailLink(std::string_view recipient, std::string_view subject,
                                      std::string_view body);

    void OnContactUsClick();
    void OpenEmail(std::string_view recipient, std::string_view subject, std::string_view body);

    void Awake() override;
};

}  // namespace hl
