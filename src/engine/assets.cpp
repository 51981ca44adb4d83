// assets.cpp -- the named pictures and sound clips of a game
#include "engine/assets.h"

namespace wobblix::engine {

namespace {

// Gives every name one lasting object, so that asking again returns the same pointer. The texture
// and clip getters create a missing entry, while the find methods only look. Each object sits
// behind its own unique_ptr, so its address holds as the maps grow.
template <class Object, class Map>
const Object* intern(Map& map, std::string_view name) {
  auto it = map.find(name);
  if (it == map.end()) {
    it = map.emplace(std::string(name), std::make_unique<Object>(std::string(name))).first;
  }
  return it->second.get();
}

template <class Map>
auto lookup(const Map& map, std::string_view name) -> decltype(map.begin()->second.get()) {
  // Searches by string_view without building a string, which the maps' std::less<> allows.
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second.get();
}

}  // namespace

const platform::Texture* AssetRegistry::texture(std::string_view name) {
  return intern<NamedTexture>(textures_, name);
}

const platform::Clip* AssetRegistry::clip(std::string_view name) {
  return intern<NamedClip>(clips_, name);
}

const platform::Texture* AssetRegistry::findTexture(std::string_view name) const {
  return lookup(textures_, name);
}

const platform::Clip* AssetRegistry::findClip(std::string_view name) const {
  return lookup(clips_, name);
}

}  // namespace wobblix::engine
