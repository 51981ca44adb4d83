// art_places_test.cpp -- the backdrops leave the game's buttons readable: under every
// arrow a cell of the place puts there, and under the screen's own buttons, a place is calm
#ifdef WOBBLIX_HAVE_SDL

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "level_content.h"

namespace wobblix {
namespace {

const std::string kAssets = WOBBLIX_ASSETS_DIR;

// The screen is 1280 x 720 with (0, 0) in its middle and y up; a world unit
// (the links' positions) is half its height.
constexpr float kHalfW = 640;
constexpr float kHalfH = 360;
constexpr float kUnit = 360;
// The backdrops are measured at half size: the spread of lightness under a
// button barely changes, and the rasterizing costs a quarter.
constexpr int kScale = 2;

// The spread (standard deviation of lightness, 0 to 1) a backdrop may have
// under a button. A square that is half dark, half light spreads about 0.3,
// a barred window about 0.25; a wall meeting its floor behind an item slot
// about 0.12. An arrow usually stands on a door, whose edge or knob may fall
// inside its square.
constexpr double kArrowSpread = 0.2;
constexpr double kButtonSpread = 0.13;

nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, true, true);
}

struct Spot {
  float cx = 0;  // centre on the screen, x right and y down
  float cy = 0;
  float w = 0;
  float h = 0;
  std::string what;
};

// A layout element by name, depth first.
const nlohmann::json* findElement(const nlohmann::json& e, const std::string& name) {
  if (e.value("name", "") == name) return &e;
  if (e.contains("children")) {
    for (const auto& c : e["children"]) {
      if (const nlohmann::json* f = findElement(c, name)) return f;
    }
  }
  return nullptr;
}

// An element's size, or its first sized child's (a button's face).
std::pair<float, float> sizeOf(const nlohmann::json& e) {
  if (e.contains("size")) return {e["size"][0].get<float>(), e["size"][1].get<float>()};
  if (e.contains("children")) {
    for (const auto& c : e["children"]) {
      auto s = sizeOf(c);
      if (s.first > 0) return s;
    }
  }
  return {0, 0};
}

std::pair<float, float> posOf(const nlohmann::json& e) {
  if (!e.contains("pos")) return {0, 0};
  return {e["pos"][0].get<float>(), e["pos"][1].get<float>()};
}

// The screen's own buttons of a level, from the shipped layout: the top
// bar's round buttons and the hint button, and the item bar's slots.
std::vector<Spot> screenButtons(const nlohmann::json& layout) {
  std::vector<Spot> out;
  const nlohmann::json& root = layout["elements"][0];
  for (const char* group : {"TopBar", "BtnsItemObj"}) {
    const nlohmann::json* g = findElement(root, group);
    if (g == nullptr) {
      ADD_FAILURE() << "the layout has no " << group;
      continue;
    }
    auto [gx, gy] = posOf(*g);
    for (const auto& b : (*g)["children"]) {
      auto [x, y] = posOf(b);
      auto [w, h] = sizeOf(b);
      if (w <= 0) continue;
      out.push_back({kHalfW + gx + x, kHalfH - gy - y, w, h, std::string(group) + "/" + b.value("name", "")});
    }
  }
  return out;
}

float arrowSize(const nlohmann::json& layout) {
  const nlohmann::json* b = findElement(layout["elements"][0], "BtnsObj");
  return b != nullptr ? sizeOf(*b).first : 110;
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface rasterize(const std::string& path, int w, int h) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) return nullptr;
  Surface raw(IMG_LoadSizedSVG_RW(rw, w, h));
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

double spread(const SDL_Surface& s, const Spot& spot) {
  const int x0 = std::max(0, static_cast<int>((spot.cx - spot.w / 2) / kScale));
  const int y0 = std::max(0, static_cast<int>((spot.cy - spot.h / 2) / kScale));
  const int x1 = std::min(s.w, static_cast<int>((spot.cx + spot.w / 2) / kScale));
  const int y1 = std::min(s.h, static_cast<int>((spot.cy + spot.h / 2) / kScale));
  double sum = 0;
  double sum2 = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch;
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = row + 4 * x;
      const double l = (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255;
      sum += l;
      sum2 += l * l;
      ++n;
    }
  }
  if (n < 16) return 0;
  const double mean = sum / n;
  return std::sqrt(std::max(0.0, sum2 / n - mean * mean));
}

