#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/animation/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"

namespace fs = std::filesystem;

namespace hl {

namespace {

using render::Item;
using render::ItemKind;
using render::kCanvasHeight;
using render::kCanvasWidth;

void EnsureImage() {
    static bool done = false;
    if (done) return;
    done = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        spdlog::error("SDL_image cannot load PNG pictures: {}", IMG_GetError());
}

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        spdlog::error("SDL_ttf cannot start: {}", TTF_GetError());
        return false;
    }
    return true;
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c, float alpha) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alpha)};
}

struct Quad {
    float x0, y0, x1, y1;  // local rectangle
    float u0, v0, u1, v1;  // picture coordinates, v up; u1 < u0 mirrors
};

struct Texture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
};

struct Font {
    TTF_Font* font = nullptr;
    int size = -1, outline = -1, align = -1;
};

struct TextTexture {
    std::string key;
    std::string fitKey;  // what the shrink-to-fit size was measured for
    int fitPx = 0;
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    int fw = 0, fh = 0, ow = 0, oh = 0;
    int64_t used = 0;
    void Release() {
        if (fill) SDL_DestroyTexture(fill);
        if (outline) SDL_DestroyTexture(outline);
        fill = outline = nullptr;
    }
};

bool HasNewline(const std::string& s) { return s.find('\n') != std::string::npos; }

}  // namespace

