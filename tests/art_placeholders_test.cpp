// art_placeholders_test.cpp -- the placeholder art looks like what it stands for
#ifdef WOBBLIX_HAVE_SDL

#include "engine/art/art_placeholders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/font_list.h"
#include "engine/sdl/sdl_text.h"
#include "sdl_test_support.h"

namespace wobblix::engine::art {
namespace {

using sdl::FontPtr;
using wobblix::testing::colourDistance;

// Walks the canvas row by row and asks pred once for each pixel. The tests compare the result with
// bare counts, so a threshold only fits the canvas size beside it: 400 pixels of a 96 x 80 sprite
// are about 5 percent, and resizing the sprite changes that share.
int countPixels(const Canvas& c, const std::function<bool(Rgba)>& pred) {
  int n = 0;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) n += pred(c.at(x, y)) ? 1 : 0;
  }
  return n;
}

// The alpha bound keeps out clear pixels that happen to carry white. Blue may run a little lower
// than red and green, so a warm white such as (240, 240, 225) still counts.
bool nearlyWhite(Rgba p) {
  return p.a > 200 && p.r > 230 && p.g > 230 && p.b > 220;
}
// Takes only solid red. A rim pixel mixed half with white, say (237, 147, 147), fails on green and
// blue, so soft edges do not add to the count.
bool reddish(Rgba p) {
  return p.a > 200 && p.r > 180 && p.g < 90 && p.b < 90;
}

// One font set serves the whole suite, while each test gets a fresh art object pointing at it.
// Sizes and rims asked for in one test are therefore asked of the same set the next test uses.
class Placeholders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fonts_ = new FontSet(); }
  // Runs after the last test object is gone, so no art member is left holding the deleted pointer.
  static void TearDownTestSuite() {
    delete fonts_;
    fonts_ = nullptr;
  }
  static FontSet* fonts_;
  // Reads fonts_ while the test object is being constructed. This works because SetUpTestSuite has
  // run by then; filling fonts_ in SetUp instead would be too late and hand the art a null.
  PlaceholderArt art{fonts_};
};
FontSet* Placeholders::fonts_ = nullptr;

TEST_F(Placeholders, FontIsThereWithCyrillic) {
  ASSERT_TRUE(fonts_->ok()) << fonts_->error();
  SurfacePtr s = fonts_->render("ключ", 32, SDL_Color{0, 0, 0, 255});
  ASSERT_NE(s, nullptr);
  TTF_Font* f = fonts_->font(32);
  // Rendering can succeed with a box in place of a missing letter, so a non-null surface proves
  // too little and the glyph itself is looked up.
  EXPECT_TRUE(TTF_GlyphIsProvided32(f, U'ю'));
}

TEST_F(Placeholders, OneFontAFileDrawsEverySizeAndRimItWasAskedFor) {
  // A file's one open font is set to each size and rim as it is asked for:
  // the text must come out as a font opened at that size alone draws it.
  const std::string text = "Играть 42";
  struct Ask {
    int size;
    bool bold;
    int rim;
  };
  // The order matters. The plain 12 follows a rim of 2, and the last bold 48 follows a rim of 3,
  // so a rim left set on the shared font would show in the measured size. The fifth, sixth and
  // eighth asks repeat the second, first and third.
  const Ask asks[] = {{32, false, 0}, {12, false, 0}, {48, true, 0}, {32, false, 2},
                      {12, false, 0}, {32, false, 0}, {48, true, 3}, {48, true, 0}};
  std::map<std::tuple<int, bool, int>, std::pair<int, int>> first;
  for (const Ask& a : asks) {
    SCOPED_TRACE(::testing::Message() << a.size << (a.bold ? " bold" : "") << " rim " << a.rim);
    SurfacePtr s = fonts_->render(text, a.size, SDL_Color{255, 255, 255, 255}, a.bold, 0,
                                  TTF_WRAPPED_ALIGN_CENTER, a.rim);
    ASSERT_NE(s, nullptr);
    const FontList list = FontList::shipped();
    // Opened anew on each pass, so it carries no size or rim over from an earlier ask and can
    // serve as the reference.
    FontPtr alone(TTF_OpenFont((a.bold ? list.text[0].bold : list.text[0].regular).c_str(), a.size));
    ASSERT_NE(alone, nullptr);
    // Must come before the measuring below, which counts the outline the font has at that moment.
    TTF_SetFontOutline(alone.get(), a.rim);
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(alone.get(), text.c_str(), &w, &h);
    EXPECT_EQ(s->w, w);
    EXPECT_EQ(s->h, h);
    // emplace keeps the size stored by the first ask and leaves fresh false on a repeat, so a
    // repeated ask is held against its first answer as well as against the lone font.
    auto [at, fresh] = first.emplace(std::make_tuple(a.size, a.bold, a.rim), std::make_pair(s->w, s->h));
    if (!fresh) {
      EXPECT_EQ(at->second, std::make_pair(s->w, s->h)) << "the same ask drew another size";
    }
  }
}

