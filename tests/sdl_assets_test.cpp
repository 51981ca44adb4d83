// sdl_assets_test.cpp -- PNG encoding, and pictures from assets/ with their fallbacks
#ifdef WOBBLIX_HAVE_SDL

#include "engine/sdl/sdl_assets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/sdl/sdl_png.h"
#include "engine/sdl/sdl_text.h"
#include "sdl_test_support.h"

namespace wobblix::engine::sdl {
namespace {

using art::CellPalette;
using art::cellPalette;
using art::PictureRole;
using art::PlaceholderArt;

// Each channel encodes position: red grows with x, green with y and blue with both, so swapped
// channels, rows or axes show up in a comparison. Pixels are laid out row by row, three bytes
// each. With a zero width or height the inner body never runs, so nothing is divided by zero.
platform::Image gradient(int w, int h) {
  platform::Image img{w, h, {}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The quotient stays under 255, so the cast cannot wrap: at w = 64, x = 32 gives 8160 / 64 =
      // 127, the value a later test looks for.
      img.rgb.push_back(static_cast<std::uint8_t>(x * 255 / w));
      img.rgb.push_back(static_cast<std::uint8_t>(y * 255 / h));
      img.rgb.push_back(static_cast<std::uint8_t>((x + y) % 256));
    }
  }
  return img;
}

// Reads one pixel of a surface with four bytes a pixel. Neither the pixel size nor the coordinates
// are checked, so callers must keep within the surface.
Rgba pixel(const SDL_Surface* s, int x, int y) {
  std::uint32_t px = 0;
  // Rows are stepped by the pitch, not by width x 4, because SDL may pad them; memcpy avoids
  // reading a 32-bit value through a byte pointer.
  std::memcpy(&px, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
  Rgba c;
  SDL_GetRGBA(px, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

TEST(SdlPng, EncodesWhatDecodesBack) {
  // A row of 37 pixels is 111 bytes, no multiple of four, so a codec that confuses row padding
  // with pixels fails the comparison below.
  const platform::Image img = gradient(37, 21);
  const auto png = encodePng(img);
  ASSERT_TRUE(png.has_value());
  // The signature is eight bytes; this must hold before the letters at 1 to 3 are indexed.
  ASSERT_GT(png->size(), 8u);
  EXPECT_EQ((*png)[1], 'P');
  EXPECT_EQ((*png)[2], 'N');
  EXPECT_EQ((*png)[3], 'G');
  const auto back = decodeImage(*png);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 37);
  EXPECT_EQ(back->height, 21);
  EXPECT_EQ(back->rgb, img.rgb);
}

TEST(SdlPng, RefusesMalformedInput) {
  // One byte short: 4 x 4 x 3 needs 48 and this holds 47, so the encoder has to compare the buffer
  // with the dimensions rather than read past its end.
  platform::Image shortRows{4, 4, std::vector<std::uint8_t>(4 * 4 * 3 - 1)};
  EXPECT_FALSE(encodePng(shortRows).has_value());
  EXPECT_FALSE(encodePng(platform::Image{}).has_value());
  EXPECT_FALSE(decodeImage({1, 2, 3, 4, 5}).has_value());
  EXPECT_FALSE(decodeImage({}).has_value());
}

// Members are built in the order written, and the later ones point at the earlier: the art at the
// fonts, the loader at the folder, the art and, through its sink, the log. Reordering them would
// hand out objects not yet built. The sink copies each line, so the log does not depend on how
// long the view lives.
class AssetFiles : public ::testing::Test {
 protected:
  wobblix::testing::ScratchDir dir{"assets"};
  FontSet fonts;
  PlaceholderArt art{&fonts};
  std::vector<std::string> log;
  AssetLoader loader{dir.str(), art, [this](std::string_view l) { log.emplace_back(l); }};
};

TEST_F(AssetFiles, ARealFileReplacesThePlaceholder) {
  dir.write("pictures/001.png", *encodePng(gradient(64, 36)));
  SurfacePtr s = loader.picture("001", PictureRole::Cell, 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 64);
  EXPECT_EQ(s->h, 36);
  EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_RGBA32);
  // 32 x 255 / 64 = 127 in the gradient's red, so these are the file's pixels and not just a
  // surface of its size.
  EXPECT_EQ(pixel(s.get(), 32, 0).r, 127);
  EXPECT_TRUE(log.empty());
}

TEST_F(AssetFiles, AMissingFileIsItsPlaceholderQuietly) {
  SurfacePtr s = loader.picture("007", PictureRole::Cell, 0, 0);
  ASSERT_NE(s, nullptr);
  // No size was asked for (0, 0), and the placeholder then comes 1280 wide.
  EXPECT_EQ(s->w, 1280);
  EXPECT_EQ(pixel(s.get(), 4, 4), cellPalette("007").wall);
  SurfacePtr sprite = loader.sprite("0-Up", 64, 64);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->w, 64);
  EXPECT_TRUE(log.empty());
}

TEST_F(AssetFiles, ACorruptFileFallsBackWithOneLogLine) {
  // The signature is valid, so this one fails only beyond it, while the sprite's bytes are not an
  // image from the first.
  dir.write("pictures/009.png", std::string("\x89PNG\r\n\x1a\nthis is not a picture"));
  dir.write("sprites/0-Left.png", std::string("garbage"));
  // Two rounds ask for two bad files, four requests in all, yet two log lines are expected: a
  // failure is remembered per file. The lines come in the order of the first requests.
  for (int round = 0; round < 2; ++round) {
    SurfacePtr s = loader.picture("009", PictureRole::Cell, 0, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(pixel(s.get(), 4, 4), cellPalette("009").wall);
    EXPECT_NE(loader.sprite("0-Left", 48, 48), nullptr);
  }
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("pictures/009.png"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("placeholder"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("sprites/0-Left.png"), std::string::npos) << log[1];
}

// A PNG of a few bytes whose header claims width x height: decoding it would
// ask for width x height x 4 bytes before finding the data missing.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  // PNG stores its integers with the most significant byte first: 100000 is 0x000186A0 and is
  // written 00 01 86 A0.
  auto be32 = [&png](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
  };
  // The length of the header's data: 4 bytes of width, 4 of height and the 5 below.
  be32(13);
  png += "IHDR";
  be32(width);
  be32(height);
  // The length is given because the text holds zero bytes; without it the string would end after
  // the second byte.
  png += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
  be32(0);                                        // CRC, never reached
  png.append(1000, '\0');
  return png;
}

TEST_F(AssetFiles, APictureAskingMoreThanTheBudgetIsRefusedBeforeDecoding) {
  dir.write("pictures/010.png", pngClaiming(100000, 100000));
  dir.write("pictures/011.png", *encodePng(gradient(40, 30)));  // a real one, over a small budget
  dir.write("pictures/012.png", *encodePng(gradient(20, 10)));  // and one within it
  // Counted in pixels: 40 x 30 = 1200 is over, 20 x 10 = 200 is within.
  loader.setPixelBudget(1000);
  for (int round = 0; round < 2; ++round) {
    SurfacePtr huge = loader.picture("010", PictureRole::Cell, 0, 0);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(pixel(huge.get(), 4, 4), cellPalette("010").wall);
    // Asked for the file alone, the loader answers null on a refusal, where picture() hands out
    // the placeholder.
    EXPECT_EQ(loader.pictureFile("011"), nullptr);
    SurfacePtr fits = loader.pictureFile("012");
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(fits->w, 20);
  }
  ASSERT_EQ(log.size(), 2u);  // once a file
  EXPECT_NE(log[0].find("pictures/010.png"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("100000 x 100000"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("pictures/011.png"), std::string::npos) << log[1];
  EXPECT_NE(log[1].find("40 x 30"), std::string::npos) << log[1];
}

TEST_F(AssetFiles, TheDefaultBudgetRefusesAHeaderClaimingGigapixels) {
  // No budget is set here, so the loader's own limit decides: 100000 x 100000 is ten thousand
  // million pixels against sixteen million.
  dir.write("pictures/013.png", pngClaiming(100000, 100000));
  EXPECT_EQ(loader.pictureFile("013"), nullptr);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("more than the 16000000"), std::string::npos) << log[0];
}

TEST_F(AssetFiles, CyrillicNamesFindTheirFiles) {
  dir.write("pictures/1-ключ.png", *encodePng(gradient(10, 10)));
  EXPECT_TRUE(loader.hasPictureFile("1-ключ"));
  EXPECT_FALSE(loader.hasPictureFile("1-мяч"));
  // The file's own width comes back although 80 was asked for, which tells it from a placeholder.
  EXPECT_EQ(loader.picture("1-ключ", PictureRole::Object, 80, 80)->w, 10);
}

}  // namespace
}  // namespace wobblix::engine::sdl

#endif  // WOBBLIX_HAVE_SDL
