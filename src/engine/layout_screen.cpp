// layout_screen.cpp -- the game's view of the layout's bindings
#include "engine/layout_screen.h"

#include "engine/json_file.h"

namespace wobblix::engine {

namespace {

// Turns a field name and an expected kind into the part of the layout bound under that name. The
// getters that take a field for the game go through request(), which notes the ask in requested_,
// puts faults in errors_ and returns the binding or nullptr; the getter then takes out the
// matching part or gives a null or empty result. bindingErrors() joins errors_ with the bindings
// absent from requested_, so it belongs after the game's last request. binding() and
// boundElement() leave both records alone.
std::string inQuotes(std::string_view s) {
  return quotedName(s);
}

std::string article(BindingKind kind) {
  const std::string_view name = bindingKindName(kind);
  // find_first_of gives the place of the first vowel, so only 0 means the name starts with one:
  // "label" gives 1 and gets "a ".
  const bool vowel = name.find_first_of("aeiou") == 0;
  return (vowel ? "an " : "a ") + std::string(name);
}

BindingKind tweenBinding(platform::TweenKind kind) {
  switch (kind) {
    case platform::TweenKind::Alpha:
      return BindingKind::AlphaTween;
    case platform::TweenKind::Scale:
      return BindingKind::ScaleTween;
    case platform::TweenKind::Position:
      return BindingKind::PositionTween;
  }
  // Reached only by a kind the switch does not name; without it such a value would run off the end
  // of the function.
  return BindingKind::AlphaTween;
}

}  // namespace

const Binding* LayoutScreen::request(std::string_view field, BindingKind kind, bool optional) {
  // Noted before the lookup, so a request that fails still counts as asked and bindingErrors()
  // does not list the field a second time. emplace keeps the first kind when the field is asked
  // for again.
  auto [asked, fresh] = requested_.emplace(std::string(field), kind);
  // The first kind asked for wins: after a Label request, a Button request for the same field gets
  // nullptr even if the layout binds a button there.
  if (!fresh && asked->second != kind) {
    errors_.push_back("the game asks for " + inQuotes(field) + " both as " + article(asked->second) +
                      " and as " + article(kind));
    return nullptr;
  }
  auto it = layout_.bindings.find(field);
  if (it == layout_.bindings.end()) {
    // Reported at the first ask only, so a game that polls a field does not fill errors_ with
    // copies.
    if (!optional && fresh)
      errors_.push_back("binding " + inQuotes(field) + " is missing: the game asks for " + article(kind));
    return nullptr;
  }
  // The optional flag has no say here: it excuses a missing binding, not one of another kind.
  if (it->second.kind != kind) {
    if (fresh) {
      errors_.push_back("binding " + inQuotes(field) + " is " + article(it->second.kind) +
                        ", but the game asks for " + article(kind));
    }
    return nullptr;
  }
  // Points into the layout's own map, so it holds only while that entry stays there.
  return &it->second;
}

platform::Element* LayoutScreen::element(std::string_view field) {
  const Binding* b = request(field, BindingKind::Element);
  return b ? b->element : nullptr;
}

platform::Picture* LayoutScreen::picture(std::string_view field) {
  const Binding* b = request(field, BindingKind::Picture);
  return b ? b->element->picture() : nullptr;
}

platform::Sprite* LayoutScreen::sprite(std::string_view field) {
  const Binding* b = request(field, BindingKind::Sprite);
  return b ? b->element->sprite() : nullptr;
}

platform::Button* LayoutScreen::button(std::string_view field) {
  const Binding* b = request(field, BindingKind::Button);
  return b ? b->element->button() : nullptr;
}

platform::Tween* LayoutScreen::tween(std::string_view field, platform::TweenKind kind) {
  // The tween kind is used twice: first to check what the binding was made as, then to pick that
  // tween on the element.
  const Binding* b = request(field, tweenBinding(kind));
  return b ? b->element->tween(kind) : nullptr;
}

platform::ScrollView* LayoutScreen::scrollView(std::string_view field) {
  const Binding* b = request(field, BindingKind::ScrollView);
  return b ? b->element->scrollView() : nullptr;
}

platform::ScrollPanel* LayoutScreen::scrollPanel(std::string_view field) {
  const Binding* b = request(field, BindingKind::ScrollPanel);
  // Both scroll kinds use the element's scrollView(); only the binding kind differs, so one field
  // cannot be asked for as both.
  return b ? b->element->scrollView() : nullptr;
}

platform::Label* LayoutScreen::label(std::string_view field) {
  const Binding* b = request(field, BindingKind::Label);
  return b ? b->element->label() : nullptr;
}

platform::AudioSource* LayoutScreen::audio(std::string_view field) {
  const Binding* b = request(field, BindingKind::Audio);
  return b ? b->audio : nullptr;
}

platform::AudioSource* LayoutScreen::optionalAudio(std::string_view field) {
  const Binding* b = request(field, BindingKind::Audio, true);
  return b ? b->audio : nullptr;
}

std::string LayoutScreen::value(std::string_view field) {
  const Binding* b = request(field, BindingKind::Value);
  // A failed request and a bound empty value look the same to the caller; only bindingErrors()
  // tells them apart.
  return b ? b->value : std::string();
}

const platform::Clip* LayoutScreen::clip(std::string_view field) {
  const Binding* b = request(field, BindingKind::Clip);
  return b ? b->clip : nullptr;
}

std::vector<const platform::Texture*> LayoutScreen::textures(std::string_view field) {
  const Binding* b = request(field, BindingKind::Textures);
  return b ? b->textures : std::vector<const platform::Texture*>{};
}

std::vector<const platform::Clip*> LayoutScreen::clips(std::string_view field) {
  const Binding* b = request(field, BindingKind::Clips);
  return b ? b->clips : std::vector<const platform::Clip*>{};
}

std::vector<platform::Element*> LayoutScreen::elements(std::string_view field) {
  const Binding* b = request(field, BindingKind::Elements);
  return b ? b->elements : std::vector<platform::Element*>{};
}

std::vector<bool> LayoutScreen::bools(std::string_view field) {
  const Binding* b = request(field, BindingKind::Bools);
  return b ? b->bools : std::vector<bool>{};
}

platform::AudioSource* LayoutScreen::ownAudio() {
  // Not a named field, so nothing is recorded; a layout without a controller gives nullptr.
  return layout_.controller ? layout_.controller->audio() : nullptr;
}

std::vector<std::string> LayoutScreen::bindingErrors() const {
  // Works on a copy, so calling this repeatedly does not pile the unasked bindings up in errors_.
  std::vector<std::string> all = errors_;
  for (const auto& [field, binding] : layout_.bindings) {
    if (!requested_.contains(field)) {
      all.push_back("binding " + inQuotes(field) + " (" + std::string(bindingKindName(binding.kind)) +
                    ") is not a field the game asks for");
    }
  }
  return all;
}

const Binding* LayoutScreen::binding(std::string_view field) const {
  auto it = layout_.bindings.find(field);
  return it == layout_.bindings.end() ? nullptr : &it->second;
}

SceneElement* LayoutScreen::boundElement(std::string_view field) const {
  const Binding* b = binding(field);
  return b ? b->element : nullptr;
}

}  // namespace wobblix::engine
