/*
 * Builds a mailto link and hands it to the system browser, which leads to the player's e-mail
 * application. Awake settles the support address and wires the button, whose press sends the fixed
 * subject and body. OpenEmail does the same for a message chosen by the caller.
 */
#include "shop/Main_ContactUs.h"

#include <spdlog/spdlog.h>

#include "platform/net/Uri.h"
#include "platform/ui/Widgets.h"
#include "screens/SystemBrowser.h"
#include "shop/PaymentSettings.h"

namespace hl {

namespace {
void OpenLink(const std::string& link) {
    spdlog::info("Opening email app with link: {}", link);
    SystemBrowser::Open(link);
}
}  // namespace

std::string Main_ContactUs::BuildEmailLink(std::string_view recipient, std::string_view subject,
                                           std::string_view body) {
    std::string link = "mailto:" + std::string(recipient);
    // The first parameter follows "?" and the next one "&". Subject "Hi" with body "Yo" gives
    // "?subject=Hi&body=Yo", while the body alone gives "?body=Yo".
    std::string bodySeparator = "?body=";
    if (!subject.empty()) {
        link += "?subject=" + net::EscapeForm(subject);
        bodySeparator = "&body=";
    }
    if (!body.empty()) link += bodySeparator + net::EscapeForm(body);
    return link;
}

void Main_ContactUs::Awake() {
    // An address already set on the object wins; the settings are read only when it is empty.
    if (ContactUsUrl.empty()) ContactUsUrl = PaymentSettings::Read().ContactUsUrl;
    if (Button* button = gameObject().GetComponent<Button>())
        button->onClick = [this](Button&) { OnContactUsClick(); };
    else
        spdlog::error("contact: no button on '{}'", gameObject().name);
}

void Main_ContactUs::OnContactUsClick() { OpenLink(BuildEmailLink(ContactUsUrl, kSubject, kBody)); }

void Main_ContactUs::OpenEmail(std::string_view recipient, std::string_view subject,
                               std::string_view body) {
    if (recipient.empty()) {
        spdlog::warn("Email address is empty!");
        return;
    }
    OpenLink(BuildEmailLink(recipient, subject, body));
}

}  // namespace hl
