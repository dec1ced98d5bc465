/*
 * Builds detached object trees from JSON documents. BuildTemplate and BuildScene hand nodes to
 * TreeBuilder, which recurses through children and, for a "prefab" key, builds the named template
 * first and then applies the node's own keys on top. Work that must find other objects by name is
 * queued in a Deferred list and run once the tree it searches is complete. Errors travel as
 * exceptions up to the two entry points, which turn them into an empty result and a text.
 */
#include "platform/scene/Template.h"

#include <spdlog/spdlog.h>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Resources.h"

namespace hl {

using nlohmann::json;
using Deferred =
    std::vector<std::function<void(const std::function<GameObject*(const std::string&)>&)>>;

// Links detached trees while they are built (GameObject keeps its tree fields private).
class TemplateLinker {
  public:
    static void Link(GameObject& parent, std::unique_ptr<GameObject> child) {
        child->parent_ = &parent;
        parent.children_.push_back(std::move(child));
    }
};

namespace {

// Templates inside templates. Depth starts at 0 and a prefab is refused at 16, so a template that
// includes itself fails there instead of recursing without end.
constexpr int kMaxNesting = 16;
// Objects inside objects, counted across templates; real documents stay under ten.
constexpr int kMaxObjectDepth = 64;
constexpr size_t kQuoteLength = 80;
// Non-empty structures at this depth are abbreviated: [[[[1]]]] prints as [[[[...]]]].
constexpr int kQuoteDepth = 3;

// The length is checked between pieces, not inside them, so `out` can end up longer than
// kQuoteLength; Quote makes the final cut. Stopping early avoids printing a huge value in full for
// one error message.
void AppendQuote(const json& value, std::string& out, int depth) {
    if (out.size() > kQuoteLength) return;
    if (value.is_structured()) {
        const bool array = value.is_array();
        if (depth >= kQuoteDepth || value.empty()) {
            out += array ? (value.empty() ? "[]" : "[...]") : (value.empty() ? "{}" : "{...}");
            return;
        }
        out += array ? '[' : '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= kQuoteLength; ++it) {
            if (!first) out += ", ";
            first = false;
            if (!array)
                out += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace) + ": ";
            AppendQuote(it.value(), out, depth + 1);
        }
        out += array ? ']' : '}';
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // Cutting by bytes can split a UTF-8 character, on which dump would throw by default; the
        // replace handler writes a substitute character instead.
        out +=
            json(text.substr(0, kQuoteLength)).dump(-1, ' ', false, json::error_handler_t::replace);
    } else {
        out += value.dump();
    }
}

// Holds no state: everything passes through the arguments. `depth` counts templates inside
// templates, `level` counts objects inside objects, and `deferred` collects the lookups of the
// document being built.
class TreeBuilder {
  public:
    // Each template gets its own deferred list, resolved against its own root before the including
    // node renames or extends it. Lookups queued inside a prefab therefore use that prefab's names
    // and cannot reach objects outside it.
    std::unique_ptr<GameObject> BuildRootOf(const Template& tpl, int depth, int level) {
        Deferred deferred;
        auto root = BuildNode(tpl.doc, tpl.path, "", depth, level, deferred);
        Resolve(deferred, {root.get()});
        return root;
    }

    // Tries the roots in order, so the first match wins when a name occurs twice. The lookup
    // refers to `roots` and is valid only during this call.
    static void Resolve(Deferred& deferred, const std::vector<GameObject*>& roots) {
        auto lookup = [&roots](const std::string& name) -> GameObject* {
            for (auto* r : roots)
                if (auto* o = FindInTree(r, name)) return o;
            return nullptr;
        };
        for (auto& d : deferred) d(lookup);
    }

