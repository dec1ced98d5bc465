/*
 * Turns text requests into textures ready to draw, and keeps both the fonts and the finished texts
 * for reuse. A request first finds its font, then looks itself up under a key built from what
 * shapes its pixels. On a miss the text is rendered, merged with its outline, trimmed to its inked
 * part and uploaded through the image cache. Fonts are shared and mutable, so Configure sets size,
 * outline and alignment before each use. EndFrame drops texts that have gone unused, while fonts
 * stay open until destruction.
 */
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/render/Target.h"
#include "platform/scene/Resources.h"

namespace hl::render {

namespace {

constexpr int64_t kKeepUnusedFrames = 120;

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        spdlog::error("SDL_ttf cannot start: {}", TTF_GetError());
        return false;
    }
    return true;
}

Uint32 SdlWord(Color c) {
    SDL_Color s = ToSdl(c, 1.0f);
    return Uint32(s.a) << 24 | Uint32(s.r) << 16 | Uint32(s.g) << 8 | s.b;
}

// The smallest rectangle holding every pixel with some alpha.
SDL_Rect InkBounds(const SDL_Surface* s) {
    // The bounds start inverted, so the first inked pixel sets them and x1 stays -1 when there is
    // none. Both ends are inclusive: ink in columns 3 to 7 gives a width of 7 - 3 + 1 = 5.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = y;
            }
    }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

