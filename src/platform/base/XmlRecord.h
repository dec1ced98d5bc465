#pragma once

// Reads and writes plain record structs as XML documents (the catalogue format).
//
// A record describes its public fields, in document order, with a static Fields():
//
//   struct Enemy {
//       std::optional<std::string> EnemyID;  // starts with no text at all
//       int Lane = 0;
//       static auto Fields() {
//           return std::make_tuple(hl::xml::Field("EnemyID", &Enemy::EnemyID),
//                                  hl::xml::Field("Lane", &Enemy::Lane));
//       }
//   };
//   struct Sequence {
//       float Time = 0;
//       std::vector<Enemy> ListEnemyAtSequence;
//       static auto Fields() {
//           return std::make_tuple(
//               hl::xml::Field("Time", &Sequence::Time),
//               hl::xml::List("ListEnemyAtSequence", &Sequence::ListEnemyAtSequence, "Enemies",
//                             "Enemy"));
//       }
//   };
//
// Field types: std::string, int32_t, float, bool, std::optional of one of these, a nested
// record, and (through List) std::vector of a record or of one of the scalar types.
//
// Reading contract:
// - field elements are matched by exact name, in any order; the first occurrence counts;
// - an absent element leaves the field as the record's constructor set it; a present nested
//   record or list item starts from a value-initialised record, so its own absent fields take
//   that record's defaults;
// - a present list wrapper replaces the list with its item elements, in document order; an
//   empty wrapper yields an empty list;
// - elements and attributes that match no field are skipped;
// - the document must be well-formed, with exactly one root element of the expected name;
// - numbers and bools follow XML Schema lexical forms (surrounding whitespace allowed), are
//   parsed independently of any locale, and a value that does not parse fails the whole read.
//
// Writing emits every field of every record in field order (an unset optional is omitted),
// two-space indented, floats as the shortest text that reads back to the same float.

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace hl::xml {

template <class T>
concept Record = requires {
    T::Fields();
};

template <class T>
concept Scalar = std::is_same_v<T, std::string> || std::is_same_v<T, int32_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, bool>;

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

}  // namespace detail

template <class T>
concept OptionalScalar = detail::IsOptional<T>::value && Scalar<typename T::value_type>;

// What a plain Field may hold.
template <class T>
concept FieldValue = Scalar<T> || Record<T> || OptionalScalar<T>;

// What a List may hold per item.
template <class T>
concept ItemValue = Scalar<T> || Record<T>;

template <class R, class M>
struct FieldDesc {
    std::string_view name;
    M R::*member;
};

template <class R, class E>
struct ListDesc {
    std::string_view name;  // the field's own name, used in messages
    std::vector<E> R::*member;
    std::string_view wrapper;
    std::string_view item;
};

template <class R, class M>
constexpr FieldDesc<R, M> Field(std::string_view name, M R::*member) {
    static_assert(!detail::IsVector<M>::value,
                  "a list field needs wrapper and item element names: use hl::xml::List");
    static_assert(FieldValue<M>,
                  "unsupported field type: use std::string, int32_t, float, bool, "
                  "std::optional of these, or a record with a static Fields()");
    return {name, member};
}

template <class R, class E>
constexpr ListDesc<R, E> List(std::string_view name, std::vector<E> R::*member,
                              std::string_view wrapper, std::string_view item) {
    static_assert(ItemValue<E>, "unsupported list item type: use a record or a scalar type");
    return {name, member, wrapper, item};
}

// A list whose wrapper element carries the field's own name.
template <class R, class E>
constexpr ListDesc<R, E> List(std::string_view name, std::vector<E> R::*member,
                              std::string_view item) {
    return List(name, member, name, item);
}

template <class T>
struct ReadResult {
    std::optional<T> value;
    std::string error;  // empty on success; otherwise why and where the read failed

    explicit operator bool() const { return value.has_value(); }
};

namespace detail {

// Non-template helpers, in XmlRecord.cpp.

// Tracks where the reader is, so a failure can name the element, its record and its line.
class ReadContext {
  public:
    explicit ReadContext(std::string_view source) : source_(source) {}

    void Push(std::string_view name, int itemNumber) { path_.push_back({name, itemNumber}); }
    void Pop() { path_.pop_back(); }

    // Records the failure at the innermost element and returns false.
    bool Fail(pugi::xml_node node, std::string_view reason);

    std::string TakeError() { return std::move(error_); }

  private:
    struct Step {
        std::string_view name;
        int itemNumber;  // 1-based position inside a list wrapper, 0 for a plain field
    };

