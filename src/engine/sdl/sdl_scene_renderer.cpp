// sdl_scene_renderer.cpp -- the walk over the scene and the drawing of each element
#include "engine/sdl/sdl_scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wobblix::engine::sdl {

namespace {

Color operator*(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Uint8 to8(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Text is re-rendered only at a few scales, so a label inside a growing
// panel does not make a new texture every frame; in between it is scaled.
float textScaleStep(float worldScale) {
  if (worldScale <= 1.0f) return 1.0f;
  return std::min(std::round(worldScale * 2) / 2, 4.0f);
}

// No alpha tween plays on the element or above it, so its alpha stays as it
// is from frame to frame.
bool steadyAlpha(const SceneElement& e) {
  for (const SceneElement* p = &e; p != nullptr; p = p->parentElement()) {
    if (const ElementTween* t = p->tweenOf(platform::TweenKind::Alpha); t && t->running()) return false;
  }
  return true;
}

}  // namespace

void SceneRenderer::collect(const SceneElement& e, const Affine2& parent, float alpha, Color tint,
                            std::optional<Clip> clip, ButtonTint* pending) {
  if (!e.shown()) return;
  Vec3 at = e.localPosition();
  if (e.shaking()) {
    const Vec2 by = e.shakeOffset();
    at = {at.x + by.x, at.y + by.y, at.z};
  }
  const Affine2 t = parent * Affine2::trs(at, e.rotation().z, e.localScale());
  const float parentAlpha = alpha;
  alpha *= e.alpha();
  if (alpha <= 0.002f) return;
  if (e.modal() && sink_ == &items_) {
    // Set aside and drawn after everything else.
    sink_ = &modalItems_;
    sink_->push_back(Item{&e, Affine2{}, alpha, e.dim(), std::nullopt, true});
    collect(e, parent, parentAlpha, tint, clip, pending);
    sink_ = &items_;
    return;
  }
  tint = tint * e.color();
  if (const ScrollViewWidget* view = e.scrollView()) {
    // The window stays where it was laid out while the content slides: in
    // the moved element's own space it sits at the clip offset.
    const Vec2 half{view->clipSize().x / 2, view->clipSize().y / 2};
    const Vec2 centre{0, view->clipOffsetY()};
    Clip window{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 corner :
         {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{-half.x, half.y}, Vec2{half.x, half.y}}) {
      const Vec2 p = t.apply({centre.x + corner.x, centre.y + corner.y});
      const float sx = virtual_.x / 2 + p.x;
      const float sy = virtual_.y / 2 - p.y;
      window = {std::min(window.x0, sx), std::min(window.y0, sy), std::max(window.x1, sx),
                std::max(window.y1, sy)};
    }
    if (clip) {
      window = {std::max(window.x0, clip->x0), std::max(window.y0, clip->y0), std::min(window.x1, clip->x1),
                std::min(window.y1, clip->y1)};
    }
    if (window.x1 <= window.x0 || window.y1 <= window.y0) return;
    clip = window;
  }
  // A button's colour tints one picture: its own, or, when it draws none
  // itself, the first one below it (the face of a button made of parts).
  ButtonTint own;
  if (const ButtonWidget* b = e.buttonWidget()) {
    own.color = b->currentColor();
    own.waiting = true;
    pending = &own;
  }
  if (e.kind() != ElementKind::Node) {
    Color mine = tint;
    if (pending != nullptr && pending->waiting) {
      mine = mine * pending->color;
      pending->waiting = false;
    }
    sink_->push_back(Item{&e, t, alpha, mine, clip});
  }
  for (const SceneElement* child : e.children()) collect(*child, t, alpha, tint, clip, pending);
}

const DrawTexture* SceneRenderer::textureOf(const Item& item, Vec2* size, float* renderScale,
                                            std::uint8_t bakedAlpha) {
  const SceneElement& e = *item.element;
  *size = e.size();
  *renderScale = 1;
  switch (e.kind()) {
    case ElementKind::Picture: {
      const PictureWidget* p = e.pictureWidget();
      if (p == nullptr || p->texture() == nullptr) return nullptr;
      const DrawTexture* tex = textures_.picture(p->texture()->name(), *size, drawnOneToOne(item));
      if (tex && (size->x < 1 || size->y < 1))
        *size = {static_cast<float>(tex->width), static_cast<float>(tex->height)};
      return tex;
    }
    case ElementKind::Sprite: {
      const SpriteWidget* s = e.spriteWidget();
      if (s == nullptr || s->spriteName().empty()) return nullptr;
      const DrawTexture* tex = textures_.sprite(s->drawnName(), *size, bakedAlpha);
      if (tex && (size->x < 1 || size->y < 1))
        *size = {static_cast<float>(tex->width), static_cast<float>(tex->height)};
      return tex;
    }
    case ElementKind::Label: {
      const LabelWidget* l = e.labelWidget();
      if (l == nullptr) return nullptr;
      const std::string text = l->text();
      if (text.empty()) return nullptr;
      const Affine2& t = item.transform;
      *renderScale = textScaleStep(std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d)));
      const int px = std::max(4, static_cast<int>(std::lround(l->fontSize * *renderScale)));
      const int wrap = e.size().x >= 1 ? static_cast<int>(std::lround(e.size().x * *renderScale)) : 0;
      const Color c = item.tint;
      const bool light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.5f;
      const DrawTexture* tex = textures_.text(text, px, wrap, l->align, light);
      if (tex)
        *size = {static_cast<float>(tex->width) / *renderScale,
                 static_cast<float>(tex->height) / *renderScale};
      return tex;
    }
    case ElementKind::Node:
      break;
  }
  return nullptr;
}

