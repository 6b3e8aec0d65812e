#include "engine/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/sdl/PictureCache.h"
#include "engine/sdl/SpriteCache.h"
#include "engine/sdl/SpriteRuns.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/Window.h"

namespace Engine::Sdl {

namespace {

Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// A colour as a sprite's tint, 0xRRGGBBAA.
std::uint32_t TintOf(const UI::Color& color) {
    return Uint32{ToByte(color.r)} << 24 | Uint32{ToByte(color.g)} << 16 |
           Uint32{ToByte(color.b)} << 8 | ToByte(color.a);
}

// A draw-list rect (viewport pixels, y up) in output pixels (y down).
SDL_FRect ToOutput(const Viewport& v, const UI::Rect& r) {
    return {static_cast<float>(v.x) + r.x, static_cast<float>(v.y + v.height) - (r.y + r.height),
            r.width, r.height};
}

// The same rect on whole pixels, each edge rounded as the clip's edges are. SDL's software
// renderer truncates a float rect's position and size apart, which can leave a rect one pixel
// short of a clip that ends on the same edge.
SDL_FRect ToWholePixels(const SDL_FRect& r) {
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    const float x1 = std::round(r.x + r.w), y1 = std::round(r.y + r.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A one-colour picture (ARGB8888) under a draw's tint: the colour of every pixel it draws.
UI::Color TintedSolid(std::uint32_t argb, const UI::Color& tint) {
    const auto channel = [](std::uint32_t v, int shift) {
        return static_cast<float>((v >> shift) & 0xffu) / 255.0f;
    };
    return {channel(argb, 16) * tint.r, channel(argb, 8) * tint.g, channel(argb, 0) * tint.b,
            channel(argb, 24) * tint.a};
}

}  // namespace

void Renderer::RendererDeleter::operator()(SDL_Renderer* renderer) const {
    if (renderer) SDL_DestroyRenderer(renderer);
}

void Renderer::SurfaceDeleter::operator()(SDL_Surface* surface) const {
    if (surface) SDL_FreeSurface(surface);
}

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* target, const RendererOptions& options)
    : _target(target), _renderer(renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // A software renderer draws into a surface: its own, or the window's.
    std::uint32_t outputFormat = 0;
    if (info.flags & SDL_RENDERER_SOFTWARE) {
        if (target) {
            outputFormat = target->format->format;
        } else if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
            outputFormat = SDL_GetWindowPixelFormat(window);
        }
    }
    std::unique_ptr<DecodeWorker> decoder;
    if (!options.decodeOnWorkerThread) decoder = std::make_unique<FrameSlicedDecoder>();
    _pictures = std::make_unique<PictureCache>(
        renderer, options.pictureBudgetBytes, options.missPolicy, outputFormat, std::move(decoder));
    _pictures->SetUploadBudget(options.uploadBudgetBytes);
    if (info.flags & SDL_RENDERER_SOFTWARE) {
        _sprites = std::make_unique<SpriteCache>(renderer, options.spriteBudgetBytes);
        // Cached sprites and labels are blended by our own loop when the frame is a surface we
        // hold: the offscreen target, or the window's surface, which SDL's software renderer
        // draws into as well (FrameSurface, asked again each draw, as a resize makes it anew).
        // Either needs no locking and holds 32-bit pixels our loop writes; a window whose
        // surface is another format keeps SDL's blits.
        const bool lockFree = target ? !SDL_MUSTLOCK(target) : true;
        _directSprites =
            options.ownSpriteBlend && lockFree &&
            (outputFormat == SDL_PIXELFORMAT_ARGB8888 || outputFormat == SDL_PIXELFORMAT_RGB888);
    }
    _texts = std::make_unique<TextCache>(
        renderer, options.fontPath, options.textBudgetBytes,
        _directSprites ? TextCache::Tinting::Baked : TextCache::Tinting::AtDrawTime);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    UpdateViewport();
}

Renderer::~Renderer() = default;

Result<std::unique_ptr<Renderer>> Renderer::ForWindow(Window& window, RendererKind kind,
                                                      const RendererOptions& options) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Renderer* renderer = nullptr;
    if (kind == RendererKind::Hardware) {
        Uint32 flags = SDL_RENDERER_ACCELERATED;
        if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        renderer = SDL_CreateRenderer(window.Handle(), -1, flags);
        if (!renderer) {
            Log::Warning("No hardware renderer ({}); drawing in software", SDL_GetError());
        }
    }
    if (!renderer) renderer = SDL_CreateRenderer(window.Handle(), -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        return Result<std::unique_ptr<Renderer>>::Failure(
            fmt::format("No renderer could be created for the window: {}", SDL_GetError()));
    }
    auto result = std::unique_ptr<Renderer>(new Renderer(renderer, nullptr, options));
    Log::Info("Renderer '{}'{}", result->Name(), result->HasVsync() ? " with vsync" : "");
    return result;
}

