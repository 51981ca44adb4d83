// art_placeholders.cpp -- the one lookup for placeholder art: which kind of
// drawing a name gets, and what the kinds share (derived colours, the text)
#include "engine/art/art_placeholders.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/art/art_placeholder_kit.h"
#include "engine/localization.h"
#include "engine/sdl/sdl_text.h"

namespace wobblix::engine::art {

using namespace kit;

std::uint32_t nameHash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : s) {
    h ^= ch;
    h *= 16777619u;
  }
  // FNV mixes the last byte weakly into the low bits; names that differ only
  // at the end ("000-1", "000-2") must still get far-apart hues.
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return h;
}

Rgba placeholderColor(std::string_view name) {
  const Hsl c = calmHsl(name);
  return hsl(c.hue, c.sat, c.light);
}

CellPalette cellPalette(std::string_view key) {
  const Hsl c = calmHsl(key);
  return {hsl(c.hue, c.sat, c.light), hsl(c.hue, c.sat, c.light - 0.14f), hsl(c.hue, c.sat + 0.1f, 0.3f)};
}

void PlaceholderArt::setScene(int level, std::string cellKey, std::string cellPicture) {
  level_ = level;
  cell_ = std::move(cellKey);
  cellPicture_ = std::move(cellPicture);
}

std::string PlaceholderArt::words() const {
  return (texts_ == nullptr ? std::string() : texts_->language()) + "#" + std::to_string(textsSet_) + "#" +
         std::to_string(facesSet_);
}

std::optional<std::string> PlaceholderArt::pictureStamp(std::string_view name, PictureRole role) const {
  switch (role) {
    case PictureRole::Cell:
      // Its words are drawn over it by the screen: without drawn art one
      // drawing serves every cell and language. Drawn art shows the cell's
      // place, which the level tells (a key may stand in two levels); one
      // still fading out after the player has moved on keeps what it showed.
      if (source_ == nullptr || texts_ == nullptr) return std::string();
      if (name != cellPicture_) return std::nullopt;
      return cellStamp(level_, cell_);
    case PictureRole::Object:
      // The words are drawn by the label, the picture is the same in every
      // language (though not before its face is there), except a tile,
      // which writes its name. A backdrop is drawn from its name alone.
      if (isBackdrop(name, role)) return std::string();
      return glyphs_.find(name) != nullptr && !glyphs_.find(name)->glyph.empty() ? std::to_string(facesSet_)
                                                                                 : words();
    case PictureRole::Costume:
    case PictureRole::Panel:
      break;
  }
  return std::string();
}

std::string PlaceholderArt::cellStamp(int level, std::string_view cell) const {
  return std::to_string(level) + "|" + std::string(cell) + "|" + std::to_string(textsSet_);
}

std::string PlaceholderArt::spriteStamp(std::string_view name) const {
  return isItemName(name) ? words() : std::string();
}

std::string PlaceholderArt::label(std::string_view name, PictureRole role) const {
  // A backdrop among the objects is the scene itself, not a thing in it.
  if (role != PictureRole::Object || texts_ == nullptr || !texts_->content().hasName(name) ||
      isBackdrop(name, role)) {
    return {};
  }
  return texts_->displayName(name);
}

std::string PlaceholderArt::displayName(std::string_view name) const {
  if (texts_ == nullptr) return ContentTexts::plainName(name);
  return texts_->displayName(name);
}

bool PlaceholderArt::glyphInto(Canvas& c, std::string_view name, float x, float y, float w, float h) const {
  const PlaceholderLook* look = glyphs_.find(name);
  if (look == nullptr || look->glyph.empty() || fonts_ == nullptr) return false;
  SurfacePtr pictures = fonts_->renderEmoji(look->glyph);
  if (!pictures) return false;
  if (look->hasColor) {
    const float r = std::min(w, h) / 2;
    c.fillEllipse(x + w / 2, y + h / 2, r * 0.98f, r * 0.98f, Rgba{look->r, look->g, look->b, 210});
    c.strokeEllipse(x + w / 2, y + h / 2, r * 0.96f, r * 0.96f, std::max(1.5f, r * 0.06f),
                    Rgba{255, 255, 255, 200});
    drawScaled(c, pictures.get(), x + w * 0.17f, y + h * 0.17f, w * 0.66f, h * 0.66f);
  } else {
    drawScaled(c, pictures.get(), x, y, w, h);
  }
  return true;
}

Canvas PlaceholderArt::picture(std::string_view name, PictureRole role, int w, int h) const {
  switch (role) {
    case PictureRole::Cell:
      return cellPicture(name, w > 0 ? w : kCellPictureWidth, h > 0 ? h : kCellPictureHeight);
    case PictureRole::Costume:
      return costume(name, w, h);
    case PictureRole::Object:
      return object(name, w, h);
    case PictureRole::Panel:
      return panel(name, w, h);
  }
  return object(name, w, h);
}

bool PlaceholderArt::pictureInto(Canvas& c, std::string_view name, PictureRole role) const {
  if (role == PictureRole::Cell) {
    cellPictureInto(c, name);
    return true;
  }
  // The backdrops among the scene objects (see object()).
  if (role == PictureRole::Object && !name.starts_with("empty") &&
      contains(lower(name), {"tbig", "fon", "background", "backdrop"})) {
    backdrop(c, name);
    return true;
  }
  return false;
}

void PlaceholderArt::text(Canvas& c, std::string_view s, float x, float y, float w, float h, Rgba color,
                          int maxSize, bool bold, bool wrap) const {
  drawText(fonts_, c, s, x, y, w, h, color, maxSize, bold, wrap);
}

SurfacePtr toSurface(const Canvas& c) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, c.width(), c.height(), 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return s;
  const std::size_t row = static_cast<std::size_t>(c.width()) * 4;
  for (int y = 0; y < c.height(); ++y) {
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                c.bytes().data() + static_cast<std::size_t>(y) * row, row);
  }
  return s;
}

SurfacePtr toSurface(Canvas&& c) {
  return std::move(c).takeSurface();
}

}  // namespace wobblix::engine::art