bool SceneRenderer::drawnOneToOne(const Item& item) const {
  const PictureWidget* p = item.element->pictureWidget();
  if (p == nullptr || !(p->uvRect() == UvRect{})) return false;
  const Affine2& t = item.transform;
  constexpr float kHair = 1e-4f;
  if (std::fabs(t.a - 1) > kHair || std::fabs(t.d - 1) > kHair || std::fabs(t.b) > kHair ||
      std::fabs(t.c) > kHair) {
    return false;
  }
  float sx = 0;
  float sy = 0;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  return sx == 1.0f && sy == 1.0f;
}

bool SceneRenderer::hidesAllBelow(const Item& item) {
  if (item.veil) return false;
  if (item.element->kind() != ElementKind::Picture || item.clip || item.alpha < 0.999f ||
      item.tint.a < 0.999f || outOfSight(item)) {
    return false;
  }
  const PictureWidget* p = item.element->pictureWidget();
  if (p == nullptr || !(p->uvRect() == UvRect{})) return false;
  const Affine2& t = item.transform;
  if (std::fabs(t.b) > 1e-4f || std::fabs(t.c) > 1e-4f) return false;
  Vec2 size;
  float scale = 1;
  const DrawTexture* tex = textureOf(item, &size, &scale);
  if (tex == nullptr || !tex->opaque) return false;
  const float w = std::fabs(t.a) * size.x;
  const float h = std::fabs(t.d) * size.y;
  const float cx = virtual_.x / 2 + t.tx;
  const float cy = virtual_.y / 2 - t.ty;
  return cx - w / 2 <= 0.5f && cy - h / 2 <= 0.5f && cx + w / 2 >= virtual_.x - 0.5f &&
         cy + h / 2 >= virtual_.y - 0.5f;
}