    std::string_view source_;
    std::vector<Step> path_;
    std::string error_;
};

// Parses `text`; returns the root element when it is named `rootName`, otherwise an empty node
// and the reason in `error`.
pugi::xml_node LoadRoot(pugi::xml_document& doc, std::string_view text, std::string_view rootName,
                        std::string& error);

pugi::xml_node FindChild(pugi::xml_node parent, std::string_view name);

// Character content of an element: its text and CDATA children joined, as written.
std::string ElementText(pugi::xml_node element);

// Each returns false with the reason in `why` when `text` is not a valid lexical form.
bool ParseInt(std::string_view text, int32_t& value, std::string& why);
bool ParseFloat(std::string_view text, float& value, std::string& why);
bool ParseBool(std::string_view text, bool& value, std::string& why);

void AppendEscaped(std::string& out, std::string_view text);
void AppendScalar(std::string& out, const std::string& value);
void AppendScalar(std::string& out, int32_t value);
void AppendScalar(std::string& out, float value);
void AppendScalar(std::string& out, bool value);

// --- reading ---

template <class T>
bool ReadValue(ReadContext& ctx, pugi::xml_node element, T& value);

template <Record T>
bool ReadRecord(ReadContext& ctx, pugi::xml_node element, T& record);

template <class R, class M>
bool ReadField(ReadContext& ctx, pugi::xml_node parent, R& record, const FieldDesc<R, M>& field) {
    pugi::xml_node element = FindChild(parent, field.name);
    if (!element) return true;
    ctx.Push(field.name, 0);
    bool ok = ReadValue(ctx, element, record.*field.member);
    ctx.Pop();
    return ok;
}

template <class R, class E>
bool ReadField(ReadContext& ctx, pugi::xml_node parent, R& record, const ListDesc<R, E>& list) {
    pugi::xml_node wrapper = FindChild(parent, list.wrapper);
    if (!wrapper) return true;
    ctx.Push(list.wrapper, 0);
    std::vector<E> items;
    int number = 0;
    for (pugi::xml_node child : wrapper.children()) {
        if (child.type() != pugi::node_element || list.item != child.name()) continue;
        ctx.Push(list.item, ++number);
        E item{};
        bool ok = ReadValue(ctx, child, item);
        ctx.Pop();
        if (!ok) {
            ctx.Pop();
            return false;
        }
        items.push_back(std::move(item));
    }
    ctx.Pop();
    record.*list.member = std::move(items);
    return true;
}

template <Record T>
bool ReadRecord(ReadContext& ctx, pugi::xml_node element, T& record) {
    return std::apply(
        [&](const auto&... fields) { return (ReadField(ctx, element, record, fields) && ...); },
        T::Fields());
}

template <class T>
bool ReadValue(ReadContext& ctx, pugi::xml_node element, T& value) {
    if constexpr (Record<T>) {
        // A present nested record starts from its own defaults, not from the outer record's.
        T fresh{};
        if (!ReadRecord(ctx, element, fresh)) return false;
        value = std::move(fresh);
        return true;
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type inner{};
        if (!ReadValue(ctx, element, inner)) return false;
        value = std::move(inner);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = ElementText(element);
        return true;
    } else {
        std::string text = ElementText(element);
        std::string why;
        bool ok;
        if constexpr (std::is_same_v<T, int32_t>) {
            ok = ParseInt(text, value, why);
        } else if constexpr (std::is_same_v<T, float>) {
            ok = ParseFloat(text, value, why);
        } else {
            static_assert(std::is_same_v<T, bool>);
            ok = ParseBool(text, value, why);
        }
        return ok || ctx.Fail(element, why);
    }
}

// --- writing ---

inline void AppendIndent(std::string& out, int depth) { out.append(2 * depth, ' '); }

template <class T>
void WriteValue(std::string& out, std::string_view name, const T& value, int depth);

template <Record T>
void WriteRecordBody(std::string& out, const T& record, int depth);

// Writes <name>children</name>, or <name /> when `writeChildren` adds nothing.
// `head` is the text inside the opening tag after the name (attributes), may be empty.
template <class F>
void WriteContainer(std::string& out, std::string_view name, std::string_view head, int depth,
                    F&& writeChildren) {
    AppendIndent(out, depth);
    out += '<';
    out += name;
    out += head;
    size_t mark = out.size();
    out += ">\n";
    writeChildren();
    if (out.size() == mark + 2) {
        out.resize(mark);
        out += " />\n";
        return;
    }
    AppendIndent(out, depth);
    out += "</";
    out += name;
    out += ">\n";
}

template <class R, class M>
void WriteField(std::string& out, const R& record, const FieldDesc<R, M>& field, int depth) {
    WriteValue(out, field.name, record.*field.member, depth);
}

template <class R, class E>
void WriteField(std::string& out, const R& record, const ListDesc<R, E>& list, int depth) {
    WriteContainer(out, list.wrapper, {}, depth, [&] {
        for (const E& item : record.*list.member) WriteValue(out, list.item, item, depth + 1);
    });
}

template <Record T>
void WriteRecordBody(std::string& out, const T& record, int depth) {
    std::apply([&](const auto&... fields) { (WriteField(out, record, fields, depth), ...); },
               T::Fields());
}

template <class T>
void WriteValue(std::string& out, std::string_view name, const T& value, int depth) {
    if constexpr (Record<T>) {
        WriteContainer(out, name, {}, depth, [&] { WriteRecordBody(out, value, depth + 1); });
    } else if constexpr (IsOptional<T>::value) {
        if (value) WriteValue(out, name, *value, depth);
    } else {
        AppendIndent(out, depth);
        out += '<';
        out += name;
        size_t mark = out.size();
        out += '>';
        AppendScalar(out, value);
        if (out.size() == mark + 1) {
            out.resize(mark);
            out += " />\n";
            return;
        }
        out += "</";
        out += name;
        out += ">\n";
    }
}

}  // namespace detail

// Builds a T from an XML document whose root element is `rootName`. On failure `value` is
// empty and `error` says why and where; nothing is thrown.
template <Record T>
ReadResult<T> Read(std::string_view text, std::string_view rootName) {
    static_assert(std::is_default_constructible_v<T>, "a record must be default-constructible");
    ReadResult<T> result;
    pugi::xml_document doc;
    pugi::xml_node root = detail::LoadRoot(doc, text, rootName, result.error);
    if (!root) return result;
    detail::ReadContext ctx(text);
    ctx.Push(rootName, 0);
    T record{};
    if (!detail::ReadRecord(ctx, root, record)) {
        result.error = ctx.TakeError();
        return result;
    }
    result.value = std::move(record);
    return result;
}

// Serialises `record` as a UTF-8 XML document with `rootName` as root element.
template <Record T>
std::string Write(const T& record, std::string_view rootName) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    detail::WriteContainer(out, rootName,
                           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"",
                           0, [&] { detail::WriteRecordBody(out, record, 1); });
    return out;
}

}  // namespace hl::xml