TEST_F(Placeholders, LettersTheFirstFaceLacksComeFromTheNextFaceThatHasThem) {
  // The pointers are compared, not the looks: text the first face covers must give back the very
  // font that font(32) returns.
  EXPECT_EQ(fonts_->fontFor("Play", 32), fonts_->font(32));
  EXPECT_EQ(fonts_->fontFor("Играть", 32), fonts_->font(32));
  for (const char* text : {"プレイ", "开始游戏", "플레이"}) {
    SCOPED_TRACE(text);
    TTF_Font* f = fonts_->fontFor(text, 32);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f, fonts_->font(32));
    EXPECT_TRUE(fonts_->covers(text));
    const std::string s = text;
    // The one font chosen has to hold the whole text, so the string is decoded letter by letter
    // and each is looked up in f.
    for (std::size_t at = 0; at < s.size();) {
      const auto lead = static_cast<unsigned char>(s[at]);
      // The lead byte of a UTF-8 letter tells its length, and at then advances by that many bytes.
      const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      // Drops the length bits of a multi-byte lead; each following byte adds six more bits. For プ
      // the bytes are E3 83 97: n is 3, the mask 0x0F leaves 3, then 0xC3, then 0x30D7.
      char32_t cp = lead & (0xFF >> (n + 1));
      for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
      EXPECT_TRUE(TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)));
      at += n;
    }
  }
  // A letter no face has is reported, not silently boxed.
  EXPECT_FALSE(fonts_->covers("\U000E0001"));
}

TEST_F(Placeholders, CellPictureFillsTheScreenInTheKeysColours) {
  for (const char* key : {"000-1", "025-a", "066-а", "398_b"}) {
    SCOPED_TRACE(key);
    // A width and height of 0 ask for the full screen size, which the next two checks pin.
    const Canvas c = art.picture(key, PictureRole::Cell, 0, 0);
    ASSERT_EQ(c.width(), 1280);
    ASSERT_EQ(c.height(), 720);
    const CellPalette p = cellPalette(key);
    // The wall spots reach down to y = 450 and the floor spots start at y = 600, so the seam may
    // move between them without failing the test.
    for (auto [x, y] : {std::pair{5, 5}, {1270, 10}, {40, 450}}) EXPECT_EQ(c.at(x, y), p.wall);
    for (auto [x, y] : {std::pair{5, 715}, {1270, 600}}) EXPECT_EQ(c.at(x, y), p.floor);
    // No key written large over the scene: it sits small in a corner.
    const int inked = countPixels(c, [&](Rgba px) { return colourDistance(px, p.ink) < 60; });
    // Less than half a percent of the 921600 pixels. The distance of 60 also takes in pixels close
    // to the ink, such as softened letter edges.
    EXPECT_LT(inked, 4000);
  }
  // In a scene view of another size the picture takes that size.
  const Canvas narrow = art.picture("001", PictureRole::Cell, 960, 720);
  EXPECT_EQ(narrow.width(), 960);
  // Five pixels from the new right edge, so the wall must really reach across the narrower canvas.
  EXPECT_EQ(narrow.at(955, 5), cellPalette("001").wall);
}

TEST_F(Placeholders, NeighbouringCellsAreTellApart) {
  // Only keys next to each other in this list are compared, so the order decides which pairs are
  // tested: eight keys give seven pairs.
  const std::vector<std::string> keys = {"000-1", "000-2", "000-3", "001", "007", "009", "005", "003"};
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    EXPECT_GT(colourDistance(cellPalette(keys[i]).wall, cellPalette(keys[i + 1]).wall), 30)
        << keys[i] << " and " << keys[i + 1];
  }
}