void SceneRenderer::applyClip(const std::optional<Clip>& clip) {
  auto same = [](const std::optional<Clip>& a, const std::optional<Clip>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x0 == b->x0 && a->y0 == b->y0 && a->x1 == b->x1 && a->y1 == b->y1);
  };
  if (same(clip, currentClip_)) return;
  currentClip_ = clip;
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect r{static_cast<int>(std::floor(clip->x0)), static_cast<int>(std::floor(clip->y0)),
                   static_cast<int>(std::ceil(clip->x1 - std::floor(clip->x0))),
                   static_cast<int>(std::ceil(clip->y1 - std::floor(clip->y0)))};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SceneRenderer::drawQuad(const DrawTexture& tex, const Affine2& t, Vec2 size, Vec2 offset, UvRect uv,
                             float alpha, Color tint) {
  // The part of the UV rectangle that falls on the texture (v counted up
  // from its bottom edge) draws on the matching part of the element; a
  // rectangle reaching past the texture leaves the rest empty, and so do
  // the see-through margins the cache cut off the texture.
  if (uv.w <= 0 || uv.h <= 0 || tex.width <= 0 || tex.height <= 0) return;
  const auto fw = static_cast<float>(tex.width);
  const auto fh = static_cast<float>(tex.height);
  // A texture of one period stands for the whole picture.
  const SDL_Rect kept = tex.period > 0 ? SDL_Rect{0, 0, tex.width, tex.height} : tex.kept;
  const float px0 = std::max(std::max(uv.x, 0.0f) * fw, static_cast<float>(kept.x));
  const float px1 = std::min(std::min(uv.x + uv.w, 1.0f) * fw, static_cast<float>(kept.x + kept.w));
  const float py0 = std::max((1 - std::min(uv.y + uv.h, 1.0f)) * fh, static_cast<float>(kept.y));
  const float py1 = std::min((1 - std::max(uv.y, 0.0f)) * fh, static_cast<float>(kept.y + kept.h));
  if (px1 - px0 < 0.5f || py1 - py0 < 0.5f) return;
  auto localX = [&](float px) { return -size.x / 2 + (px / fw - uv.x) / uv.w * size.x; };
  auto localY = [&](float py) { return -size.y / 2 + ((1 - py / fh) - uv.y) / uv.h * size.y; };
  const float lx0 = localX(px0);
  const float lx1 = localX(px1);
  const float ly0 = localY(py1);
  const float ly1 = localY(py0);
  const SDL_Rect src{static_cast<int>(std::lround(px0)) - kept.x, static_cast<int>(std::lround(py0)) - kept.y,
                     std::max(1, static_cast<int>(std::lround(px1 - px0))),
                     std::max(1, static_cast<int>(std::lround(py1 - py0)))};

  const Vec2 centre = t.apply({offset.x + (lx0 + lx1) / 2, offset.y + (ly0 + ly1) / 2});
  const float sx = std::hypot(t.a, t.b);
  const float sy = std::hypot(t.c, t.d);
  const float w = (lx1 - lx0) * sx;
  const float h = (ly1 - ly0) * sy;
  if (w < 0.01f || h < 0.01f) return;
  const float cx = virtual_.x / 2 + centre.x;
  const float cy = virtual_.y / 2 - centre.y;
  const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};

  const float a = alpha * tint.a;
  const bool plain = tex.opaque && a >= 0.999f;
  SDL_SetTextureBlendMode(tex.texture, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(tex.texture, to8(a));
  SDL_SetTextureColorMod(tex.texture, to8(tint.r), to8(tint.g), to8(tint.b));

  const float degrees = std::atan2(t.b, t.a) * 180 / std::numbers::pi_v<float>;
  const bool mirrored = t.a * t.d - t.b * t.c < 0;
  if (std::fabs(degrees) < 0.01f && !mirrored) {
    // On whole pixels: the software renderer drops the fractions, and a
    // rectangle a hair narrower than its source takes the scaling blit,
    // several times slower than a straight one.
    const float x0 = std::round(dst.x), y0 = std::round(dst.y);
    const SDL_FRect snapped{x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
    if (tex.period > 0) {
      // Drawn unscaled (textureOf saw to it): a copy of the period for each
      // stretch of the picture's columns it covers.
      for (int column = src.x; column < src.x + src.w;) {
        const int into = column % tex.period;
        const int run = std::min(tex.period - into, src.x + src.w - column);
        const SDL_Rect part{into, src.y, run, src.h};
        const SDL_FRect at{x0 + static_cast<float>(column - src.x), y0, static_cast<float>(run), snapped.h};
        SDL_RenderCopyF(renderer_, tex.texture, &part, &at);
        column += run;
      }
      return;
    }
    SDL_RenderCopyF(renderer_, tex.texture, &src, &snapped);
  } else {
    // y points up in the scene and down on the screen: a turn the scene
    // calls anticlockwise is anticlockwise on screen, negative for SDL.
    SDL_RenderCopyExF(renderer_, tex.texture, &src, &dst, -degrees, nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  }
}

// Whether a picture or sprite of known size falls wholly outside the screen
// (or its clip): its texture need not be made yet. The menu board waits
// below the screen for its entrance, and is drawn when it slides in.
bool SceneRenderer::outOfSight(const Item& item) const {
  const SceneElement& e = *item.element;
  if (e.kind() != ElementKind::Picture && e.kind() != ElementKind::Sprite) return false;
  const Vec2 size = e.size();
  if (size.x < 1 || size.y < 1) return false;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec2 corner : {Vec2{-size.x / 2, -size.y / 2}, Vec2{size.x / 2, -size.y / 2},
                      Vec2{-size.x / 2, size.y / 2}, Vec2{size.x / 2, size.y / 2}}) {
    const Vec2 p = item.transform.apply(corner);
    const float sx = virtual_.x / 2 + p.x;
    const float sy = virtual_.y / 2 - p.y;
    x0 = std::min(x0, sx), y0 = std::min(y0, sy), x1 = std::max(x1, sx), y1 = std::max(y1, sy);
  }
  Clip view{0, 0, virtual_.x, virtual_.y};
  if (item.clip) {
    view = {std::max(view.x0, item.clip->x0), std::max(view.y0, item.clip->y0),
            std::min(view.x1, item.clip->x1), std::min(view.y1, item.clip->y1)};
  }
  return x1 <= view.x0 || y1 <= view.y0 || x0 >= view.x1 || y0 >= view.y1;
}

std::uint8_t SceneRenderer::bakedAlpha(const Item& item) {
  const SceneElement& e = *item.element;
  if (item.alpha < 0.999f && e.kind() == ElementKind::Sprite && steadyAlpha(e)) return to8(item.alpha);
  return 255;
}

std::size_t SceneRenderer::firstShown() {
  for (std::size_t i = items_.size(); i-- > 0;) {
    if (hidesAllBelow(items_[i])) return i;
  }
  return 0;
}

void SceneRenderer::askForMade(std::size_t first) {
  textures_.setAskingOnly(true);
  for (std::size_t i = first; i < items_.size(); ++i) {
    const Item& item = items_[i];
    // Texts are let go only at the frame's end: no need to ask for them.
    if (item.veil || item.element->kind() == ElementKind::Label || outOfSight(item)) continue;
    Vec2 size;
    float scale = 1;
    textureOf(item, &size, &scale, bakedAlpha(item));
  }
  textures_.setAskingOnly(false);
}

void SceneRenderer::drawItem(const Item& item) {
  if (item.veil) {
    applyClip(std::nullopt);
    const Color c = item.tint;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, to8(c.r), to8(c.g), to8(c.b), to8(c.a * item.alpha));
    const SDL_FRect all{0, 0, virtual_.x, virtual_.y};
    SDL_RenderFillRectF(renderer_, &all);
    return;
  }
  if (outOfSight(item)) return;
  Vec2 size;
  float scale = 1;
  const SceneElement& e = *item.element;
  if (e.movable() && e.labelWidget() != nullptr) return;  // among the words
  // SDL's software renderer blends a texture that has an alpha channel under
  // an alpha modulation several times slower than one without: a sprite
  // that sits still at a partial alpha is drawn from a faded copy.
  const std::uint8_t baked = bakedAlpha(item);
  const float alpha = baked < 255 ? 1.0f : item.alpha;
  const DrawTexture* tex = textureOf(item, &size, &scale, baked);
  if (tex == nullptr) return;
  applyClip(item.clip);
  Vec2 offset;
  UvRect uv;
  if (const LabelWidget* l = e.labelWidget(); l && e.size().x >= 1) {
    // The label's box is its size; its text lines up inside it.
    if (l->align == TextAlign::Left) offset.x = -e.size().x / 2 + size.x / 2;
    if (l->align == TextAlign::Right) offset.x = e.size().x / 2 - size.x / 2;
  }
  if (const PictureWidget* p = e.pictureWidget()) uv = p->uvRect();
  const Affine2 t = tex->upright ? uprightOnScreen(item.transform, size, virtual_) : item.transform;
  drawQuad(*tex, t, size, offset, uv, alpha, item.tint);
}

