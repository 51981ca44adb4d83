// layout_screen.h -- the game's view of the layout's bindings
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout.h"
#include "platform/platform.h"

namespace wobblix::engine {

// Resolves the game's requests against the layout and keeps score: a field
// the layout lacks, a field bound as another kind than asked, and (once the
// game has asked for everything, in bindingErrors) a binding no one asked
// for are all faults of the layout.
class LayoutScreen final : public platform::Screen {
 public:
  explicit LayoutScreen(Layout& layout) : layout_(layout) {}

  platform::Element* element(std::string_view field) override;
  platform::Picture* picture(std::string_view field) override;
  platform::Sprite* sprite(std::string_view field) override;
  platform::Button* button(std::string_view field) override;
  platform::Tween* tween(std::string_view field, platform::TweenKind kind) override;
  platform::ScrollView* scrollView(std::string_view field) override;
  platform::ScrollPanel* scrollPanel(std::string_view field) override;
  platform::Label* label(std::string_view field) override;
  platform::AudioSource* audio(std::string_view field) override;
  platform::AudioSource* optionalAudio(std::string_view field) override;
  std::string value(std::string_view field) override;
  const platform::Clip* clip(std::string_view field) override;
  std::vector<const platform::Texture*> textures(std::string_view field) override;
  std::vector<const platform::Clip*> clips(std::string_view field) override;
  std::vector<platform::Element*> elements(std::string_view field) override;
  std::vector<bool> bools(std::string_view field) override;
  platform::AudioSource* ownAudio() override;
  [[nodiscard]] std::vector<std::string> bindingErrors() const override;

  // For tools and tests; neither counts as the game asking.
  [[nodiscard]] const Binding* binding(std::string_view field) const;
  // The element a binding is made on (of any kind made on an element), or nullptr.
  [[nodiscard]] SceneElement* boundElement(std::string_view field) const;

 private:
  const Binding* request(std::string_view field, BindingKind kind, bool optional = false);

  Layout& layout_;
  std::map<std::string, BindingKind, std::less<>> requested_;
  std::vector<std::string> errors_;
};

}  // namespace wobblix::engine
