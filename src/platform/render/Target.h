#pragma once
// Inside the renderer: the target of a frame and the caches of what is drawn into it.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/DrawContext.h"
#include "platform/scene/Resources.h"

typedef struct _TTF_Font TTF_Font;

namespace hl::render {

struct Image {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;  // pixels
    Vec2 design;       // design pixels
    bool opaque = false;
    int64_t used = 0;  // frame of the last draw (copies and texts are dropped when unused)
    const SDL_Texture* source = nullptr;  // copies: the texture they were made from
    // Texts keep only their inked part: the texture is the part at (trimX, trimY) of an image
    // of fullW x fullH pixels.
    int trimX = 0, trimY = 0, fullW = 0, fullH = 0;
    // Pictures packed in an atlas share its texture (texW x texH pixels) and show its part of
    // w x h pixels at (x, y); the atlas's own image owns the texture.
    int x = 0, y = 0, texW = 0, texH = 0;
    bool shared = false;
    // Texture coordinates (SDL's, 0..1 down) of the point (u, v) of the image (0..1, v up).
    SDL_FPoint TexCoord(float u, float v) const {
        return {(x + u * w) / static_cast<float>(texW),
                (y + (1 - v) * h) / static_cast<float>(texH)};
    }
};

// Pictures by resource path, uploaded for one renderer. On a software target, what SDL would
// stretch or rotate through temporary surfaces on every draw is done once into a cached copy.
class ImageCache {
  public:
    ~ImageCache() { Clear(); }
    void Attach(SDL_Renderer* r, bool software) {
        Clear();
        r_ = r;
        software_ = software;
    }
    void Clear();
    bool software() const { return software_; }

    // Null when the picture cannot be drawn; the reason is reported once.
    const Image* Picture(const std::string& path);
    bool Has(const std::string& path) const { return pictures_.count(path) != 0; }
    // Loads every picture now, decoding them in parallel.
    void Preload(const std::vector<std::string>& paths);

    // The part src of an image stretched to w x h pixels (flipped as asked). Null when the
    // copy cannot be made or kept: draw through SDL instead.
    const Image* Stretched(const Image& image, const SDL_Rect& src, int w, int h, int flip);
    // The quad of an image as the affine transform m puts it on the target, in a box whose
    // top-left pixel lands at origin.
    const Image* Transformed(const Image& image, const Quad& q, const Affine2D& m,
                             SDL_Point& origin);
    // Pixels uploaded as a texture; frees nothing of the source.
    Image Upload(const void* pixels, int pitch, int w, int h, bool opaque);
    // Drops the copies made from a texture about to be destroyed.
    void ForgetCopiesOf(const SDL_Texture* tex);
    // Drops copies unused for a while.
    void EndFrame(int64_t frame);
    int64_t frame = 0;

    void ReportOnce(const std::string& key, const std::string& message);

  private:
    Image Load(const std::string& path);
    // A picture packed in an atlas: the atlas's texture, uploaded once, and the frame's part.
    Image LoadFrame(const std::string& path, const AtlasFrame& frame);
    bool Reserve(size_t bytes);
    struct CopyKey;
    // The cached copy under key, else one made from the source's pixels (w x h), kept within
    // the budget.
    const Image* MakeCopy(const CopyKey& key, const Image& source, int w, int h,
                          const std::function<Image(SDL_Surface*)>& make);
    size_t copyBytes_ = 0;
    void Forget(Image& image);
    SDL_Renderer* r_ = nullptr;
    bool software_ = false;
    // What a copy is made from and how, quantized finely enough that equal keys give the same
    // pixels.
    struct CopyKey {
        const SDL_Texture* tex = nullptr;
        int32_t v[18] = {};
        bool operator==(const CopyKey& o) const;
    };
    struct CopyKeyHash {
        size_t operator()(const CopyKey& k) const;
    };
    std::unordered_map<std::string, Image> pictures_;  // null texture: missing, reported
    std::unordered_map<CopyKey, Image, CopyKeyHash> copies_;
    std::set<std::string> reported_;
};

// Fonts by resource path and set texts, for one renderer.
class TextCache {
  public:
    explicit TextCache(ImageCache& images) : images_(images) {}
    ~TextCache();
    void Clear();
    const Image* Text(const TextRequest& request);
    bool Measure(const TextRequest& request, int& w, int& h);
    void EndFrame(int64_t frame);

  private:
    struct Font {
        TTF_Font* font = nullptr;
        int size = -1, outline = -1, align = -1;
    };
    Font* GetFont(const std::string& resourcePath);
    Font* OpenFont(const std::string& resourcePath);
    static void Configure(Font& f, int px, int outline, TextAlignment align);
    SDL_Surface* Render(Font& f, const TextRequest& request, int outline);

    ImageCache& images_;
    std::unordered_map<std::string, Font> fonts_;         // by file
    std::unordered_map<std::string, Font*> fontsByPath_;  // resource path -> font, null if missing
    std::unordered_map<std::string, Image> texts_;
};

// The renderer's state for a frame, shared by every DrawContext of that frame.
class Target {
  public:
    Target() : texts(images) {}
    SDL_Renderer* r = nullptr;
    ImageCache images;
    TextCache texts;

    struct Clip {
        bool clips = false;
        Affine2D world;  // the group's local units to world
        Vec2 min, max;
        int parent = -1;
    };
    // Per camera: world to target, the canvas rectangle and the clip chain of the frame's groups.
    Affine2D targetFromWorld;
    SDL_Rect canvasRect{0, 0, 0, 0};
    std::vector<Clip> clips;
    std::vector<std::optional<SDL_Rect>> clipRects;
    void BeginCamera(const Affine2D& fromWorld);
    const SDL_Rect& ClipFor(int clip);
    void SetClip(const SDL_Rect& rect);
    void ClearClip();

    // The pixel-aligned or transformed copy of a quad; null image fills.
    void DrawQuad(const Image* image, const Quad& q, const Affine2D& m, SDL_Color col);

  private:
    std::optional<SDL_Rect> currentClip_;
};

Uint8 Byte(float v);
SDL_Color ToSdl(Color c, float alpha);
// Target-space bounds of a local rectangle under m.
SDL_FRect Bounds(const Affine2D& m, float x0, float y0, float x1, float y1);
bool Overlaps(const SDL_FRect& a, const SDL_Rect& b);

}  // namespace hl::render
