#pragma once
#include <any>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace hl {

class GameObject;

// The one argument of a named message (GameObject::SendMessage); empty when none is sent.
using MessageArg = std::any;

namespace message_detail {

// The message being delivered, innermost first; set by GameObject::SendMessage for the
// duration of its handlers, so the accessor can say where a bad argument went.
class Scope {
  public:
    Scope(std::string_view message, const GameObject* target);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    const Scope* outer_;
    std::string_view message_;
    const GameObject* target_;
    friend void ReportMismatch(const MessageArg&, const std::type_info&);
};

// An argument that holds a number of any arithmetic type.
struct Number {
    enum class Kind { Signed, Unsigned, Floating } kind = Kind::Signed;
    int64_t i = 0;
    uint64_t u = 0;
    long double f = 0;
};
std::optional<Number> ReadNumber(const MessageArg& arg);

// Logs one error naming the message, its target object, the type held and the type wanted.
void ReportMismatch(const MessageArg& arg, const std::type_info& wanted);

template <class T>
T Saturate(long double v) {
    if (v != v) return T{};  // NaN
    if (v <= static_cast<long double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (v >= static_cast<long double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(v);  // truncates toward zero
}

template <class T>
T NumberAs(const Number& n) {
    using Kind = Number::Kind;
    if constexpr (std::is_same_v<T, bool>) {
        return n.kind == Kind::Signed ? n.i != 0 : n.kind == Kind::Unsigned ? n.u != 0 : n.f != 0;
    } else if constexpr (std::is_floating_point_v<T>) {
        return n.kind == Kind::Signed     ? static_cast<T>(n.i)
               : n.kind == Kind::Unsigned ? static_cast<T>(n.u)
                                          : static_cast<T>(n.f);
    } else if constexpr (std::is_signed_v<T>) {
        if (n.kind == Kind::Floating) return Saturate<T>(n.f);
        if (n.kind == Kind::Unsigned)
            return n.u > static_cast<uint64_t>(std::numeric_limits<T>::max())
                       ? std::numeric_limits<T>::max()
                       : static_cast<T>(n.u);
        if (n.i < static_cast<int64_t>(std::numeric_limits<T>::min()))
            return std::numeric_limits<T>::min();
        if (n.i > static_cast<int64_t>(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return static_cast<T>(n.i);
    } else {
        if (n.kind == Kind::Floating) return Saturate<T>(n.f);
        if (n.kind == Kind::Signed) {
            if (n.i < 0) return 0;
            return static_cast<uint64_t>(n.i) > std::numeric_limits<T>::max()
                       ? std::numeric_limits<T>::max()
                       : static_cast<T>(n.i);
        }
        return n.u > std::numeric_limits<T>::max() ? std::numeric_limits<T>::max()
                                                   : static_cast<T>(n.u);
    }
}

}  // namespace message_detail

// A message argument as T. Numbers convert between all arithmetic types (bool included: non-zero
// is true; floating values truncate toward zero and saturate at T's range), so a handler reading
// a float gets 0.5 whether 0.5 or 0.5f was sent. Any other mismatch, an empty argument included,
// logs one error naming the message, the object and both types, and yields the fallback.
template <class T>
T ArgAs(const MessageArg& arg, T fallback = T{}) {
    if (const T* p = std::any_cast<T>(&arg)) return *p;
    if constexpr (std::is_arithmetic_v<T>) {
        if (auto n = message_detail::ReadNumber(arg)) return message_detail::NumberAs<T>(*n);
    }
    message_detail::ReportMismatch(arg, typeid(T));
    return fallback;
}

}  // namespace hl