    // The steps build on each other: object or prefab, name, plain keys, components, children. The
    // path in ctx is set once the name is known, so later errors point at the right object. The
    // code after each Fail relies on it not returning.
    std::unique_ptr<GameObject> BuildNode(const json& node, const std::string& doc,
                                          const std::string& parentPath, int depth, int level,
                                          Deferred& deferred) {
        FieldContext ctx;
        ctx.document = doc;
        ctx.deferred = &deferred;
        // Levels 0 to 63 pass; 64 fails before anything is built for the node.
        if (level >= kMaxObjectDepth) {
            ctx.object = ShortPath(parentPath);
            ctx.field = "children";
            ctx.Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                     " levels (a tree this deep would overflow the stack)");
        }
        if (!node.is_object()) {
            ctx.object = parentPath.empty() ? "(root)" : parentPath + "/?";
            ctx.field = "(node)";
            ctx.Fail("an object node must be a JSON object");
        }
        std::string name = node.value("name", std::string());
        if (node.contains("name") && !node["name"].is_string()) {
            ctx.object = parentPath + "/?";
            ctx.field = "name";
            ctx.Fail("expected a text");
        }
        std::unique_ptr<GameObject> obj;
        if (node.contains("prefab")) {
            ctx.object = parentPath.empty() ? name : parentPath + "/" + name;
            ctx.field = "prefab";
            if (!node["prefab"].is_string()) ctx.Fail("expected a template path");
            std::string path = node["prefab"].get<std::string>();
            if (depth >= kMaxNesting)
                ctx.Fail("templates nest too deep (a template that includes itself?)");
            std::string err;
            auto nested = Resources::LoadTemplate("Prefabs/" + path, &err);
            if (!nested) ctx.Fail(err.empty() ? "template 'Prefabs/" + path + "' not found" : err);
            // The prefab's root takes this node's place, so the level stays the same and only the
            // depth grows. A root that includes itself is thus stopped by the depth limit alone.
            obj = BuildRootOf(*nested, depth + 1, level);
            if (name.empty()) name = obj->name;
        } else {
            obj = std::make_unique<GameObject>(name.empty() ? "GameObject" : name);
        }
        obj->name = name.empty() ? obj->name : name;
        std::string path = parentPath.empty() ? obj->name : parentPath + "/" + obj->name;
        ctx.object = path;

        // Keys given here override what the prefab set; keys left out keep its values. Components
        // and children wait until after the loop, wherever they stand in the document.
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            ctx.field = key;
            if (key == "name" || key == "prefab" || key == "components" || key == "children" ||
                key == "comment")
                continue;
            if (key == "tag") {
                FieldCodec<std::string>::Read(v, obj->tag, ctx);
            } else if (key == "layer") {
                std::string layer;
                FieldCodec<std::string>::Read(v, layer, ctx);
                obj->SetLayerByName(layer);
            } else if (key == "active") {
                bool active = true;
                FieldCodec<bool>::Read(v, active, ctx);
                obj->SetActive(active);
            } else if (key == "position") {
                FieldCodec<Vec3>::Read(v, obj->transform().localPosition, ctx);
            } else if (key == "rotation") {
                if (v.is_number())
                    obj->transform().localEulerAngles = {0, 0, v.get<float>()};
                else
                    FieldCodec<Vec3>::Read(v, obj->transform().localEulerAngles, ctx);
            } else if (key == "scale") {
                if (v.is_number()) {
                    float s = v.get<float>();
                    obj->transform().localScale = {s, s, s};
                } else {
                    FieldCodec<Vec3>::Read(v, obj->transform().localScale, ctx);
                    // With two numbers, z is set to 1 whatever it held before.
                    if (v.size() == 2) obj->transform().localScale.z = 1;
                }
            } else {
                ctx.Fail(
                    "unknown key (expected name, tag, layer, active, position, rotation, scale, "
                    "components, children or prefab)");
            }
        }

        if (node.contains("components")) {
            ctx.field = "components";
            const json& comps = node["components"];
            if (!comps.is_array()) ctx.Fail("expected a list of components");
            for (const json& cj : comps) AddComponentFromJson(*obj, cj, ctx);
        }
        if (node.contains("children")) {
            ctx.field = "children";
            const json& kids = node["children"];
            if (!kids.is_array()) ctx.Fail("expected a list of objects");
            // Children are appended after those the prefab brought; an equal name does not replace
            // one.
            for (const json& kj : kids) {
                auto child = BuildNode(kj, doc, path, depth, level + 1, deferred);
                AttachChild(*obj, std::move(child));
            }
        }
        return obj;
    }

    static void AttachChild(GameObject& parent, std::unique_ptr<GameObject> child) {
        TemplateLinker::Link(parent, std::move(child));
    }

  private:
    // The first and last objects of a long path.
    static std::string ShortPath(const std::string& path) {
        // Up to 160 characters stay whole; a longer path keeps its first and last 80.
        if (path.size() <= 2 * kQuoteLength) return path;
        return path.substr(0, kQuoteLength) + "/.../" + path.substr(path.size() - kQuoteLength);
    }

    // Takes ctx by value, so field names set here do not leak into the caller's, while the copy
    // still points to the same deferred list.
    static void AddComponentFromJson(GameObject& obj, const json& cj, FieldContext ctx) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.field = "components";
            ctx.Fail("each component needs a \"type\" text");
        }
        std::string type = cj["type"].get<std::string>();
        const auto* info = ComponentRegistry::Get().Find(type);
        if (!info) {
            ctx.field = "type";
            ctx.Fail("unknown component type '" + type + "'");
        }
        // An override entry for a type the object already has sets fields on the existing one.
        Component* target = nullptr;
        // The first match is used, so repeated entries of one type configure a single component.
        for (auto& c : obj.Components())
            if (info->isInstance(*c)) {
                target = c.get();
                break;
            }
        if (!target) target = obj.AddComponent(info->factory());
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (it.key() == "type" || it.key() == "comment") continue;
            ctx.field = type + "." + it.key();
            auto f = info->fields.find(it.key());
            if (f == info->fields.end())
                ctx.Fail("component '" + type + "' has no field '" + it.key() + "'");
            f->second(*target, it.value(), ctx);
        }
    }
};

}  // namespace

