/*
 * Turns a message argument of unknown type into a number, and reports arguments that a handler
 * cannot read. ArgAs tries the exact type first; for arithmetic types it then calls ReadNumber,
 * whose widened result NumberAs converts. When nothing fits, ReportMismatch logs the error, taking
 * message and target from the innermost Scope of the calling thread. Scopes form a stack linked
 * through outer_, so they must be destroyed in reverse order of construction, on the thread that
 * made them.
 */
#include "platform/scene/MessageArg.h"

#include <cxxabi.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/scene/GameObject.h"

namespace hl::message_detail {

namespace {

thread_local const Scope* tInnermost = nullptr;

template <class S>
bool Read(const MessageArg& arg, Number& out) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so
    // ReadNumber can try one type after another.
    const S* p = std::any_cast<S>(&arg);
    if (!p) return false;
    if constexpr (std::is_floating_point_v<S>) {
        out.kind = Number::Kind::Floating;
        out.f = static_cast<long double>(*p);
    } else if constexpr (std::is_signed_v<S>) {
        out.kind = Number::Kind::Signed;
        out.i = static_cast<int64_t>(*p);
    } else {
        // bool lands here too: true is stored as Unsigned 1.
        out.kind = Number::Kind::Unsigned;
        out.u = static_cast<uint64_t>(*p);
    }
    return true;
}

std::string TypeName(const std::type_info& type) {
    // An empty std::any reports its type as void.
    if (type == typeid(void)) return "nothing";
    if (type == typeid(std::string)) return "std::string";
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

Scope::Scope(std::string_view message, const GameObject* target)
    : outer_(tInnermost), message_(message), target_(target) {
    tInnermost = this;
}

Scope::~Scope() { tInnermost = outer_; }

std::optional<Number> ReadNumber(const MessageArg& arg) {
    Number n;
    // any_cast matches the exact type only, without promotion, so each type needs its own attempt.
    if (Read<int>(arg, n) || Read<float>(arg, n) || Read<double>(arg, n) || Read<bool>(arg, n) ||
        Read<int64_t>(arg, n) || Read<uint64_t>(arg, n) || Read<unsigned>(arg, n) ||
        Read<long>(arg, n) || Read<unsigned long>(arg, n) || Read<long long>(arg, n) ||
        Read<unsigned long long>(arg, n) || Read<short>(arg, n) || Read<unsigned short>(arg, n) ||
        Read<char>(arg, n) || Read<signed char>(arg, n) || Read<unsigned char>(arg, n) ||
        Read<long double>(arg, n))
        return n;
    return std::nullopt;
}

void ReportMismatch(const MessageArg& arg, const std::type_info& wanted) {
    const Scope* s = tInnermost;
    std::string message = s ? std::string(s->message_) : std::string("<none>");
    std::string target = s && s->target_ ? s->target_->name : std::string("<none>");
    spdlog::error(
        "message '{}' to '{}': the handler reads its argument as {} but was sent {}; send a {} "
        "(or a number, for a numeric handler)",
        message, target, TypeName(wanted), TypeName(arg.type()), TypeName(wanted));
}

}  // namespace hl::message_detail
