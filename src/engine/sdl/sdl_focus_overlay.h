// sdl_focus_overlay.h -- what the desktop game draws over the scene for the
// keys and the pad: the focus ring, and every tappable spot with its words
#pragma once

#include <map>
#include <string>

#include "engine/focus.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/sdl_text.h"

namespace wobblix::engine::sdl {

class FocusOverlay {
 public:
  // Both outlive the overlay.
  FocusOverlay(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), fonts_(fonts) {}

  // Draws, in the layout's virtual pixels, the spots while they are asked
  // for and then the ring while it is shown. Nothing otherwise.
  void draw(Focus& focus);

  // A dark edge and a bright one: seen on any backdrop.
  static constexpr SDL_Color kRingOuter{20, 20, 28, 255};
  static constexpr SDL_Color kRingInner{255, 214, 10, 255};
  static constexpr int kRingGap = 6;  // between the button's box and the ring

 private:
  void frame(const ScreenBox& box, int grow, int width, SDL_Color colour);
  void spotFrame(const SceneElement& e);
  void spotWords(const SceneElement& e, const std::string& text);
  SDL_Texture* words(const std::string& text);

  SDL_Renderer* renderer_;
  FontSet& fonts_;
  std::map<std::string, TexturePtr> words_;
};

}  // namespace wobblix::engine::sdl
