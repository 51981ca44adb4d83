// art_svg.cpp -- the root element of an SVG file: its size, and whether it may be drawn
#include "engine/art/art_svg.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace wobblix::engine::art {

namespace {

bool space(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

// The root element's opening tag, attributes and all; "" when there is none.
std::string_view rootTag(std::string_view bytes) {
  std::size_t at = 0;
  while ((at = bytes.find("<svg", at)) != std::string_view::npos) {
    const std::size_t after = at + 4;
    if (after < bytes.size() && (space(bytes[after]) || bytes[after] == '>' || bytes[after] == '/')) {
      const std::size_t end = bytes.find('>', after);
      if (end == std::string_view::npos) return {};
      return bytes.substr(at, end - at + 1);
    }
    at = after;
  }
  return {};
}

// An attribute's value in the tag, without its quotes; nullopt when missing.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
  std::size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    const bool starts = at > 0 && space(tag[at - 1]);
    std::size_t i = at + name.size();
    while (i < tag.size() && space(tag[i])) ++i;
    if (starts && i < tag.size() && tag[i] == '=') {
      ++i;
      while (i < tag.size() && space(tag[i])) ++i;
      if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
      const char quote = tag[i];
      const std::size_t end = tag.find(quote, i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      return tag.substr(i + 1, end - i - 1);
    }
    at += name.size();
  }
  return std::nullopt;
}

// The numbers of a list ("0 0 1280 720", "0,0,1280,720"); stops at the first
// thing that is not one.
std::vector<double> numbers(std::string_view s, std::string_view* rest = nullptr) {
  std::vector<double> out;
  // strtod, not from_chars: the web build's C++ library reads no floating
  // point with from_chars. It needs a terminated string, and the digits
  // must start at once (strtod would skip spaces and read "0x" or "inf").
  const std::string text(s);
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && (space(text[i]) || text[i] == ',')) ++i;
    if (i == text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-' ||
                              text[i] == '+' || text[i] == '.'))
      break;
    char* end = nullptr;
    const double v = std::strtod(text.c_str() + i, &end);
    if (end == text.c_str() + i || !std::isfinite(v)) break;
    out.push_back(v);
    i = static_cast<std::size_t>(end - text.c_str());
  }
  if (rest != nullptr) *rest = s.substr(i);
  return out;
}

// A length in pixels ("720", "720px"); nullopt for other units and for "%".
std::optional<double> pixels(std::string_view value) {
  std::string_view unit;
  const std::vector<double> n = numbers(value, &unit);
  while (!unit.empty() && space(unit.back())) unit.remove_suffix(1);
  if (n.size() != 1 || (!unit.empty() && unit != "px")) return std::nullopt;
  return n[0];
}

std::uint32_t whole(double v) {
  if (!(v > 0)) return 0;
  return v >= 4e9 ? 4'000'000'000u : static_cast<std::uint32_t>(std::ceil(v));
}

}  // namespace

bool looksLikeSvg(std::string_view bytes) {
  return !rootTag(bytes).empty();
}

std::optional<PictureSize> svgSize(std::string_view bytes) {
  const std::string_view tag = rootTag(bytes);
  if (tag.empty()) return std::nullopt;
  std::optional<double> w;
  std::optional<double> h;
  if (auto v = attribute(tag, "width")) w = pixels(*v);
  if (auto v = attribute(tag, "height")) h = pixels(*v);
  if (!w || !h) {
    const std::optional<std::string_view> box = attribute(tag, "viewBox");
    const std::vector<double> n = box ? numbers(*box) : std::vector<double>{};
    if (n.size() != 4) return std::nullopt;
    // One side given in pixels keeps the viewBox's shape.
    if (w && !h && n[2] > 0) h = *w * n[3] / n[2];
    if (h && !w && n[3] > 0) w = *h * n[2] / n[3];
    if (!w) w = n[2];
    if (!h) h = n[3];
  }
  return PictureSize{whole(*w), whole(*h)};
}

std::string svgRefusal(std::string_view bytes, std::uint64_t pixelBudget, int drawnWidth, int drawnHeight) {
  if (!looksLikeSvg(bytes)) return "not an SVG picture";
  // The rasterizer draws whatever a cut-off file holds without a word.
  std::string_view tail = bytes;
  while (!tail.empty() && space(tail.back())) tail.remove_suffix(1);
  if (!tail.ends_with("</svg>")) return "the SVG document is cut off before its end";
  const std::optional<PictureSize> size = svgSize(bytes);
  if (!size || size->pixels() == 0) return "the SVG picture has no size";
  auto tooLarge = [&](std::uint64_t w, std::uint64_t h, const char* what) {
    return std::string(what) + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
           std::to_string(pixelBudget) + " a picture may have";
  };
  if (size->pixels() > pixelBudget) return tooLarge(size->width, size->height, "the SVG picture is ");
  if (drawnWidth > 0 && drawnHeight > 0 &&
      static_cast<std::uint64_t>(drawnWidth) * static_cast<std::uint64_t>(drawnHeight) > pixelBudget) {
    return tooLarge(static_cast<std::uint64_t>(drawnWidth), static_cast<std::uint64_t>(drawnHeight),
                    "the SVG picture would be drawn at ");
  }
  return {};
}

}  // namespace wobblix::engine::art
