// engine_png_rows_test.cpp -- PNG files decoded row by row into a caller's buffer, and the files refused
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/png_rows.h"

namespace wobblix::engine {
namespace {

namespace fs = std::filesystem;

// Builds tiny PNG files with libpng, writes them to a temporary folder and checks what PngRows
// makes of them. sample() gives the raw numbers, writePng() encodes them, and expected() takes the
// same numbers through to8() or palette(), so the four have to change together. PngRows::open
// sorts a file into one of three answers: opened, not an opaque PNG, or refused with a reason. An
// opened file is then decoded once into a buffer that the test owns.
struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// A PNG of the given kind, written through libpng's full interface (the
// simple one makes neither small bit depths nor interlaced files).
struct PngKind {
  const char* name;
  int colorType;
  int bitDepth;
  bool interlaced = false;
  // Makes the first palette entry fully transparent, which turns an otherwise opaque palette file
  // into one with transparency.
  bool transparentEntry = false;  // a tRNS chunk
};

constexpr int kW = 23;  // odd sizes: Adam7's passes leave some empty
constexpr int kH = 13;

// Each channel sample of (x, y), at the kind's depth; the picture's colour
// is what a reader should give at 8 bits a channel.
int sample(int x, int y, int c, int depth) {
  // At (10, 2) in channel 1 this is 70 + 6 + 5 = 81: 81 at 8 bits, 81 % 4 = 1 at 2 bits, and 81 *
  // 257 + 1 = 20818 at 16 bits, whose bytes are 81 and 82. The largest value in use is 154 + 36 +
  // 10 = 200. A remainder of 255 would give 65536, one too many for 16 bits, so check this before
  // making the picture larger.
  const int v = x * 7 + y * 3 + c * 5;
  // Sixteen-bit samples differ in both bytes, so a reader taking the low
  // byte is caught.
  return depth == 16 ? (v % 256) * 257 + 1 : v % (1 << depth);
}
// Sixteen bits keep the high byte, so 20818 gives 81. Smaller depths are stretched to the full
// range: 2-bit values 0 to 3 become 0, 85, 170 and 255, and 8-bit values stay as they are.
std::uint8_t to8(int v, int depth) {
  return depth == 16 ? static_cast<std::uint8_t>(v >> 8)
                     : static_cast<std::uint8_t>(v * 255 / ((1 << depth) - 1));
}

// Sixteen entries, one for each 4-bit index. At i = 15 the colour is (240, 120, 225), so the sums
// stay within a byte.
std::vector<Rgb> palette() {
  std::vector<Rgb> p;
  for (int i = 0; i < 16; ++i)
    p.push_back({static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 9),
                 static_cast<std::uint8_t>(i * i)});
  return p;
}

Rgb expected(const PngKind& k, int x, int y) {
  switch (k.colorType) {
    case PNG_COLOR_TYPE_GRAY: {
      const std::uint8_t v = to8(sample(x, y, 0, k.bitDepth), k.bitDepth);
      return {v, v, v};
    }
    case PNG_COLOR_TYPE_PALETTE:
      // Depth 4 keeps the index within 0 to 15, inside the palette, and matches the depth that
      // writePng uses for palette files.
      return palette()[static_cast<std::size_t>(sample(x, y, 0, 4))];
    default:
      return {to8(sample(x, y, 0, k.bitDepth), k.bitDepth), to8(sample(x, y, 1, k.bitDepth), k.bitDepth),
              to8(sample(x, y, 2, k.bitDepth), k.bitDepth)};
  }
}

std::vector<std::uint8_t> writePng(const PngKind& k) {
  const int channels = k.colorType == PNG_COLOR_TYPE_PALETTE      ? 1
                       : k.colorType == PNG_COLOR_TYPE_GRAY       ? 1
                       : k.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                       : k.colorType == PNG_COLOR_TYPE_RGB        ? 3
                                                                  : 4;
  const int depth = k.colorType == PNG_COLOR_TYPE_PALETTE ? 4 : k.bitDepth;
  std::vector<std::vector<std::uint8_t>> rows(kH);
  std::vector<png_bytep> pointers;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      for (int c = 0; c < channels; ++c) {
        // The alpha channel, where there is one, is half transparent.
        const bool alpha = (k.colorType & PNG_COLOR_MASK_ALPHA) != 0 && c == channels - 1;
        // Half of the range: 128 at 8 bits.
        const int v = alpha ? (1 << (depth - 1)) : sample(x, y, c, depth);
        if (k.bitDepth == 16) {
          rows[y].push_back(static_cast<std::uint8_t>(v >> 8));  // PNG's order
          rows[y].push_back(static_cast<std::uint8_t>(v & 0xFF));
        } else {
          // Depths below 8 also take a whole byte per sample here; libpng packs them later.
          rows[y].push_back(static_cast<std::uint8_t>(v));
        }
      }
    }
    // Taken once the row is complete, because push_back may move its bytes. The outer vector has
    // its full size from the start, so the rows themselves stay put.
    pointers.push_back(rows[y].data());
  }
  std::vector<png_color> colours;
  for (const Rgb& c : palette()) colours.push_back({c.r, c.g, c.b});
  png_byte alphas[1] = {0};
  png_color_16 key{};
  std::vector<std::uint8_t> out;

  // Nothing with a destructor is made between here and libpng's long jump.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point. The write structures are freed and an
  // empty vector tells the caller that there is no file.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  // libpng hands over the encoded bytes in pieces; the callback gets the vector back through the
  // io pointer and appends to it.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, kW, kH, k.bitDepth, k.colorType,
               k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (k.colorType == PNG_COLOR_TYPE_PALETTE)
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  if (k.transparentEntry) png_set_tRNS(png, info, alphas, 1, &key);
  // Writes the header chunks from info, so the palette and the transparency have to be set before
  // this call.
  png_write_info(png, info);
  // The rows hold one sample per byte, and this has libpng pack them: 23 samples of 2 bits go into
  // 6 bytes. Without it the first bytes of a row would be taken for pixels already packed.
  if (k.bitDepth < 8) png_set_packing(png);
  // Runs the passes of an interlaced file by itself, so the rows are handed over once, whole and
  // in order.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

