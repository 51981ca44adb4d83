// screen_words.h -- where the words of a screen go: the caption, the place,
// the content's labels and the names of things, kept clear of each other, of
// the buttons, of the banners and of the boy's head
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace wobblix::engine {

class Scene;
class SceneElement;

// A box on the screen in virtual pixels, x right and y down from the
// top-left corner.
struct ScreenRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  [[nodiscard]] float w() const { return x1 - x0; }
  [[nodiscard]] float h() const { return y1 - y0; }
  [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
  // They share more than a hair (gap pixels apart still counts as touching).
  [[nodiscard]] bool overlaps(const ScreenRect& o, float gap = 0) const {
    return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
  }
  [[nodiscard]] ScreenRect grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
  // The gap between the boxes, 0 when they meet.
  [[nodiscard]] float distanceTo(const ScreenRect& o) const;
};

// Breaks and measures text in the backend's fonts. Lines break between
// words (between any two letters in Chinese and Japanese); a word is never
// cut: a text with a word wider than the line does not fit at that size.
class TextFitter {
 public:
  struct Fit {
    int px = 0;                      // the letters' size
    std::vector<std::string> lines;  // as they are drawn, top to bottom
    float w = 0, h = 0;              // the lines' box
    bool fits = false;               // within the width and height asked for
  };
  virtual ~TextFitter() = default;
  // The largest size from maxPx down to minPx at which the text fits
  // maxWidth × maxHeight; at minPx whatever it gives, with fits false.
  virtual Fit fit(std::string_view text, int maxPx, int minPx, float maxWidth, float maxHeight,
                  bool bold) = 0;
};

enum class WordKind {
  Caption,  // what happens in the scene, in the upper middle
  Label,    // a text the content put at a spot of the scene
  Name,     // the name of a thing, next to it
  Place,    // where the boy is, in a bottom corner
};

// One text of the screen and where it went.
struct PlacedWord {
  WordKind kind = WordKind::Name;
  std::string text;
  const SceneElement* element = nullptr;  // the label or the thing named
  ScreenRect thing;                       // the thing a name names, or where the content put a label
  TextFitter::Fit fit;
  ScreenRect box;     // the words with their backing card
  bool clear = true;  // no button, banner, head or other word under it
  bool bold = false;
};

// What is on the screen that words must stay off.
struct KeepClear {
  ScreenRect box;
  const SceneElement* element = nullptr;
};

struct ScreenWords {
  std::vector<PlacedWord> words;
  std::vector<KeepClear> keepClear;
};

// The texts the engine adds over a level's scene (from the content tables).
struct SceneTexts {
  std::string caption;
  std::string place;
};

// Where the words of the scene as it is now go. Buttons shown and reachable
// (not under an open panel), elements the layout marks "keepClear" (the
// banners, the boy's head) and the pictures of things stay where they are;
// the words move and shrink around them, the caption first, then the
// content's labels, the names, the place. nameOf gives the name a shown
// picture carries under it ("" for none). The plan is the same for the same
// scene, texts and fonts, so a test of it sees what a player sees.
[[nodiscard]] ScreenWords planScreenWords(const Scene& scene, const SceneTexts& texts,
                                          const std::function<std::string(const SceneElement&)>& nameOf,
                                          TextFitter& fitter);

// The letter sizes and paddings of the words, in virtual pixels.
struct WordStyle {
  static constexpr int kCaptionMax = 44, kCaptionMin = 22;
  static constexpr int kPlaceMax = 26, kPlaceMin = 16;
  static constexpr int kNameMax = 18, kNameMin = 15;
  static constexpr int kLabelMin = 22;
  // The part of the screen the side strips of the level leave free.
  static constexpr float kFreeLeft = 172, kFreeRight = 1108;
  static constexpr float kCardPadX = 14, kCardPadY = 6;
  static constexpr float kNamePadX = 8, kNamePadY = 2;
  static constexpr float kGap = 4;  // the least space between two things
};

}  // namespace wobblix::engine
