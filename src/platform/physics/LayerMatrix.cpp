/*
 * Keeps the rule of which layers may touch as one 32-bit row per layer, and parses the
 * comma-separated settings that fill it or a plain layer mask. Both parsers split the text with
 * the same helper and look names up through Layers::Index.
 */
#include "platform/physics/LayerMatrix.h"

#include <spdlog/spdlog.h>

#include <string>
#include <vector>

#include "platform/base/Settings.h"
#include "platform/scene/GameObject.h"

namespace hl::physics_detail {

namespace {

// Guards the shifts below: shifting a 32-bit value by a negative count or by 32 and more is
// undefined.
bool ValidLayer(int i) { return i >= 0 && i < 32; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Non-empty trimmed items of a comma-separated list.
std::vector<std::string_view> Items(std::string_view list) {
    // The items are views into the caller's text, which must outlive them; both callers hold the
    // setting in a local string.
    std::vector<std::string_view> out;
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view item = Trim(list.substr(0, comma));
        if (!item.empty()) out.push_back(item);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return out;
}

}  // namespace

LayerMatrix::LayerMatrix() {
    for (uint32_t& r : rows_) r = ~0u;
}

bool LayerMatrix::Meet(int a, int b) const {
    // An index out of range counts as meeting, in line with the default.
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return (rows_[a] >> b) & 1u;
}

void LayerMatrix::Set(int a, int b, bool meet) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    // Both rows are written to keep the matrix symmetric: parting 5 and 8 clears bit 8 of row 5
    // and bit 5 of row 8.
    if (meet) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
}

LayerMatrix LayerMatrix::FromSetting(std::string_view key, std::string_view def) {
    LayerMatrix m;
    const std::string value = Settings::GetString(key, def);
    for (std::string_view item : Items(value)) {
        // Only the first colon splits, so "A:B:C" pairs "A" with "B:C".
        size_t colon = item.find(':');
        std::string_view a = colon == std::string_view::npos ? "" : Trim(item.substr(0, colon));
        std::string_view b = colon == std::string_view::npos ? "" : Trim(item.substr(colon + 1));
        if (a.empty() || b.empty()) {
            spdlog::error("setting {}: '{}' is not a pair of layer names; write it as \"A:B\"", key,
                          item);
            continue;
        }
        m.Set(Layers::Index(a), Layers::Index(b), false);
    }
    return m;
}

uint32_t LayerMaskFromSetting(std::string_view key, std::string_view def) {
    uint32_t mask = 0;
    const std::string value = Settings::GetString(key, def);
    for (std::string_view name : Items(value)) {
        int i = Layers::Index(name);
        // An index outside 0 to 31 adds no bit.
        if (ValidLayer(i)) mask |= 1u << i;
    }
    return mask;
}

}  // namespace hl::physics_detail
