// The SDL2 renderer: a window (accelerated when possible) or software rendering into a memory
// surface. Every primitive is drawn as SDL geometry so rotation, tint and flips need no
// per-texture state beyond the blend mode.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/PostEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/SdlBackend.h"

namespace sd {
namespace {

SDL_Color toSdl(Color c) {
    return SDL_Color{c.r8(), c.g8(), c.b8(), c.a8()};
}
// Ids start at 1 and count up, so a renderer built later can't be taken for an earlier one, even
// at the same address.
std::uint64_t nextRendererId = 1;

SDL_BlendMode toSdl(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// A frame runs beginFrame, draws, endFrame. Draws between beginPostEffect and endPostEffect land
// in capture_ and reach the screen when the effect ends. Textured draws get their SDL texture from
// upload(), which stores it in the Texture's own slot. Blend state is set again for each draw,
// because the draws leave theirs behind.
class SdlRenderer final : public Renderer {
public:
    explicit SdlRenderer(const SdlRendererConfig& cfg) : cfg_(cfg) {
        if (cfg.target == SdlRendererConfig::Target::Surface) {
            // Four bytes a pixel in the order R, G, B, A, which lets readPixels copy the rows as
            // they are. A size of 0 or less becomes 1.
            surface_ = SDL_CreateRGBSurfaceWithFormat(
                0, std::max(1, cfg.width), std::max(1, cfg.height), 32, SDL_PIXELFORMAT_RGBA32);
            if (!surface_) throw std::runtime_error(std::string("surface: ") + SDL_GetError());
            r_ = SDL_CreateSoftwareRenderer(surface_);
            // A constructor that throws doesn't run the destructor, so each failure from here on
            // releases by hand what was made before it.
            if (!r_) {
                SDL_FreeSurface(surface_);
                throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
            }
        } else {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
                throw std::runtime_error(std::string("video: ") + SDL_GetError());
            videoInit_ = true;
            // GL attributes count when the window is created, so they come before
            // SDL_CreateWindow. Flat 2D drawing needs neither depth nor stencil.
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
            Uint32 flags = SDL_WINDOW_SHOWN;
            if (cfg.resizable) flags |= SDL_WINDOW_RESIZABLE;
            if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, cfg.width, cfg.height, flags);
            if (!window_) {
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                throw std::runtime_error(std::string("window: ") + SDL_GetError());
            }
            Uint32 rflags = cfg.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
            if (cfg.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
            r_ = SDL_CreateRenderer(window_, -1, rflags);
            // A failed accelerated renderer is logged and retried in software; when software was
            // asked for in the first place there is nothing else to try.
            if (!r_ && !cfg.software) {
                Log::write("加速渲染不可用，改用软件渲染：", SDL_GetError());
                r_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            }
            if (!r_) {
                SDL_DestroyWindow(window_);
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                throw std::runtime_error(std::string("renderer: ") + SDL_GetError());
            }
        }
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        // Asked of SDL rather than taken from cfg, because the fallback above may have produced a
        // software renderer that cfg didn't request. copy(), geometry() and the glitch choose
        // their path by this flag.
        SDL_RendererInfo info{};
        software_ =
            SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // Made last, once nothing more can throw; upload() and textureBytes() dereference it
        // without a check.
        alive_ = std::make_shared<Made>();
    }

    ~SdlRenderer() override {
        // SDL_DestroyRenderer frees the renderer's textures itself, so a Texture that outlives
        // this object would otherwise destroy its handle a second time. This has to come before
        // that call.
        alive_.reset();  // texture handles left in Textures now skip their destroy
        if (capture_) SDL_DestroyTexture(capture_);
        if (stream_) SDL_DestroyTexture(stream_);
        // The renderer goes before the window or surface it draws into.
        SDL_DestroyRenderer(r_);
        if (window_) SDL_DestroyWindow(window_);
        if (surface_) SDL_FreeSurface(surface_);
        if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Window* window() const { return window_; }

    // Counts the textures made by upload(); capture_ and stream_ are not included.
    std::size_t textureBytes() const override { return alive_->bytes; }

    RendererKind kind() const override {
        return window_ ? RendererKind::Window : RendererKind::Surface;
    }
    int width() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        return w;
    }
    int height() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        return h;
    }

    void beginFrame(Color clear) override {
        // Kept for beginPostEffect, which clears its capture texture to the same colour.
        clear_ = clear;
        // The target comes first: SDL restores the screen's own clip when it returns to the
        // screen, so the clip has to be lifted after that.
        SDL_SetRenderTarget(r_, nullptr);
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetRenderDrawColor(r_, clear.r8(), clear.g8(), clear.b8(), 255);
        SDL_RenderClear(r_);
        capturing_ = false;
    }

    void endFrame() override {
        // A surface has nothing to present, but SDL may still hold queued draw commands; flushing
        // puts them into the pixels.
        if (window_)
            SDL_RenderPresent(r_);
        else
            SDL_RenderFlush(r_);
    }

    void drawQuad(const QuadDraw& q) override {
        if (q.tint.a <= 0.0f) return;
        SDL_Texture* tex = q.texture ? upload(*q.texture) : nullptr;
        // A texture that can't be uploaded skips the quad; going on with null would draw a plain
        // tinted rectangle.
        if (q.texture && !tex) return;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        // Pixels to 0..1 coordinates: on a 64 x 32 texture the source {16, 0, 16, 32} gives u 0.25
        // to 0.5 and v 0 to 1. An empty source keeps the whole texture.
        if (q.texture && !q.source.empty()) {
            const float tw = static_cast<float>(q.texture->width());
            const float th = static_cast<float>(q.texture->height());
            u0 = q.source.x / tw;
            v0 = q.source.y / th;
            u1 = (q.source.x + q.source.w) / tw;
            v1 = (q.source.y + q.source.h) / th;
        }
        // Tried before the flips below, since copy() reads them from q itself. When it returns
        // false the quad is drawn as triangles instead.
        if (software_ && tex && copy(q, tex)) return;
        // Swapping texture coordinates mirrors the picture inside the quad while its corners and
        // pivot stay where they are.
        if (q.flipX) std::swap(u0, u1);
        if (q.flipY) std::swap(v0, v1);
        // Corners relative to the pivot, which is the origin of the turn: size 100 x 40 with pivot
        // (0.5, 0.5) spans -50..50 by -20..20.
        const float x0 = -q.pivot.x * q.size.x, y0 = -q.pivot.y * q.size.y;
        const float x1 = x0 + q.size.x, y1 = y0 + q.size.y;
        const float c = std::cos(q.angle * math::kDegToRad),
                    s = std::sin(q.angle * math::kDegToRad);
        // With y pointing down a positive angle turns clockwise, the same sense SDL_RenderCopyExF
        // uses: at 90 degrees (1, 0) becomes (0, 1).
        auto pt = [&](float x, float y) {
            return SDL_FPoint{q.position.x + x * c - y * s, q.position.y + x * s + y * c};
        };
        const SDL_Color col = toSdl(q.tint);
        SDL_Vertex v[4] = {{pt(x0, y0), col, {u0, v0}},
                           {pt(x1, y0), col, {u1, v0}},
                           {pt(x1, y1), col, {u1, v1}},
                           {pt(x0, y1), col, {u0, v1}}};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        setBlend(tex, q.blend);
        geometry(tex, v, 4, idx, 6);
    }

    // SDL's software renderer blits a textured rectangle (turned or not) much faster than it
    // rasterises the same two triangles: sprites go through RenderCopy there. The tint is the
    // texture's colour and alpha modulation, set for this copy and reset after it.
    bool copy(const QuadDraw& q, SDL_Texture* tex) {
        // True means the quad is dealt with: an empty or negative size draws nothing and doesn't
        // go on to the triangle path.
        if (q.size.x <= 0 || q.size.y <= 0) return true;
        SDL_Rect src{0, 0, q.texture->width(), q.texture->height()};
        if (!q.source.empty()) src = {q.source.x, q.source.y, q.source.w, q.source.h};
        // SDL wants the turning point relative to the top-left of dst. Size 32 x 64, pivot (0.5,
        // 1) and position (100, 200) give centre (16, 64) and dst at (84, 136), so the pivot lands
        // on the position again.
        const SDL_FPoint centre{q.pivot.x * q.size.x, q.pivot.y * q.size.y};
        const SDL_FRect dst{q.position.x - centre.x, q.position.y - centre.y, q.size.x, q.size.y};
        const SDL_Color col = toSdl(q.tint);
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        setBlend(tex, q.blend);
        const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
        int rc;
        if (q.angle == 0.0f && flip == 0)
            rc = SDL_RenderCopyF(r_, tex, &src, &dst);
        else
            rc = SDL_RenderCopyExF(r_, tex, &src, &dst, q.angle, &centre,
                                   static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        return rc == 0;
    }

    void fillRect(const Rect& rect, Color color, BlendMode blend) override {
        if (color.a <= 0.0f) return;
        // SDL keeps one blend mode and one colour for plain drawing, so both are set here whatever
        // the previous draw used.
        SDL_SetRenderDrawBlendMode(r_, toSdl(blend));
        SDL_SetRenderDrawColor(r_, color.r8(), color.g8(), color.b8(), color.a8());
        SDL_FRect fr{rect.x, rect.y, rect.w, rect.h};
        SDL_RenderFillRectF(r_, &fr);
    }

    void fillBackground(Color color) override {
        // A clear overwrites the whole current target and ignores the clip. During a post effect
        // that target is the capture texture.
        SDL_SetRenderDrawColor(r_, color.r8(), color.g8(), color.b8(), 255);
        SDL_RenderClear(r_);
    }

    void drawLine(Vec2 a, Vec2 b, float width, Color color) override {
        Vec2 d = b - a;
        float len = d.length();
        // Also keeps the division by len below away from zero; a line whose ends coincide draws
        // nothing.
        if (len < 1e-4f || color.a <= 0.0f) return;
        // Half the width at right angles to the line, at least half a pixel. From (0, 0) to (10,
        // 0) with width 4, n is (0, 2) and the corners run from y = 2 to y = -2.
        Vec2 n = Vec2{-d.y, d.x} / len * (std::max(width, 1.0f) * 0.5f);
        const SDL_Color col = toSdl(color);
        SDL_Vertex v[4] = {{{a.x + n.x, a.y + n.y}, col, {0, 0}},
                           {{b.x + n.x, b.y + n.y}, col, {0, 0}},
                           {{b.x - n.x, b.y - n.y}, col, {0, 0}},
                           {{a.x - n.x, a.y - n.y}, col, {0, 0}}};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        setBlend(nullptr, BlendMode::Alpha);
        // Calls SDL directly because the cutting in geometry() concerns textured triangles alone.
        SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
    }

    void drawTriangles(std::span<const Vertex> vertices, const Texture* texture,
                       std::span<const int> indices, BlendMode blend) override {
        if (vertices.empty()) return;
        SDL_Texture* tex = texture ? upload(*texture) : nullptr;
        if (texture && !tex) return;
        // A member rather than a local, so its memory is reused from call to call.
        scratch_.resize(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const Vertex& v = vertices[i];
            scratch_[i] = {{v.position.x, v.position.y}, toSdl(v.color), {v.uv.x, v.uv.y}};
        }
        setBlend(tex, blend);
        // Without indices SDL takes the vertices three at a time in order.
        geometry(tex, scratch_.data(), static_cast<int>(scratch_.size()),
                 indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    }

    // SDL's software rasteriser samples textured triangles about 2000 pixels across or more
    // outside their texture (garbage over a full-screen image on a wide screen). There such
    // triangles are cut into smaller ones; the mapping is affine, so the picture is the same.
    void geometry(SDL_Texture* tex, const SDL_Vertex* v, int n, const int* idx, int ni) {
        // Measures the bounding box, so a long thin triangle counts as big when either side passes
        // the limit.
        auto big = [](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
            const float x0 = std::min({a.position.x, b.position.x, c.position.x});
            const float x1 = std::max({a.position.x, b.position.x, c.position.x});
            const float y0 = std::min({a.position.y, b.position.y, c.position.y});
            const float y1 = std::max({a.position.y, b.position.y, c.position.y});
            return x1 - x0 > kSoftwareSpan || y1 - y0 > kSoftwareSpan;
        };
        const int count = idx ? ni : n;
        // One big triangle is enough to send the whole batch through cut(), which keeps the
        // triangles in one draw call and in their order.
        bool split = false;
        if (software_ && tex)
            for (int t = 0; t + 2 < count && !split; t += 3) {
                const int a = idx ? idx[t] : t, b = idx ? idx[t + 1] : t + 1,
                          c = idx ? idx[t + 2] : t + 2;
                split = big(v[a], v[b], v[c]);
            }
        if (!split) {
            SDL_RenderGeometry(r_, tex, v, n, idx, ni);
            return;
        }
        split_.clear();
        // The pieces are written out as plain vertices, hence no index list in the call below. One
        // or two leftover vertices at the end are ignored.
        for (int t = 0; t + 2 < count; t += 3) {
            const int a = idx ? idx[t] : t, b = idx ? idx[t + 1] : t + 1,
                      c = idx ? idx[t + 2] : t + 2;
            cut(v[a], v[b], v[c], 0, big);
        }
        SDL_RenderGeometry(r_, tex, split_.data(), static_cast<int>(split_.size()), nullptr, 0);
    }

    template <class Big>
    void cut(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth, Big& big) {
        // Each level halves both extents and makes four triangles: 4000 pixels becomes 2000, then
        // 1000, so it stops at depth 2 with 16 pieces. The depth limit caps one triangle at 4096
        // pieces, and six halvings bring 65536 pixels down to 1024.
        if (depth >= 6 || !big(a, b, c)) {
            split_.insert(split_.end(), {a, b, c});
            return;
        }
        // Gives the same result for (p, q) and (q, p), so two triangles that share an edge cut it
        // at the same point and leave no gap.
        auto mid = [](const SDL_Vertex& p, const SDL_Vertex& q) {
            // Added as int, so 255 and 255 give 511 / 2 = 255 without wrapping.
            auto avg = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
            return SDL_Vertex{
                {(p.position.x + q.position.x) * 0.5f, (p.position.y + q.position.y) * 0.5f},
                {avg(p.color.r, q.color.r), avg(p.color.g, q.color.g), avg(p.color.b, q.color.b),
                 avg(p.color.a, q.color.a)},
                {(p.tex_coord.x + q.tex_coord.x) * 0.5f, (p.tex_coord.y + q.tex_coord.y) * 0.5f}};
        };
        // Three corner triangles plus the middle one cover the original exactly.
        const SDL_Vertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        cut(a, ab, ca, depth + 1, big);
        cut(ab, b, bc, depth + 1, big);
        cut(ca, bc, c, depth + 1, big);
        cut(ab, bc, ca, depth + 1, big);
    }
    // Well below the size at which the bad sampling begins.
    static constexpr float kSoftwareSpan = 1024.0f;  // screen pixels

    void beginPostEffect() override {
        const int w = width(), h = height();
        // A capture of the old size would be stretched over the resized screen, so it is made
        // again.
        if (capture_ && (captureW_ != w || captureH_ != h)) {
            SDL_DestroyTexture(capture_);
            capture_ = nullptr;
        }
        if (!capture_) {
            capture_ =
                SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
            captureW_ = w;
            captureH_ = h;
            // On failure capturing_ is not set: the scene goes on drawing straight to the screen
            // and endPostEffect has nothing to do. The next call tries again.
            if (!capture_) {
                Log::write("屏幕特效不可用：", SDL_GetError());
                return;
            }
        }
        SDL_SetRenderTarget(r_, capture_);
        // The texture still holds the previous capture, or undefined pixels when new, so it gets
        // the frame's background first.
        SDL_SetRenderDrawColor(r_, clear_.r8(), clear_.g8(), clear_.b8(), 255);
        SDL_RenderClear(r_);
        capturing_ = true;
    }

    void endPostEffect(const PostEffect& effect) override {
        if (!capturing_) return;
        capturing_ = false;
        // Back to the screen before lifting its clip, as in beginFrame; a clip left on would cut
        // the copied picture.
        SDL_SetRenderTarget(r_, nullptr);
        SDL_RenderSetClipRect(r_, nullptr);
        if (effect.enabled() && effect.kind() == "AnalogGlitch") {
            const detail::GlitchFrame g(effect, captureW_, captureH_);
            // A glitch at rest skips the slow read-back, since drawAnalogGlitch then makes one
            // plain copy. It is also the way out when glitchOnCpu fails.
            if (!(software_ && !g.atRest() && glitchOnCpu(g)))
                detail::drawAnalogGlitch(r_, capture_, captureW_, captureH_, effect);
        } else {
            // No blending: the capture's alpha may be below 255 after the scene's draws, and the
            // screen beneath would show through.
            SDL_SetTextureBlendMode(capture_, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(r_, capture_, nullptr, nullptr);
        }
        // drawAnalogGlitch can leave the draw blend mode at NONE.
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    }

    // The software renderer's glitch: the captured pixels are read once, moved on the CPU and
    // copied back in one go (see SdlGlitch.cpp). False when SDL refuses a step; the strips
    // then draw it.
    bool glitchOnCpu(const detail::GlitchFrame& g) {
        const int w = captureW_, h = captureH_;
        glitchIn_.resize(static_cast<std::size_t>(w) * h);
        glitchOut_.resize(glitchIn_.size());
        // SDL_RenderReadPixels reads the current target, so the capture is bound for the read. The
        // screen is bound again before the result is checked, so a failure doesn't leave later
        // draws in the capture.
        SDL_SetRenderTarget(r_, capture_);
        const int read =
            SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, glitchIn_.data(), w * 4);
        SDL_SetRenderTarget(r_, nullptr);
        if (read != 0) return false;
        detail::glitchPixels(glitchIn_.data(), glitchOut_.data(), w, h, g);
        // The upload below covers w x h pixels, so a texture of another size can't be reused.
        if (stream_ && (streamW_ != w || streamH_ != h)) {
            SDL_DestroyTexture(stream_);
            stream_ = nullptr;
        }
        if (!stream_) {
            stream_ =
                SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
            streamW_ = w;
            streamH_ = h;
            if (!stream_) return false;
        }
        // A false from here on leaves nothing to undo: the strips clear the screen to black before
        // they draw.
        if (SDL_UpdateTexture(stream_, nullptr, glitchOut_.data(), w * 4) != 0) return false;
        SDL_SetTextureBlendMode(stream_, SDL_BLENDMODE_NONE);
        return SDL_RenderCopy(r_, stream_, nullptr, nullptr) == 0;
    }

    bool readPixels(Image& out) override {
        // While capturing, the picture is in the capture texture and the screen isn't complete
        // yet.
        if (capturing_) return false;
        // Queued draws have to reach the surface before its memory is read directly.
        SDL_RenderFlush(r_);
        if (surface_) {
            out = Image(surface_->w, surface_->h);
            SDL_LockSurface(surface_);
            // Row by row, because the surface's pitch may be wider than w * 4 while the image's
            // rows are packed.
            for (int y = 0; y < surface_->h; ++y) {
                const auto* row =
                    static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
                std::copy(row, row + surface_->w * 4, out.data() + y * surface_->w * 4);
            }
            SDL_UnlockSurface(surface_);
        } else {
            // SDL leaves a window's back buffer undefined after a present, so the read belongs
            // before endFrame. out is replaced even when the read then fails.
            out = Image(width(), height());
            if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(),
                                     out.width() * 4) != 0) {
                Log::write("读取画面失败：", SDL_GetError());
                return false;
            }
        }
        // The frame is opaque whatever the blending left in its alpha channel.
        for (int i = 0; i < out.width() * out.height(); ++i) out.data()[i * 4 + 3] = 255;
        return true;
    }

protected:
    void applyClip(const IntRect* rect) override {
        if (!rect) {
            SDL_RenderSetClipRect(r_, nullptr);
            return;
        }
        // Negative sizes are held at 0, so SDL gets no inverted rectangle.
        SDL_Rect r{rect->x, rect->y, std::max(0, rect->w), std::max(0, rect->h)};
        SDL_RenderSetClipRect(r_, &r);
    }

private:
    void setBlend(SDL_Texture* tex, BlendMode b) {
        // SDL geometry takes its blend mode from the texture when there is one and from the
        // renderer's draw state otherwise.
        if (tex)
            SDL_SetTextureBlendMode(tex, toSdl(b));
        else
            SDL_SetRenderDrawBlendMode(r_, toSdl(b));
    }

    // The SDL texture for a Texture, created or refreshed when its pixels changed: only the
    // rectangle that changed when this renderer's copy is the last one uploaded.
    SDL_Texture* upload(const Texture& t) {
        Texture::BackendSlot& slot = t.backendSlot();
        // An SDL texture works with the renderer that made it, so a handle left by another
        // renderer counts as none.
        auto* tex = slot.owner == id_ ? static_cast<SDL_Texture*>(slot.handle.get()) : nullptr;
        if (tex && slot.version == t.version()) return tex;
        // Callers treat null as nothing to draw.
        if (t.width() <= 0 || t.height() <= 0) return nullptr;
        const IntRect whole{0, 0, t.width(), t.height()};
        if (tex) {
            int w = 0, h = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
            // An SDL texture can't change size; when the sizes differ, a new one is made below.
            if (w == t.width() && h == t.height()) {
                // The changed rectangle is relative to the last upload by whichever renderer made
                // it. If this copy holds version 3 and another renderer has since uploaded version
                // 4, that rectangle may miss the step from 3 to 4, so the whole image is written.
                write(tex, t,
                      slot.version == t.uploadedVersion() ? t.changedSinceUpload() : whole);
                slot.version = t.version();
                t.markUploaded();
                releaseIfWindow(t);
                return tex;
            }
        }
        SDL_Texture* created = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32,
                                                 SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
        if (!created) {
            Log::write("纹理创建失败：", t.name(), " ", SDL_GetError());
            return nullptr;
        }
        write(created, t, whole);
        SDL_SetTextureScaleMode(created, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(created, SDL_BLENDMODE_BLEND);
        const std::size_t bytes = static_cast<std::size_t>(t.width()) * t.height() * 4;
        alive_->bytes += bytes;
        // Weak, so that Textures holding handles don't keep the count alive after the renderer is
        // gone.
        std::weak_ptr<Made> alive = alive_;
        slot.owner = id_;
        slot.version = t.version();
        // Assigning the handle drops the old one, whose own deleter frees the replaced texture and
        // takes its bytes off the count.
        slot.handle = std::shared_ptr<void>(created, [alive, bytes](void* p) {
            if (auto made = alive.lock()) {
                made->bytes -= bytes;
                SDL_DestroyTexture(static_cast<SDL_Texture*>(p));
            }
        });
        t.markUploaded();
        releaseIfWindow(t);
        return created;
    }

    // Puts `rect` of the texture's pixels into `tex`. RGBA pixels go straight from the image;
    // coverage is widened to RGBA a band of rows at a time (no full-size copy).
    void write(SDL_Texture* tex, const Texture& t, const IntRect& rect) {
        if (rect.empty()) return;
        if (!t.isCoverage()) {
            const Image& img = t.image();
            const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
            // Starts at the rectangle's first pixel but steps by the full image width, since the
            // rows lie inside the larger image.
            SDL_UpdateTexture(tex, &r,
                              img.data() + (static_cast<std::size_t>(rect.y) * t.width() + rect.x) * 4,
                              t.width() * 4);
            return;
        }
        constexpr std::size_t kBandBytes = 256 * 1024;
        // A rectangle 1024 wide takes 4096 bytes a row, so a band has 64 rows. A row larger than
        // the band size still gets a band of one.
        const int rows = std::max(1, static_cast<int>(kBandBytes / (static_cast<std::size_t>(rect.w) * 4)));
        widened_.resize(static_cast<std::size_t>(rect.w) * 4 * std::min(rows, rect.h));
        for (int y = rect.y; y < rect.y + rect.h; y += rows) {
            // The last band is cut to the rows that remain: 100 rows in bands of 64 gives 64 and
            // 36.
            const IntRect band{rect.x, y, rect.w, std::min(rows, rect.y + rect.h - y)};
            t.copyRgba(band, widened_.data(), rect.w * 4);
            const SDL_Rect r{band.x, band.y, band.w, band.h};
            SDL_UpdateTexture(tex, &r, widened_.data(), rect.w * 4);
        }
    }

    // A window's textures live in the graphics driver: art that can be loaded again lets go
    // of its own copy of the pixels.
    void releaseIfWindow(const Texture& t) const {
        if (cfg_.target == SdlRendererConfig::Target::Window) t.releaseImage();
    }

    SdlRendererConfig cfg_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* r_ = nullptr;
    // Set once SDL_InitSubSystem succeeds, so the destructor gives back exactly the one reference
    // it took.
    bool videoInit_ = false;
    // What this renderer made for Textures; handles left in Textures when it is gone see it
    // expired and skip their destroy.
    struct Made {
        std::size_t bytes = 0;
    };
    std::shared_ptr<Made> alive_;
    std::uint64_t id_ = nextRendererId++;
    std::vector<SDL_Vertex> scratch_;
    std::vector<SDL_Vertex> split_;
    std::vector<std::uint8_t> widened_;  // coverage widened to RGBA for an upload
    bool software_ = false;
    SDL_Texture* capture_ = nullptr;
    int captureW_ = 0, captureH_ = 0;
    // True while draws go to capture_.
    bool capturing_ = false;
    Color clear_ = Color::black();
    SDL_Texture* stream_ = nullptr;  // the software glitch's picture
    int streamW_ = 0, streamH_ = 0;
    std::vector<std::uint32_t> glitchIn_, glitchOut_;
};

}  // namespace

// Throws std::runtime_error when SDL can't provide the surface, window or renderer.
std::unique_ptr<Renderer> createSdlRenderer(const SdlRendererConfig& config) {
    return std::make_unique<SdlRenderer>(config);
}

SDL_Window* detail::sdlWindowOf(Renderer& renderer) {
    // The cast below relies on Window being reported by SdlRenderer alone. The window stays owned
    // by the renderer and dies with it.
    if (renderer.kind() != RendererKind::Window) return nullptr;
    return static_cast<SdlRenderer&>(renderer).window();
}

}  // namespace sd
