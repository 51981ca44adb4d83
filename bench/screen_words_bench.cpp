// screen_words_bench.cpp -- what laying out the words of a level screen costs
// the renderer on every frame it draws, beside the frame itself
// (BM_CrossFadeFrame in the same run): the same screen each time, as a still
// scene asks it, and a screen whose words the fitter has not measured yet
#ifdef WOBBLIX_HAVE_SDL

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/art/art_placeholders.h"
#include "engine/localization.h"
#include "engine/scene.h"
#include "engine/screen_words.h"
#include "engine/sdl/sdl_assets.h"
#include "engine/sdl/sdl_text.h"
#include "engine/sdl/sdl_textures.h"
#include "engine/sdl/sdl_word_fitter.h"
#include "host/headless_game.h"

namespace wobblix::engine {
namespace {

// Level 2's side passage: the skull, its name, the content's label "Trash",
// two arrows, the pick-up hand, the place and the bar.
struct SidePassage {
  std::unique_ptr<host::HeadlessGame> game;
  sdl::FontSet fonts;
  sdl::SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888)};
  sdl::RendererPtr renderer{SDL_CreateSoftwareRenderer(target.get())};
  art::PlaceholderArt art{&fonts};
  std::unique_ptr<sdl::AssetLoader> loader;
  std::unique_ptr<sdl::TextureCache> cache;
  SceneTexts texts;

  SidePassage() {
    std::string error;
    game = host::HeadlessGame::create({}, &error);
    if (!game) {
      std::fprintf(stderr, "screen_words_bench: no game: %s\n", error.c_str());
      return;
    }
    MainScript& g = game->game();
    g.RunHandler("BtnStartLvl2");
    game->run(1);
    // The way in the solver finds: forward, forward, left.
    for (int k : {2, 2, 0}) game->tap(g.Btns[static_cast<std::size_t>(k)].obj);
    art.setTexts(game->scene().texts());
    loader = std::make_unique<sdl::AssetLoader>(WOBBLIX_ASSETS_DIR, art, nullptr);
    cache = std::make_unique<sdl::TextureCache>(renderer.get(), *loader, fonts);
    const Localization& t = *game->scene().texts();
    texts = {t.caption(2, g.CurrCell.str()), t.place(2, g.CurrCell.str())};
  }
  ScreenWords plan(sdl::WordFitter& fitter) {
    auto nameOf = [this](const SceneElement& e) {
      const PictureWidget* p = e.pictureWidget();
      return p && p->texture() ? cache->pictureLabel(p->texture()->name()) : std::string();
    };
    return planScreenWords(game->scene(), texts, nameOf, fitter);
  }
};

void BM_ScreenWordsStill(benchmark::State& state) {
  SidePassage s;
  if (!s.game) return state.SkipWithError("no game");
  sdl::WordFitter fitter(s.fonts);
  for (auto _ : state) benchmark::DoNotOptimize(s.plan(fitter));
  state.counters["words"] = static_cast<double>(s.plan(fitter).words.size());
}
BENCHMARK(BM_ScreenWordsStill);

void BM_ScreenWordsNewScreen(benchmark::State& state) {
  SidePassage s;
  if (!s.game) return state.SkipWithError("no game");
  for (auto _ : state) {
    sdl::WordFitter fitter(s.fonts);
    benchmark::DoNotOptimize(s.plan(fitter));
  }
}
BENCHMARK(BM_ScreenWordsNewScreen);

}  // namespace
}  // namespace wobblix::engine

#endif  // WOBBLIX_HAVE_SDL
