/*
 * Checks two escaping styles, the resolving of references and the transport check against tables
 * of input and expected result, each row standing alone.
 */
#include "platform/net/Uri.h"

#include <gtest/gtest.h>

#include <string>

namespace hl {
namespace {

TEST(Uri, DataEscapingKeepsOnlyUnreservedCharacters) {
    // Escaping works on UTF-8 bytes, so one letter beyond ASCII becomes two escapes, %C3%AB, with
    // upper-case digits.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b+c", "a%20b%2Bc"},
        {"k=v&x/y?z#", "k%3Dv%26x%2Fy%3Fz%23"},
        {"2025-3-7 12:00", "2025-3-7%2012%3A00"},
        {"Zo\xC3\xAB", "Zo%C3%AB"},
        {"!*'()", "%21%2A%27%28%29"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(net::EscapeDataString(text), escaped);
}

TEST(Uri, FormEscapingTurnsSpacesIntoPlusAndUsesLowercaseDigits) {
    // Unlike the data form above, this one leaves ( ) and * as they are. A space becomes +, so a
    // real plus has to be written as %2b to stay distinct.
    const std::pair<const char*, const char*> cases[] = {
        {"Contact Us", "Contact+Us"},
        {"I have a question about the game.", "I+have+a+question+about+the+game."},
        {"a@b&c;d:e<f>g=h?i'j/k\\l!m#n%o+p$q,r{s}t|u^v[w]x\"y`z",
         "a%40b%26c%3bd%3ae%3cf%3eg%3dh%3fi%27j%2fk%5cl%21m%23n%25o%2bp%24q%2cr%7bs%7dt%7cu%5ev%5bw"
         "%5dx%22y%60z"},
        {"keep-_.~()*", "keep-_.~()*"},
        {"caf\xC3\xA9\n\t\x7f", "caf%c3%a9%0a%09%7f"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(net::EscapeForm(text), escaped);
}

TEST(Uri, ResolvesLinksAndRedirectTargetsAgainstThePage) {
    const std::string base = "http://127.0.0.1:8089/pay/page?id=1";
    // A relative name replaces the last path segment, page; ../ also removes pay; a lone query
    // keeps the path and replaces id=1.
    const std::pair<const char*, const char*> cases[] = {
        {"/paypal/success?o=2", "http://127.0.0.1:8089/paypal/success?o=2"},
        {"done", "http://127.0.0.1:8089/pay/done"},
        {"../x", "http://127.0.0.1:8089/x"},
        {"https://other.example/a", "https://other.example/a"},
        {"?id=3", "http://127.0.0.1:8089/pay/page?id=3"},
    };
    for (const auto& [reference, resolved] : cases) {
        EXPECT_EQ(net::ResolveUrl(base, reference), std::string(resolved)) << reference;
    }
    EXPECT_FALSE(net::ResolveUrl("not an address", "x").has_value());
}

TEST(Uri, OnlyHttpsOrThisMachineCountsAsPrivateTransport) {
    const std::pair<const char*, bool> cases[] = {
        {"https://pay.example/api/v1/", true},
        {"HTTPS://pay.example", true},
        {"http://127.0.0.1:8089/api/v1/", true},
        {"http://127.8.9.10/", true},
        {"http://localhost/api", true},
        {"http://[::1]:8089/", true},
        {"http://pay.example/api/v1/", false},
        {"http://127.0.0.1.evil.example/", false},
        {"http://127.0.0.1@evil.example/", false},
        {"http://1270.0.0.1/", false},
        {"ftp://127.0.0.1/", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& [url, safe] : cases) EXPECT_EQ(net::IsPrivateTransport(url), safe) << url;
}

}  // namespace
}  // namespace hl
