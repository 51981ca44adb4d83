// sdl_scene_renderer.h -- draws the scene graph of the layout as it is, every frame
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/affine.h"
#include "engine/scene.h"
#include "engine/screen_words.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/sdl_textures.h"
#include "engine/sdl/sdl_word_fitter.h"

namespace wobblix::engine::sdl {

// Walks the scene in layout order and draws every element that is shown in
// the tree: its picture, sprite or label, placed by its transform composed
// down from the roots, faded by its alpha times its parents', tinted by its
// colour times its parents' and by the current colour of the button it is
// the face of, and clipped by the windows of the scroll views above it. A
// modal element and its subtree are drawn last, over a full-screen veil of
// its dim colour, so nothing it covers shows over it. The words of the
// screen (the caption and place it is given, the labels the layout lets
// move, the names of placeholder pictures) go where planScreenWords puts
// them, over everything else of their screen and under the panels. The
// renderer draws in the scene's virtual pixels; the window's logical size
// maps them to the output.
class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, TextureCache& textures)
      : renderer_(renderer), textures_(textures), fitter_(textures.fonts()) {}

  // The caption and place of the scene the next frames show ({} in the menus).
  void setSceneTexts(SceneTexts texts) { sceneTexts_ = std::move(texts); }
  // Clears and draws the whole frame; does not present it.
  void draw(const Scene& scene);
  // Where the words of the scene as it is now go, as draw() puts them.
  [[nodiscard]] ScreenWords planWords(const Scene& scene);

 private:
  struct Clip {
    float x0, y0, x1, y1;  // in SDL's logical pixels, y down
  };
  struct Item {
    const SceneElement* element;
    Affine2 transform;
    float alpha;
    Color tint;
    std::optional<Clip> clip;
    bool veil = false;  // the full-screen dim behind a modal element, in tint
  };

  struct ButtonTint {
    Color color;
    bool waiting = false;  // no picture has taken it yet
  };

  void collect(const SceneElement& e, const Affine2& parent, float alpha, Color tint,
               std::optional<Clip> clip, ButtonTint* pending);
  // The texture and the element-local size an item draws with, nullptr for
  // nothing to draw.
  // bakedAlpha below 255 asks for a sprite drawn from its faded copy.
  const DrawTexture* textureOf(const Item& item, Vec2* size, float* renderScale,
                               std::uint8_t bakedAlpha = 255);
  [[nodiscard]] bool hidesAllBelow(const Item& item);
  // A picture drawn whole at its own size in output pixels, unturned: its
  // texture may be a period of it (TextureCache::picture's repeatable).
  [[nodiscard]] bool drawnOneToOne(const Item& item) const;
  // The alpha a still sprite is drawn from a faded copy at, 255 for none.
  static std::uint8_t bakedAlpha(const Item& item);
  // The first item drawn: the last one that hides everything below it.
  std::size_t firstShown();
  // Asks the cache for the textures of the items from first on that it has
  // already, so they count as used, without making any.
  void askForMade(std::size_t first);
  [[nodiscard]] bool outOfSight(const Item& item) const;
  void drawItem(const Item& item);
  void drawWord(const PlacedWord& w);
  void drawWords();
  // The child of a root that holds the element: one screen's layer (the
  // level, the menus, the panels).
  static const SceneElement* layerOf(const SceneElement& e);

  SceneTexts sceneTexts_;
  ScreenWords words_;
  const SceneElement* wordsLayer_ = nullptr;
  bool wordsDrawn_ = false;
  void drawQuad(const DrawTexture& tex, const Affine2& t, Vec2 size, Vec2 offset, UvRect uv, float alpha,
                Color tint);
  void applyClip(const std::optional<Clip>& clip);

  SDL_Renderer* renderer_;
  TextureCache& textures_;
  WordFitter fitter_;
  Vec2 virtual_{1280, 720};
  std::vector<Item> items_;
  std::vector<Item> modalItems_;
  std::vector<Item>* sink_ = &items_;
  std::optional<Clip> currentClip_;
};

}  // namespace wobblix::engine::sdl
