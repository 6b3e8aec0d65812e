/*
 * Turns text runs into white textures and keeps them by key, within a byte budget. Acquire returns
 * a cached label, or lets Tick rewrite the digits of an existing texture, or renders the text anew
 * and lets StartTicking judge whether later changes can be ticked. With baked tinting an entry
 * also keeps its coverage, from which Tinted makes coloured pixels and their runs for the handle
 * Acquire returned. BeginFrame starts each frame and trims the least recently used labels, so
 * handles and pixel pointers from earlier frames must not be kept across it.
 */
#include "engine/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/sdl/Fonts.h"

namespace Engine::Sdl {

std::uint64_t TextRunKey(const UI::TextRun& run) {
    // A key supplied with the run is taken as it is, so it must change whenever the text, size or
    // alignment does. Zero means that none was supplied.
    if (run.cacheKey != 0) return run.cacheKey;
    std::uint64_t h = std::hash<std::string>{}(run.text ? *run.text : std::string());
    // The size counts in sixteenths of a pixel, so 12.5 adds 200. Sizes that differ by less may
    // share a key.
    h ^= (static_cast<std::uint64_t>(std::lround(run.fontSize * 16)) + 0x9e3779b97f4a7c15ULL +
          (h << 6) + (h >> 2));
    h ^= static_cast<std::uint64_t>(run.alignment) * 0xff51afd7ed558ccdULL;
    return h | 1;  // never zero
}

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontPath,
                     std::size_t budgetBytes, Tinting tinting)
    : _renderer(renderer), _fontPath(std::move(fontPath)), _budget(budgetBytes), _tinting(tinting) {
    if (_fontPath.empty()) Log::Error("No font found; text labels will not be drawn");
}

// Returns the shipped font if it resolves, otherwise the system's, otherwise an empty path, which
// the constructor reports and Acquire takes as "draw no text".
std::filesystem::path TextCache::FindFont(const std::filesystem::path& assetsDir) {
    // The shipped font goes through the same check as every other asset, so a link cannot
    // lead it out of the assets folder.
    const std::string_view shipped = "Fonts/DejaVuSans";
    if (!assetsDir.empty()) {
        if (auto path = Resources(assetsDir).Resolve(shipped, {".ttf"})) return *path;
    }
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Passing an error code keeps the check from throwing; a failed check counts as no font.
    std::error_code error;
    if (!std::filesystem::is_regular_file(system, error)) return {};
    // Fine on a desktop; a phone has no such font, and its labels would be blank.
    Log::Warning("The shipped font {} is missing; labels use the system's {} instead",
                 (assetsDir / shipped).string() + ".ttf", system.string());
    return system;
}

std::filesystem::path FindFont(const std::filesystem::path& assetsDir) {
    return TextCache::FindFont(assetsDir);
}

void TextCache::BeginFrame() {
    // The counter moves on before trimming, so that Trim sees the labels of the frame just
    // finished as one frame old and keeps them.
    ++_frame;
    Trim();
}

TTF_Font* TextCache::FontFor(int pixelSize) {
    auto it = _fonts.find(pixelSize);
    if (it != _fonts.end()) return it->second.get();
    FontPtr font(TTF_OpenFont(_fontPath.c_str(), pixelSize));
    if (!font) {
        Log::Error("Font '{}' could not be opened at {} px: {}; text will not be drawn",
                   _fontPath.string(), pixelSize, TTF_GetError());
        // Clearing the path makes later Acquire calls return at their first check, so a broken
        // font is reported once and not for every label in every frame.
        _fontPath.clear();
        return nullptr;
    }
    return _fonts.emplace(pixelSize, std::move(font)).first->second.get();
}

