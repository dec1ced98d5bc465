/*
 * Turns picture paths into SDL textures and keeps ready-made stretched or rotated copies of them.
 * Picture is the way in: it loads on first request, through the atlas when the path names a frame,
 * and keeps failures as entries without a texture. Stretched and Transformed describe a copy as a
 * key and a function; MakeCopy finds it under the key or locks the source and runs the function,
 * within a byte budget. The frame number has to be set before drawing, because copies are stamped
 * with it and both Reserve and EndFrame judge them by that stamp.
 */
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/render/Target.h"
#include "platform/scene/Resources.h"

namespace hl::render {

namespace {
// Both the interval between sweeps and the age a copy must exceed, so an unused copy lives 121 to
// 240 frames.
constexpr int64_t kKeepUnusedFrames = 120;
// Copies of pictures animated in size or angle would pile up; past this many bytes, copies
// unused this frame go, and when that is not enough the draw goes through SDL directly.
constexpr size_t kCopyBudget = 32u << 20;
}  // namespace

// Compares the whole array. Stretched fills eight entries and Transformed seventeen;
// initialisation zeroes the rest, and the leading 1 or 2 keeps the two kinds apart.
bool ImageCache::CopyKey::operator==(const CopyKey& o) const {
    return tex == o.tex && std::memcmp(v, o.v, sizeof v) == 0;
}

size_t ImageCache::CopyKeyHash::operator()(const CopyKey& k) const {
    size_t h = std::hash<const void*>()(k.tex);
    for (int32_t x : k.v) h = h * 1099511628211ull ^ static_cast<uint32_t>(x);
    return h;
}

namespace {
// Rounds to fixed point so that nearly equal values share one copy: at 4096 steps, 0.70710 and
// 0.70715 both become 2896.
int32_t Q(float v, float steps) { return static_cast<int32_t>(std::lround(v * steps)); }
}  // namespace

// The set outlives Clear, so a picture reloaded at another density is not reported again.
void ImageCache::ReportOnce(const std::string& key, const std::string& message) {
    if (reported_.insert(key).second) spdlog::error("{}", message);
}

// An atlas frame borrows its atlas's texture, so only the atlas entry destroys it. Only copies
// have a source, and only they give bytes back to the budget; the min stops the unsigned count
// from wrapping below zero.
void ImageCache::Forget(Image& image) {
    if (image.tex && !image.shared) SDL_DestroyTexture(image.tex);
    image.tex = nullptr;
    if (image.source) copyBytes_ -= std::min(copyBytes_, size_t(image.w) * image.h * 4);
}

void ImageCache::Clear() {
    for (auto& [key, image] : pictures_) Forget(image);
    for (auto& [key, image] : copies_) Forget(image);
    if (!pictures_.empty()) Resources::ForgetTakenPictures();  // a new cache takes them again
    pictures_.clear();
    copies_.clear();
}

Image ImageCache::Upload(const void* pixels, int pitch, int w, int h, bool opaque) {
    Image image;
    // Streaming on a software target, so that stretched and rotated copies can read the pixels.
    image.tex =
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888,
                          software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
    if (!image.tex) return image;
    SDL_UpdateTexture(image.tex, nullptr, pixels, pitch);
    SDL_SetTextureBlendMode(image.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.tex, SDL_ScaleModeLinear);
    // All three sizes start equal. An atlas frame later narrows w and fullW, while texW keeps the
    // size of the whole texture, which Locked needs.
    image.w = image.fullW = image.texW = w;
    image.h = image.fullH = image.texH = h;
    image.design = {static_cast<float>(w), static_cast<float>(h)};
    image.opaque = opaque;
    return image;
}

Image ImageCache::Load(const std::string& path) {
    if (auto frame = Resources::FindAtlasFrame(path)) return LoadFrame(path, *frame);
    PictureDataPtr data = Resources::TakePicture(path);
    if (data->pixels.empty()) {
        ReportOnce("pic:" + path, data->error);
        return {};
    }
    Image image =
        Upload(data->pixels.data(), data->width * 4, data->width, data->height, data->opaque);
    if (!image.tex) {
        ReportOnce("pic:" + path,
                   "picture '" + path + "' cannot become a texture: " + SDL_GetError());
        return {};
    }
    // Replaces the one-to-one size from Upload: 200 pixels at density 2 are 100 design units, so a
    // picture takes the same space at either density.
    image.design = {static_cast<float>(data->width) / data->density,
                    static_cast<float>(data->height) / data->density};
    return image;
}

Image ImageCache::LoadFrame(const std::string& path, const AtlasFrame& frame) {
    const Image* atlas = Picture(frame.atlas);
    if (!atlas) {
        ReportOnce("pic:" + path, "picture '" + path + "' lies in atlas '" + frame.atlas +
                                      "', which cannot be drawn (reported above)");
        return {};
    }
    Image image = *atlas;
    image.shared = true;
    image.opaque = false;
    // An atlas 1024 design pixels wide but 2048 in the texture gives 2, so a frame at 100 with
    // width 50 starts at pixel 200 and is 100 wide. The min below cuts a frame at the atlas edge.
    const float k = atlas->w / atlas->design.x;  // pixels per design pixel
    image.x = static_cast<int>(std::lround(frame.x * k));
    image.y = static_cast<int>(std::lround(frame.y * k));
    image.w = image.fullW =
        std::min(static_cast<int>(std::lround(frame.w * k)), atlas->w - image.x);
    image.h = image.fullH =
        std::min(static_cast<int>(std::lround(frame.h * k)), atlas->h - image.y);
    // A frame that starts at or beyond the edge is left with zero or negative size by the cut
    // above.
    if (image.w <= 0 || image.h <= 0) {
        ReportOnce("pic:" + path, "picture '" + path + "' lies outside its atlas '" + frame.atlas +
                                      "'; cook the atlas again");
        return {};
    }
    image.design = {frame.w, frame.h};
    return image;
}

// Null for an empty path, without a renderer, or after a failed load. The failed entry stays until
// Clear, so a missing picture is not tried again every frame.
const Image* ImageCache::Picture(const std::string& path) {
    if (path.empty() || !r_) return nullptr;
    auto it = pictures_.find(path);
    // Loading an atlas frame calls Picture again and may insert the atlas first, so the iterator
    // is taken afresh from emplace.
    if (it == pictures_.end()) it = pictures_.emplace(path, Load(path)).first;
    return it->second.tex ? &it->second : nullptr;
}

// Two passes: every missing picture is requested before the first one is taken, so decoding need
// not go one by one.
void ImageCache::Preload(const std::vector<std::string>& paths) {
    if (!r_) return;
    // Prefetching an atlas frame prefetches its atlas, once.
    for (const std::string& p : paths)
        if (!pictures_.count(p)) Resources::PrefetchPicture(p);
    for (const std::string& p : paths) Picture(p);
}

namespace {

// The locked pixels of a streaming texture as a surface (valid until unlocked).
struct Locked {
    SDL_Texture* tex;
    SDL_Surface* surface = nullptr;
    // The surface borrows the locked pixels and spans the whole texture, because callers address
    // it in texture coordinates. It stays null when the lock fails, as it does for a static
    // texture.
    explicit Locked(const Image& image) : tex(image.tex) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return;
        surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.texW, image.texH, 32, pitch,
                                                     SDL_PIXELFORMAT_ARGB8888);
    }
    // The surface points into the locked memory, so it goes before the unlock.
    ~Locked() {
        if (surface) SDL_FreeSurface(surface);
        SDL_UnlockTexture(tex);
    }
};