class PngFiles : public ::testing::Test {
 protected:
  // The process number and a random number keep test processes that run side by side out of each
  // other's folder.
  fs::path dir = fs::temp_directory_path() / ("wobblix-png-rows-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(std::random_device{}()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override {
    // With an error code, remove_all reports a failed clean-up here instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (dir / name).string();
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

TEST_F(PngFiles, EveryOpaqueKindComesOutAsEightBitColourInEitherOrder) {
  const PngKind kinds[] = {
      {"rgb8", PNG_COLOR_TYPE_RGB, 8},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16},
      {"rgb8-interlaced", PNG_COLOR_TYPE_RGB, 8, true},
      {"grey8", PNG_COLOR_TYPE_GRAY, 8},
      {"grey2-interlaced", PNG_COLOR_TYPE_GRAY, 2, true},
      {"grey16", PNG_COLOR_TYPE_GRAY, 16},
      {"palette4", PNG_COLOR_TYPE_PALETTE, 4},
  };
  // Wider rows than the picture (a texture's pitch): what lies past each
  // row is left as it was.
  constexpr int kPitch = kW * 4 + 12;
  for (const PngKind& k : kinds) {
    const std::string path = write(std::string(k.name) + ".png", writePng(k));
    for (const PngRows::Order order : {PngRows::Order::Rgbx, PngRows::Order::Bgrx}) {
      SCOPED_TRACE(std::string(k.name) + (order == PngRows::Order::Rgbx ? " rgbx" : " bgrx"));
      std::unique_ptr<PngRows> rows;
      std::string why;
      ASSERT_EQ(PngRows::open(path, 1'000'000, &rows, &why), PngRows::Opened::Yes) << why;
      EXPECT_EQ(rows->width(), kW);
      EXPECT_EQ(rows->height(), kH);
      // 0xA5 is neither 0 nor 255, so a write past the row or a fourth byte left unset shows up.
      std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kPitch) * kH, 0xA5);
      ASSERT_TRUE(rows->decodeInto(buffer.data(), kPitch, order, &why)) << why;
      // Faults are counted and checked once per picture and order, so a broken decoder gives one
      // failure and not hundreds.
      int wrong = 0;
      for (int y = 0; y < kH; ++y) {
        const std::uint8_t* row = buffer.data() + static_cast<std::size_t>(y) * kPitch;
        for (int x = 0; x < kW; ++x) {
          const std::uint8_t* p = row + x * 4;
          const Rgb got = order == PngRows::Order::Rgbx ? Rgb{p[0], p[1], p[2]} : Rgb{p[2], p[1], p[0]};
          // The fourth byte counts too: it has to be 255 in both orders.
          wrong += got == expected(k, x, y) && p[3] == 255 ? 0 : 1;
        }
        // Looks at bytes 92 to 103 of each row, the 12 beyond the 23 pixels of 4 bytes.
        for (int i = kW * 4; i < kPitch; ++i) wrong += row[i] == 0xA5 ? 0 : 1;
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST_F(PngFiles, TransparencyAndOtherFormatsAreLeftToTheGeneralReader) {
  const PngKind see = {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8};
  const PngKind greyAlpha = {"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8};
  const PngKind keyed = {"palette-trns", PNG_COLOR_TYPE_PALETTE, 4, false, true};
  // The opening bytes of a JPEG under a .png name: the content decides and not the file's ending.
  // An empty file gets the same answer.
  const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
  for (const auto& [name, bytes] :
       {std::pair{"rgba", writePng(see)}, std::pair{"grey-alpha", writePng(greyAlpha)},
        std::pair{"palette-trns", writePng(keyed)}, std::pair{"jpeg", jpeg},
        std::pair{"empty", std::vector<std::uint8_t>{}}}) {
    SCOPED_TRACE(name);
    std::unique_ptr<PngRows> rows;
    std::string why;
    EXPECT_EQ(PngRows::open(write(std::string(name) + ".png", bytes), 1'000'000, &rows, &why),
              PngRows::Opened::NotOpaquePng);
    EXPECT_EQ(rows, nullptr);
  }
}

TEST_F(PngFiles, BrokenAndOddFilesAreRefusedWithoutWaiting) {
  const std::vector<std::uint8_t> good = writePng({"rgb8", PNG_COLOR_TYPE_RGB, 8});
  const std::string signature = "\x89PNG\r\n\x1a\n";
  const std::string fifo = (dir / "fifo.png").string();
  // Opening a FIFO for reading normally waits until a writer comes, and none does here. A reader
  // that did not guard against this would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(dir / "folder.png");
  struct Case {
    const char* name;
    std::string path;
    std::uint64_t budget;
    // An empty string is found in every reason, so those rows ask just for some reason, which the
    // check for a non-empty one covers.
    const char* why;  // a part of the reason given
  };
  // Twenty bytes are the 8 of the signature, 8 of chunk length and type, and 4 of the 13 header
  // bytes, so the width is there and the height is not. The budget of 100 is below the 23 * 13 =
  // 299 pixels of the good file, and the reason has to give its size.
  const Case cases[] = {
      {"cut inside its header", write("short.png", {good.begin(), good.begin() + 20}), 1'000'000, ""},
      {"signature and words", write("words.png", {signature.begin(), signature.end()}), 1'000'000, ""},
      {"over the budget", write("big.png", good), 100, "23 x 13"},
      {"missing", (dir / "none.png").string(), 1'000'000, ""},
      {"a FIFO", fifo, 1'000'000, "not a regular file"},
      {"a folder", (dir / "folder.png").string(), 1'000'000, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<PngRows> rows;
    std::string why;
    EXPECT_EQ(PngRows::open(c.path, c.budget, &rows, &why), PngRows::Opened::Refused);
    EXPECT_FALSE(why.empty());
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

TEST_F(PngFiles, AFileCutInItsPixelsFailsOnceDecoded) {
  std::vector<std::uint8_t> bytes = writePng({"rgb8", PNG_COLOR_TYPE_RGB, 8});
  // Two thirds keep the header, which is enough for open to say yes. The cut lies in the
  // compressed pixels, so it is decoding that meets it.
  bytes.resize(bytes.size() * 2 / 3);
  std::unique_ptr<PngRows> rows;
  std::string why;
  ASSERT_EQ(PngRows::open(write("cut.png", bytes), 1'000'000, &rows, &why), PngRows::Opened::Yes);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kW) * 4 * kH, 0);
  EXPECT_FALSE(rows->decodeInto(buffer.data(), kW * 4, PngRows::Order::Rgbx, &why));
  EXPECT_FALSE(why.empty());
  std::string again;
  // A failed decode uses up the reader as well: a second call is refused and does not start over.
  EXPECT_FALSE(rows->decodeInto(buffer.data(), kW * 4, PngRows::Order::Rgbx, &again)) << "once only";
}

}  // namespace
}  // namespace wobblix::engine
