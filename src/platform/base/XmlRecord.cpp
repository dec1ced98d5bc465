/*
 * Does the type-independent part of reading and writing records as XML: finding elements,
 * converting scalars, escaping text and wording errors. The templates in the header call it for
 * each field they visit. When reading, LoadRoot checks the document's outer shape, then element
 * text goes through a parse function that either sets the value or explains the failure, and
 * ReadContext adds the location. The append functions write forms that the matching parse
 * functions accept.
 */
#include "platform/base/XmlRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace hl::xml::detail {

namespace {

// Just the four characters XML counts as whitespace; std::isspace would add others and depend on
// the locale.
bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// XML Schema collapses whitespace around numbers and bools.
std::string_view Collapse(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Empty text counts as blank, since all_of holds for an empty range.
bool IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsXmlSpace); }

// The offending value as shown in a message; long values are cut so the message stays readable.
std::string Quoted(std::string_view text) {
    constexpr size_t kMaxShown = 40;
    if (text.empty()) return "empty text";
    std::string shown = "'";
    shown += text.substr(0, kMaxShown);
    if (text.size() > kMaxShown) shown += "...";
    shown += '\'';
    return shown;
}

// 1-based line of a byte offset into the source, 0 when the offset is unknown.
size_t LineAt(std::string_view source, ptrdiff_t offset) {
    // An offset equal to the size is valid: it is where a parser stops when the text ends too
    // early.
    if (offset < 0 || static_cast<size_t>(offset) > source.size()) return 0;
    return 1 + std::count(source.begin(), source.begin() + offset, '\n');
}

std::string Where(std::string_view source, ptrdiff_t offset) {
    size_t line = LineAt(source, offset);
    // Empty when the position is unknown, so callers can leave the location out of the message.
    if (line == 0) return {};
    return "line " + std::to_string(line) + ", byte " + std::to_string(offset);
}

// Strips an XML Schema '+' and checks that a digit (or, for floats, a '.') follows the sign,
// which from_chars alone would not insist on. Returns false for anything else.
bool PrepareNumber(std::string_view& text, bool allowDot) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would lose its '+' and then parse as -5.
        if (!text.empty() && text.front() == '-') return false;
    }
    size_t first = (!text.empty() && text.front() == '-') ? 1 : 0;
    // Rejects empty text and a lone "-".
    if (text.size() <= first) return false;
    char c = text[first];
    // Also keeps out "inf" and "nan", which from_chars would accept for floats.
    return IsDigit(c) || (allowDot && c == '.');
}

}  // namespace

bool ReadContext::Fail(pugi::xml_node node, std::string_view reason) {
    auto describe = [](const Step& step) {
        // Appending instead of "<" + std::string(...) keeps GCC 12 from a false -Wrestrict.
        std::string text = "<";
        text += step.name;
        text += '>';
        if (step.itemNumber > 0) text += " #" + std::to_string(step.itemNumber);
        return text;
    };
    error_ = "element " + describe(path_.back());
    if (path_.size() >= 2) error_ += " in " + describe(path_[path_.size() - 2]);
    error_ += ": ";
    error_ += reason;
    error_ += " (at ";
    for (size_t i = 0; i < path_.size(); ++i) {
        if (i > 0) error_ += '/';
        error_ += path_[i].name;
        if (path_[i].itemNumber > 0) {
            error_ += '[';
            error_ += std::to_string(path_[i].itemNumber);
            error_ += ']';
        }
    }
    // The offset refers to the buffer the document was loaded from, so source_ has to be that same
    // text for the line to be right.
    std::string where = Where(source_, node.offset_debug());
    if (!where.empty()) error_ += ", " + where;
    error_ += ')';
    return false;
}

// Checks in order: well-formed, a single root, no stray text, the expected name. The returned node
// is a handle into doc, so doc must outlive it; an empty node means error is set.
pugi::xml_node LoadRoot(pugi::xml_document& doc, std::string_view text, std::string_view rootName,
                        std::string& error) {
    // parse_fragment keeps stray top-level text and extra roots in the tree so they can be
    // rejected below (pugixml otherwise drops them silently). parse_ws_pcdata_single keeps a
    // text field that holds only whitespace.
    const unsigned flags =
        pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
    // The encoding is fixed to UTF-8 rather than guessed from the bytes.
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
    if (!parsed) {
        error = "not well-formed XML: " + std::string(parsed.description());
        std::string where = Where(text, parsed.offset);
        if (!where.empty()) error += " (at " + where + ")";
        return {};
    }
    pugi::xml_node root;
    for (pugi::xml_node child : doc.children()) {
        switch (child.type()) {
            case pugi::node_element:
                if (root) {
                    error = "not well-formed XML: a second root element <" +
                            std::string(child.name()) + "> follows <" + root.name() + "> (at " +
                            Where(text, child.offset_debug()) + ")";
                    return {};
                }
                root = child;
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                // Line breaks and spaces around the root element are legal, so only text with
                // other characters is refused.
                if (!IsBlank(child.value())) {
                    error = "not well-formed XML: text outside the root element (at " +
                            Where(text, child.offset_debug()) + ")";
                    return {};
                }
                break;
            default:
                break;
        }
    }
    // With parse_fragment pugixml accepts a document without elements, so this case has to be
    // caught here.
    if (!root) {
        error = "not well-formed XML: no root element, expected <" + std::string(rootName) + ">";
        return {};
    }
    if (rootName != root.name()) {
        error = "root element is <" + std::string(root.name()) + ">, expected <" +
                std::string(rootName) + ">";
        return {};
    }
    return root;
}