TextCache::~TextCache() {
    Clear();
    for (auto& [file, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
}

void TextCache::Clear() {
    for (auto& [key, image] : texts_)
        if (image.tex) SDL_DestroyTexture(image.tex);
    texts_.clear();
}

TextCache::Font* TextCache::GetFont(const std::string& resourcePath) {
    if (auto it = fontsByPath_.find(resourcePath); it != fontsByPath_.end()) return it->second;
    Font* f = OpenFont(resourcePath);
    // Null results are stored too, so a missing font is searched for only once. The pointer stays
    // valid as fonts_ grows, because an unordered_map does not move its elements.
    fontsByPath_[resourcePath] = f;
    return f;
}

TextCache::Font* TextCache::OpenFont(const std::string& resourcePath) {
    auto file = Resources::FindFile(resourcePath, {".ttf", ".otf"});
    if (!file) {
        std::string roots;
        for (auto& root : Resources::Roots()) roots += (roots.empty() ? "" : ", ") + root.string();
        images_.ReportOnce("font:" + resourcePath,
                           "font '" + resourcePath + "' not found: expected the file " +
                               resourcePath + ".ttf under the resource roots (" + roots + ")");
        return nullptr;
    }
    std::string key = file->string();
    // Different resource paths can lead to one file and then share its Font. An entry without a
    // font marks a file that failed to open and is not tried again.
    if (auto it = fonts_.find(key); it != fonts_.end())
        return it->second.font ? &it->second : nullptr;
    Font& f = fonts_[key];
    if (!EnsureTtf()) return nullptr;
    f.font = TTF_OpenFont(key.c_str(), 32);
    if (!f.font) {
        images_.ReportOnce(
            "font:" + resourcePath,
            "font '" + resourcePath + "' cannot be opened from " + key + ": " + TTF_GetError());
        return nullptr;
    }
    // Records the state the font was opened with; align stays -1, so the first Configure sets it.
    f.size = 32;
    f.outline = 0;
    return &f;
}

// Touches only the settings that differ, since a new size or outline makes SDL_ttf discard its
// cached glyphs.
void TextCache::Configure(Font& f, int px, int outline, TextAlignment align) {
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

SDL_Surface* TextCache::Render(Font& f, const TextRequest& q, int outline) {
    Configure(f, q.px, outline, q.alignment);
    // The fill's alpha is applied at draw time; the outline's is relative to it.
    SDL_Color c = ToSdl(outline > 0 ? q.outlineColor : q.color, 1.0f);
    if (outline == 0) c.a = 255;
    // A wrap width of 0 breaks only at newlines; a negative one is clamped, as the cast would make
    // it huge.
    if (q.wrapped)
        return TTF_RenderUTF8_Blended_Wrapped(f.font, q.text.c_str(), c,
                                              static_cast<Uint32>(std::max(q.wrapPx, 0)));
    return TTF_RenderUTF8_Blended(f.font, q.text.c_str(), c);
}

bool TextCache::Measure(const TextRequest& q, int& w, int& h) {
    w = h = 0;
    Font* f = GetFont(q.font);
    if (!f || q.text.empty()) return false;
    // Outline 0 is set because a font left outlined by an earlier Render would measure larger.
    Configure(*f, q.px, 0, q.alignment);
    if (q.wrapped) {
        // Wrapped text is measured by setting it.
        SDL_Surface* s = Render(*f, q, 0);
        if (!s) return false;
        w = s->w;
        h = s->h;
        SDL_FreeSurface(s);
        return true;
    }
    return TTF_SizeUTF8(f->font, q.text.c_str(), &w, &h) == 0;
}

const Image* TextCache::Text(const TextRequest& q) {
    if (q.text.empty()) return nullptr;
    Font* f = GetFont(q.font);
    if (!f) return nullptr;
    SDL_Color c = ToSdl(q.color, 1.0f);
    // The fill's alpha is left out, so a fading label keeps one texture. The outline colour counts
    // only when there is an outline.
    std::string key =
        q.font + '\x1f' + std::to_string(q.px) + '\x1f' + std::to_string(q.outlinePx) + '\x1f' +
        std::to_string(q.wrapped ? q.wrapPx : -1) + '\x1f' +
        std::to_string(static_cast<int>(q.alignment)) + '\x1f' +
        std::to_string(c.r << 16 | c.g << 8 | c.b) + '\x1f' +
        (q.outlinePx > 0 ? std::to_string(SdlWord(q.outlineColor)) : "") + '\x1f' + q.text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = images_.frame;
        return it->second.tex ? &it->second : nullptr;
    }
    Image image;
    SDL_Surface* s = Render(*f, q, q.outlinePx);
    if (s && q.outlinePx > 0) {
        // The fill is set over its outline once, so the label blends one image per draw.
        if (SDL_Surface* fill = Render(*f, q, 0)) {
            // The outlined surface extends outlinePx beyond the fill on each side: with 2, the
            // fill lands at (2, 2).
            SDL_Rect at{q.outlinePx, q.outlinePx, fill->w, fill->h};
            SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(fill, nullptr, s, &at);
            SDL_FreeSurface(fill);
        }
    }
    if (s) {
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            // Transparent margins (line spacing, side bearings) would be blended for nothing.
            SDL_Rect ink = InkBounds(argb);
            if (ink.w > 0 && ink.h > 0) {
                // Points at the first inked pixel, at 4 bytes per pixel: ink at (3, 5) with a
                // pitch of 400 starts at byte 5 * 400 + 3 * 4 = 2012. The full pitch is still
                // passed on, to step over the trimmed margins.
                const Uint8* first =
                    static_cast<const Uint8*>(argb->pixels) + ink.y * argb->pitch + ink.x * 4;
                image = images_.Upload(first, argb->pitch, ink.w, ink.h, false);
                image.trimX = ink.x;
                image.trimY = ink.y;
                image.fullW = argb->w;
                image.fullH = argb->h;
                image.design = {static_cast<float>(argb->w), static_cast<float>(argb->h)};
            }
        }
        if (argb && argb != s) SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
    }
    image.used = images_.frame;
    // A failed or blank text is stored with a null texture, so it is not rendered again on every
    // draw.
    auto& slot = texts_[key] = image;
    return slot.tex ? &slot : nullptr;
}

void TextCache::EndFrame(int64_t frame) {
    // Sweeps happen only on multiples of 120: a text last used in frame 130 survives frame 240
    // (age 110) and goes in frame 360 (age 230).
    if (frame % kKeepUnusedFrames != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame - it->second.used > kKeepUnusedFrames) {
            // Copies are keyed by texture address, which a later texture may reuse, so they must
            // go along with this one.
            images_.ForgetCopiesOf(it->second.tex);
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace hl::render