TEST_F(Placeholders, ColoursAreCalm) {
  for (const char* name : {"000-1", "1-ключ", "Boy", "mus0", "4-туалетная-бумага", "x"}) {
    const Rgba c = placeholderColor(name);
    const int hi = std::max({c.r, c.g, c.b});
    const int lo = std::min({c.r, c.g, c.b});
    EXPECT_GT(lo, 90) << name;        // never dark
    EXPECT_LT(hi - lo, 110) << name;  // never loud
    // A second call must give the same colour, since a name has to keep its colour from one
    // drawing to the next.
    EXPECT_EQ(c, placeholderColor(name));
  }
}

// Every arrow points where its name says: the broad head lies ahead of the
// centre, and the same spot behind the centre is not arrow.
TEST_F(Placeholders, ArrowsPointTheirWay) {
  const struct {
    const char* name;
    float degrees;  // clockwise from up
  } arrows[] = {{"0-Up", 0},     {"0-UpRight", 45}, {"0-Right", 90},
                {"0-Back", 180}, {"0-Left", 270},   {"0-UpLeft", 315}};
  const int size = 128;
  for (const auto& a : arrows) {
    SCOPED_TRACE(a.name);
    const Canvas c = art.sprite(a.name, size, size);
    // The spots below are given in units of 80 percent of the half size, here 51.2 pixels.
    const float r = size / 2.0f * 0.8f;
    // Turns a spot of the upward arrow by the arrow's angle; with y running down, this formula
    // turns clockwise. The spot (0.4, -0.2) lands on pixel (84, 53) for 0 degrees and on (74, 84)
    // for 90, right of the centre as it should be.
    auto at = [&](float x, float y) {
      const float t = a.degrees * std::numbers::pi_v<float> / 180;
      return c.at(static_cast<int>(size / 2.0f + (x * std::cos(t) - y * std::sin(t)) * r),
                  static_cast<int>(size / 2.0f + (x * std::sin(t) + y * std::cos(t)) * r));
    };
    EXPECT_TRUE(nearlyWhite(at(0.4f, -0.2f)));
    EXPECT_TRUE(nearlyWhite(at(-0.4f, -0.2f)));
    EXPECT_FALSE(nearlyWhite(at(0.4f, 0.3f)));
    EXPECT_FALSE(nearlyWhite(at(-0.4f, 0.3f)));
  }
}

TEST_F(Placeholders, SoundTogglesShowTheirState) {
  // The names run crosswise: "0-sound" is held as the music icon and "0-music" as the effects
  // icon.
  const Canvas music = art.sprite("0-sound", 96, 96);
  const Canvas musicOff = art.sprite("0-soundNo", 96, 96);
  const Canvas effects = art.sprite("0-music", 96, 96);
  const Canvas effectsOff = art.sprite("0-musicNo", 96, 96);
  EXPECT_EQ(countPixels(music, reddish), 0);
  EXPECT_EQ(countPixels(effects, reddish), 0);
  EXPECT_GT(countPixels(musicOff, reddish), 200);
  EXPECT_GT(countPixels(effectsOff, reddish), 200);
  int differ = 0;
  for (int y = 0; y < 96; ++y) {
    // Counts clearly different pixels at the same place, so two icons that differ only by faint
    // shading would still fail as alike.
    for (int x = 0; x < 96; ++x) differ += colourDistance(music.at(x, y), effects.at(x, y)) > 100 ? 1 : 0;
  }
  EXPECT_GT(differ, 300) << "the music and effect icons look alike";
}

TEST_F(Placeholders, EverySpriteTheGameNamesIsDrawn) {
  const char* names[] = {"0-Up",        "0-Left",    "0-Right",   "0-Back",       "0-UpLeft",
                         "0-UpRight",   "0-next",    "0-use",     "0-sound",      "0-soundNo",
                         "0-music",     "0-musicNo", "1-ключ",    "2-ключи",      "1-помада_цветы",
                         "ThinkBubble", "Helper",    "LiftCloud", "LiftButton",   "Lock",
                         "Panel",       "Flag",      "Glow",      "Anything else"};
  for (const char* name : names) {
    // Width and height differ on purpose, so a swap of the two would show in the size checks.
    const Canvas c = art.sprite(name, 96, 80);
    EXPECT_EQ(c.width(), 96);
    EXPECT_EQ(c.height(), 80);
    EXPECT_GT(countPixels(c, [](Rgba p) { return p.a > 30; }), 400) << name;
  }
}