// Looks at direct children and returns the first match, or an empty node, which the readers take
// as an absent field.
pugi::xml_node FindChild(pugi::xml_node parent, std::string_view name) {
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element && name == child.name()) return child;
    }
    return {};
}

// A CDATA section splits the surrounding text into separate nodes, so all pieces are joined. Text
// inside nested elements is left out.
std::string ElementText(pugi::xml_node element) {
    std::string text;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

// Leaves value untouched on failure. Messages quote number, which still has its sign as written,
// while digits has lost a leading '+'.
bool ParseInt(std::string_view text, int32_t& value, std::string& why) {
    std::string_view number = Collapse(text);
    std::string_view digits = number;
    if (PrepareNumber(digits, false)) {
        int32_t parsed = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
        if (ec == std::errc::result_out_of_range) {
            why = Quoted(number) + " is out of range for a 32-bit integer";
            return false;
        }
        // Parsing must reach the end: "1.5" stops at the dot and is reported as not an integer.
        if (ec == std::errc() && end == digits.data() + digits.size()) {
            value = parsed;
            return true;
        }
    }
    why = Quoted(number) + " is not an integer";
    return false;
}

bool ParseFloat(std::string_view text, float& value, std::string& why) {
    std::string_view number = Collapse(text);
    // The only non-numeric forms XML Schema allows, spelled exactly so.
    if (number == "INF" || number == "+INF") {
        value = INFINITY;
        return true;
    }
    if (number == "-INF") {
        value = -INFINITY;
        return true;
    }
    if (number == "NaN") {
        value = NAN;
        return true;
    }
    std::string_view digits = number;
    if (PrepareNumber(digits, true)) {
        const char* first = digits.data();
        const char* last = first + digits.size();
        float parsed = 0;
        auto [end, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
        if (ec == std::errc::result_out_of_range) {
            // Below the smallest float rounds to zero; above the largest is an error.
            double wide = 0;
            // from_chars gives the same error for too small and too large, so the text is read
            // again as a double. 1e-50 fits there and narrows to a finite 0, which is accepted;
            // 1e50 fails the isfinite test and is reported.
            auto [wideEnd, wideEc] = std::from_chars(first, last, wide, std::chars_format::general);
            float narrowed = static_cast<float>(wide);
            if (wideEc == std::errc() && wideEnd == last && std::isfinite(narrowed)) {
                value = narrowed;
                return true;
            }
            why = Quoted(number) + " is out of range for a float";
            return false;
        }
        if (ec == std::errc() && end == last) {
            value = parsed;
            return true;
        }
    }
    why = Quoted(number) + " is not a float";
    return false;
}

// Case matters here: "True" is rejected, whereas the settings parser lowers its text first.
bool ParseBool(std::string_view text, bool& value, std::string& why) {
    std::string_view word = Collapse(text);
    if (word == "true" || word == "1") {
        value = true;
        return true;
    }
    if (word == "false" || word == "0") {
        value = false;
        return true;
    }
    why = Quoted(word) + " is not a bool (use true, false, 1 or 0)";
    return false;
}

// Meant for element content, not attributes: quotes pass through unescaped.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\t':
            case '\n':
                out += c;
                break;
            default:
                // A raw '\r' would be folded into '\n' by any XML reader; other control
                // characters are kept as character references so the text reads back unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    // A carriage return is written as "&#13;".
                    out += "&#" + std::to_string(static_cast<int>(c)) + ';';
                } else {
                    // The unsigned cast above sends bytes of 0x80 and up here, so multi-byte UTF-8
                    // text passes through unchanged.
                    out += c;
                }
        }
    }
}

void AppendScalar(std::string& out, const std::string& value) { AppendEscaped(out, value); }

void AppendScalar(std::string& out, int32_t value) {
    // The longest value, -2147483648, takes 11 characters. to_chars adds no terminator, so the end
    // pointer bounds the append.
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void AppendScalar(std::string& out, float value) {
    // NaN and the infinities are handled first to get the exact spellings ParseFloat accepts;
    // to_chars would write "nan" and "inf".
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "INF" : "-INF";
        return;
    }
    char buffer[32];
    // Without a precision to_chars writes the shortest text that reads back to the same float, so
    // 0.1f gives "0.1" and not a long decimal tail.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void AppendScalar(std::string& out, bool value) { out += value ? "true" : "false"; }

}  // namespace hl::xml::detail