// Depth-first, parent before children: the first match wins, and a null root finds nothing.
GameObject* FindInTree(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (auto& ch : root->children())
        if (auto* f = FindInTree(ch.get(), name)) return f;
    return nullptr;
}

// Failure shows only as null here: LoadTemplate logs malformed JSON, but not a missing file.
TemplatePtr LoadTemplateField(const std::string& path) {
    return Resources::LoadTemplate("Prefabs/" + path);
}

void FieldCodec<Color>::Read(const json& j, Color& out, FieldContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            ctx.Fail("expected #rrggbb or #rrggbbaa, got " + s);
        auto hex = [&](size_t i) {
            try {
                return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
            } catch (...) {
                ctx.Fail("bad colour text " + s);
            }
        };
        // "#ff8000" gives 255/255, 128/255 and 0, about {1, 0.5, 0}, with alpha 1 because there is
        // no fourth pair.
        out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        ctx.Fail("expected [r, g, b, a] or \"#rrggbb\", got " + FieldContext::Quote(j));
    for (auto& v : j)
        if (!v.is_number()) ctx.Fail("expected numbers, got " + FieldContext::Quote(j));
    // Array numbers are taken as they are, not divided by 255.
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
           j.size() == 4 ? j[3].get<float>() : 1.0f};
}

std::string FieldContext::Quote(const json& value) {
    std::string out;
    AppendQuote(value, out, 0);
    if (out.size() > kQuoteLength) {
        // Steps back over UTF-8 continuation bytes (10xxxxxx), so the cut falls between
        // characters.
        size_t cut = kQuoteLength;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out = out.substr(0, cut) + "...";
    }
    return out;
}

// Created on first use, so a registration that runs during static initialization finds it ready.
ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

// On failure the half-built tree is freed as the exception unwinds; `error` is written only then.
std::unique_ptr<GameObject> BuildTemplate(const Template& tpl, std::string* error) {
    try {
        TreeBuilder b;
        return b.BuildRootOf(tpl, 0, 0);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

std::vector<std::unique_ptr<GameObject>> BuildScene(const Template& scene, std::string* error) {
    std::vector<std::unique_ptr<GameObject>> roots;
    try {
        // A pointer, not a conditional expression: that would copy the whole list (recursively).
        static const json kNoObjects;
        const json& objs =
            *(scene.doc.is_object() && scene.doc.contains("objects") ? &scene.doc["objects"]
                                                                     : &kNoObjects);
        // kNoObjects is null, not an array, so a scene without the key fails here, while an empty
        // list is a valid scene with no roots.
        if (!objs.is_array())
            throw TemplateError("'" + scene.path + "': a scene needs an \"objects\" list");
        TreeBuilder b;
        // One list for all roots, resolved after the last is built, so a lookup can find an object
        // in a later root.
        Deferred deferred;
        for (const json& node : objs)
            roots.push_back(b.BuildNode(node, scene.path, "", 0, 0, deferred));
        std::vector<GameObject*> raw;
        for (auto& r : roots) raw.push_back(r.get());
        TreeBuilder::Resolve(deferred, raw);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        // Drops the roots already built, so a failed scene comes back empty. A scene with no
        // objects looks the same: only `error` tells them apart.
        roots.clear();
    }
    return roots;
}

}  // namespace hl