// Drawn into the caller's pixels (a texture's), a placeholder is the one its
// own canvas gets; the kinds that need a canvas of their own say so.
TEST_F(Placeholders, DrawnIntoTheCallersPixelsTheyAreTheSame) {
  struct Case {
    const char* name;
    std::optional<PictureRole> role;  // none: a sprite
    bool drawsInto;
  };
  const Case cases[] = {
      {"007", PictureRole::Cell, true},       {"TBIG-GUI", PictureRole::Object, true},
      {"1-ключ", PictureRole::Object, false}, {"Boy", PictureRole::Costume, false},
      {"ending-fon", std::nullopt, true},     {"0-Up", std::nullopt, true},
      {"Paper_512", std::nullopt, true},      {"1-ключ", std::nullopt, false},
      {"Anything else", std::nullopt, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const int w = 160;
    const int h = 90;
    const Canvas own = k.role ? art.picture(k.name, *k.role, w, h) : art.sprite(k.name, w, h);
    // Filled with a value that is neither clear nor the expected picture, so a pixel the drawing
    // skips, or a buffer left uncleared, is noticed.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 0x5A);
    // This canvas draws straight into the vector, which has to outlive it and keep its storage in
    // place.
    Canvas into(w, h, pixels.data());
    const bool drew = k.role ? art.pictureInto(into, k.name, *k.role) : art.spriteInto(into, k.name);
    ASSERT_EQ(drew, k.drawsInto);
    if (drew) {
      // With both ends given, a difference in length fails too, not just a difference in bytes.
      EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), own.bytes().begin(), own.bytes().end()));
    } else {
      EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), static_cast<long>(pixels.size()))
          << "left cleared";
    }
  }
  EXPECT_TRUE(PlaceholderArt::opaqueSprite("ending-fon"));
  // Being drawn into the caller's pixels does not make a sprite opaque: this one is in the table
  // above as drawn directly.
  EXPECT_FALSE(PlaceholderArt::opaqueSprite("Paper_512"));
}

TEST_F(Placeholders, ObjectsHaveTheirSizeAndAnchorsAreInvisible) {
  const Canvas obj = art.picture("1-замок_закрытый", PictureRole::Object, 150, 90);
  EXPECT_EQ(obj.width(), 150);
  EXPECT_EQ(obj.height(), 90);
  EXPECT_GT(obj.at(75, 45).a, 200);
  for (const char* anchor : {"empty", "empty2", "empty3"}) {
    const Canvas c = art.picture(anchor, PictureRole::Object, 64, 64);
    EXPECT_EQ(countPixels(c, [](Rgba p) { return p.a != 0; }), 0) << anchor;
  }
}

TEST_F(Placeholders, CostumesAreFiguresOfTheirOwnColour) {
  const Canvas boy = art.picture("Boy", PictureRole::Costume, 120, 300);
  const Canvas boyC = art.picture("Boy-C", PictureRole::Costume, 120, 300);
  EXPECT_EQ(boy.width(), 120);
  EXPECT_EQ(boy.height(), 300);
  EXPECT_EQ(boy.at(2, 2).a, 0);      // around the figure the cell shows through
  EXPECT_EQ(boy.at(60, 35).a, 255);  // the head
  // Both canvases have the same size, so the same spot is compared on each figure. The sample
  // points here fit 120 x 300 only.
  EXPECT_GT(colourDistance(boy.at(60, 120), boyC.at(60, 120)), 30);  // the shirts
}

TEST_F(Placeholders, WithoutAFontShapesStillDraw) {
  PlaceholderArt bare(nullptr);
  const Canvas c = bare.picture("007", PictureRole::Cell, 0, 0);
  EXPECT_EQ(c.at(640, 250), cellPalette("007").wall);
  // About a quarter of the 4096 pixels must be nearly solid, which the shape has to supply without
  // any lettering.
  EXPECT_GT(countPixels(bare.sprite("1-ключ", 64, 64), [](Rgba p) { return p.a > 200; }), 1000);
}

TEST_F(Placeholders, SurfaceCopiesTheCanvas) {
  Canvas c(3, 2, Rgba{10, 20, 30, 255});
  c.fillRect(1, 1, 1, 1, Rgba{200, 100, 50, 255});
  SurfacePtr s = toSurface(c);
  ASSERT_NE(s, nullptr);
  Uint8 r, g, b, a;
  // The second row is found through the pitch, as a surface's rows may be longer than their
  // pixels; four bytes further on lies pixel (1, 1), the one filled above.
  const auto* row = static_cast<const std::uint8_t*>(s->pixels) + s->pitch;
  std::uint32_t px;
  std::memcpy(&px, row + 4, 4);
  // Decoding through the surface's own format keeps the check independent of its channel order.
  SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
  EXPECT_EQ(r, 200);
  EXPECT_EQ(g, 100);
  EXPECT_EQ(b, 50);
  EXPECT_EQ(a, 255);
}

