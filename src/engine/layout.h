// layout.h -- the screen layout: its scene and the bindings of the game's fields
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/audio_device.h"
#include "engine/picture_header.h"
#include "engine/scene.h"

namespace wobblix::engine {

// How a binding is made, as the layout file spells it (bindingKindName).
enum class BindingKind {
  // Made on an element ("bind" of an element).
  Element,
  Picture,
  Sprite,
  Button,
  Label,
  AlphaTween,
  ScaleTween,
  PositionTween,
  ScrollView,
  ScrollPanel,
  Audio,
  // Made in the layout's "bindings" table.
  Clip,
  Clips,
  Textures,
  Elements,
  Bools,
  Value,
};

[[nodiscard]] std::string_view bindingKindName(BindingKind kind);
[[nodiscard]] std::optional<BindingKind> bindingKindByName(std::string_view name);
[[nodiscard]] bool madeOnElement(BindingKind kind);

// One binding; only the members of its kind are set.
struct Binding {
  BindingKind kind = BindingKind::Element;
  SceneElement* element = nullptr;         // kinds made on an element
  platform::AudioSource* audio = nullptr;  // Audio
  const platform::Clip* clip = nullptr;
  std::vector<const platform::Texture*> textures;  // entries may be nullptr
  std::vector<const platform::Clip*> clips;
  std::vector<platform::Element*> elements;
  std::vector<bool> bools;
  std::string value;
};

struct Layout {
  std::string fileName;
  std::unique_ptr<Scene> scene;
  std::map<std::string, Binding, std::less<>> bindings;
  SceneElement* controller = nullptr;  // the element the game's own audio source is on
  // The most pixels a picture file may declare ("pictureMegapixels"); a
  // larger one is drawn as its placeholder, never decoded.
  std::uint64_t picturePixelBudget = kDefaultPicturePixelBudget;
};

struct LayoutContext {
  AssetRegistry& assets;
  AudioDevice& audio;
  // The names a press handler may have; empty accepts any name.
  std::vector<std::string_view> handlerNames;
};

// Reads and checks a layout. On a fault returns nullptr and sets *error to one
// line: "<file>: <fault>", the fault naming the element or binding and what is
// wrong with it. Whether the bindings are the ones the game asks for is
// checked later, by the screen (layout_screen.h).
std::unique_ptr<Layout> loadLayoutFile(const std::string& path, LayoutContext& context, std::string* error);
std::unique_ptr<Layout> loadLayoutText(std::string_view json, std::string_view fileName,
                                       LayoutContext& context, std::string* error);

}  // namespace wobblix::engine
