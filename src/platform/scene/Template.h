#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace hl {

// A parsed object-tree document (template or scene). Format of a node:
//   { "name": "...", "tag": "...", "layer": "UI", "active": true,
//     "position": [x, y, z], "rotation": z or [x, y, z], "scale": s or [x, y, z],
//     "components": [ { "type": "Button", "<field>": value, ... } ],
//     "children": [ node, ... ] }
// A node with "prefab": "<path under Prefabs/>" builds that template and then applies its own
// keys as overrides (a component entry whose type the template root already has sets fields on it).
// A scene document is { "objects": [ node, ... ] }.
struct Template {
    std::string path;
    nlohmann::json doc;
};
using TemplatePtr = std::shared_ptr<const Template>;

// Builds the tree detached from any engine (no hooks run). Errors name document, object and field.
std::unique_ptr<GameObject> BuildTemplate(const Template& tpl, std::string* error);
std::vector<std::unique_ptr<GameObject>> BuildScene(const Template& scene, std::string* error);

}  // namespace hl
