// assets.h -- the named pictures and sound clips of a game, one object per name
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace wobblix::engine {

class NamedTexture final : public platform::Texture {
 public:
  explicit NamedTexture(std::string name) : name_(std::move(name)) {}
  [[nodiscard]] const std::string& name() const override { return name_; }

 private:
  std::string name_;
};

class NamedClip final : public platform::Clip {
 public:
  explicit NamedClip(std::string name) : name_(std::move(name)) {}
  [[nodiscard]] const std::string& name() const override { return name_; }

 private:
  std::string name_;
};

// The game compares pictures and clips by pointer, so every name maps to one
// object for the life of the registry. A backend that decodes pixels or
// samples keys its caches by the same names.
class AssetRegistry {
 public:
  // The one object of that name, created on first use.
  const platform::Texture* texture(std::string_view name);
  const platform::Clip* clip(std::string_view name);

  // nullptr when no layout or caller has named it.
  [[nodiscard]] const platform::Texture* findTexture(std::string_view name) const;
  [[nodiscard]] const platform::Clip* findClip(std::string_view name) const;

 private:
  std::map<std::string, std::unique_ptr<NamedTexture>, std::less<>> textures_;
  std::map<std::string, std::unique_ptr<NamedClip>, std::less<>> clips_;
};

}  // namespace wobblix::engine
