// screen_words.cpp -- reading the words and the things to keep clear off the
// scene, and finding each word a free spot
#include "engine/screen_words.h"

#include <algorithm>
#include <cmath>

#include "engine/affine.h"
#include "engine/scene.h"

namespace wobblix::engine {

float ScreenRect::distanceTo(const ScreenRect& o) const {
  const float dx = std::max({0.0f, o.x0 - x1, x0 - o.x1});
  const float dy = std::max({0.0f, o.y0 - y1, y0 - o.y1});
  return std::hypot(dx, dy);
}

namespace {

using S = WordStyle;

// The screen box of an element-local rectangle centred at c, w × h.
ScreenRect boxOf(const Affine2& t, Vec2 c, Vec2 size, Vec2 screen) {
  ScreenRect b{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vec2 k : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{-1, 1}, Vec2{1, 1}}) {
    const Vec2 p = t.apply({c.x + k.x * size.x / 2, c.y + k.y * size.y / 2});
    const float sx = screen.x / 2 + p.x;
    const float sy = screen.y / 2 - p.y;
    b = {std::min(b.x0, sx), std::min(b.y0, sy), std::max(b.x1, sx), std::max(b.y1, sy)};
  }
  return b;
}

float scaleOf(const Affine2& t) {
  return std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
}

struct Reading {
  std::vector<PlacedWord> labels;
  std::vector<PlacedWord> names;
  std::vector<KeepClear> keepClear;
  std::vector<ScreenRect> things;  // pictures of things: better left uncovered
};

class Reader {
 public:
  Reader(const Scene& scene, const std::function<std::string(const SceneElement&)>& nameOf)
      : screen_(scene.virtualSize()), nameOf_(nameOf) {}

  void walk(const SceneElement& e, const Affine2& parent, float alpha) {
    // An open panel is drawn over everything on its veil: what it covers
    // is out of play, and its own words are laid out by the layout.
    if (!e.shown() || e.modal()) return;
    const Affine2 t = parent * Affine2::trs(e.localPosition(), e.rotation().z, e.localScale());
    alpha *= e.alpha();
    if (e.buttonWidget() != nullptr && e.box()) {
      out.keepClear.push_back({boxOf(t, {0, 0}, *e.box(), screen_), &e});
    }
    if (const auto& clear = e.keepClear(); clear && alpha > 0.002f) {
      const Vec2 size = clear->size.x > 0 ? clear->size : e.size();
      out.keepClear.push_back({boxOf(t, clear->centre, size, screen_), &e});
    }
    if (alpha > 0.002f) readWords(e, t);
    for (const SceneElement* child : e.children()) walk(*child, t, alpha);
  }

  Reading out;

 private:
  void readWords(const SceneElement& e, const Affine2& t) {
    if (const LabelWidget* l = e.labelWidget(); l != nullptr && e.movable()) {
      std::string text = l->key().empty() ? std::string() : l->text();
      if (text.empty()) return;
      PlacedWord w;
      w.kind = WordKind::Label;
      w.text = std::move(text);
      w.element = &e;
      const float px = l->fontSize * scaleOf(t);
      w.thing = boxOf(t, {0, 0}, {px, px}, screen_);
      w.fit.px = static_cast<int>(std::lround(px));
      out.labels.push_back(std::move(w));
      return;
    }
    if (e.pictureWidget() == nullptr) return;
    const Vec2 size = e.size();
    if (size.x < 1 || size.y < 1) return;
    std::string name = nameOf_(e);
    if (name.empty()) return;
    // A named picture is a placeholder, drawn where uprightOnScreen puts it.
    const ScreenRect thing = boxOf(uprightOnScreen(t, size, screen_), {0, 0}, size, screen_);
    out.things.push_back(thing);
    PlacedWord w;
    w.kind = WordKind::Name;
    w.text = std::move(name);
    w.element = &e;
    w.thing = thing;
    out.names.push_back(std::move(w));
  }

  Vec2 screen_;
  const std::function<std::string(const SceneElement&)>& nameOf_;
};

class Planner {
 public:
  Planner(Vec2 screen, TextFitter& fitter, Reading& r) : screen_(screen), fitter_(fitter), r_(r) {
    for (const KeepClear& k : r.keepClear) hard_.push_back(k.box);
  }

