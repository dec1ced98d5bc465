// Picture files, their sizes and their decoding on worker threads.
#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "platform/scene/Resources.h"

namespace fs = std::filesystem;

namespace hl {

namespace {

int gDensity = 0;

void EnsureImage() {
    static std::once_flag once;
    std::call_once(once, [] {
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
            spdlog::error("SDL_image cannot load PNG pictures: {}", IMG_GetError());
    });
}

// A few threads that decode pictures; jobs run in the order they were asked for.
class DecodePool {
  public:
    ~DecodePool() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }
    void Run(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            if (threads_.empty()) {
                unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1;
                for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Work(); });
            }
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

  private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (stop_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
};

DecodePool& Pool() {
    static DecodePool pool;
    return pool;
}

// Decodes in flight or done and not yet taken, by density and path.
std::mutex gPendingMutex;
// Pictures taken since the last forget: their taker keeps them, so prefetching them again
// would decode for nobody.
std::unordered_set<std::string>& Taken() {
    static std::unordered_set<std::string> taken;
    return taken;
}
// The atlas whose frames were taken last, by density and path.
std::pair<std::string, PictureDataPtr>& LastAtlas() {
    static std::pair<std::string, PictureDataPtr> last;
    return last;
}
std::unordered_map<std::string, std::shared_future<PictureDataPtr>>& Pending() {
    static std::unordered_map<std::string, std::shared_future<PictureDataPtr>> pending;
    return pending;
}

struct PictureFile {
    fs::path file;
    int density = 2;
};

// The PNG for a density: per root, its 1x file (when asked for) before its 2x file, so that a
// root earlier in the list wins whatever it holds.
std::optional<PictureFile> FindPng(std::string_view path, int density,
                                   const std::vector<fs::path>& roots) {
    std::string rel = std::string(path) + ".png";
    if (path.empty() || path.front() == '/' || rel.find("..") != std::string::npos)
        return std::nullopt;
    std::error_code ec;
    for (const fs::path& root : roots) {
        if (density == 1)
            if (fs::path f = root / "1x" / rel; fs::is_regular_file(f, ec))
                return PictureFile{f, 1};
        if (fs::path f = root / rel; fs::is_regular_file(f, ec)) return PictureFile{f, 2};
    }
    return std::nullopt;
}

// Halves a 2x picture with the linear filter SDL applies when it stretches a picture at draw
// time, so that a picture cooked only at 2x looks as it did when it was scaled on every draw.
SDL_Surface* Halve(SDL_Surface* s) {
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, (s->w + 1) / 2), std::max(1, (s->h + 1) / 2), 32, SDL_PIXELFORMAT_ARGB8888);
    if (half && SDL_SoftStretchLinear(s, nullptr, half, nullptr) != 0) {
        SDL_FreeSurface(half);
        half = nullptr;
    }
    SDL_FreeSurface(s);
    return half;
}

// Runs on worker threads: the roots are the ones of the moment the decode was asked for.
PictureDataPtr Decode(const std::string& path, int density, const std::vector<fs::path>& roots) {
    auto d = std::make_shared<PictureData>();
    auto png = FindPng(path, density, roots);
    if (!png) {
        std::error_code ec;
        auto svg = std::find_if(roots.begin(), roots.end(), [&](const fs::path& root) {
            return fs::is_regular_file(root / (path + ".svg"), ec);
        });
        if (svg != roots.end())
            d->error = "picture '" + path + "' exists only as its SVG source (" +
                       (*svg / (path + ".svg")).string() +
                       "); build the holdline_assets target to cook it into a PNG";
        else
            d->error = "picture '" + path + "' not found under the resource roots";
        return d;
    }
    SDL_Surface* raw = IMG_Load(png->file.string().c_str());
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (!s) {
        d->error = "picture '" + path + "' cannot be read from " + png->file.string() + ": " +
                   IMG_GetError();
        return d;
    }
    d->density = png->density;
    if (density == 1 && d->density == 2) {
        s = Halve(s);
        d->density = 1;
        if (!s) {
            d->error = "picture '" + path + "' cannot be scaled: " + SDL_GetError();
            return d;
        }
    }
    d->width = s->w;
    d->height = s->h;
    d->pixels.resize(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&d->pixels[static_cast<size_t>(y) * s->w],
                    static_cast<const Uint8*>(s->pixels) + y * s->pitch, s->w * 4);
    SDL_FreeSurface(s);
    d->opaque = std::all_of(d->pixels.begin(), d->pixels.end(),
                            [](uint32_t p) { return (p >> 24) == 0xFFu; });
    return d;
}

std::string Key(std::string_view path, int density) {
    return std::to_string(density) + ':' + std::string(path);
}

}  // namespace