TEST(PlaceBackdrops, AreCalmUnderEveryArrowOfTheirCellsAndUnderTheScreensButtons) {
  const nlohmann::json scenes = readJson(kAssets + "/scenes.json");
  const nlohmann::json layout = readJson(kAssets + "/layout.json");
  const std::vector<Spot> fixed = screenButtons(layout);
  ASSERT_GT(fixed.size(), 10u);
  const float arrow = arrowSize(layout);
  const nlohmann::json* nextButton = findElement(layout["elements"][0], "BtnNext");
  ASSERT_NE(nextButton, nullptr);
  const Spot next{kHalfW + posOf(*nextButton).first, kHalfH - posOf(*nextButton).second, arrow, arrow,
                  "the next button"};

  // Every arrow of every cell, gathered by the place its picture shows; an
  // arrow many cells put on the same spot is measured once.
  std::map<std::string, std::vector<Spot>> arrows;
  for (int lvl = 1; lvl <= 4; ++lvl) {
    testing::LevelData level;
    level.build(lvl);
    const nlohmann::json& meta = scenes["levels"][std::to_string(lvl)];
    for (const auto& [key, cell] : level.cells) {
      const std::string texture = cell.texture.empty() ? key : cell.texture.str();
      if (!meta.contains(texture) || !meta[texture].contains("place")) continue;
      std::vector<Spot>& spots = arrows[meta[texture]["place"].get<std::string>()];
      // A frame without the boy goes on with the next button.
      if (!cell.showSkin &&
          std::none_of(spots.begin(), spots.end(), [&](const Spot& s) { return s.what == next.what; }))
        spots.push_back(next);
      for (const Link& link : cell.links.value_or(std::vector<Link>{})) {
        if (link.pos.x == 0 && link.pos.y == 0) continue;
        const float cx = kHalfW + kUnit * link.pos.x;
        const float cy = kHalfH - kUnit * link.pos.y;
        if (std::any_of(spots.begin(), spots.end(), [&](const Spot& s) { return s.cx == cx && s.cy == cy; }))
          continue;
        spots.push_back({cx, cy, arrow, arrow, "the arrow of " + key + " to " + link.target.str()});
      }
    }
  }
  ASSERT_EQ(arrows.size(), scenes["places"].size());

  for (const auto& [place, spots] : arrows) {
    const std::string path = kAssets + "/art/places/" + place + ".svg";
    Surface s = rasterize(path, 1280 / kScale, 720 / kScale);
    ASSERT_TRUE(s) << path << ": " << IMG_GetError();
    for (const Spot& spot : spots) {
      EXPECT_LE(spread(*s, spot), kArrowSpread) << place << ", under " << spot.what;
    }
    for (const Spot& spot : fixed) {
      EXPECT_LE(spread(*s, spot), kButtonSpread) << place << ", under " << spot.what;
    }
  }
}

// The measure itself: a flat picture is calm everywhere, and a picture with
// a hard edge through a spot is not, so a busy backdrop cannot pass.
TEST(PlaceBackdrops, TheMeasureTellsAnEdgeFromAFlatWall) {
  Surface flat(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
  ASSERT_TRUE(flat);
  SDL_FillRect(flat.get(), nullptr, SDL_MapRGBA(flat->format, 200, 180, 150, 255));
  const Spot spot{64, 64, 100, 100, "a button"};
  EXPECT_NEAR(spread(*flat, spot), 0.0, 1e-6);
  SDL_Rect half{0, 32, 64, 32};
  SDL_FillRect(flat.get(), &half, SDL_MapRGBA(flat->format, 40, 30, 20, 255));
  EXPECT_GT(spread(*flat, spot), kArrowSpread);
}

}  // namespace
}  // namespace wobblix

#endif  // WOBBLIX_HAVE_SDL