TEST_F(Placeholders, CanvasCopiesAreTheirOwnAndMovesHandOverThePixels) {
  Canvas a(4, 3, Rgba{10, 20, 30, 255});
  Canvas copy = a;
  copy.fillRect(0, 0, 1, 1, Rgba{200, 0, 0, 255});
  EXPECT_EQ(a.at(0, 0), (Rgba{10, 20, 30, 255})) << "a copy's drawing leaves the original alone";
  a = copy;
  EXPECT_EQ(a.at(0, 0), (Rgba{200, 0, 0, 255}));
  // Drawn after the assignment, to show that assigning also copies the pixels rather than sharing
  // them.
  copy.fillRect(0, 0, 1, 1, Rgba{0, 200, 0, 255});
  EXPECT_EQ(a.at(0, 0), (Rgba{200, 0, 0, 255}));

  Canvas moved = std::move(copy);
  EXPECT_EQ(moved.at(0, 0), (Rgba{0, 200, 0, 255}));
  EXPECT_EQ(moved.at(3, 2), (Rgba{10, 20, 30, 255}));
  SurfacePtr s = toSurface(std::move(moved));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 4);
  EXPECT_EQ(s->h, 3);
  // Reading the canvas after the move is deliberate, as its emptiness is part of what is tested.
  EXPECT_EQ(moved.bytes().size(), 0u) << "the surface took the pixels, the canvas is left empty";
  Uint8 r, g, b, al;
  std::uint32_t px;
  std::memcpy(&px, s->pixels, 4);
  SDL_GetRGBA(px, s->format, &r, &g, &b, &al);
  EXPECT_EQ((Rgba{r, g, b, al}), (Rgba{0, 200, 0, 255}));
}

TEST_F(Placeholders, ABackdropWrittenIntoPixelsOfAnyFormatIsTheOneTheCanvasShows) {
  for (const auto& [name, role, backdrop] :
       {std::tuple{"TBIG-GUI", PictureRole::Object, true},
        std::tuple{"Lift-Backdrop", PictureRole::Object, true},
        std::tuple{"empty-fon", PictureRole::Object, false}, std::tuple{"1-ключ", PictureRole::Object, false},
        std::tuple{"Background", PictureRole::Cell, false}}) {
    // The role counts as well as the name, so both are passed.
    EXPECT_EQ(PlaceholderArt::isBackdrop(name, role), backdrop) << name;
  }
  // Odd sizes cut the bands at both edges; the spare bytes at each row's
  // end stand for a texture's pitch and stay as they were.
  for (const auto& [w, h] : {std::pair{97, 61}, std::pair{1, 1}}) {
    const Canvas want = art.picture("TBIG-GUI", PictureRole::Object, w, h);
    // Two of these formats have no alpha, and SDL reads such pixels as 255. The comparison with
    // the canvas therefore holds only if the backdrop is opaque everywhere.
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_ARGB8888,
                          SDL_PIXELFORMAT_ABGR8888}) {
      // Three spare pixels a row: for a width of 97 the row is 400 bytes, of which 388 are picture
      // and 12 are spare.
      const int pitch = (w + 3) * 4;
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * h, 0xab);
      // The surface wraps the vector's memory without copying or owning it, so the vector is
      // declared first and outlives it.
      SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, pitch, format));
      ASSERT_NE(s, nullptr);
      PlaceholderArt::backdropInto("TBIG-GUI", *s);
      // Mismatches are added up and checked once for each format, so a bad picture gives one
      // failure instead of up to 5917.
      int wrong = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          std::uint32_t px;
          std::memcpy(&px, &pixels[static_cast<std::size_t>(y) * pitch + x * 4], 4);
          Uint8 r, g, b, a;
          SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
          wrong += Rgba{r, g, b, a} == want.at(x, y) ? 0 : 1;
        }
        // All 12 spare bytes must still hold the fill value; a row where one was overwritten adds
        // one to the mismatches.
        wrong += std::count(pixels.begin() + y * pitch + w * 4, pixels.begin() + (y + 1) * pitch, 0xab) == 12
                     ? 0
                     : 1;
      }
      EXPECT_EQ(wrong, 0) << w << " × " << h << " in " << SDL_GetPixelFormatName(format);
    }
  }
}

}  // namespace
}  // namespace wobblix::engine::art

#endif  // WOBBLIX_HAVE_SDL