void Resources::SetPictureDensity(int density) {
    if (density > 0) EnsureImage();
    gDensity = density <= 0 ? 0 : density == 1 ? 1 : 2;
}

int Resources::PictureDensity() { return gDensity; }

Vec2 Resources::PictureDesignSize(std::string_view path) {
    if (auto frame = FindAtlasFrame(path)) return {frame->w, frame->h};
    auto png = FindPng(path, 2, Resources::Roots());
    if (!png) return {};
    // Width and height are the first fields of the IHDR chunk, right after the signature.
    unsigned char head[24];
    std::ifstream in(png->file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[1] != 'P' || head[2] != 'N' ||
        head[3] != 'G' || std::memcmp(head + 12, "IHDR", 4) != 0)
        return {};
    auto be32 = [](const unsigned char* p) {
        return static_cast<float>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 |
                                  uint32_t(p[2]) << 8 | uint32_t(p[3]));
    };
    return {be32(head + 16) / png->density, be32(head + 20) / png->density};
}

void Resources::PrefetchPicture(std::string_view path) {
    int density = gDensity;
    if (density == 0 || path.empty()) return;
    std::optional<AtlasFrame> frame = FindAtlasFrame(path);
    if (frame) path = frame->atlas;
    std::string key = Key(path, density);
    std::lock_guard lock(gPendingMutex);
    auto& pending = Pending();
    if (pending.count(key) || Taken().count(key)) return;
    auto task = std::make_shared<std::packaged_task<PictureDataPtr()>>(
        [p = std::string(path), density, roots = Roots()] { return Decode(p, density, roots); });
    pending.emplace(key, task->get_future().share());
    Pool().Run([task] { (*task)(); });
}

void Resources::ForgetTakenPictures() {
    std::lock_guard lock(gPendingMutex);
    Taken().clear();
}

void Resources::ForgetDecodedPictures() {
    std::lock_guard lock(gPendingMutex);
    Pending().clear();
    Taken().clear();
    LastAtlas() = {};
}

namespace {

// The frame's rectangle of its atlas picture, at the atlas's density.
PictureDataPtr Crop(const PictureData& atlas, const AtlasFrame& frame, std::string_view path) {
    auto d = std::make_shared<PictureData>();
    d->density = atlas.density;
    if (atlas.pixels.empty()) {
        d->error = "picture '" + std::string(path) + "' lies in atlas '" + frame.atlas +
                   "', which cannot be drawn: " + atlas.error;
        return d;
    }
    const int k = atlas.density;
    const int x = static_cast<int>(std::lround(frame.x * k));
    const int y = static_cast<int>(std::lround(frame.y * k));
    const int w = std::min(static_cast<int>(std::lround(frame.w * k)), atlas.width - x);
    const int h = std::min(static_cast<int>(std::lround(frame.h * k)), atlas.height - y);
    if (w <= 0 || h <= 0) {
        d->error = "picture '" + std::string(path) + "' lies outside its atlas '" + frame.atlas +
                   "' (" + std::to_string(atlas.width) + " x " + std::to_string(atlas.height) +
                   " pixels); cook the atlas again";
        return d;
    }
    d->width = w;
    d->height = h;
    d->pixels.resize(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row)
        std::memcpy(&d->pixels[static_cast<size_t>(row) * w],
                    &atlas.pixels[static_cast<size_t>(y + row) * atlas.width + x], w * 4u);
    d->opaque = std::all_of(d->pixels.begin(), d->pixels.end(),
                            [](uint32_t p) { return (p >> 24) == 0xFFu; });
    return d;
}

}  // namespace

PictureDataPtr Resources::TakePicture(std::string_view path) {
    // The renderer draws frames straight from the atlas texture; this copy is for other readers.
    if (auto frame = FindAtlasFrame(path)) {
        // Readers take a character's frames one after another: the atlas is decoded once.
        std::string key = Key(frame->atlas, std::max(gDensity, 1));
        PictureDataPtr atlas;
        {
            std::lock_guard lock(gPendingMutex);
            if (LastAtlas().first == key) atlas = LastAtlas().second;
        }
        if (!atlas) {
            atlas = TakePicture(frame->atlas);
            std::lock_guard lock(gPendingMutex);
            LastAtlas() = {key, atlas};
        }
        return Crop(*atlas, *frame, path);
    }
    int density = std::max(gDensity, 1);
    std::shared_future<PictureDataPtr> future;
    {
        std::lock_guard lock(gPendingMutex);
        auto& pending = Pending();
        Taken().insert(Key(path, density));
        if (auto it = pending.find(Key(path, density)); it != pending.end()) {
            future = it->second;
            pending.erase(it);
        }
    }
    if (future.valid()) return future.get();
    EnsureImage();
    return Decode(std::string(path), density, Roots());
}

}  // namespace hl