// Works in place. The vertical flip swaps only the upper half with the lower: of five rows, 0 and
// 4 then 1 and 3 change places, and row 2 stays.
void Mirror(SDL_Surface* s, int flip) {
    auto row = [s](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    };
    if (flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < s->h; ++y) std::reverse(row(y), row(y) + s->w);
    if (flip & SDL_FLIP_VERTICAL)
        for (int y = 0; y < s->h / 2; ++y)
            std::swap_ranges(row(y), row(y) + s->w, row(s->h - 1 - y));
}

}  // namespace

const Image* ImageCache::Stretched(const Image& image, const SDL_Rect& src, int w, int h,
                                   int flip) {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    CopyKey key{image.tex, {1, src.x, src.y, src.w, src.h, w, h, flip}};
    return MakeCopy(key, image, w, h, [&](SDL_Surface* from) {
        Image copy;
        // SDL_SoftStretchLinear needs both surfaces in the same format, and this matches the
        // locked source.
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect s = src;
        // The same linear filter SDL applies when it stretches at draw time.
        if (to && SDL_SoftStretchLinear(from, &s, to, nullptr) == 0) {
            Mirror(to, flip);
            copy = Upload(to->pixels, to->pitch, w, h, image.opaque);
        }
        if (to) SDL_FreeSurface(to);
        return copy;
    });
}