struct Renderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* r = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target
    bool drawnSinceAttach = false;
    int64_t frame = 0;

    std::unordered_map<std::string, Texture> textures;  // null texture: missing, reported
    std::unordered_map<std::string, Vec2> designSizes;
    std::set<std::string> reported;
    std::unordered_map<std::string, Font> fonts;         // by file
    std::unordered_map<std::string, Font*> fontsByPath;  // resource path -> font, null when missing
    std::unordered_map<const Label*, TextTexture> texts;

    render::SceneList scene;
    size_t drawCount = 0;
    std::vector<std::string> drawn;

    // Per camera.
    Affine2D canvasToTarget;
    Affine2D targetFromWorld;
    SDL_Rect canvasRect{0, 0, 0, 0};
    std::vector<std::optional<SDL_Rect>> clipRects;
    std::optional<SDL_Rect> currentClip;
    bool clipSet = false;

    ~Impl() {
        ReleaseTarget();
        for (auto& [file, f] : fonts)
            if (f.font) TTF_CloseFont(f.font);
    }

    void ReportOnce(const std::string& key, const std::string& message) {
        if (reported.insert(key).second) spdlog::error("{}", message);
    }

    void ReleaseTextures() {
        for (auto& [path, t] : textures)
            if (t.tex) SDL_DestroyTexture(t.tex);
        textures.clear();
        for (auto& [label, t] : texts) t.Release();
        texts.clear();
    }

    void ReleaseTarget() {
        ReleaseTextures();
        if (r) SDL_DestroyRenderer(r);
        r = nullptr;
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
        window = nullptr;
        drawnSinceAttach = false;
    }

    void OutputSize(int& w, int& h) const {
        w = h = 0;
        if (r) SDL_GetRendererOutputSize(r, &w, &h);
    }

    // ------------------------------------------------------------ pictures

    std::optional<fs::path> PictureFile(const std::string& path) {
        auto ref = Resources::LoadPicture(path);
        if (!ref) {
            ReportOnce("pic:" + path, "picture '" + path + "' not found under the resource roots");
            return std::nullopt;
        }
        if (ref->file.extension() == ".svg") {
            ReportOnce("pic:" + path,
                       "picture '" + path + "' exists only as its SVG source (" +
                           ref->file.string() +
                           "); build the holdline_assets target to cook it into a PNG");
            return std::nullopt;
        }
        return ref->file;
    }

    const Texture* GetTexture(const std::string& path) {
        if (path.empty() || !r) return nullptr;
        if (auto it = textures.find(path); it != textures.end())
            return it->second.tex ? &it->second : nullptr;
        Texture& t = textures[path];
        auto file = PictureFile(path);
        if (!file) return nullptr;
        EnsureImage();
        SDL_Surface* s = IMG_Load(file->string().c_str());
        if (!s) {
            ReportOnce("pic:" + path, "picture '" + path + "' cannot be read from " +
                                          file->string() + ": " + IMG_GetError());
            return nullptr;
        }
        t.tex = SDL_CreateTextureFromSurface(r, s);
        t.w = s->w;
        t.h = s->h;
        SDL_FreeSurface(s);
        if (!t.tex) {
            ReportOnce("pic:" + path,
                       "picture '" + path + "' cannot become a texture: " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
        designSizes[path] = {t.w * 0.5f, t.h * 0.5f};
        return &t;
    }

    Vec2 DesignSize(const std::string& path) {
        if (path.empty()) return {};
        if (auto it = designSizes.find(path); it != designSizes.end()) return it->second;
        Vec2 size;
        if (auto file = PictureFile(path)) {
            EnsureImage();
            if (SDL_Surface* s = IMG_Load(file->string().c_str())) {
                size = {s->w * 0.5f, s->h * 0.5f};
                SDL_FreeSurface(s);
            }
        }
        designSizes[path] = size;
        return size;
    }

    // ------------------------------------------------------------ fonts and text

    Font* GetFont(const std::string& resourcePath) {
        if (auto it = fontsByPath.find(resourcePath); it != fontsByPath.end()) return it->second;
        Font* f = OpenFont(resourcePath);
        fontsByPath[resourcePath] = f;
        return f;
    }

    Font* OpenFont(const std::string& resourcePath) {
        auto file = Resources::FindFile(resourcePath, {".ttf", ".otf"});
        if (!file) {
            std::string roots;
            for (auto& root : Resources::Roots())
                roots += (roots.empty() ? "" : ", ") + root.string();
            ReportOnce("font:" + resourcePath,
                       "font '" + resourcePath + "' not found: expected the file " + resourcePath +
                           ".ttf under the resource roots (" + roots + ")");
            return nullptr;
        }
        std::string key = file->string();
        if (auto it = fonts.find(key); it != fonts.end())
            return it->second.font ? &it->second : nullptr;
        Font& f = fonts[key];
        if (!EnsureTtf()) return nullptr;
        f.font = TTF_OpenFont(key.c_str(), 32);
        if (!f.font) {
            ReportOnce(
                "font:" + resourcePath,
                "font '" + resourcePath + "' cannot be opened from " + key + ": " + TTF_GetError());
            return nullptr;
        }
        f.size = 32;
        f.outline = 0;
        return &f;
    }

    static void Configure(Font& f, int px, int outline, TextAlignment align) {
        if (f.size != px) {
            TTF_SetFontSize(f.font, px);
            f.size = px;
        }
        if (f.outline != outline) {
            TTF_SetFontOutline(f.font, outline);
            f.outline = outline;
        }
        int a = align == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                : align == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                : TTF_WRAPPED_ALIGN_CENTER;
        if (f.align != a) {
            TTF_SetFontWrappedAlign(f.font, a);
            f.align = a;
        }
    }

    static SDL_Surface* RenderSurface(Font& f, const std::string& text, int px, int outline,
                                      int wrapPx, bool wrapped, TextAlignment align) {
        Configure(f, px, outline, align);
        SDL_Color white{255, 255, 255, 255};
        if (wrapped)
            return TTF_RenderUTF8_Blended_Wrapped(f.font, text.c_str(), white,
                                                  static_cast<Uint32>(wrapPx));
        return TTF_RenderUTF8_Blended(f.font, text.c_str(), white);
    }

    // Pixel size of text at px; wrapped text is measured by rendering it.
    static bool Measure(Font& f, const std::string& text, int px, int wrapPx, bool wrapped,
                        TextAlignment align, int& w, int& h) {
        w = h = 0;
        if (text.empty()) return false;
        Configure(f, px, 0, align);
        if (wrapped) {
            SDL_Surface* s = RenderSurface(f, text, px, 0, wrapPx, true, align);
            if (!s) return false;
            w = s->w;
            h = s->h;
            SDL_FreeSurface(s);
            return true;
        }
        return TTF_SizeUTF8(f.font, text.c_str(), &w, &h) == 0;
    }

    Vec2 MeasureLabel(const Label& l) {
        Font* f = GetFont(l.font);
        if (!f || l.text.empty() || l.fontSize <= 0) return {};
        bool wrapped = l.multiLine || HasNewline(l.text);
        int wrapPx = l.multiLine ? std::max(1, static_cast<int>(std::lround(l.size.x))) : 0;
        int w, h;
        if (!Measure(*f, l.text, std::clamp(l.fontSize, 1, 1024), wrapPx, wrapped, l.alignment, w,
                     h))
            return {};
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    SDL_Texture* MakeTexture(SDL_Surface* s, int& w, int& h) {
        w = h = 0;
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        w = s->w;
        h = s->h;
        SDL_FreeSurface(s);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        return t;
    }

    // ------------------------------------------------------------ primitives

    void SetClip(const SDL_Rect& rect) {
        if (clipSet && currentClip && currentClip->x == rect.x && currentClip->y == rect.y &&
            currentClip->w == rect.w && currentClip->h == rect.h)
            return;
        SDL_RenderSetClipRect(r, &rect);
        currentClip = rect;
        clipSet = true;
    }

    void ClearClip() {
        SDL_RenderSetClipRect(r, nullptr);
        currentClip.reset();
        clipSet = false;
    }

    // Target-space bounds of a local rectangle under M.
    static SDL_FRect Bounds(const Affine2D& m, float x0, float y0, float x1, float y1) {
        Vec3 p[4] = {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}), m.Apply({x0, y1})};
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (auto& q : p) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }

    static bool Overlaps(const SDL_FRect& a, const SDL_Rect& b) {
        return a.x < b.x + b.w && a.x + a.w > b.x && a.y < b.y + b.h && a.y + a.h > b.y &&
               a.w > 0 && a.h > 0;
    }

    void DrawQuad(const Texture* tex, const Quad& q, const Affine2D& m, SDL_Color col) {
        if (q.x1 <= q.x0 || q.y1 <= q.y0) return;
        constexpr float eps = 1e-5f;
        if (std::fabs(m.b) < eps && std::fabs(m.c) < eps) {
            float px0 = m.a * q.x0 + m.tx, px1 = m.a * q.x1 + m.tx;
            float py0 = m.d * q.y0 + m.ty, py1 = m.d * q.y1 + m.ty;
            SDL_FRect dst{std::min(px0, px1), std::min(py0, py1), std::fabs(px1 - px0),
                          std::fabs(py1 - py0)};
            if (!tex) {
                SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
                SDL_RenderFillRectF(r, &dst);
                return;
            }
            float umin = std::min(q.u0, q.u1), umax = std::max(q.u0, q.u1);
            float vmin = std::min(q.v0, q.v1), vmax = std::max(q.v0, q.v1);
            int sx = static_cast<int>(std::lround(umin * tex->w));
            int sw = std::max(1, static_cast<int>(std::lround(umax * tex->w)) - sx);
            int sy = static_cast<int>(std::lround((1 - vmax) * tex->h));
            int sh = std::max(1, static_cast<int>(std::lround((1 - vmin) * tex->h)) - sy);
            SDL_Rect src{sx, sy, sw, sh};
            bool flipH = (px1 > px0) != (q.u1 > q.u0);
            bool flipV = (py1 < py0) != (q.v1 > q.v0);
            int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
            SDL_SetTextureColorMod(tex->tex, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(tex->tex, col.a);
            SDL_RenderCopyExF(r, tex->tex, &src, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            return;
        }
        SDL_Vertex v[4];
        float xs[4] = {q.x0, q.x1, q.x1, q.x0}, ys[4] = {q.y0, q.y0, q.y1, q.y1};
        float us[4] = {q.u0, q.u1, q.u1, q.u0}, vs[4] = {q.v0, q.v0, q.v1, q.v1};
        for (int i = 0; i < 4; ++i) {
            Vec3 p = m.Apply({xs[i], ys[i]});
            v[i].position = {p.x, p.y};
            v[i].color = col;
            v[i].tex_coord = {us[i], 1 - vs[i]};
        }
        int idx[6] = {0, 1, 2, 0, 2, 3};
        if (tex) {
            SDL_SetTextureColorMod(tex->tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex->tex, 255);
        }
        SDL_RenderGeometry(r, tex ? tex->tex : nullptr, v, 4, idx, 6);
    }

    // ------------------------------------------------------------ items

    void Count(const Item& it) {
        ++drawCount;
        drawn.push_back(it.object->name);
    }

    const SDL_Rect& ClipFor(int clip) {
        if (clip < 0) return canvasRect;
        auto& slot = clipRects[clip];
        if (!slot) {
            const auto& ps = scene.panels[clip];
            SDL_Rect parent = ClipFor(ps.clipParent);
            Vec2 mn = ps.panel->ClipMin(), mx = ps.panel->ClipMax();
            SDL_FRect b = Bounds(targetFromWorld * ps.world, mn.x, mn.y, mx.x, mx.y);
            SDL_Rect own{static_cast<int>(std::floor(b.x)), static_cast<int>(std::floor(b.y)),
                         static_cast<int>(std::ceil(b.x + b.w) - std::floor(b.x)),
                         static_cast<int>(std::ceil(b.y + b.h) - std::floor(b.y))};
            SDL_Rect out{0, 0, 0, 0};
            if (!SDL_IntersectRect(&own, &parent, &out)) out = {0, 0, 0, 0};
            slot = out;
        }
        return *slot;
    }

    void DrawSprite(const Item& it, const SpriteRenderer& sr) {
        const Texture* tex = GetTexture(sr.sprite);
        if (!tex) return;
        const SDL_Rect& clip = ClipFor(it.clip);
        if (clip.w <= 0 || clip.h <= 0) return;
        Affine2D m = targetFromWorld * it.world;
        float hw = tex->w / 400.0f, hh = tex->h / 400.0f;
        if (!Overlaps(Bounds(m, -hw, -hh, hw, hh), clip)) return;
        SetClip(clip);
        Quad q{-hw,
               -hh,
               hw,
               hh,
               sr.flipX ? 1.0f : 0.0f,
               sr.flipY ? 1.0f : 0.0f,
               sr.flipX ? 0.0f : 1.0f,
               sr.flipY ? 0.0f : 1.0f};
        DrawQuad(tex, q, m, ToSdl(sr.color, it.alpha));
        Count(it);
    }

    void DrawParticles(const Item& it, const ParticleSystem& ps) {
        if (ps.particles().empty()) return;
        const Texture* tex = GetTexture(ps.sprite);
        if (!tex) return;
        const SDL_Rect& clip = ClipFor(it.clip);
        if (clip.w <= 0 || clip.h <= 0) return;
        SetClip(clip);
        Affine2D space = ps.simulationSpace == SimulationSpace::Local ? it.world : Affine2D{};
        Affine2D base = targetFromWorld * space;
        float hw = tex->w / 400.0f, hh = tex->h / 400.0f;
        bool any = false;
        for (const Particle& p : ps.particles()) {
            float rz = p.rotation * kDegToRad;
            float c = std::cos(rz) * p.size, s = std::sin(rz) * p.size;
            Affine2D local;
            local.a = c;
            local.b = s;
            local.c = -s;
            local.d = c;
            local.tx = p.position.x;
            local.ty = p.position.y;
            Affine2D m = base * local;
            if (!Overlaps(Bounds(m, -hw, -hh, hw, hh), clip)) continue;
            DrawQuad(tex, Quad{-hw, -hh, hw, hh, 0, 0, 1, 1}, m, ToSdl(p.color, it.alpha));
            any = true;
        }
        if (any) Count(it);
    }

    // Quads of a picture over [mn, mx]: one, or nine with borders.
    void PictureQuads(const Picture& p, const Texture* tex, Vec2 mn, Vec2 mx,
                      std::vector<Quad>& out) {
        out.clear();
        bool sliced = tex && (p.borderMin.x > 0 || p.borderMin.y > 0 || p.borderMax.x > 0 ||
                              p.borderMax.y > 0);
        if (!sliced) {
            out.push_back({mn.x, mn.y, mx.x, mx.y, 0, 0, 1, 1});
            return;
        }
        float nw = tex->w * 0.5f, nh = tex->h * 0.5f;  // design size of the picture
        float w = mx.x - mn.x, h = mx.y - mn.y;
        // Borders shrink together when the rectangle is smaller than both of them.
        float bl = p.borderMin.x, br = p.borderMax.x, bb = p.borderMin.y, bt = p.borderMax.y;
        if (bl + br > w && bl + br > 0) {
            float k = w / (bl + br);
            bl *= k;
            br *= k;
        }
        if (bb + bt > h && bb + bt > 0) {
            float k = h / (bb + bt);
            bb *= k;
            bt *= k;
        }
        float xs[4] = {mn.x, mn.x + bl, mx.x - br, mx.x};
        float ys[4] = {mn.y, mn.y + bb, mx.y - bt, mx.y};
        float us[4] = {0, p.borderMin.x / nw, 1 - p.borderMax.x / nw, 1};
        float vs[4] = {0, p.borderMin.y / nh, 1 - p.borderMax.y / nh, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                out.push_back(
                    {xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]});
    }

    static bool ClipQuad(Quad& q, float fx0, float fy0, float fx1, float fy1) {
        float nx0 = std::max(q.x0, fx0), nx1 = std::min(q.x1, fx1);
        float ny0 = std::max(q.y0, fy0), ny1 = std::min(q.y1, fy1);
        if (nx1 <= nx0 || ny1 <= ny0) return false;
        auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
        float qw = q.x1 - q.x0, qh = q.y1 - q.y0;
        Quad o = q;
        o.u0 = lerp(q.u0, q.u1, (nx0 - q.x0) / qw);
        o.u1 = lerp(q.u0, q.u1, (nx1 - q.x0) / qw);
        o.v0 = lerp(q.v0, q.v1, (ny0 - q.y0) / qh);
        o.v1 = lerp(q.v0, q.v1, (ny1 - q.y0) / qh);
        o.x0 = nx0;
        o.x1 = nx1;
        o.y0 = ny0;
        o.y1 = ny1;
        q = o;
        return true;
    }

    // Radial fill as a triangle fan around the centre; angles are taken in the unit square of the
    // rectangle, so the sweep always passes a corner at every eighth of a turn.
    void DrawRadial(const Texture* tex, const Picture& p, Vec2 mn, Vec2 mx, const Affine2D& m,
                    SDL_Color col) {
        constexpr float kPi = 3.14159265358979f;
        float amount = std::clamp(p.fillAmount, 0.0f, 1.0f);
        float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
        float start = starts[std::clamp(p.fillOrigin, 0, 3)];
        float dir = p.invert ? 1.0f : -1.0f;  // clockwise unless inverted
        float sweep = amount * 2 * kPi;
        Vec2 c{(mn.x + mx.x) / 2, (mn.y + mx.y) / 2};
        float hx = (mx.x - mn.x) / 2, hy = (mx.y - mn.y) / 2;
        auto edge = [&](float a) {
            float cs = std::cos(a), sn = std::sin(a);
            float t = 1.0f / std::max(std::fabs(cs), std::fabs(sn));
            return Vec2{c.x + cs * t * hx, c.y + sn * t * hy};
        };
        std::vector<float> angles{0.0f};
        for (int k = 0; k < 4; ++k) {
            // Corners sit at odd eighths of a turn; travel to each from the start.
            float corner = kPi / 4 + k * kPi / 2;
            float travel = std::fmod((corner - start) * dir + 4 * kPi, 2 * kPi);
            if (travel > 1e-4f && travel < sweep - 1e-4f) angles.push_back(travel);
        }
        angles.push_back(sweep);
        std::sort(angles.begin(), angles.end());
        angles.erase(std::unique(angles.begin(), angles.end()), angles.end());

        std::vector<SDL_Vertex> verts;
        auto vertex = [&](Vec2 lp) {
            SDL_Vertex v;
            Vec3 tp = m.Apply(lp);
            v.position = {tp.x, tp.y};
            v.color = col;
            v.tex_coord = {(lp.x - mn.x) / (mx.x - mn.x), 1 - (lp.y - mn.y) / (mx.y - mn.y)};
            verts.push_back(v);
        };
        vertex(c);
        for (float t : angles) vertex(edge(start + dir * t));
        std::vector<int> idx;
        for (size_t i = 1; i + 1 < verts.size(); ++i) {
            idx.push_back(0);
            idx.push_back(static_cast<int>(i));
            idx.push_back(static_cast<int>(i + 1));
        }
        if (idx.empty()) return;
        if (tex) {
            SDL_SetTextureColorMod(tex->tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex->tex, 255);
        }
        SDL_RenderGeometry(r, tex ? tex->tex : nullptr, verts.data(),
                           static_cast<int>(verts.size()), idx.data(),
                           static_cast<int>(idx.size()));
    }

    std::vector<Quad> quadScratch;

    void DrawPicture(const Item& it, const Picture& p) {
        const Texture* tex = nullptr;
        if (!p.picture.empty()) {
            tex = GetTexture(p.picture);
            if (!tex) return;
        }
        const SDL_Rect& clip = ClipFor(it.clip);
        if (clip.w <= 0 || clip.h <= 0) return;
        Vec2 size = p.size;
        if (tex && (size.x <= 0 || size.y <= 0)) size = {tex->w * 0.5f, tex->h * 0.5f};
        Vec2 mn{-p.pivot.x * size.x, -p.pivot.y * size.y};
        Vec2 mx{mn.x + size.x, mn.y + size.y};
        if (size.x <= 0 || size.y <= 0) return;
        Affine2D m = targetFromWorld * it.world;
        if (!Overlaps(Bounds(m, mn.x, mn.y, mx.x, mx.y), clip)) return;
        SDL_Color col = ToSdl(p.color, it.alpha);
        if (col.a == 0) return;
        float amount = std::clamp(p.fillAmount, 0.0f, 1.0f);
        if (p.fillMethod != FillMethod::None && amount <= 0) return;
        SetClip(clip);
        if (p.fillMethod == FillMethod::Radial360 && amount < 1) {
            DrawRadial(tex, p, mn, mx, m, col);
            Count(it);
            return;
        }
        PictureQuads(p, tex, mn, mx, quadScratch);
        float fx0 = mn.x, fy0 = mn.y, fx1 = mx.x, fy1 = mx.y;
        if (p.fillMethod == FillMethod::Horizontal) {
            bool fromRight = (p.fillOrigin == 1) != p.invert;
            float w = (mx.x - mn.x) * amount;
            if (fromRight)
                fx0 = mx.x - w;
            else
                fx1 = mn.x + w;
        } else if (p.fillMethod == FillMethod::Vertical) {
            bool fromTop = (p.fillOrigin == 1) != p.invert;
            float h = (mx.y - mn.y) * amount;
            if (fromTop)
                fy0 = mx.y - h;
            else
                fy1 = mn.y + h;
        }
        for (Quad q : quadScratch)
            if (ClipQuad(q, fx0, fy0, fx1, fy1)) DrawQuad(tex, q, m, col);
        Count(it);
    }

    void DrawLabel(const Item& it, const Label& l) {
        const SDL_Rect& clip = ClipFor(it.clip);
        if (clip.w <= 0 || clip.h <= 0) return;
        Affine2D m = targetFromWorld * it.world;
        float pxPerUnit = std::sqrt(m.c * m.c + m.d * m.d);
        if (pxPerUnit <= 1e-6f || l.fontSize <= 0) return;
        if (l.text.empty() && !l.showCaret) return;
        Font* font = GetFont(l.font);
        if (!font) return;
        SDL_Color col = ToSdl(l.color, it.alpha);
        if (col.a == 0) return;

        int px0 = std::clamp(static_cast<int>(std::lround(l.fontSize * pxPerUnit)), 1, 1024);
        int px = px0;
        bool wrapped = l.multiLine || HasNewline(l.text);
        int wrapPx =
            l.multiLine ? std::max(1, static_cast<int>(std::lround(l.size.x * pxPerUnit))) : 0;
        TextTexture& tt = texts[&l];
        tt.used = frame;
        if (l.overflow == TextOverflow::Shrink && !l.text.empty()) {
            // Measuring resizes the shared font, so the fitted size is kept until something
            // changes.
            std::string fitKey =
                l.font + '\x1f' + std::to_string(px0) + '\x1f' + std::to_string(wrapPx) + '\x1f' +
                std::to_string(static_cast<int>(l.alignment)) + '\x1f' + std::to_string(l.size.x) +
                '\x1f' + std::to_string(l.size.y) + '\x1f' + l.text;
            if (tt.fitKey != fitKey) {
                tt.fitKey = fitKey;
                tt.fitPx = px0;
                int w, h;
                if (Measure(*font, l.text, px0, wrapPx, wrapped, l.alignment, w, h)) {
                    float lw = w / pxPerUnit, lh = h / pxPerUnit;
                    if (lw > l.size.x || lh > l.size.y) {
                        float f = std::min(l.size.x / std::max(lw, 1e-6f),
                                           l.size.y / std::max(lh, 1e-6f));
                        tt.fitPx =
                            std::max(1, static_cast<int>(std::floor(px0 * std::max(f, 0.0f))));
                    }
                }
            }
            px = tt.fitPx;
        }
        int outlinePx = l.outlineWidth > 0
                            ? std::max(1, static_cast<int>(std::lround(l.outlineWidth * pxPerUnit *
                                                                       px / float(px0))))
                            : 0;

        if (!l.text.empty()) {
            std::string key = l.font + '\x1f' + std::to_string(px) + '\x1f' +
                              std::to_string(outlinePx) + '\x1f' + std::to_string(wrapPx) + '\x1f' +
                              std::to_string(static_cast<int>(l.alignment)) + '\x1f' + l.text;
            if (tt.key != key || !tt.fill) {
                tt.Release();
                tt.key = key;
                tt.fill =
                    MakeTexture(RenderSurface(*font, l.text, px, 0, wrapPx, wrapped, l.alignment),
                                tt.fw, tt.fh);
                if (outlinePx > 0)
                    tt.outline = MakeTexture(
                        RenderSurface(*font, l.text, px, outlinePx, wrapPx, wrapped, l.alignment),
                        tt.ow, tt.oh);
            }
        } else {
            tt.Release();
            tt.key.clear();
            tt.fw = tt.fh = 0;
        }

        Vec2 mn = l.RectMin(), mx = l.RectMax();
        float lw = tt.fill ? tt.fw / pxPerUnit : 0;
        float lh = tt.fill ? tt.fh / pxPerUnit : 0;
        float shrink = 1;
        if (l.overflow == TextOverflow::Shrink && lw > 0 && lh > 0)
            shrink = std::min({1.0f, l.size.x / lw, l.size.y / lh});
        lw *= shrink;
        lh *= shrink;
        float x0 = l.alignment == TextAlignment::Left    ? mn.x
                   : l.alignment == TextAlignment::Right ? mx.x - lw
                                                         : (mn.x + mx.x - lw) / 2;
        float cy = (mn.y + mx.y) / 2;
        float y0 = cy - lh / 2;

        SDL_FRect bounds = Bounds(m, std::min(x0, mn.x), std::min(y0, mn.y),
                                  std::max(x0 + lw, mx.x), std::max(y0 + lh, mx.y));
        if (!Overlaps(bounds, clip)) return;
        SetClip(clip);
        bool any = false;
        if (tt.outline) {
            float o = outlinePx / pxPerUnit * shrink;
            Texture t{tt.outline, tt.ow, tt.oh};
            DrawQuad(&t, Quad{x0 - o, y0 - o, x0 + lw + o, y0 + lh + o, 0, 0, 1, 1}, m,
                     ToSdl(l.outlineColor, it.alpha * l.color.a));
            any = true;
        }
        if (tt.fill) {
            Texture t{tt.fill, tt.fw, tt.fh};
            DrawQuad(&t, Quad{x0, y0, x0 + lw, y0 + lh, 0, 0, 1, 1}, m, col);
            any = true;
        }
        if (l.showCaret) {
            float ch = lh > 0 ? lh : l.fontSize * 1.2f;
            float cw = std::max(2.0f / pxPerUnit, l.fontSize * 0.06f);
            DrawQuad(nullptr, Quad{x0 + lw, cy - ch / 2, x0 + lw + cw, cy + ch / 2, 0, 0, 1, 1}, m,
                     col);
            any = true;
        }
        if (any) Count(it);
    }

    void DrawItem(const Item& it) {
        switch (it.kind) {
            case ItemKind::Sprite:
                DrawSprite(it, *static_cast<SpriteRenderer*>(it.component));
                break;
            case ItemKind::Particles:
                DrawParticles(it, *static_cast<ParticleSystem*>(it.component));
                break;
            case ItemKind::Picture:
                DrawPicture(it, *static_cast<Picture*>(it.component));
                break;
            case ItemKind::Label:
                DrawLabel(it, *static_cast<Label*>(it.component));
                break;
            case ItemKind::Widget:
            case ItemKind::ScrollArea:
                break;
        }
    }

    void Draw(Engine& engine) {
        ++frame;
        drawCount = 0;
        drawn.clear();
        int w, h;
        OutputSize(w, h);
        if (w <= 0 || h <= 0) return;
        float scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
        float ox = (w - kCanvasWidth * scale) / 2, oy = (h - kCanvasHeight * scale) / 2;
        canvasToTarget = Affine2D{};
        canvasToTarget.a = scale;
        canvasToTarget.d = -scale;
        canvasToTarget.tx = ox;
        canvasToTarget.ty = oy + kCanvasHeight * scale;
        canvasRect = {static_cast<int>(std::lround(ox)), static_cast<int>(std::lround(oy)),
                      static_cast<int>(std::lround(kCanvasWidth * scale)),
                      static_cast<int>(std::lround(kCanvasHeight * scale))};

        ClearClip();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);

        scene.Build(engine, true);
        for (const auto& view : scene.cameras) {
            targetFromWorld = canvasToTarget * view.worldToCanvas;
            clipRects.assign(scene.panels.size(), std::nullopt);
            Camera& cam = *view.camera;
            if (cam.clearBackground) {
                ClearClip();
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_Color bg = ToSdl(cam.backgroundColor, 1.0f);
                SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
                SDL_RenderFillRect(r, &canvasRect);
            }
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            for (const Item& it : scene.sprites)
                if (it.layerBit & view.cullingMask) DrawItem(it);
            for (const Item& it : scene.widgets)
                if (it.layerBit & view.cullingMask) DrawItem(it);
        }
        ClearClip();
        SDL_RenderFlush(r);
        drawnSinceAttach = true;

        // Text textures of labels not drawn for a while (or destroyed) are dropped.
        if (frame % 120 == 0)
            for (auto itr = texts.begin(); itr != texts.end();) {
                if (frame - itr->second.used > 120) {
                    itr->second.Release();
                    itr = texts.erase(itr);
                } else {
                    ++itr;
                }
            }
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

Renderer& Renderer::Instance() { return Engine::Get().GetOrAddSystem<Renderer>(); }

bool Renderer::AttachWindow(SDL_Window* window) {
    impl_->ReleaseTarget();
    if (!window) return false;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) {
        spdlog::warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        spdlog::error("cannot create a renderer for the window: {}", SDL_GetError());
        return false;
    }
    impl_->window = window;
    impl_->r = r;
    return true;
}

bool Renderer::AttachOffscreen(int width, int height) {
    impl_->ReleaseTarget();
    if (width <= 0 || height <= 0) {
        spdlog::error("offscreen target of {} x {} pixels is not possible", width, height);
        return false;
    }
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) {
        spdlog::error("cannot create an offscreen surface of {} x {}: {}", width, height,
                      SDL_GetError());
        return false;
    }
    impl_->r = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->r) {
        spdlog::error("cannot create the software renderer: {}", SDL_GetError());
        impl_->ReleaseTarget();
        return false;
    }
    return true;
}

