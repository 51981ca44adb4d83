// sdl_focus_overlay.cpp -- the focus ring and the tappable spots, over the scene
#include "engine/sdl/sdl_focus_overlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene.h"

namespace wobblix::engine::sdl {

namespace {

constexpr int kWordsSize = 20;
// Texts of the spots are kept while the screens come and go; past this
// many they are made again as needed.
constexpr std::size_t kKeptWords = 96;

}  // namespace

void FocusOverlay::frame(const ScreenBox& b, int grow, int width, SDL_Color c) {
  const int x = static_cast<int>(std::lround(b.x)) - grow;
  const int y = static_cast<int>(std::lround(b.y)) - grow;
  const int w = static_cast<int>(std::lround(b.w)) + 2 * grow;
  const int h = static_cast<int>(std::lround(b.h)) + 2 * grow;
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  const SDL_Rect edges[] = {
      {x, y, w, width}, {x, y + h - width, w, width}, {x, y, width, h}, {x + w - width, y, width, h}};
  SDL_RenderFillRects(renderer_, edges, 4);
}

SDL_Texture* FocusOverlay::words(const std::string& text) {
  auto it = words_.find(text);
  if (it != words_.end()) return it->second.get();
  if (words_.size() >= kKeptWords) words_.clear();
  SurfacePtr s = fonts_.render(text, kWordsSize, SDL_Color{255, 255, 255, 255});
  TexturePtr t(s ? SDL_CreateTextureFromSurface(renderer_, s.get()) : nullptr);
  SDL_Texture* raw = t.get();
  words_.emplace(text, std::move(t));
  return raw;
}

// A thin light frame round the spot.
void FocusOverlay::spotFrame(const SceneElement& e) {
  const std::optional<ScreenBox> b = screenBoxOf(e);
  if (!b) return;
  frame(*b, 2, 4, kRingOuter);
  frame(*b, 0, 2, SDL_Color{255, 255, 255, 255});
}

// The spot's words on a dark tag, where they cover the fewest other
// buttons: to the left of a button of the right-hand column, inside the
// bottom of a large one, below a small one (above it at the bottom of the
// screen); always on the screen.
void FocusOverlay::spotWords(const SceneElement& e, const std::string& text) {
  const std::optional<ScreenBox> b = screenBoxOf(e);
  if (!b) return;
  SDL_Texture* t = words(text);
  if (t == nullptr) return;
  int tw = 0;
  int th = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  const Vec2 v = e.scene().virtualSize();
  constexpr int kPad = 4;
  const float cx = b->x + b->w / 2;
  float x = cx - tw / 2.0f;
  float y = b->y + b->h + kPad;
  if (cx > v.x * 0.9f) {
    x = b->x - tw - 3 * kPad;
    y = b->y + (b->h - th) / 2;
  } else if (b->h > 3.0f * th) {
    y = b->y + b->h - th - 2 * kPad;
  } else if (y + th + kPad > v.y) {
    y = b->y - th - 2 * kPad;
  }
  const int ix =
      std::clamp(static_cast<int>(std::lround(x)), kPad, std::max(kPad, static_cast<int>(v.x) - tw - kPad));
  const int iy =
      std::clamp(static_cast<int>(std::lround(y)), kPad, std::max(kPad, static_cast<int>(v.y) - th - kPad));
  const SDL_Rect tag{ix - kPad, iy - kPad / 2, tw + 2 * kPad, th + kPad};
  SDL_SetRenderDrawColor(renderer_, kRingOuter.r, kRingOuter.g, kRingOuter.b, 215);
  SDL_RenderFillRect(renderer_, &tag);
  const SDL_Rect at{ix, iy, tw, th};
  SDL_RenderCopy(renderer_, t, nullptr, &at);
}

void FocusOverlay::draw(Focus& focus) {
  FocusSource* source = focus.source();
  if (source == nullptr) return;
  const bool spots = focus.tappablesShown();
  if (!spots && !focus.ringShown()) return;
  // Where the last input left the screen, not where the last frame step saw it.
  focus.follow();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (spots) {
    std::vector<SceneElement*> all = source->screen().reachable;
    for (SceneElement* e : source->slots()) {
      if (e != nullptr && e->shownInTree() && !e->scene().coveredByModal(e)) all.push_back(e);
    }
    // Every frame before any words, so no frame crosses a tag.
    for (const SceneElement* e : all) spotFrame(*e);
    // Two buttons one over the other that do the same (a story's two "next"
    // arrows) are told once.
    std::vector<std::pair<std::string, ScreenBox>> told;
    for (const SceneElement* e : all) {
      const std::optional<ScreenBox> b = screenBoxOf(*e);
      if (!b) continue;
      std::string words = source->words(*e);
      const bool again = std::any_of(told.begin(), told.end(), [&](const auto& t) {
        return t.first == words && std::fabs(t.second.x - b->x) < 24 && std::fabs(t.second.y - b->y) < 24;
      });
      if (again) continue;
      spotWords(*e, words);
      told.emplace_back(std::move(words), *b);
    }
  }
  if (!focus.ringShown()) return;
  SceneElement* e = focus.focused();
  const std::optional<ScreenBox> b = e ? screenBoxOf(*e) : std::nullopt;
  if (!b) return;
  frame(*b, kRingGap + 3, 9, kRingOuter);
  frame(*b, kRingGap, 5, kRingInner);
}

}  // namespace wobblix::engine::sdl
