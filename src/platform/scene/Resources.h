#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace hl {

struct Template;
using TemplatePtr = std::shared_ptr<const Template>;

// A picture known by resource path (without extension) and its short name.
struct PictureRef {
    std::string name;            // last part of the path, e.g. "12"
    std::string path;            // resource path, e.g. "Textures/FX/Explosion/12"
    std::filesystem::path file;  // cooked PNG if it exists, else the source file
    bool operator==(const PictureRef& o) const { return path == o.path; }
};

// A decoded picture: pixels as 32-bit ARGB words (SDL_PIXELFORMAT_ARGB8888), not premultiplied,
// at `density` pixels per design pixel.
struct PictureData {
    int width = 0;
    int height = 0;
    int density = 2;
    bool opaque = false;  // every pixel fully opaque
    std::vector<uint32_t> pixels;
    std::string error;  // why the picture cannot be drawn (pixels empty)
};
using PictureDataPtr = std::shared_ptr<const PictureData>;

// A picture packed into an atlas: the atlas picture's path and the picture's rectangle in it, in
// design pixels from the atlas's top-left corner.
struct AtlasFrame {
    std::string atlas;
    float x = 0, y = 0, w = 0, h = 0;
};

// Finds resources by path without extension under the resource roots (the cooked folder first, then
// the source Resources folder). Parsed templates and folder listings are kept until the roots
// change (SetRoots, ClearCache).
class Resources {
  public:
    // Deepest nesting of arrays and objects a document may have; deeper ones are refused as
    // malformed before anything walks them.
    static constexpr int kMaxDocumentDepth = 256;

    // Chooses the roots. The Resources folder is `resourcesDir` when given, else "Resources"
    // beside the executable, else the source tree's; the cooked art is "cooked" beside the
    // executable, else the build tree's. False, with every place tried, when there is none.
    static bool Locate(const std::filesystem::path& resourcesDir, std::string* error);
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& Roots();
    static void ClearCache();

    // First file for path + one of the extensions (in order), or none.
    static std::optional<std::filesystem::path> FindFile(
        std::string_view path, std::initializer_list<std::string_view> exts);
    // Text documents: .xml, .json, .txt, .toml.
    static std::optional<std::string> LoadText(std::string_view path);
    // Object template (or scene) document at path ("Prefabs/UI/Transition", "Scenes/Menu").
    // None when missing or malformed; error then says why (for a missing one, every folder
    // searched).
    static TemplatePtr LoadTemplate(std::string_view path, std::string* error = nullptr);
    static std::optional<PictureRef> LoadPicture(std::string_view path);
    // Every picture directly in a folder, in name order (text order; callers sort as they need).
    static std::vector<PictureRef> LoadPicturesInFolder(std::string_view folder);
    // Pictures are cooked at one and two pixels per design pixel: <root>/1x/<path>.png and
    // <root>/<path>.png (a PNG outside the cooked tree counts as two). The drawing target sets the
    // density it wants; 0 means nothing draws, and prefetches are ignored.
    static void SetPictureDensity(int density);
    static int PictureDensity();
    // Size in design pixels, read from the PNG header of the 2x picture (no decoding); zero when
    // there is no readable PNG.
    static Vec2 PictureDesignSize(std::string_view path);
    // Starts decoding the picture at the current density on a worker thread, so that it is ready
    // when first drawn. Idempotent; nothing happens at density 0 or for a picture already taken.
    static void PrefetchPicture(std::string_view path);
    // The picture decoded at the current density (down-scaled once when only the 2x file exists),
    // waiting for a decode already in flight. The decoded copy leaves the cache: the caller keeps
    // what it needs. Never null; `error` says why nothing could be decoded.
    static PictureDataPtr TakePicture(std::string_view path);
    // Drops decoded pictures nobody took, and forgets which were taken. Also done by ClearCache
    // and SetRoots.
    static void ForgetDecodedPictures();
    // Forgets which pictures were taken, so that they are prefetched again (their taker dropped
    // them).
    static void ForgetTakenPictures();

    // Atlases: "<folder>/Atlases/<Name>.json" (under a root or its 1x/ folder) indexes the
    // pictures of "<folder>/" packed into one atlas picture, as {"picture": path, "width": w,
    // "height": h, "frames": {path under <folder>: [x, y, w, h]}} in design pixels. Indexed
    // pictures load, list, size and draw through their atlas; a picture no index lists is
    // looked up as its own file.
    static constexpr std::string_view kAtlasFolders[] = {"Textures/Characters"};
    static std::optional<AtlasFrame> FindAtlasFrame(std::string_view path);

    // Sound clip file (.wav or .ogg) at path.
    static std::optional<std::filesystem::path> FindAudio(std::string_view path);
};

}  // namespace hl