void Renderer::Detach() { impl_->ReleaseTarget(); }
bool Renderer::HasTarget() const { return impl_->r != nullptr; }
int Renderer::TargetWidth() const {
    int w, h;
    impl_->OutputSize(w, h);
    return w;
}
int Renderer::TargetHeight() const {
    int w, h;
    impl_->OutputSize(w, h);
    return h;
}
SDL_Renderer* Renderer::sdlRenderer() const { return impl_->r; }

void Renderer::DrawNow() {
    if (!impl_->r) return;
    impl_->Draw(Engine::Get());
    if (impl_->window) SDL_RenderPresent(impl_->r);
}

bool Renderer::SaveScreenshot(const fs::path& png, std::string* error) {
    auto fail = [&](const std::string& msg) {
        spdlog::error("{}", msg);
        if (error) *error = msg;
        return false;
    };
    if (!impl_->r) return fail("cannot save a screenshot: no render target is attached");
    std::error_code ec;
    if (png.has_parent_path()) fs::create_directories(png.parent_path(), ec);
    SDL_Surface* shot = impl_->surface;
    bool owned = false;
    if (impl_->window) {
        impl_->Draw(Engine::Get());
        int w, h;
        impl_->OutputSize(w, h);
        shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot) return fail(std::string("cannot save a screenshot: ") + SDL_GetError());
        owned = true;
        if (SDL_RenderReadPixels(impl_->r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                 shot->pitch) != 0) {
            SDL_FreeSurface(shot);
            return fail(std::string("cannot read the window's pixels: ") + SDL_GetError());
        }
        SDL_RenderPresent(impl_->r);
    } else if (!impl_->drawnSinceAttach) {
        impl_->Draw(Engine::Get());
    }
    EnsureImage();
    // A screen has no transparency: blending leaves traces of alpha in the target, so the PNG is
    // written without an alpha channel.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB24, 0);
    int rc = opaque ? IMG_SavePNG(opaque, png.string().c_str()) : -1;
    if (opaque) SDL_FreeSurface(opaque);
    if (owned) SDL_FreeSurface(shot);
    if (rc != 0)
        return fail("cannot write the screenshot '" + png.string() + "': " + IMG_GetError());
    return true;
}

size_t Renderer::LastDrawCount() const { return impl_->drawCount; }
std::vector<std::string> Renderer::LastDrawnObjects() const { return impl_->drawn; }
namespace {
Renderer* CurrentRenderer() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<Renderer>() : nullptr;
}
}  // namespace

Vec2 Renderer::PictureDesignSize(const std::string& path) {
    if (Renderer* r = CurrentRenderer()) return r->impl_->DesignSize(path);
    Impl once;
    return once.DesignSize(path);
}

Vec2 Renderer::MeasureLabel(const Label& label) {
    if (Renderer* r = CurrentRenderer()) return r->impl_->MeasureLabel(label);
    Impl once;
    return once.MeasureLabel(label);
}

void Renderer::OnStage(FrameStage stage) {
    if (stage == FrameStage::Draw && autoDraw && impl_->r) DrawNow();
}

void Renderer::OnShutdown() { impl_->ReleaseTarget(); }

}  // namespace hl