TextCache::Texture TextCache::Acquire(const UI::TextRun& run) {
    // A size of at least 1 also rounds to a pixel size of at least 1. Callers get an empty handle
    // for anything that cannot be drawn.
    if (!run.text || run.text->empty() || run.fontSize < 1 || _fontPath.empty()) return {};
    const std::uint64_t key = TextRunKey(run);
    auto it = _entries.find(key);
    // Tick moves the label's old entry to the new key, so a successful tick is followed by a
    // second lookup, and a failed one falls through to a full render.
    if (it == _entries.end() && run.tickingLabel != 0 && Tick(run, key)) it = _entries.find(key);
    if (it == _entries.end()) {
        const int pixelSize = static_cast<int>(std::lround(run.fontSize));
        TTF_Font* font = FontFor(pixelSize);
        if (!font) return {};
        // The alignment is state of the font, which labels of the same size share, so it is set
        // before each render.
        switch (run.alignment) {
            case UI::TextAlignment::Left:
                TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_LEFT);
                break;
            case UI::TextAlignment::Center:
                TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
                break;
            case UI::TextAlignment::Right:
                TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_RIGHT);
                break;
        }
        // Wrap length 0 breaks lines only at the text's own newlines.
        SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, run.text->c_str(),
                                                          SDL_Color{255, 255, 255, 255}, 0));
        if (!surface) {
            Log::Error("Text '{}' could not be rendered: {}", *run.text, TTF_GetError());
            return {};
        }
        TexturePtr texture(SDL_CreateTextureFromSurface(_renderer, surface.get()));
        if (!texture) {
            Log::Error("Text '{}' could not become a texture: {}", *run.text, SDL_GetError());
            return {};
        }
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        Entry entry;
        entry.width = surface->w;
        entry.height = surface->h;
        entry.bytes =
            static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
        entry.texture = std::move(texture);
        // Must come before the bytes are added to the total, because it adds the coverage's size
        // to entry.bytes.
        if (_tinting == Tinting::Baked) KeepCoverage(surface.get(), entry);
        _bytes += entry.bytes;
        ++_renders;
        it = _entries.emplace(key, std::move(entry)).first;
        // Called after the entry is stored, since StartTicking looks it up by key. It adds and
        // removes no entries, so the iterator stays good.
        if (run.tickingLabel != 0) StartTicking(run, key, surface.get(), font, pixelSize);
    }
    Entry& entry = it->second;
    // The tick orders labels by use, even within one frame, for choosing what to trim; the frame
    // number protects those drawn recently.
    entry.lastUse = ++_tick;
    entry.lastFrameUsed = _frame;
    return {entry.texture.get(), entry.width, entry.height, key};
}

// Extracts the alpha bytes into a packed array with no padding between rows. Any format other than
// ARGB8888 is converted first, so the top byte of a pixel is its alpha. The outputs count only
// when it returns true.
bool TextCache::AlphaOf(SDL_Surface* surface, std::vector<std::uint8_t>& out, int& width,
                        int& height) {
    SurfacePtr converted;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return false;
        surface = converted.get();
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    width = surface->w;
    height = surface->h;
    const std::size_t w = static_cast<std::size_t>(surface->w);
    out.resize(w * static_cast<std::size_t>(surface->h));
    const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are found by the surface's pitch, which may be larger than width * 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        std::uint8_t* line = out.data() + static_cast<std::size_t>(y) * w;
        for (std::size_t x = 0; x < w; ++x) line[x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

void TextCache::KeepCoverage(SDL_Surface* surface, Entry& entry) {
    int width = 0, height = 0;
    if (!AlphaOf(surface, entry.coverage, width, height)) {
        entry.coverage.clear();  // the label is tinted at draw time
        return;
    }
    entry.bytes += entry.coverage.size();
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// White, with the glyphs' coverage as alpha: how the font renderer leaves a label.
constexpr std::uint32_t White = 0x00ffffffu;

}  // namespace

const TextCache::Glyph* TextCache::GlyphOf(int pixelSize, TTF_Font* font, char c) {
    const auto code = static_cast<unsigned char>(c);
    // Text is walked byte by byte, and in UTF-8 a byte of 128 or more is only part of a character.
    // Labels with such text are therefore not ticked.
    if (code >= 128) return nullptr;
    auto& strip = _strips[pixelSize];
    if (!strip) strip = std::make_unique<GlyphStrip>();
    Glyph& glyph = (*strip)[code];
    if (glyph.rendered) return glyph.width > 0 || glyph.advance > 0 ? &glyph : nullptr;
    // Set before the work is done, so a glyph that fails is not tried again on every call; the
    // size test above then reports it as missing.
    glyph.rendered = true;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(font, code, &minX, &maxX, &minY, &maxY, &glyph.advance) != 0)
        return nullptr;
    // Only a glyph that reaches left of its pen is shifted: minX = -2 gives -2, minX = 3 gives 0.
    glyph.offset = std::min(minX, 0);
    SurfacePtr surface(TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255}));
    if (!surface || !AlphaOf(surface.get(), glyph.coverage, glyph.width, glyph.height)) {
        // With no width and no advance, later calls take this glyph as failed.
        glyph.advance = 0;
        return nullptr;
    }
    return &glyph;
}