  void caption(const std::string& text) {
    if (text.empty()) return;
    PlacedWord w;
    w.kind = WordKind::Caption;
    w.text = text;
    w.bold = true;
    const float span = S::kFreeRight - S::kFreeLeft;
    const float mid = (S::kFreeLeft + S::kFreeRight) / 2;
    // Wide in the upper middle, where the cell pictures leave room; on a
    // crowded screen narrower, taller or further down.
    for (float width : {span * 0.84f, span * 0.62f}) {
      for (int px : sizes(S::kCaptionMax, S::kCaptionMin)) {
        w.fit = fitter_.fit(text, px, px, width - 2 * kCaptionPadX, 230 - 2 * kCaptionPadY, true);
        if (!w.fit.fits) continue;
        const float bw = w.fit.w + 2 * kCaptionPadX;
        const float bh = w.fit.h + 2 * kCaptionPadY;
        std::vector<ScreenRect> spots;
        for (float dy : offsets(0, 560, 12)) {
          const float top = 235 - bh / 2 + dy;
          for (float x0 : {mid - bw / 2, S::kFreeLeft, S::kFreeRight - bw})
            spots.push_back({x0, top, x0 + bw, top + bh});
        }
        if (settle(w, spots)) return;
      }
    }
    fallback(w, text, S::kCaptionMin, span * 0.84f - 2 * kCaptionPadX, kCaptionPadX, kCaptionPadY, 235);
  }

  void label(PlacedWord w) {
    const int base = std::max(S::kLabelMin, w.fit.px);
    const float cx = (w.thing.x0 + w.thing.x1) / 2;
    const float cy = (w.thing.y0 + w.thing.y1) / 2;
    for (int px : sizes(base, S::kLabelMin)) {
      w.fit = fitter_.fit(w.text, px, px, 420, 3.5f * static_cast<float>(px), false);
      if (!w.fit.fits) continue;
      std::vector<ScreenRect> spots;
      // Where the content put it, then ever further round it.
      for (float d = 0; d <= 200; d += 16) {
        for (Vec2 k : {Vec2{0, 0}, Vec2{0, 1}, Vec2{0, -1}, Vec2{1, 0}, Vec2{-1, 0}, Vec2{1, 1}, Vec2{-1, 1},
                       Vec2{1, -1}, Vec2{-1, -1}}) {
          if (d == 0 && (k.x != 0 || k.y != 0)) continue;
          const float x = cx + k.x * d, y = cy + k.y * d;
          spots.push_back({x - w.fit.w / 2, y - w.fit.h / 2, x + w.fit.w / 2, y + w.fit.h / 2});
        }
      }
      if (settle(w, spots)) return;
    }
    fallback(w, w.text, S::kLabelMin, 420, 0, 0, cy, cx);
  }

  void name(PlacedWord w) {
    const float width = std::clamp(w.thing.w(), 150.0f, 300.0f);
    const float cx = (w.thing.x0 + w.thing.x1) / 2;
    const float cy = (w.thing.y0 + w.thing.y1) / 2;
    for (int px : sizes(S::kNameMax, S::kNameMin)) {
      w.fit = fitter_.fit(w.text, px, px, width, 4.5f * static_cast<float>(px), false);
      if (!w.fit.fits) continue;
      const float bw = w.fit.w + 2 * S::kNamePadX;
      const float bh = w.fit.h + 2 * S::kNamePadY;
      std::vector<ScreenRect> spots;
      // Under the thing, clear of the button on its middle; then above it,
      // beside it, and a little further off, never far from it.
      for (float gap : {6.0f, 20.0f, 36.0f, 56.0f}) {
        for (float slide : {0.0f, -0.5f, 0.5f}) {
          const float x0 = cx - bw / 2 + slide * bw;
          spots.push_back({x0, w.thing.y1 + gap, x0 + bw, w.thing.y1 + gap + bh});
          spots.push_back({x0, w.thing.y0 - gap - bh, x0 + bw, w.thing.y0 - gap});
        }
        for (float slide : {0.0f, -0.5f, 0.5f}) {
          const float y0 = cy - bh / 2 + slide * bh * 2;
          spots.push_back({w.thing.x1 + gap, y0, w.thing.x1 + gap + bw, y0 + bh});
          spots.push_back({w.thing.x0 - gap - bw, y0, w.thing.x0 - gap, y0 + bh});
        }
      }
      // A thing larger than the room round it: its name on its own lower part.
      for (float inset : {8.0f, 40.0f, 80.0f}) {
        spots.push_back({cx - bw / 2, w.thing.y1 - inset - bh, cx + bw / 2, w.thing.y1 - inset});
      }
      if (settle(w, spots, /*avoidThings=*/false)) return;
    }
    fallback(w, w.text, S::kNameMin, width, S::kNamePadX, S::kNamePadY, w.thing.y1 + 6 + 12, cx);
  }