Result<std::unique_ptr<Renderer>> Renderer::Offscreen(int width, int height,
                                                      const RendererOptions& options) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return Result<std::unique_ptr<Renderer>>::Failure(
            fmt::format("No {}x{} offscreen surface: {}", width, height, SDL_GetError()));
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return Result<std::unique_ptr<Renderer>>::Failure(
            fmt::format("No software renderer: {}", SDL_GetError()));
    }
    return std::unique_ptr<Renderer>(new Renderer(renderer, surface, options));
}

int Renderer::OutputWidth() const {
    int w = 0;
    SDL_GetRendererOutputSize(_renderer.get(), &w, nullptr);
    return w;
}

int Renderer::OutputHeight() const {
    int h = 0;
    SDL_GetRendererOutputSize(_renderer.get(), nullptr, &h);
    return h;
}

const Viewport& Renderer::UpdateViewport() {
    SDL_GetRendererOutputSize(_renderer.get(), &_outputWidth, &_outputHeight);
    _viewport = Letterbox(_outputWidth, _outputHeight);
    return _viewport;
}

void Renderer::Prefetch(const Picture& picture) {
    _pictures->Prefetch(picture);
}

bool Renderer::PictureReady(const Picture& picture) {
    return _pictures->IsReady(picture);
}

std::optional<std::string> Renderer::PictureFault(const Picture& picture) const {
    return _pictures->Fault(picture);
}

bool Renderer::IsSoftware() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer.get(), &info);
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool Renderer::HasVsync() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer.get(), &info);
    return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

std::string Renderer::Name() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer.get(), &info);
    return info.name ? info.name : "";
}