bool TextCache::Compose(int pixelSize, TTF_Font* font, const std::string& text,
                        const std::vector<int>& pens, int width, int height,
                        std::vector<std::uint32_t>& pixels) {
    // Starts from white with zero alpha, so the previous text leaves nothing behind. The buffer
    // must already hold width * height pixels, and after a false return it may be half drawn.
    std::fill(pixels.begin(), pixels.end(), White);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = GlyphOf(pixelSize, font, text[i]);
        if (!glyph) return false;
        const int left = pens[i] + glyph->offset;
        const int rows = std::min(glyph->height, height);
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* in =
                glyph->coverage.data() + static_cast<std::size_t>(y) * glyph->width;
            std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * width;
            // Clips the glyph to the label on both sides. With left = -2 the first column read is
            // x = 2, which lands in column 0.
            for (int x = std::max(0, -left); x < glyph->width && left + x < width; ++x) {
                // Where two glyphs' pictures overlap, the stronger coverage shows.
                const std::uint32_t a = in[x];
                if (a > out[left + x] >> 24) out[left + x] = a << 24 | White;
            }
        }
    }
    return true;
}

void TextCache::StartTicking(const UI::TextRun& run, std::uint64_t key, SDL_Surface* rendered,
                             TTF_Font* font, int pixelSize) {
    // One texture per ticking label, and none for a label whose texture went.
    std::erase_if(_ticking, [&](const auto& item) {
        return item.first == run.tickingLabel || !_entries.contains(item.second.key);
    });
    // Compose places its glyphs on a single line. Each early return here just leaves the label
    // without a ticking record, so it is rendered in full when it changes.
    if (run.text->find('\n') != std::string::npos) return;
    // Every digit must take the same room, or a new digit would move what follows it.
    const Glyph* zero = GlyphOf(pixelSize, font, '0');
    if (!zero) return;
    for (char c = '1'; c <= '9'; ++c) {
        const Glyph* digit = GlyphOf(pixelSize, font, c);
        if (!digit || digit->advance != zero->advance) return;
    }
    Entry& entry = _entries.at(key);
    Uint32 format = 0;
    // Tick uploads ARGB8888 pixels straight into this texture, so its format has to be exactly
    // that.
    if (SDL_QueryTexture(entry.texture.get(), &format, nullptr, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888)
        return;
    TickingLabel label;
    label.key = key;
    label.pixelSize = pixelSize;
    label.text = *run.text;
    int pen = 0;
    Uint32 previous = 0;
    for (const char c : label.text) {
        const Uint32 code = static_cast<unsigned char>(c);
        // Pens are worked out once, with the kerning of the first text, and Tick reuses them for
        // other digits. With advances of 10 and no kerning they are 0, 10, 20.
        if (previous != 0) pen += TTF_GetFontKerningSizeGlyphs32(font, previous, code);
        label.pens.push_back(pen);
        const Glyph* glyph = GlyphOf(pixelSize, font, c);
        if (!glyph) return;
        pen += glyph->advance;
        previous = code;
    }
    label.pixels.resize(static_cast<std::size_t>(entry.width) *
                        static_cast<std::size_t>(entry.height));
    if (!Compose(pixelSize, font, label.text, label.pens, entry.width, entry.height, label.pixels))
        return;
    // Ticks only where the glyphs side by side are exactly what the font renderer made.
    std::vector<std::uint8_t> alpha;
    int width = 0, height = 0;
    if (!AlphaOf(rendered, alpha, width, height) || width != entry.width || height != entry.height)
        return;
    for (std::size_t i = 0; i < alpha.size(); ++i)
        if (alpha[i] != label.pixels[i] >> 24) return;
    // The erase at the top removed any record with this id, so emplace finds the place free.
    _ticking.emplace(run.tickingLabel, std::move(label));
}

// Rewrites a label's texture in place when only digits changed, and moves its entry to the new
// key. On false the caller renders the text from scratch.
bool TextCache::Tick(const UI::TextRun& run, std::uint64_t key) {
    const auto found = _ticking.find(run.tickingLabel);
    if (found == _ticking.end()) return false;
    TickingLabel& label = found->second;
    const std::string& text = *run.text;
    if (label.pixelSize != static_cast<int>(std::lround(run.fontSize)) ||
        text.size() != label.text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "12:59" to "13:00" passes, as each differing character is a digit in both. "9:59" to
        // "10:00" has already failed on its length.
        if (text[i] != label.text[i] && !(IsDigit(text[i]) && IsDigit(label.text[i]))) return false;
    }
    // Taking the node out allows its key to change while the texture stays where it is. The old
    // text is then no longer cached.
    auto node = _entries.extract(label.key);
    if (node.empty()) return false;  // trimmed away
    Entry& entry = node.mapped();
    const auto fonts = _fonts.find(label.pixelSize);
    if (fonts == _fonts.end() ||
        !Compose(label.pixelSize, fonts->second.get(), text, label.pens, entry.width, entry.height,
                 label.pixels) ||
        SDL_UpdateTexture(entry.texture.get(), nullptr, label.pixels.data(),
                          entry.width * static_cast<int>(sizeof(std::uint32_t))) != 0) {
        // The node is outside the map here and is destroyed on return, texture included. Its bytes
        // must leave the total, and the ticking record must go with it.
        _bytes -= entry.bytes;
        _ticking.erase(found);
        return false;
    }
    // The coverage and the baked pixels must follow the new digits, or Tinted would hand out the
    // old text. The sizes are unchanged, so the byte count still holds.
    if (!entry.coverage.empty()) {
        for (std::size_t i = 0; i < entry.coverage.size(); ++i)
            entry.coverage[i] = static_cast<std::uint8_t>(label.pixels[i] >> 24);
        // The tint the label had holds across a tick.
        if (!entry.tinted.empty()) Bake(entry, entry.bakedTint);
    }
    label.text.assign(text);
    label.key = key;
    node.key() = key;
    // Acquire calls Tick only when the new key is absent, so the insert cannot collide.
    _entries.insert(std::move(node));
    ++_redraws;
    return true;
}

// Returns the label's pixels in the given tint, or an empty result when they are not baked. The
// pointers belong to the entry and last only until it is changed, trimmed or cleared.
TextCache::TintedPixels TextCache::Tinted(const Texture& texture, std::uint32_t tint) {
    if (_tinting != Tinting::Baked || !texture.texture) return {};
    auto it = _entries.find(texture.key);
    if (it == _entries.end() || it->second.coverage.empty()) return {};
    Entry& entry = it->second;
    // Notes the frame in which this tint was first asked for; a different tint restarts the wait.
    if (entry.seenTint != tint || entry.seenTintFrame == 0) {
        entry.seenTint = tint;
        entry.seenTintFrame = _frame;
    }
    if (entry.tinted.empty() || entry.bakedTint != tint) {
        // A label's first tint is baked at once; another, first asked for in this frame, may
        // be one step of a colour changing every frame, and waits to be asked again.
        if (!entry.tinted.empty() && entry.seenTintFrame >= _frame) return {};
        if (entry.tinted.empty()) {
            const std::size_t bytes = entry.coverage.size() * sizeof(std::uint32_t);
            // Baked pixels cost four bytes for each coverage byte. They are skipped when they
            // would break the budget, and a later call tries again. Changing tint reuses the
            // buffer, so it is counted once.
            if (_bytes + bytes > _budget) return {};
            entry.tinted.resize(entry.coverage.size());
            entry.bytes += bytes;
            _bytes += bytes;
        }
        Bake(entry, tint);
        ++_bakes;
    }
    return {entry.tinted.data(), entry.width * static_cast<int>(sizeof(std::uint32_t)),
            &entry.runs};
}

void TextCache::Bake(Entry& entry, std::uint32_t tint) {
    // The glyphs are white, so a tinted pixel is the tint's colour with its alpha scaled by the
    // coverage, as SDL's colour and alpha modulation would make it.
    const std::uint32_t rgb = tint >> 8;
    const std::uint32_t alpha = tint & 0xffu;
    for (std::size_t i = 0; i < entry.coverage.size(); ++i) {
        // Rounded to the nearest step: coverage 128 with tint alpha 128 gives (16384 + 127) / 255
        // = 64, so a tint of 0xFF000080 makes the pixel 0x40FF0000.
        const std::uint32_t a = (entry.coverage[i] * alpha + 127) / 255;
        entry.tinted[i] = a << 24 | rgb;
    }
    // The runs describe these very pixels, so they are rebuilt whenever the pixels change; stale
    // runs would skip or copy the wrong ones.
    entry.runs.Build(entry.tinted.data(), entry.width, entry.height,
                     entry.width * static_cast<int>(sizeof(std::uint32_t)));
    entry.bakedTint = tint;
}

void TextCache::Trim() {
    while (_bytes > _budget) {
        auto victim = _entries.end();
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            // In frame 10 a label last used in frame 9 stays, and one last used in frame 8 may go.
            if (it->second.lastFrameUsed + 1 >= _frame) continue;  // drawn last frame
            if (victim == _entries.end() || it->second.lastUse < victim->second.lastUse)
                victim = it;
        }
        // When everything left was used recently, the cache stays over budget rather than drop
        // labels that would be rendered again at once.
        if (victim == _entries.end()) return;
        // Subtracted before the erase, which destroys the entry holding the number. A ticking
        // record may still name the erased key; Tick then finds no node and gives up.
        _bytes -= victim->second.bytes;
        _entries.erase(victim);
    }
}

// Destroys every texture, so handles given out earlier become invalid. Ticking records go too, as
// they name these entries, while opened fonts and glyph strips are kept.
void TextCache::Clear() {
    _entries.clear();
    _ticking.clear();
    _bytes = 0;
}

}  // namespace Engine::Sdl
