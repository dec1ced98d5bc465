// Atlas indexes: which pictures are packed into which atlas, and where.
#include "platform/scene/ResourceAtlases.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "platform/scene/Resources.h"

namespace fs = std::filesystem;

namespace hl {

namespace {

struct Index {
    // Stays true when no index was found, so later lookups do not search the disk again.
    bool read = false;
    std::unordered_map<std::string, AtlasFrame> frames;  // by picture path
};

// Read on first use, on the main thread; forgotten with the roots.
Index& TheIndex() {
    static Index index;
    return index;
}

// One index file into the frames; a malformed file or frame is reported and left out, so that
// its pictures fall back to their own files.
void ReadIndex(const fs::path& file, std::string_view folder, Index& into) {
    std::ifstream in(file, std::ios::binary);
    // Exceptions are off: bad JSON or a file that did not open gives a discarded value.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    // The order matters: value() throws on anything but an object, so is_object must be tested
    // first.
    if (doc.is_discarded() || !doc.is_object() ||
        !doc.value("picture", nlohmann::json()).is_string() ||
        !doc.value("frames", nlohmann::json()).is_object()) {
        spdlog::error(
            "atlas index {} is not an object with a \"picture\" path and \"frames\"; its "
            "pictures load from their own files",
            file.string());
        return;
    }
    const std::string atlas = doc["picture"].get<std::string>();
    // A missing width or height becomes 0, and then every frame fails the bounds test below and is
    // reported.
    const float width = doc.value("width", 0.0f), height = doc.value("height", 0.0f);
    for (auto& [name, rect] : doc["frames"].items()) {
        bool ok = rect.is_array() && rect.size() == 4 &&
                  std::all_of(rect.begin(), rect.end(), [](auto& v) { return v.is_number(); });
        AtlasFrame f;
        if (ok) {
            f = {atlas, rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(),
                 rect[3].get<float>()};
            // Edges may touch: with width 128, x 100 and w 28 pass, while w 29 is rejected. Units
            // are those of the 1x picture; Crop multiplies them by the atlas density, so x 10 is
            // pixel 20 in a 2x atlas.
            ok = f.x >= 0 && f.y >= 0 && f.w > 0 && f.h > 0 && f.x + f.w <= width &&
                 f.y + f.h <= height;
        }
        if (!ok) {
            spdlog::error(
                "atlas index {}: frame '{}' is not [x, y, w, h] inside the {} x {} atlas; "
                "it loads from its own file",
                file.string(), name, width, height);
            continue;
        }
        // An earlier root wins, as for files.
        into.frames.emplace(std::string(folder) + "/" + name, std::move(f));
    }
}

const Index& Indexes() {
    // The loops below run from highest to lowest priority, because ReadIndex keeps the first entry
    // for a path: earlier roots first, and within a root and folder the 1x indexes before the
    // others.
    Index& index = TheIndex();
    if (index.read) return index;
    index.read = true;
    std::error_code ec;
    for (const fs::path& root : Resources::Roots())
        for (std::string_view folder : Resources::kAtlasFolders)
            for (const fs::path& base : {root / "1x", root}) {
                fs::path dir = base / std::string(folder) / "Atlases";
                if (!fs::is_directory(dir, ec)) continue;
                std::vector<fs::path> files;
                for (auto& e : fs::directory_iterator(dir, ec))
                    if (e.is_regular_file() && e.path().extension() == ".json")
                        files.push_back(e.path());
                // Directory order is unspecified; sorting makes the winner among duplicate frames
                // the same on every run.
                std::sort(files.begin(), files.end());
                for (const fs::path& f : files) ReadIndex(f, folder, index);
            }
    return index;
}

}  // namespace

// The path must match folder plus frame name exactly. The first call may read all indexes; the
// result is a copy, so it stays valid after Forget.
std::optional<AtlasFrame> Resources::FindAtlasFrame(std::string_view path) {
    const Index& index = Indexes();
    if (index.frames.empty()) return std::nullopt;
    auto it = index.frames.find(std::string(path));
    if (it == index.frames.end()) return std::nullopt;
    return it->second;
}

namespace atlas {

// The slash in the prefix keeps sibling folders out, and the second find drops subfolders: for
// "A/B", the path "A/B/c" gives "c", while "A/BC/d" and "A/B/c/d" are skipped.
std::vector<std::string> FramesIn(std::string_view folder) {
    std::vector<std::string> out;
    const std::string prefix = std::string(folder) + "/";
    for (auto& [path, frame] : Indexes().frames)
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
            path.find('/', prefix.size()) == std::string::npos)
            out.push_back(path.substr(prefix.size()));
    return out;
}

fs::path AtlasFile(const std::string& atlas) {
    if (auto f = Resources::FindFile(atlas, {".png"})) return *f;
    std::error_code ec;
    // Reached when FindFile has no match, as for an atlas that exists only under 1x.
    for (const fs::path& root : Resources::Roots())
        if (fs::path f = root / "1x" / (atlas + ".png"); fs::is_regular_file(f, ec)) return f;
    return {};
}

// Clearing read along with the frames is what makes the next lookup scan the roots again; without
// this call after a change of roots, the old frames would still be served.
void Forget() { TheIndex() = Index{}; }

}  // namespace atlas
}  // namespace hl