const Image* ImageCache::Transformed(const Image& image, const Quad& q, const Affine2D& m,
                                     SDL_Point& origin) {
    SDL_FRect b = Bounds(m, q.x0, q.y0, q.x1, q.y1);
    origin = {static_cast<int>(std::floor(b.x)), static_cast<int>(std::floor(b.y))};
    // Rounds outwards so the box covers every touched pixel: bounds from 10.3 to 20.6 give origin
    // 10 and width 11.
    int w = static_cast<int>(std::ceil(b.x + b.w)) - origin.x;
    int h = static_cast<int>(std::ceil(b.y + b.h)) - origin.y;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    // The copy depends on the transform's linear part and on where it falls within a pixel.
    float fx = m.tx - std::floor(m.tx), fy = m.ty - std::floor(m.ty);
    // Whole-pixel moves reuse a copy: a tx of 10.25 or 57.25 leaves 0.25, stored as 16, and only
    // origin differs. The last two entries separate frames of one atlas, which share a texture.
    CopyKey k{image.tex,
              {2, Q(m.a, 4096), Q(m.b, 4096), Q(m.c, 4096), Q(m.d, 4096), Q(fx, 64), Q(fy, 64),
               Q(q.x0, 1024), Q(q.y0, 1024), Q(q.x1, 1024), Q(q.y1, 1024), Q(q.u0, 4096),
               Q(q.v0, 4096), Q(q.u1, 4096), Q(q.v1, 4096), image.x, image.y}};
    // The box's offset from origin is the same for every copy under this key.
    return MakeCopy(k, image, w, h, [&](SDL_Surface* from) {
        // Each pixel takes the picture's texel under its centre, as SDL's triangle rasterizer
        // does; pixels whose centre falls outside the quad stay transparent.
        std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0u);
        // Going back from each target pixel to the picture leaves no holes, which mapping texels
        // forward could.
        Affine2D inv = m.Inverse();
        float qw = q.x1 - q.x0, qh = q.y1 - q.y0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Vec3 l = inv.Apply({origin.x + x + 0.5f, origin.y + y + 0.5f});
                float s = (l.x - q.x0) / qw, t = (l.y - q.y0) / qh;
                if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
                float u = q.u0 + (q.u1 - q.u0) * s, v = q.v0 + (q.v1 - q.v0) * t;
                int sx = image.x + std::clamp(static_cast<int>(u * image.w), 0, image.w - 1);
                // v counts upwards but rows count down: in a picture 64 high, v 0.75 reads row 16.
                // The clamp turns row 64, reached at v 0, into 63.
                int sy = image.y + std::clamp(static_cast<int>((1 - v) * image.h), 0, image.h - 1);
                px[static_cast<size_t>(y) * w + x] = *reinterpret_cast<const uint32_t*>(
                    static_cast<const Uint8*>(from->pixels) + sy * from->pitch + sx * 4);
            }
        return Upload(px.data(), w * 4, w, h, false);
    });
}

const Image* ImageCache::MakeCopy(const CopyKey& key, const Image& source, int w, int h,
                                  const std::function<Image(SDL_Surface*)>& make) {
    // A hit renews the stamp, which protects the copy from Reserve for the rest of this frame.
    if (auto it = copies_.find(key); it != copies_.end()) {
        it->second.used = frame;
        return it->second.tex ? &it->second : nullptr;
    }
    size_t bytes = size_t(w) * h * 4;
    // Refusal is not stored, so the same copy may succeed in a later frame; a failure inside make
    // is stored as an empty entry.
    if (!Reserve(bytes)) return nullptr;
    Image copy;
    {
        // The block ends the lock before the copy is handed out, since SDL needs a texture
        // unlocked before it is drawn.
        Locked from(source);
        if (from.surface) copy = make(from.surface);
    }
    if (!copy.tex) copyBytes_ -= bytes;
    copy.used = frame;
    copy.source = source.tex;
    auto& slot = copies_[key] = copy;
    return slot.tex ? &slot : nullptr;
}

// Counts four bytes per pixel: a copy of 1280 x 720 takes 3,686,400, so nine fit and a tenth
// starts the eviction. Copies already used in this frame are kept.
bool ImageCache::Reserve(size_t bytes) {
    if (copyBytes_ + bytes > kCopyBudget)
        for (auto it = copies_.begin(); it != copies_.end();) {
            if (it->second.used < frame) {
                Forget(it->second);
                it = copies_.erase(it);
            } else {
                ++it;
            }
        }
    if (copyBytes_ + bytes > kCopyBudget) return false;
    copyBytes_ += bytes;
    return true;
}

// Keys hold the texture's address, so copies must go with their source, or a new texture at the
// same address would match old pixels.
void ImageCache::ForgetCopiesOf(const SDL_Texture* tex) {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->second.source == tex) {
            Forget(it->second);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}

// Sweeps copies only; pictures stay until Clear.
void ImageCache::EndFrame(int64_t now) {
    frame = now;
    if (now % kKeepUnusedFrames != 0) return;
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (now - it->second.used > kKeepUnusedFrames) {
            Forget(it->second);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace hl::render