const SceneElement* SceneRenderer::layerOf(const SceneElement& e) {
  const SceneElement* layer = &e;
  while (layer->parentElement() != nullptr && layer->parentElement()->parentElement() != nullptr)
    layer = layer->parentElement();
  return layer;
}

ScreenWords SceneRenderer::planWords(const Scene& scene) {
  auto nameOf = [this](const SceneElement& e) {
    const PictureWidget* p = e.pictureWidget();
    return p != nullptr && p->texture() != nullptr ? textures_.pictureLabel(p->texture()->name())
                                                   : std::string();
  };
  return planScreenWords(scene, sceneTexts_, nameOf, fitter_);
}

void SceneRenderer::drawWord(const PlacedWord& w) {
  if (w.fit.lines.empty()) return;
  float alpha = 1;
  if (w.element != nullptr) alpha = w.element->alphaInTree();
  if (alpha <= 0.002f) return;
  std::string text;
  for (const std::string& line : w.fit.lines) text += (text.empty() ? "" : "\n") + line;
  // Drawn at the size it was measured: its own lines, never broken again.
  // (The font library measures a line a little wider than its letters.)
  const int wrap = w.fit.lines.size() > 1 ? static_cast<int>(std::ceil(w.fit.w * 1.2f)) + 24 : 0;
  const bool label = w.kind == WordKind::Label;
  Color tint;
  if (label) tint = w.element->color();
  const bool light = !label || 0.3f * tint.r + 0.59f * tint.g + 0.11f * tint.b > 0.5f;
  const DrawTexture* tex = textures_.text(text, w.fit.px, wrap, TextAlign::Center, label && light, w.bold);
  if (tex == nullptr) return;
  applyClip(std::nullopt);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Color ink{1, 1, 1, 1};
  switch (w.kind) {
    case WordKind::Caption:
      SDL_SetRenderDrawColor(renderer_, 22, 26, 36, to8(150.0f / 255 * alpha));
      break;
    case WordKind::Place:
      SDL_SetRenderDrawColor(renderer_, 22, 26, 36, to8(170.0f / 255 * alpha));
      ink = {1, 240.0f / 255, 200.0f / 255, 1};
      break;
    case WordKind::Name:
      SDL_SetRenderDrawColor(renderer_, 20, 24, 34, to8(0.62f * alpha));
      break;
    case WordKind::Label:
      ink = tint;
      break;
  }
  if (!label) {
    const SDL_FRect back{std::round(w.box.x0), std::round(w.box.y0), std::round(w.box.w()),
                         std::round(w.box.h())};
    SDL_RenderFillRectF(renderer_, &back);
  }
  const float cx = (w.box.x0 + w.box.x1) / 2;
  const float cy = (w.box.y0 + w.box.y1) / 2;
  const float ox = std::round(cx - static_cast<float>(tex->width) / 2);
  const float oy = std::round(cy - static_cast<float>(tex->height) / 2);
  SDL_SetTextureBlendMode(tex->texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(tex->texture, to8(alpha * ink.a));
  SDL_SetTextureColorMod(tex->texture, to8(ink.r), to8(ink.g), to8(ink.b));
  const SDL_FRect dst{ox + static_cast<float>(tex->kept.x), oy + static_cast<float>(tex->kept.y),
                      static_cast<float>(tex->kept.w), static_cast<float>(tex->kept.h)};
  SDL_RenderCopyF(renderer_, tex->texture, nullptr, &dst);
}

void SceneRenderer::drawWords() {
  if (wordsDrawn_) return;
  wordsDrawn_ = true;
  for (const PlacedWord& w : words_.words) drawWord(w);
}

void SceneRenderer::draw(const Scene& scene) {
  virtual_ = scene.virtualSize();
  textures_.beginFrame();
  items_.clear();
  modalItems_.clear();
  sink_ = &items_;
  for (const SceneElement* root : scene.roots()) collect(*root, Affine2{}, 1, Color{}, std::nullopt, nullptr);
  items_.insert(items_.end(), modalItems_.begin(), modalItems_.end());

  // What the last frame drew and this one will not goes before anything new
  // is made, so a change of screen never holds both screens' textures.
  textures_.setAskingOnly(true);
  std::size_t first = firstShown();
  askForMade(first);
  textures_.releaseUnasked();
  first = firstShown();

  SDL_RenderSetClipRect(renderer_, nullptr);
  currentClip_.reset();
  // A picture that hides all below it paints every pixel of a window whose
  // output is the virtual screen itself (no bars beside a scaled one), so
  // clearing first would only write the frame twice.
  int outputW = 0;
  int outputH = 0;
  SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
  const bool painted = first < items_.size() && hidesAllBelow(items_[first]) &&
                       outputW == static_cast<int>(std::lround(virtual_.x)) &&
                       outputH == static_cast<int>(std::lround(virtual_.y));
  if (!painted) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  words_ = planWords(scene);
  wordsDrawn_ = false;
  wordsLayer_ = nullptr;
  for (const PlacedWord& w : words_.words) {
    if (w.element != nullptr) wordsLayer_ = layerOf(*w.element);
  }
  for (const KeepClear& k : words_.keepClear) {
    if (wordsLayer_ == nullptr && k.element != nullptr) wordsLayer_ = layerOf(*k.element);
  }
  for (std::size_t i = first; i < items_.size(); ++i) {
    // The words go over everything else of their screen (the boy, the
    // arrows, the bar), so nothing there covers them, and under the panels
    // and screens laid over it.
    if (!wordsDrawn_ && (items_[i].veil || layerOf(*items_[i].element) != wordsLayer_) && i > first &&
        layerOf(*items_[i - 1].element) == wordsLayer_) {
      drawWords();
    }
    drawItem(items_[i]);
  }
  drawWords();
  SDL_RenderSetClipRect(renderer_, nullptr);
  currentClip_.reset();
}

}  // namespace wobblix::engine::sdl
