// sdl_textures_crop_test.cpp -- a picture's texture keeps only the part of it that shows
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/art/art_placeholders.h"
#include "engine/sdl/sdl_assets.h"
#include "engine/sdl/sdl_text.h"
#include "engine/sdl/sdl_textures.h"
#include "sdl_test_support.h"

namespace wobblix::engine::sdl {
namespace {

struct Dots {
  const char* what;
  std::vector<SDL_Rect> shown;  // the opaque rectangles on a clear 40 × 30 picture
  SDL_Rect kept;                // what the texture must hold
};

// Each picture shows little of itself, so its texture is cut to what shows;
// the cut must hold every shown pixel and nothing more, however the shown
// parts lie (first and last rows far apart, the widest row in the middle,
// a lone pixel at a corner).
TEST(TextureCrop, APictureMostlyClearKeepsExactlyTheBoxOfWhatShows) {
  const std::vector<Dots> cases = {
      {"one block", {{12, 8, 6, 5}}, {12, 8, 6, 5}},
      {"two dots far apart", {{2, 3, 1, 1}, {35, 26, 1, 1}}, {2, 3, 34, 24}},
      {"the widest row in the middle", {{18, 1, 2, 1}, {4, 14, 30, 1}, {19, 28, 1, 1}}, {4, 1, 30, 28}},
      {"a corner pixel and a bar", {{0, 0, 1, 1}, {10, 20, 3, 2}}, {0, 0, 13, 22}},
      {"the last column and row", {{39, 29, 1, 1}, {30, 10, 2, 2}}, {30, 10, 10, 20}},
  };
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_NE(target, nullptr);
  RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
  ASSERT_NE(renderer, nullptr);
  FontSet fonts;
  art::PlaceholderArt art(&fonts);
  wobblix::testing::ScratchDir dir{"crop"};
  std::filesystem::create_directories(dir.file("sprites"));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    for (const SDL_Rect& r : cases[i].shown)
      SDL_FillRect(s.get(), &r, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    ASSERT_EQ(IMG_SavePNG(s.get(), dir.file("sprites/dots" + std::to_string(i) + ".png").c_str()), 0);
  }
  AssetLoader loader(dir.str(), art, nullptr);
  TextureCache cache(renderer.get(), loader, fonts);
  cache.beginFrame();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const DrawTexture* t = cache.sprite("dots" + std::to_string(i), {40, 30});
    ASSERT_NE(t, nullptr) << cases[i].what;
    const SDL_Rect& k = t->kept;
    const SDL_Rect& want = cases[i].kept;
    EXPECT_EQ((std::vector<int>{k.x, k.y, k.w, k.h}), (std::vector<int>{want.x, want.y, want.w, want.h}))
        << cases[i].what;
  }
  cache.endFrame();
}

}  // namespace
}  // namespace wobblix::engine::sdl