  void place(const std::string& text) {
    if (text.empty()) return;
    PlacedWord w;
    w.kind = WordKind::Place;
    w.text = text;
    w.bold = true;
    const float span = S::kFreeRight - S::kFreeLeft;
    for (int px : sizes(S::kPlaceMax, S::kPlaceMin)) {
      w.fit = fitter_.fit(text, px, px, span * 0.6f - 2 * S::kCardPadX, 2.6f * static_cast<float>(px), true);
      if (!w.fit.fits) continue;
      const float bw = w.fit.w + 2 * S::kCardPadX;
      const float bh = w.fit.h + 2 * S::kCardPadY;
      const float bottom = screen_.y - 10;
      // In a bottom corner, below the scene; the top corners when the
      // bottom is taken.
      std::vector<ScreenRect> spots;
      for (float lift : {0.0f, 24.0f, 48.0f}) {
        spots.push_back({S::kFreeLeft, bottom - bh - lift, S::kFreeLeft + bw, bottom - lift});
        spots.push_back({S::kFreeRight - bw, bottom - bh - lift, S::kFreeRight, bottom - lift});
      }
      spots.push_back({S::kFreeLeft, 10, S::kFreeLeft + bw, 10 + bh});
      spots.push_back({S::kFreeRight - bw, 10, S::kFreeRight, 10 + bh});
      if (settle(w, spots)) return;
    }
    fallback(w, text, S::kPlaceMin, span * 0.6f - 2 * S::kCardPadX, S::kCardPadX, S::kCardPadY,
             screen_.y - 30, S::kFreeLeft + 100);
  }

  std::vector<PlacedWord> placed;

 private:
  static constexpr float kCaptionPadX = 24, kCaptionPadY = 14;

  static std::vector<int> sizes(int from, int to) {
    std::vector<int> out;
    for (int px = from; px > to; px = std::max(to, px * 9 / 10)) out.push_back(px);
    out.push_back(to);
    return out;
  }
  // 0, then step, -step, 2 step, ... up to most each way.
  static std::vector<float> offsets(float from, float most, float step) {
    std::vector<float> out{from};
    for (float d = step; d <= most; d += step) {
      out.push_back(from + d);
      out.push_back(from - d);
    }
    return out;
  }

  [[nodiscard]] bool inside(const ScreenRect& b) const {
    return b.x0 >= S::kFreeLeft - 0.5f && b.x1 <= S::kFreeRight + 0.5f && b.y0 >= 4 && b.y1 <= screen_.y - 4;
  }
  [[nodiscard]] bool free(const ScreenRect& b, bool avoidThings) const {
    if (!inside(b)) return false;
    for (const ScreenRect& h : hard_) {
      if (b.overlaps(h, S::kGap)) return false;
    }
    for (const PlacedWord& p : placed) {
      if (b.overlaps(p.box, S::kGap)) return false;
    }
    if (avoidThings) {
      for (const ScreenRect& t : r_.things) {
        if (b.overlaps(t)) return false;
      }
    }
    return true;
  }

  // The first spot free of everything, else the first free of all but the
  // pictures of things.
  bool settle(PlacedWord& w, const std::vector<ScreenRect>& spots, bool avoidThings = true) {
    for (bool strict : {avoidThings, false}) {
      for (const ScreenRect& s : spots) {
        if (!free(s, strict)) continue;
        w.box = s;
        w.clear = true;
        placed.push_back(w);
        return true;
      }
      if (!avoidThings) break;
    }
    return false;
  }

  // Nowhere free: the smallest size where the word would have gone, marked
  // as not clear (the tests fail on it; a player still reads it).
  void fallback(PlacedWord& w, const std::string& text, int px, float width, float padX, float padY, float cy,
                float cx = (S::kFreeLeft + S::kFreeRight) / 2) {
    w.fit = fitter_.fit(text, px, px, width, 1e4f, w.bold);
    const float bw = w.fit.w + 2 * padX;
    const float bh = w.fit.h + 2 * padY;
    const float x0 = std::clamp(cx - bw / 2, S::kFreeLeft, std::max(S::kFreeLeft, S::kFreeRight - bw));
    const float y0 = std::clamp(cy - bh / 2, 4.0f, std::max(4.0f, screen_.y - 4 - bh));
    w.box = {x0, y0, x0 + bw, y0 + bh};
    w.clear = false;
    placed.push_back(w);
  }

  Vec2 screen_;
  TextFitter& fitter_;
  Reading& r_;
  std::vector<ScreenRect> hard_;
};

}  // namespace

ScreenWords planScreenWords(const Scene& scene, const SceneTexts& texts,
                            const std::function<std::string(const SceneElement&)>& nameOf,
                            TextFitter& fitter) {
  Reader reader(scene, nameOf);
  for (const SceneElement* root : scene.roots()) reader.walk(*root, Affine2{}, 1);
  Reading& r = reader.out;
  Planner p(scene.virtualSize(), fitter, r);
  p.caption(texts.caption);
  for (PlacedWord& w : r.labels) p.label(std::move(w));
  for (PlacedWord& w : r.names) p.name(std::move(w));
  p.place(texts.place);
  return {std::move(p.placed), std::move(r.keepClear)};
}

}  // namespace wobblix::engine
