// web_access.cpp -- the page's mirror of the screen for a screen reader
#include "engine/web/web_access.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/scene.h"

// web_access_library.js
extern "C" void wobblix_web_access_update(const char* json);

namespace wobblix::engine::web {

namespace {

// Returns a reference to the pointer itself, so the constructor and destructor can assign through
// it. It is null while no PageAccess exists, and the exported calls below then answer 0.
PageAccess*& current() {
  static PageAccess* access = nullptr;
  return access;
}

}  // namespace

PageAccess::PageAccess(GameHost& host, std::function<void()> changed)
    : host_(host), changed_(std::move(changed)) {
  current() = this;
  // The page's list follows every screen, not only once a key is used.
  host_.focus().keepFollowing();
}

PageAccess::~PageAccess() {
  // A newer PageAccess may have taken the slot already; the older one must not clear it when it
  // goes.
  if (current() == this) current() = nullptr;
}

void PageAccess::update() {
  Focus& focus = host_.focus();
  FocusSource* source = focus.source();
  if (source == nullptr) return;
  std::vector<SceneElement*> buttons = source->screen().reachable;
  for (SceneElement* e : source->slots()) {
    if (e != nullptr && e->shownInTree() && !e->scene().coveredByModal(e)) buttons.push_back(e);
  }
  std::vector<std::string> names;
  names.reserve(buttons.size());
  for (const SceneElement* e : buttons) names.push_back(source->words(*e));
  // Either a different element or a changed word makes a new list. For example, when generation 4
  // held A, B and the screen now has only B, generation becomes 5, and a late tap(4, 0) is refused
  // by at() instead of landing on B.
  if (buttons != buttons_ || names != names_) {
    ++generation_;
    buttons_ = std::move(buttons);
    names_ = std::move(names);
  }
  const SceneElement* focused = focus.focused();
  // Stays -1 when the focused element is not in the list or nothing is focused.
  int focusAt = -1;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i] == focused) focusAt = static_cast<int>(i);
  }
  nlohmann::json j;
  j["generation"] = generation_;
  j["lang"] = source->languageTag();
  j["buttons"] = names_;
  j["focus"] = focusAt;
  // An announcement that is not empty goes out even when the whole text equals the last one, so
  // the same words said twice reach the page twice.
  j["live"] = source->announcement();
  std::string text = j.dump();
  // The same list and nothing new to say: the page is left alone.
  if (text == sent_ && j["live"].get<std::string>().empty()) return;
  sent_ = std::move(text);
  wobblix_web_access_update(sent_.c_str());
}

SceneElement* PageAccess::at(int generation, int index) const {
  if (generation != generation_ || index < 0 || static_cast<std::size_t>(index) >= buttons_.size())
    return nullptr;
  return buttons_[static_cast<std::size_t>(index)];
}

bool PageAccess::tap(int generation, int index) {
  SceneElement* e = at(generation, index);
  const bool tapped = e != nullptr && host_.tap(e);
  // Called only when the host took the tap, so a stale or refused one asks for no new frame.
  if (tapped) changed_();
  return tapped;
}

bool PageAccess::focus(int generation, int index) {
  SceneElement* e = at(generation, index);
  const bool moved = e != nullptr && host_.focus().focusOn(e);
  if (moved) changed_();
  return moved;
}

}  // namespace wobblix::engine::web

// Called by the page (web_access_pre.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE int wobblix_web_access_tap(int generation, int index) {
  auto* a = wobblix::engine::web::current();
  return a != nullptr && a->tap(generation, index) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int wobblix_web_access_focus(int generation, int index) {
  auto* a = wobblix::engine::web::current();
  return a != nullptr && a->focus(generation, index) ? 1 : 0;
}
}
