/*
 * Turns JSON values into typed component members through a table of type-erased setters. Register
 * stores a factory and a type test under a name and returns a Builder, whose Field picks a
 * FieldCodec from the member's type at compile time and stores a setter that calls its Read. Read
 * checks the JSON kind before converting, and a mismatch throws TemplateError through the
 * FieldContext that travels with the call. References to other objects are only queued in that
 * context while reading, and are filled in when the queued entries are run with a name lookup.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

struct Template;
using TemplatePtr = std::shared_ptr<const Template>;

struct TemplateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where a value is being read from; errors name the document, the object and the field.
class FieldContext {
  public:
    std::string document;
    std::string object;
    std::string field;
    // Object references resolve after the whole tree is built; each entry gets the lookup.
    std::vector<std::function<void(const std::function<GameObject*(const std::string&)>&)>>*
        deferred = nullptr;

    // A short piece of a value for an error message: nested parts and long texts are elided, so
    // a huge or deeply nested value never floods (or overflows) the report.
    static std::string Quote(const nlohmann::json& value);

    // Being noreturn, a failed check in a codec needs no else branch: the conversion after it runs
    // only for a value that passed.
    [[noreturn]] void Fail(const std::string& what) const {
        throw TemplateError("'" + document + "', object '" + object + "', field '" + field +
                            "': " + what);
    }
};

GameObject* FindInTree(GameObject* root, const std::string& name);  // pre-order, inactive included
TemplatePtr LoadTemplateField(const std::string& path);

// Enable lets the partial specializations below select by type trait. The primary template has no
// body, so registering a member whose type has no codec fails to compile instead of failing at
// load time.
template <class M, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& out, FieldContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false, got " + FieldContext::Quote(j));
        out = j.get<bool>();
    }
};
template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static void Read(const nlohmann::json& j, M& out, FieldContext& ctx) {
        // The test is on how the JSON number was written: 3 is accepted, while 3.0 is parsed as a
        // floating-point value and refused.
        if (!j.is_number_integer())
            ctx.Fail("expected a whole number, got " + FieldContext::Quote(j));
        out = j.get<M>();
    }
};
template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static void Read(const nlohmann::json& j, M& out, FieldContext& ctx) {
        // Integers pass this test too, so 2 is read as 2.0.
        if (!j.is_number()) ctx.Fail("expected a number, got " + FieldContext::Quote(j));
        out = j.get<M>();
    }
};
template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
    static void Read(const nlohmann::json& j, M& out, FieldContext& ctx) {
        if (!j.is_number_integer())
            ctx.Fail("expected the number of an enumeration value, got " + FieldContext::Quote(j));
        out = static_cast<M>(j.get<int>());
    }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, FieldContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a text, got " + FieldContext::Quote(j));
        out = j.get<std::string>();
    }
};
template <>
struct FieldCodec<Vec2> {
    static void Read(const nlohmann::json& j, Vec2& out, FieldContext& ctx) {
        // The order matters: indexing a const array past its end is undefined in nlohmann::json,
        // so kind and size are settled before j[0] and j[1] are touched.
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            ctx.Fail("expected [x, y], got " + FieldContext::Quote(j));
        out = {j[0].get<float>(), j[1].get<float>()};
    }
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const nlohmann::json& j, Vec3& out, FieldContext& ctx) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3)
            ctx.Fail("expected [x, y] or [x, y, z], got " + FieldContext::Quote(j));
        for (auto& v : j)
            if (!v.is_number()) ctx.Fail("expected numbers, got " + FieldContext::Quote(j));
        // z falls back to zero when left out: [4, 5] gives {4, 5, 0}.
        out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    }
};
template <>
struct FieldCodec<Color> {
    // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    static void Read(const nlohmann::json& j, Color& out, FieldContext& ctx);
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& out, FieldContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list, got " + FieldContext::Quote(j));
        // Clearing before the resize makes each element start from its default value, so nothing
        // of the member's earlier contents shows through.
        out.clear();
        out.resize(j.size());
        // Elements go through their own codec, so [[1, 2], [3, 4]] fills a list of Vec2. A bad
        // element throws midway, with the earlier elements already replaced.
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], out[i], ctx);
    }
};
template <>
struct FieldCodec<TemplatePtr> {
    static void Read(const nlohmann::json& j, TemplatePtr& out, FieldContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a template path, got " + FieldContext::Quote(j));
        out = LoadTemplateField(j.get<std::string>());
        if (!out) ctx.Fail("template '" + j.get<std::string>() + "' not found");
    }
};
// A reference to an object of the same template (or scene) by exact name, or to a component of
// that object; null clears it. Resolved once the whole tree exists.
template <class T>
struct FieldCodec<
    Ref<T>, std::enable_if_t<std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>>> {
    static void Read(const nlohmann::json& j, Ref<T>& out, FieldContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an object name, got " + FieldContext::Quote(j));
        std::string name = j.get<std::string>();
        // A copy, because the entry runs later: an error must still name the document, object and
        // field of this read after ctx has moved on to others.
        FieldContext where = ctx;
        // The queued entry writes through this address, so the component holding the Ref must stay
        // where it is until the deferred list has run.
        Ref<T>* slot = &out;
        // The caller must have pointed deferred at a list before a name is read; null references
        // return earlier and do not need it.
        ctx.deferred->push_back([slot, name, where](const auto& lookup) {
            GameObject* o = lookup(name);
            if (!o) where.Fail("no object named '" + name + "'");
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = Ref<GameObject>(o);
            } else {
                // Takes the first component that casts to T, so a reference to a base type also
                // accepts a derived component.
                T* c = o->GetComponent<T>();
                if (!c) where.Fail("object '" + name + "' has no component of the needed type");
                *slot = Ref<T>(c);
            }
        });
    }
};
template <class T>
struct FieldCodec<std::vector<Ref<T>>> {
    static void Read(const nlohmann::json& j, std::vector<Ref<T>>& out, FieldContext& ctx) {
        if (!j.is_array())
            ctx.Fail("expected a list of object names, got " + FieldContext::Quote(j));
        out.clear();
        // The list gets its final size before any element is read, since each queued entry keeps
        // the address of out[i] and later growth would move the elements. For ["A", null, "B"] two
        // entries are queued and element 1 stays empty.
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<Ref<T>>::Read(j[i], out[i], ctx);
    }
};

// Each component type registers once: its name, a factory and its settable fields.
class ComponentRegistry {
  public:
    using Setter = std::function<void(Component&, const nlohmann::json&, FieldContext&)>;
    struct TypeInfo {
        std::string name;
        std::function<std::unique_ptr<Component>()> factory;
        std::function<bool(const Component&)> isInstance;
        // The transparent comparator allows lookup by string_view without building a string.
        std::map<std::string, Setter, std::less<>> fields;
    };

    // Keeps a reference into the registry's map. Map nodes do not move on insertion, so it stays
    // valid while other types are registered.
    template <class T>
    class Builder {
      public:
        explicit Builder(TypeInfo& info) : info_(info) {}
        // C is deduced separately from T because a pointer to an inherited member has the base
        // class in its type, even when written as &Derived::member.
        template <class C, class M>
        Builder& Field(const std::string& name, M C::*member) {
            static_assert(std::is_base_of_v<C, T>, "field must belong to the type or a base");
            info_.fields[name] = [member](Component& c, const nlohmann::json& j,
                                          FieldContext& ctx) {
                // The cast is unchecked: the setter may only be given a component that really is a
                // T, such as one made by the factory of the same TypeInfo.
                FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
            };
            return *this;
        }
        // For values that do not map onto one member. No FieldCodec runs here, so fn must check
        // the JSON itself and report problems through the context.
        Builder& Custom(const std::string& name,
                        std::function<void(T&, const nlohmann::json&, FieldContext&)> fn) {
            info_.fields[name] = [fn](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                fn(static_cast<T&>(c), j, ctx);
            };
            return *this;
        }

      private:
        TypeInfo& info_;
    };

    static ComponentRegistry& Get();

    template <class T>
    Builder<T> Register(const std::string& name) {
        // Looks up or creates the entry; under a name already present, the factory and type test
        // are replaced while the fields set earlier remain.
        TypeInfo& info = types_[name];
        info.name = name;
        info.factory = [] {
            auto c = std::make_unique<T>();
            // Must happen here, where the concrete type is still known; the caller gets a plain
            // Component. Without it the frame loop would call Update and LateUpdate even where T
            // leaves them empty.
            c->template NoteFrameHooksOf<T>();
            return c;
        };
        info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return Builder<T>(info);
    }
    const TypeInfo* Find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : &it->second;
    }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

  private:
    std::map<std::string, TypeInfo, std::less<>> types_;
};

}  // namespace hl
