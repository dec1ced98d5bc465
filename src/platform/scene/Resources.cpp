/*
 * Finds resources by relative path in an ordered list of root folders, where an earlier root wins,
 * and returns them as files, text, parsed JSON documents or picture references. Locate chooses the
 * roots and passes them to SetRoots, which also drops what was cached from the previous ones.
 * Parsed documents and folder listings are kept until then, while text and single files are looked
 * up on disk at each call. For pictures the atlas index is asked before the loose files. The
 * listings have a mutex; the root list and the document cache have none, so changing the roots
 * must not overlap with other calls.
 */
#include "platform/scene/Resources.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/base/Settings.h"
#include "platform/scene/ResourceAtlases.h"
#include "platform/scene/Template.h"

namespace fs = std::filesystem;

namespace hl {

namespace {
// Until SetRoots is called these two folders serve, the cooked one first.
std::vector<fs::path>& RootList() {
    static std::vector<fs::path> roots{fs::path(HOLDLINE_COOKED_DIR),
                                       fs::path(HOLDLINE_RESOURCES_DIR)};
    return roots;
}
// Holds only documents that parsed, so a missing or broken one is tried again at the next request.
// The transparent comparison lets a string_view be looked up without building a string.
std::map<std::string, TemplatePtr, std::less<>>& TemplateCache() {
    static std::map<std::string, TemplatePtr, std::less<>> cache;
    return cache;
}
// Folder listings, kept like the templates until the roots change: a frame animation lists its
// folder each time it starts, and walking the atlas index and the folders costs tens of
// microseconds a time.
struct FolderListings {
    std::mutex mutex;
    std::map<std::string, std::vector<PictureRef>, std::less<>> byFolder;
};
FolderListings& Listings() {
    static FolderListings listings;
    return listings;
}

// Resource paths are relative and may not climb out of the roots.
bool SafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    fs::path p(path);
    // Compares whole path parts: "a..b" passes, while "a/../b" is refused even though it would
    // stay inside the root.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
std::string QuotedList(const std::vector<fs::path>& paths) {
    std::string out;
    for (const auto& p : paths) out += (out.empty() ? "'" : ", '") + p.string() + "'";
    return out;
}

// A type of its own, so that LoadTemplate can tell a refusal from a syntax error.
struct TooDeep : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Refuses a document nested deeper than the limit while it is parsed: walking or printing one
// recursively would overflow the stack.
bool DepthGuard(int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    // Throws because returning false would only discard the value and let the parser go on.
    if (depth > Resources::kMaxDocumentDepth)
        throw TooDeep("it nests arrays and objects deeper than " +
                      std::to_string(Resources::kMaxDocumentDepth) + " levels");
    return true;
}
}  // namespace

bool Resources::Locate(const fs::path& resourcesDir, std::string* error) {
    std::error_code ec;
    const fs::path exeDir = Settings::ExecutableDirectory();
    std::vector<fs::path> tried;
    // A folder given by the caller is the sole candidate: if it does not fit, the call fails
    // instead of quietly using another one.
    if (!resourcesDir.empty()) {
        tried.push_back(resourcesDir);
    } else {
        if (!exeDir.empty()) tried.push_back(exeDir / "Resources");
        tried.push_back(fs::path(HOLDLINE_RESOURCES_DIR));
    }
    fs::path resources;
    for (const auto& candidate : tried)
        if (fs::is_directory(candidate / "Scenes", ec)) {
            resources = candidate;
            break;
        }
    // On failure the current roots and caches stay as they were.
    if (resources.empty()) {
        if (error)
            *error = "no Resources folder (one with a Scenes folder inside) at " +
                     QuotedList(tried) +
                     ". Point --resources or the setting game.resources_dir at the game's "
                     "Resources folder.";
        return false;
    }
    std::vector<fs::path> roots;
    // At most one cooked folder is used, the one beside the executable if it exists, and having
    // none is no error. It goes before the Resources folder, so a cooked picture wins over its
    // source.
    for (const fs::path& cooked :
         {exeDir.empty() ? fs::path() : exeDir / "cooked", fs::path(HOLDLINE_COOKED_DIR)})
        if (!cooked.empty() && fs::is_directory(cooked, ec)) {
            roots.push_back(cooked);
            break;
        }
    roots.push_back(resources);
    spdlog::info("Resources: {}", QuotedList(roots));
    SetRoots(std::move(roots));
    return true;
}

void Resources::SetRoots(std::vector<fs::path> roots) {
    RootList() = std::move(roots);
    ClearCache();
}
// Refers to the live list, which SetRoots changes in place; work that outlasts the call needs its
// own copy.
const std::vector<fs::path>& Resources::Roots() { return RootList(); }
void Resources::ClearCache() {
    TemplateCache().clear();
    {
        std::lock_guard<std::mutex> lock(Listings().mutex);
        Listings().byFolder.clear();
    }
    atlas::Forget();
    ForgetDecodedPictures();
}

std::optional<fs::path> Resources::FindFile(std::string_view path,
                                            std::initializer_list<std::string_view> exts) {
    if (!SafePath(path)) return std::nullopt;
    std::error_code ec;
    // Roots are the outer loop, so the root counts before the extension: with .png and .svg asked
    // for, an .svg in the first root beats a .png in the second.
    for (auto& root : RootList())
        for (auto ext : exts) {
            fs::path f = root / (std::string(path) + std::string(ext));
            if (fs::is_regular_file(f, ec)) return f;
        }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    // The empty extension comes last and serves paths that already carry one: "notes.txt" is tried
    // as "notes.txt.xml" and so on before the plain name.
    auto f = FindFile(path, {".xml", ".json", ".txt", ".toml", ""});
    if (!f) return std::nullopt;
    std::ifstream in(*f, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TemplatePtr Resources::LoadTemplate(std::string_view path, std::string* error) {
    auto& cache = TemplateCache();
    // A hit never touches the disk, so an edited file is seen only after ClearCache.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto f = FindFile(path, {".json"});
    if (!f) {
        if (error)
            *error = "document '" + std::string(path) + "' not found: looked for '" +
                     std::string(path) + ".json' in " + QuotedList(RootList()) +
                     ". Point --resources or the setting game.resources_dir at the game's "
                     "Resources folder if it is elsewhere.";
        return nullptr;
    }
    std::ifstream in(*f, std::ios::binary);
    auto tpl = std::make_shared<Template>();
    tpl->path = std::string(path);
    try {
        tpl->doc = nlohmann::json::parse(in, DepthGuard);
    } catch (const std::exception& e) {
        const bool tooDeep = dynamic_cast<const TooDeep*>(&e) != nullptr;
        std::string msg = "document '" + std::string(path) +
                          (tooDeep ? "' is refused: " : "' is not valid JSON: ") + e.what();
        spdlog::error("{}", msg);
        if (error) *error = msg;
        return nullptr;
    }
    cache.emplace(std::string(path), tpl);
    return tpl;
}

std::optional<PictureRef> Resources::LoadPicture(std::string_view path) {
    std::optional<fs::path> f;
    if (auto frame = FindAtlasFrame(path))
        if (fs::path file = atlas::AtlasFile(frame->atlas); !file.empty()) f = file;
    // Also reached when the frame is indexed but its atlas has no picture file.
    if (!f) f = FindFile(path, {".png", ".svg"});
    if (!f) return std::nullopt;
    std::string p(path);
    auto slash = p.find_last_of('/');
    // "ui/icons/play" gets the name "play" and keeps the full path; for an atlas frame the file is
    // the whole atlas picture.
    return PictureRef{slash == std::string::npos ? p : p.substr(slash + 1), p, *f};
}

std::vector<PictureRef> Resources::LoadPicturesInFolder(std::string_view folder) {
    std::vector<PictureRef> out;
    if (!SafePath(folder)) return out;
    {
        std::lock_guard<std::mutex> lock(Listings().mutex);
        auto& listed = Listings().byFolder;
        if (auto it = listed.find(folder); it != listed.end()) return it->second;
    }
    // The first source to claim a name keeps it: atlas frames, then the roots in order.
    std::set<std::string> seen;
    for (const std::string& name : atlas::FramesIn(folder)) {
        std::string path = std::string(folder) + "/" + name;
        // Relies on each name from FramesIn being found again under folder/name.
        fs::path file = atlas::AtlasFile(FindAtlasFrame(path)->atlas);
        if (!file.empty() && seen.insert(name).second) out.push_back({name, path, file});
    }
    std::error_code ec;
    for (auto& root : RootList()) {
        fs::path dir = root / std::string(folder);
        if (!fs::is_directory(dir, ec)) continue;
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file() &&
                (e.path().extension() == ".png" || e.path().extension() == ".svg"))
                files.push_back(e.path());
        // Puts "a.png" before "a.svg", so the PNG claims the name when a folder holds both.
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            std::string name = f.stem().string();
            if (!seen.insert(name).second) continue;
            out.push_back({name, std::string(folder) + "/" + name, f});
        }
    }
    // Plain character order: "walk_10" sorts before "walk_2", so numbered frames need leading
    // zeros to play in sequence.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.name < b.name; });
    // The lock is not held during the walk. Two threads may list the same folder at once; emplace
    // then keeps the first result. Empty listings are stored too.
    std::lock_guard<std::mutex> lock(Listings().mutex);
    Listings().byFolder.emplace(std::string(folder), out);
    return out;
}

std::optional<fs::path> Resources::FindAudio(std::string_view path) {
    return FindFile(path, {".wav", ".ogg"});
}

}  // namespace hl