void Renderer::Render(const UI::DrawList& list) {
    SDL_Renderer* r = _renderer.get();
    UpdateViewport();
    _pictures->BeginFrame();
    _texts->BeginFrame();
    if (_sprites) _sprites->BeginFrame();
    ++_stats.frames;

    SDL_RenderSetClipRect(r, nullptr);
    const SDL_Rect view{_viewport.x, _viewport.y, _viewport.width, _viewport.height};
    // The whole output, letterbox bars included, takes the screen's background colour: on a
    // phone taller than 9:16 the bars then read as more of the screen, not as black bands.
    // One pass over the pixels, too: a software renderer pays for every fill. So a first
    // command that paints the whole output anyway (a screen's plain backdrop, with no bars
    // beside it) is drawn as the clear, not as a second fill over it.
    std::span<const UI::DrawCommand> commands(list.commands);
    UI::Color clear = list.clearColor;
    std::optional<UI::Color> first = commands.empty() ? std::nullopt : FillOf(commands.front());
    if (first && (CoversOutput(commands.front(), *first) ||
                  (ToByte(first->a) == 255 && ReachesBars(commands.front())))) {
        clear = *first;
        const bool rect = commands.front().kind == UI::DrawCommand::Kind::SolidRect;
        commands = commands.subspan(1);
        ++(rect ? _stats.rectDraws : _stats.pictureDraws);
        ++_stats.rectsAsClear;
    }
    SDL_SetRenderDrawColor(r, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
    SDL_RenderClear(r);
    _barColor = {clear.r, clear.g, clear.b, 1};

    SDL_RenderSetClipRect(r, &view);
    _clip[0] = view.x;
    _clip[1] = view.y;
    _clip[2] = view.w;
    _clip[3] = view.h;

    for (const UI::DrawCommand& command : commands) {
        if (command.color.a <= 0.0f || command.rect.width <= 0 || command.rect.height <= 0) {
            continue;
        }
        if (ReachesBars(command)) {
            if (const std::optional<UI::Color> fill = FillOf(command)) {
                FillOutput(*fill, command.kind);
                continue;
            }
        }
        bool visible = true;
        SetClip(command, visible);
        if (!visible) continue;
        switch (command.kind) {
            case UI::DrawCommand::Kind::Picture:
                DrawPicture(command);
                break;
            case UI::DrawCommand::Kind::SolidRect:
                DrawRect(command);
                break;
            case UI::DrawCommand::Kind::Text:
                DrawText(command);
                break;
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    UpdateSpriteStats();
}

std::array<int, 4> Renderer::ClipOf(const UI::DrawCommand& command) const {
    int x0 = _viewport.x, y0 = _viewport.y;
    int x1 = _viewport.x + _viewport.width, y1 = _viewport.y + _viewport.height;
    if (command.clipped) {
        const SDL_FRect c = ToOutput(_viewport, command.clip);
        x0 = std::max(x0, static_cast<int>(std::lround(c.x)));
        y0 = std::max(y0, static_cast<int>(std::lround(c.y)));
        x1 = std::min(x1, static_cast<int>(std::lround(c.x + c.w)));
        y1 = std::min(y1, static_cast<int>(std::lround(c.y + c.h)));
    }
    return {x0, y0, x1, y1};
}

void Renderer::SetClip(const UI::DrawCommand& command, bool& visible) {
    const auto [x0, y0, x1, y1] = ClipOf(command);
    if (x1 <= x0 || y1 <= y0) {
        visible = false;
        return;
    }
    // Pictures and rects draw only inside their rect (a label may spill out of its box): one
    // wholly outside the clip, a marker scrolled out of its mask, costs nothing.
    if (command.kind != UI::DrawCommand::Kind::Text) {
        const SDL_FRect r = ToOutput(_viewport, command.rect);
        if (r.x >= static_cast<float>(x1) || r.y >= static_cast<float>(y1) ||
            r.x + r.w <= static_cast<float>(x0) || r.y + r.h <= static_cast<float>(y0)) {
            visible = false;
            return;
        }
    }
    const int clip[4] = {x0, y0, x1 - x0, y1 - y0};
    if (std::equal(clip, clip + 4, _clip)) return;
    std::copy(clip, clip + 4, _clip);
    const SDL_Rect rect{clip[0], clip[1], clip[2], clip[3]};
    SDL_RenderSetClipRect(_renderer.get(), &rect);
}

std::optional<UI::Color> Renderer::FillOf(const UI::DrawCommand& command) {
    if (command.kind == UI::DrawCommand::Kind::SolidRect) return command.color;
    if (command.kind != UI::DrawCommand::Kind::Picture || !command.picture) return std::nullopt;
    const PictureCache::Texture picture = _pictures->Acquire(*command.picture);
    if (!picture.texture || !picture.solid) return std::nullopt;
    return TintedSolid(*picture.solid, command.color);
}

bool Renderer::CoversOutput(const UI::DrawCommand& command, const UI::Color& fill) const {
    // Every command is clipped to the viewport: with letterbox bars beside it, none covers.
    if (_viewport != Viewport{0, 0, _outputWidth, _outputHeight}) return false;
    if (ToByte(fill.a) != 255) return false;
    // SDL's software renderer fills a float rect from its truncated position over its
    // truncated size (DrawRect), a GPU covers the pixels whose centres the rect holds: the rect
    // must cover the output either way. A clip takes its rounded edges (SetClip).
    const SDL_FRect r = ToOutput(_viewport, command.rect);
    const auto fills = [](float at, float size, int whole) {
        return at <= 0 && at + size >= static_cast<float>(whole) &&
               std::trunc(at) + std::trunc(size) >= static_cast<float>(whole);
    };
    if (!fills(r.x, r.w, _outputWidth) || !fills(r.y, r.h, _outputHeight)) return false;
    if (!command.clipped) return true;
    const SDL_FRect c = ToOutput(_viewport, command.clip);
    return std::lround(c.x) <= 0 && std::lround(c.y) <= 0 &&
           std::lround(c.x + c.w) >= _outputWidth && std::lround(c.y + c.h) >= _outputHeight;
}

bool Renderer::ReachesBars(const UI::DrawCommand& command) const {
    // A fill over the whole picture (a screen's backdrop, a pop-up's dim, a fade) is a fill over
    // the whole screen: the bars beside the picture take it too, or they would stand out
    // undimmed beside a dimmed picture. Half a pixel short of an edge still counts.
    if (_viewport == Viewport{0, 0, _outputWidth, _outputHeight}) return false;
    if (command.kind == UI::DrawCommand::Kind::Text) return false;
    const auto covers = [this](const SDL_FRect& r) {
        constexpr float slack = 0.5f;
        return r.x <= static_cast<float>(_viewport.x) + slack &&
               r.y <= static_cast<float>(_viewport.y) + slack &&
               r.x + r.w >= static_cast<float>(_viewport.x + _viewport.width) - slack &&
               r.y + r.h >= static_cast<float>(_viewport.y + _viewport.height) - slack;
    };
    if (!covers(ToOutput(_viewport, command.rect))) return false;
    return !command.clipped || covers(ToOutput(_viewport, command.clip));
}

void Renderer::FillOutput(const UI::Color& color, UI::DrawCommand::Kind kind) {
    SDL_Renderer* r = _renderer.get();
    const SDL_Rect view{_viewport.x, _viewport.y, _viewport.width, _viewport.height};
    SDL_RenderSetClipRect(r, &view);
    std::copy(&view.x, &view.x + 4, _clip);
    Fill({static_cast<float>(view.x), static_cast<float>(view.y), static_cast<float>(view.w),
          static_cast<float>(view.h)},
         color);
    // Nothing else draws into the bars, so they hold one colour: the fill is blended into it
    // once and they are filled opaque, where a blend over every pixel of them would cost a
    // software renderer as much again as the picture's own.
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    _barColor = {color.r * a + _barColor.r * (1 - a), color.g * a + _barColor.g * (1 - a),
                 color.b * a + _barColor.b * (1 - a), 1};
    SDL_RenderSetClipRect(r, nullptr);
    _clip[0] = _clip[1] = 0;
    _clip[2] = _outputWidth;
    _clip[3] = _outputHeight;
    const int right = view.x + view.w, bottom = view.y + view.h;
    const SDL_Rect bars[] = {{0, 0, _outputWidth, view.y},
                             {0, bottom, _outputWidth, _outputHeight - bottom},
                             {0, view.y, view.x, view.h},
                             {right, view.y, _outputWidth - right, view.h}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w <= 0 || bar.h <= 0) continue;
        Fill({static_cast<float>(bar.x), static_cast<float>(bar.y), static_cast<float>(bar.w),
              static_cast<float>(bar.h)},
             _barColor);
    }
    ++(kind == UI::DrawCommand::Kind::SolidRect ? _stats.rectDraws : _stats.pictureDraws);
}

void Renderer::DrawRect(const UI::DrawCommand& command) {
    Fill(ToOutput(_viewport, command.rect), command.color);
    ++_stats.rectDraws;
}

SDL_Surface* Renderer::FrameSurface() const {
    if (!_sprites) return nullptr;  // not the software renderer
    SDL_Renderer* r = _renderer.get();
    if (SDL_GetRenderTarget(r)) return nullptr;  // composing a sprite
    SDL_Surface* frame = _target ? _target.get() : nullptr;
    if (!frame) {
        SDL_Window* window = SDL_RenderGetWindow(r);
        frame = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    if (!frame || SDL_MUSTLOCK(frame) || !frame->pixels) return nullptr;
    const Uint32 format = frame->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888 ? frame : nullptr;
}

void Renderer::Fill(const SDL_FRect& rect, const UI::Color& color) {
    SDL_Renderer* r = _renderer.get();
    const Uint8 alpha = ToByte(color.a);
    if (alpha == 0) return;
    SDL_Surface* frame = alpha != 255 ? FrameSurface() : nullptr;
    if (frame) {
        // A dim over the whole frame is the largest blend there is: done four pixels at a time
        // straight into the frame, the colour's share worked out once, where SDL's fill
        // blends one pixel at a time. Its pixels are the
        // ones SDL would fill: position and size truncated, at least one pixel.
        SDL_RenderFlush(r);  // what SDL still holds queued lies below
        const int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
        const int x0 = std::max({x, _clip[0], 0});
        const int y0 = std::max({y, _clip[1], 0});
        const int x1 =
            std::min({x + std::max(static_cast<int>(rect.w), 1), _clip[0] + _clip[2], frame->w});
        const int y1 =
            std::min({y + std::max(static_cast<int>(rect.h), 1), _clip[1] + _clip[3], frame->h});
        if (x1 <= x0 || y1 <= y0) return;
        const std::uint32_t pixel = Uint32{alpha} << 24 | Uint32{ToByte(color.r)} << 16 |
                                    Uint32{ToByte(color.g)} << 8 | ToByte(color.b);
        auto* bytes = static_cast<std::uint8_t*>(frame->pixels);
        for (int row = y0; row < y1; ++row) {
            auto* dst = reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(row) *
                                                                     frame->pitch);
            BlendFill(pixel, dst + x0, x1 - x0);
        }
        ++_stats.ownBlends;
        return;
    }
    // Opaque, a fill is a plain store; translucent, one blend a pixel: never a scratch surface.
    SDL_SetRenderDrawBlendMode(r, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha);
    SDL_RenderFillRectF(r, &rect);
}

void Renderer::DrawPicture(const UI::DrawCommand& command) {
    if (!command.picture) return;
    const PictureCache::Texture picture = _pictures->Acquire(*command.picture);
    if (!picture.texture) {
        ++_stats.pictureSkips;
        return;
    }
    if (picture.solid) {
        // A plain fill's art (a dim, a backdrop): the colour it would draw, filled.
        ++_stats.pictureDraws;
        const SDL_FRect whole = ToWholePixels(ToOutput(_viewport, command.rect));
        if (whole.w > 0 && whole.h > 0) Fill(whole, TintedSolid(*picture.solid, command.color));
        return;
    }
    SDL_Renderer* r = _renderer.get();
    const Uint8 alpha = ToByte(command.color.a);
    SDL_SetTextureColorMod(picture.texture, ToByte(command.color.r), ToByte(command.color.g),
                           ToByte(command.color.b));
    SDL_SetTextureAlphaMod(picture.texture, alpha);
    SDL_SetTextureBlendMode(picture.texture, picture.hasAlpha || alpha != 255 ? SDL_BLENDMODE_BLEND
                                                                              : SDL_BLENDMODE_NONE);
    ++_stats.pictureDraws;
    SpriteForm form = SpriteFormOf(command, picture.width, picture.height);
    const SDL_FRect& dst = form.dst;
    const float* border = form.key.border;
    const int width = form.key.width, height = form.key.height;
    const bool stretched = form.stretched;
    const std::uint32_t tint = form.key.tint;
    const float left = command.border[0], bottom = command.border[1];
    const float right = command.border[2], top = command.border[3];
    if (_sprites && UsesSprite(picture, form, InsideClip(dst))) {
        SpriteCache::Key& key = form.key;
        const SDL_FRect at{std::round(dst.x), std::round(dst.y), static_cast<float>(width),
                           static_cast<float>(height)};
        // A step of a fade: the same colour baked opaque is on hand when the art was prepared
        // or has held still, and only its alpha changes now. Composing the untinted form
        // instead would cost a large panel several milliseconds in the fade's second frame.
        // Our own loop fades as it blends, for the cost of the plain blend, so it never
        // composes a translucent form beside the opaque one (a fade that holds an alpha for
        // two frames would); SDL's modulated blit costs more than a baked form's blend.
        const bool fading = (tint & 0xffu) != 0xffu;
        const auto drawFaded = [&] {
            key.tint = tint | 0xffu;
            const SpriteCache::Sprite opaque = _sprites->Cached(key);
            key.tint = tint;
            if (opaque) DrawSprite(opaque.texture, *opaque.runs, at, alpha);
            return static_cast<bool>(opaque);
        };
        if (fading && _directSprites && drawFaded()) return;
        if (const SpriteCache::Sprite sprite =
                _sprites->Acquire(key, picture.texture, picture.width, picture.height)) {
            DrawSprite(sprite.texture, *sprite.runs, at);
            return;
        }
        if (fading && !_directSprites && drawFaded()) return;
        // A step of a scaling (a window popping in, a star growing): the sprite composed at
        // another size, the final one when the screen was prepared, scaled into the frame.
        // A small icon that has none yet gets one at its own size to scale from.
        key.tint = tint;
        if (_directSprites) {
            SpriteCache::Sprite base = _sprites->Resizable(key);
            const bool sliced = left > 0 || bottom > 0 || right > 0 || top > 0;
            if (!base && picture.hasAlpha && !sliced) {
                const SpriteCache::Key own{key.path,     picture.width, picture.height,
                                           {0, 0, 0, 0}, {0, 0, 0, 0},  tint | 0xffu};
                base = _sprites->Prepare(own, picture.texture, picture.width, picture.height);
            }
            if (base) {
                DrawSprite(base.texture, *base.runs, at, alpha);
                return;
            }
        }
        // A tint not baked yet: the untinted stretched sprite, tinted now.
        key.tint = SpriteCache::Untinted;
        const SpriteCache::Sprite sprite =
            stretched && tint != SpriteCache::Untinted
                ? _sprites->Acquire(key, picture.texture, picture.width, picture.height)
                : SpriteCache::Sprite{};
        if (sprite) {
            SDL_SetTextureColorMod(sprite.texture, ToByte(command.color.r), ToByte(command.color.g),
                                   ToByte(command.color.b));
            SDL_SetTextureAlphaMod(sprite.texture, alpha);
            SDL_RenderCopyF(r, sprite.texture, nullptr, &at);
            return;
        }
    }
    if (left <= 0 && bottom <= 0 && right <= 0 && top <= 0) {
        // A plain picture (a level picture, zoomed or not) covers whole pixels, rounded like
        // its mask, so it fills the mask exactly at every zoom.
        const SDL_FRect whole = ToWholePixels(dst);
        if (whole.w <= 0 || whole.h <= 0) return;
        if (stretched && DrawVisiblePart(picture.texture, picture.width, picture.height, whole)) {
            return;
        }
        SDL_RenderCopyF(r, picture.texture, nullptr, &whole);
        return;
    }
    DrawSliced(r, picture.texture, picture.width, picture.height, border, command.border, dst);
}

bool Renderer::InsideClip(const SDL_FRect& r) const {
    return r.x >= static_cast<float>(_clip[0]) && r.y >= static_cast<float>(_clip[1]) &&
           r.x + r.w <= static_cast<float>(_clip[0] + _clip[2]) &&
           r.y + r.h <= static_cast<float>(_clip[1] + _clip[3]);
}

bool Renderer::UsesSprite(const PictureCache::Texture& picture, const SpriteForm& form,
                          bool wholeShows) {
    const bool tinted = form.key.tint != SpriteCache::Untinted;
    const bool sliced = form.key.sourceBorder[0] > 0 || form.key.sourceBorder[1] > 0 ||
                        form.key.sourceBorder[2] > 0 || form.key.sourceBorder[3] > 0;
    // Translucent art drawn at another size or tinted, and opaque art tinted or sliced: SDL
    // would stretch and blend it through scratch surfaces on every draw. So would an opaque
    // picture only stretched (a level picture on the board at rest), which is cached once it
    // holds its size; zoomed past its mask, only its visible part is scaled into the frame.
    if (picture.hasAlpha) return form.stretched || tinted;
    return tinted || (form.stretched && (sliced || wholeShows));
}

Renderer::SpriteForm Renderer::SpriteFormOf(const UI::DrawCommand& command, int pictureWidth,
                                            int pictureHeight) const {
    SpriteForm form;
    form.dst = ToOutput(_viewport, command.rect);
    const SDL_FRect& dst = form.dst;
    // Borders in screen pixels; when the rect is smaller than its borders, they shrink to fit.
    const float left = command.border[0], bottom = command.border[1];
    const float right = command.border[2], top = command.border[3];
    float scaleX = command.borderScale, scaleY = command.borderScale;
    if ((left + right) * scaleX > dst.w && left + right > 0) scaleX = dst.w / (left + right);
    if ((top + bottom) * scaleY > dst.h && top + bottom > 0) scaleY = dst.h / (top + bottom);
    const int width = static_cast<int>(std::lround(dst.w));
    const int height = static_cast<int>(std::lround(dst.h));
    form.stretched = width != pictureWidth || height != pictureHeight;
    form.key = {&command.picture->Path().native(),
                width,
                height,
                {left, bottom, right, top},
                {left * scaleX, bottom * scaleY, right * scaleX, top * scaleY},
                TintOf(command.color)};
    return form;
}

bool Renderer::Prepare(const UI::DrawList& list, std::size_t budgetBytes) {
    UpdateViewport();
    // The work is counted in the bytes it makes (sprites composed, labels rendered): about a
    // millisecond a megabyte in software, and the same from run to run. Each item also costs
    // its own setting up, most of all a label laid out by the font renderer: counted as a
    // floor per item.
    constexpr std::size_t SpriteFloor = std::size_t{64} << 10, LabelFloor = std::size_t{256} << 10;
    std::size_t made = 0;
    bool complete = true;
    for (const UI::DrawCommand& command : list.commands) {
        if (made >= budgetBytes) {
            complete = false;
            break;
        }
        if (command.rect.width <= 0 || command.rect.height <= 0) continue;
        if (command.kind == UI::DrawCommand::Kind::Text) {
            if (!command.text.text) continue;
            const std::uint64_t rendered = _texts->Renders();
            const TextCache::Texture text = _texts->Acquire(command.text);
            if (_texts->Renders() != rendered) {
                made += std::max(LabelFloor, static_cast<std::size_t>(text.width) *
                                                 static_cast<std::size_t>(text.height) * 4);
            }
            // Its colour baked opaque, as our own loop draws it at every alpha (DrawText).
            if (_directSprites) _texts->Tinted(text, TintOf(command.color) | 0xffu);
            continue;
        }
        if (command.kind != UI::DrawCommand::Kind::Picture || !command.picture) continue;
        // A picture still on its way (decoded on the worker, uploaded in bands) is readied by
        // a later call, or at its first draws; it holds nothing up.
        const PictureCache::Texture picture = _pictures->Prepare(*command.picture);
        if (!picture.texture || !_sprites || picture.solid) continue;
        SpriteForm form = SpriteFormOf(command, picture.width, picture.height);
        // A picture wholly inside its clip (a level picture at rest in its mask) is drawn from
        // its stretched sprite; zoomed past the clip, only its visible part is scaled.
        const auto [x0, y0, x1, y1] = ClipOf(command);
        const SDL_FRect& d = form.dst;
        const bool wholeShows = d.x >= static_cast<float>(x0) && d.y >= static_cast<float>(y0) &&
                                d.x + d.w <= static_cast<float>(x1) &&
                                d.y + d.h <= static_cast<float>(y1);
        if (!UsesSprite(picture, form, wholeShows)) continue;
        // A translucent tint is likely a step of a fade, which draws the same colour baked
        // opaque with its alpha scaled (DrawPicture): that one form serves every step.
        form.key.tint |= 0xffu;
        if (form.key.tint != SpriteCache::Untinted || form.stretched) {
            const std::uint64_t composed = _sprites->Renders();
            _sprites->Prepare(form.key, picture.texture, picture.width, picture.height);
            if (_sprites->Renders() != composed) {
                made += std::max(SpriteFloor, static_cast<std::size_t>(form.key.width) *
                                                  static_cast<std::size_t>(form.key.height) * 4);
            }
        }
    }
    UpdateSpriteStats();
    return complete;
}

void Renderer::UpdateSpriteStats() {
    if (!_sprites) return;
    _stats.spritesStretched = _sprites->Renders();
    _stats.spritesEvicted = _sprites->Evictions();
    _stats.spriteBytes = _sprites->BytesInUse();
}

void Renderer::DrawSprite(SDL_Texture* sprite, const SpriteRuns& runs, const SDL_FRect& at,
                          Uint8 alpha) {
    SDL_Renderer* r = _renderer.get();
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Surface* frame = _directSprites ? FrameSurface() : nullptr;
    if (frame && SDL_LockTexture(sprite, nullptr, &pixels, &pitch) == 0) {
        // Whatever SDL still holds queued must land first: the sprite goes on top of it.
        SDL_RenderFlush(r);
        const SDL_Rect clip{_clip[0], _clip[1], _clip[2], _clip[3]};
        const auto* from = static_cast<const std::uint32_t*>(pixels);
        const SDL_Rect to{static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.w),
                          static_cast<int>(at.h)};
        if (to.w == runs.Width() && to.h == runs.Height()) {
            runs.Draw(from, pitch, frame, to.x, to.y, clip, alpha);
        } else {
            runs.DrawScaled(from, pitch, frame, to, clip, alpha);
        }
        SDL_UnlockTexture(sprite);
        ++_stats.ownBlends;
        return;
    }
    // The tint is in its pixels; an untinted sprite may carry a tint from a draw below. Faded,
    // even an opaque sprite blends.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (alpha != 255) {
        SDL_GetTextureBlendMode(sprite, &mode);
        SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureColorMod(sprite, 255, 255, 255);
    SDL_SetTextureAlphaMod(sprite, alpha);
    SDL_RenderCopyF(r, sprite, nullptr, &at);
    if (alpha != 255) SDL_SetTextureBlendMode(sprite, mode);
}

bool Renderer::DrawVisiblePart(SDL_Texture* texture, int width, int height, const SDL_FRect& dst) {
    // A zoomed picture reaches far past its mask. SDL's software renderer scales the whole
    // source into a scratch surface before clipping, so hand it only the part that shows.
    const float cx0 = static_cast<float>(_clip[0]);
    const float cy0 = static_cast<float>(_clip[1]);
    const float cx1 = cx0 + static_cast<float>(_clip[2]);
    const float cy1 = cy0 + static_cast<float>(_clip[3]);
    const float x0 = std::max(dst.x, cx0), y0 = std::max(dst.y, cy0);
    const float x1 = std::min(dst.x + dst.w, cx1), y1 = std::min(dst.y + dst.h, cy1);
    if (x1 <= x0 || y1 <= y0) return true;  // nothing of it shows
    if (x0 == dst.x && y0 == dst.y && x1 == dst.x + dst.w && y1 == dst.y + dst.h) return false;
    const float sx = static_cast<float>(width) / dst.w;
    const float sy = static_cast<float>(height) / dst.h;
    // Whole source pixels: widen the source to the pixels the visible part touches, and the
    // destination by the same amount, so the picture keeps its exact scale and position.
    const float srcX0 = std::floor((x0 - dst.x) * sx), srcY0 = std::floor((y0 - dst.y) * sy);
    const float srcX1 = std::min(std::ceil((x1 - dst.x) * sx), static_cast<float>(width));
    const float srcY1 = std::min(std::ceil((y1 - dst.y) * sy), static_cast<float>(height));
    const SDL_Rect src{static_cast<int>(srcX0), static_cast<int>(srcY0),
                       static_cast<int>(srcX1 - srcX0), static_cast<int>(srcY1 - srcY0)};
    if (src.w <= 0 || src.h <= 0) return true;
    // On whole pixels: the part reaches past the clip wherever the clip cuts it, so rounding
    // its edges leaves no gap there, and where the picture's own edge shows, it lands where
    // the whole picture's edge would.
    const SDL_FRect part = ToWholePixels(
        {dst.x + srcX0 / sx, dst.y + srcY0 / sy, (srcX1 - srcX0) / sx, (srcY1 - srcY0) / sy});
    SDL_RenderCopyF(_renderer.get(), texture, &src, &part);
    return true;
}

void Renderer::DrawText(const UI::DrawCommand& command) {
    const TextCache::Texture text = _texts->Acquire(command.text);
    if (!text.texture) return;
    const SDL_FRect box = ToOutput(_viewport, command.rect);
    // drawScale is the label's own animated scale: the texture is stretched, not re-rendered.
    const float scale = command.text.drawScale > 0 ? command.text.drawScale : 1.0f;
    const float tw = static_cast<float>(text.width) * scale;
    const float th = static_cast<float>(text.height) * scale;
    float x = box.x;
    switch (command.text.alignment) {
        case UI::TextAlignment::Left:
            break;
        case UI::TextAlignment::Center:
            x = box.x + (box.w - tw) / 2;
            break;
        case UI::TextAlignment::Right:
            x = box.x + box.w - tw;
            break;
    }
    // Whole pixels keep the glyphs sharp.
    const SDL_FRect dst{std::round(x), std::round(box.y + (box.h - th) / 2), tw, th};
    ++_stats.textDraws;
    const bool scaled = std::lround(tw) != text.width || std::lround(th) != text.height;
    if (_sprites && scaled) {
        // A label scaled by an animation (a pulsing button) comes from the sprite cache at each
        // size it holds, tint baked in, instead of SDL stretching it through a scratch surface
        // on every draw.
        _textSpriteName.assign("text:");
        for (int shift = 60; shift >= 0; shift -= 4)
            _textSpriteName += "0123456789abcdef"[(text.key >> shift) & 0xf];
        const SpriteCache::Key key{&_textSpriteName,
                                   static_cast<int>(std::lround(tw)),
                                   static_cast<int>(std::lround(th)),
                                   {0, 0, 0, 0},
                                   {0, 0, 0, 0},
                                   TintOf(command.color)};
        SDL_SetTextureColorMod(text.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(text.texture, 255);
        if (const SpriteCache::Sprite sprite =
                _sprites->Acquire(key, text.texture, text.width, text.height)) {
            DrawSprite(
                sprite.texture, *sprite.runs,
                {dst.x, dst.y, static_cast<float>(key.width), static_cast<float>(key.height)});
            return;
        }
    }
    if (_directSprites) {
        // A label's pixels with its colour baked opaque, blended by our own loop: at its own
        // size, or scaled to a step of a scaling its sprite cache has no form for; faded by the
        // draw's alpha, so a fading label keeps the pixels it baked once.
        const std::uint8_t alpha = ToByte(command.color.a);
        const std::uint32_t tint = TintOf(command.color) | 0xffu;
        SDL_Surface* frame = FrameSurface();
        const TextCache::TintedPixels tinted =
            frame ? _texts->Tinted(text, tint) : TextCache::TintedPixels{};
        if (tinted) {
            SDL_RenderFlush(_renderer.get());  // what SDL still holds queued lies below
            const SDL_Rect clip{_clip[0], _clip[1], _clip[2], _clip[3]};
            if (scaled) {
                // Truncated, as SDL sizes a stretched copy.
                const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y),
                                  static_cast<int>(tw), static_cast<int>(th)};
                tinted.runs->DrawScaled(tinted.pixels, tinted.pitch, frame, to, clip, alpha);
            } else {
                tinted.runs->Draw(tinted.pixels, tinted.pitch, frame, static_cast<int>(dst.x),
                                  static_cast<int>(dst.y), clip, alpha);
            }
            ++_stats.ownBlends;
            return;
        }
    }
    SDL_SetTextureColorMod(text.texture, ToByte(command.color.r), ToByte(command.color.g),
                           ToByte(command.color.b));
    SDL_SetTextureAlphaMod(text.texture, ToByte(command.color.a));
    SDL_RenderCopyF(_renderer.get(), text.texture, nullptr, &dst);
}

void Renderer::Flush() {
    SDL_RenderFlush(_renderer.get());
}

void Renderer::Present() {
    SDL_RenderPresent(_renderer.get());
}

std::uint32_t Renderer::ReadPixel(int x, int y) const {
    std::uint32_t pixel = 0;
    const SDL_Rect rect{x, y, 1, 1};
    SDL_RenderReadPixels(_renderer.get(), &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel;
}

std::optional<std::string> Renderer::SaveScreenshot(const std::filesystem::path& path) {
    const int w = OutputWidth(), h = OutputHeight();
    std::unique_ptr<SDL_Surface, SurfaceDeleter> shot(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!shot) return fmt::format("No {}x{} surface for the screenshot: {}", w, h, SDL_GetError());
    if (SDL_RenderReadPixels(_renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                             shot->pitch) != 0) {
        return fmt::format("The frame could not be read back: {}", SDL_GetError());
    }
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        return fmt::format("Screenshot '{}' could not be written: {}", path.string(),
                           IMG_GetError());
    }
    return std::nullopt;
}

}  // namespace Engine::Sdl
