// game_focus.cpp -- what the focus of the keys and the pad follows in Wobblix
#include "host/game_focus.h"

#include <algorithm>
#include <cctype>

#include "host/look_words.h"
#include "host/screen_look.h"

namespace wobblix::host {

namespace {

using engine::SceneElement;

bool shown(const platform::Element* e) {
  return e != nullptr && e->shownInTree();
}

// Only the last two letters count, in either case: "BtnNo" and "btnNO" both match, and a single
// "N" fails the length check. The cast to unsigned char matters because tolower is undefined for
// negative char values.
bool endsWithNo(const std::string& name) {
  if (name.size() < 2) return false;
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return lower(name[name.size() - 2]) == 'n' && lower(name.back()) == 'o';
}

// The walk starts at e itself, so an element counts as inside itself. A null ancestor never
// matches, because the loop ends before e becomes null.
bool inside(platform::Element* e, const platform::Element* ancestor) {
  for (; e != nullptr; e = e->parent()) {
    if (e == ancestor) return true;
  }
  return false;
}

}  // namespace

// s.first is an index into s.reachable, and reachable.size() stands for "no start found yet". Each
// later choice applies only while that value holds, so their order is their priority. The last
// fallback is 0 even for an empty list.
engine::FocusSource::Screen GameFocus::screen() {
  Screen s;
  s.reachable = reachableButtons(game_);
  engine::Scene* scene = sceneOf(game_);
  const SceneElement* modal = scene ? scene->topModal() : nullptr;
  // Gives size() for an element that is null or not reachable, which is the same "not found" value
  // the code below tests for.
  auto at = [&s](const platform::Element* e) -> std::size_t {
    const auto it = std::find(s.reachable.begin(), s.reachable.end(), e);
    return static_cast<std::size_t>(it - s.reachable.begin());
  };
  if (game_.CurrentLvl != 0 && !game_.CurrCell.empty()) {
    s.id = "level " + std::to_string(game_.CurrentLvl) + " cell " + game_.CurrCell.str();
  } else {
    for (const auto& [field, e] : game_.BoundElements()) {
      if ((field == "GUI_Sprite_Menu" || field == "GUI_Sprite_LevelSelect" || field == "CreditsObj" ||
           field == "EndingCreditsObj") &&
          shown(e)) {
        s.id += std::string(field) + " ";
      }
    }
  }
  if (modal != nullptr) {
    // A panel adds its path to the id, so opening one over an unchanged cell still changes the id.
    s.panel = true;
    s.id += " | " + modal->path();
    s.first = s.reachable.size();
    // The language list starts on, and is closed by, the language that is on.
    if (modal == game_.LanguagePanelObj) s.first = at(currentLanguageButton(game_));
    for (std::size_t i = 0; i < s.reachable.size() && s.first == s.reachable.size(); ++i) {
      if (endsWithNo(s.reachable[i]->name())) s.first = i;
    }
    if (s.first == s.reachable.size()) {
      s.first = 0;
    } else {
      // The start button doubles as the cancel button, but only when a rule picked it. A panel
      // that falls back to its first button sets no cancel.
      s.cancel = s.reachable[s.first];
    }
    return s;
  }
  s.first = s.reachable.size();
  // The smallest position in reachable wins, not the order of Btns: shown arrows at positions 4
  // and 2 give 2.
  for (const MainScript::Btn& b : game_.Btns) {
    if (shown(b.obj)) s.first = std::min(s.first, at(b.obj));
  }
  if (s.first == s.reachable.size()) s.first = at(game_.BtnNext);
  // A menu starts on its own first button, not on the column down the side
  // (the flag and the sound toggles), which comes first in the layout.
  for (std::size_t i = 0; i < s.reachable.size() && s.first == s.reachable.size(); ++i) {
    if (!inside(s.reachable[i], game_.GUI_RightTop_Buttons)) s.first = i;
  }
  if (s.first == s.reachable.size()) s.first = 0;
  return s;
}

std::vector<SceneElement*> GameFocus::slots() {
  std::vector<SceneElement*> out;
  for (const MainScript::BtnItem& slot : game_.BtnItems) {
    // An empty slot keeps its place as a null, so entry k still belongs to BtnItems[k].
    out.push_back(slot.name.empty() ? nullptr : dynamic_cast<SceneElement*>(slot.obj));
  }
  return out;
}

std::unique_ptr<engine::FocusSource> makeGameFocus(platform::Game& game) {
  // The cast is unchecked, so the game must be a MainScript. The focus source keeps a reference to
  // it and must not outlive it.
  return std::make_unique<GameFocus>(static_cast<MainScript&>(game));
}

// Each call compares with what the last one stored, so a second call with nothing changed returns
// an empty string.
std::string GameFocus::announcement() {
  std::string said;
  if (std::string place = placeOf(game_); place != place_) {
    said = place;
    place_ = std::move(place);
  }
  std::vector<std::string> carried;
  std::string gained;
  for (const MainScript::BtnItem& slot : game_.BtnItems) {
    if (slot.name.empty() || slot.obj == nullptr || !slot.obj->shownInTree()) continue;
    carried.push_back(slot.name);
    if (std::find(carried_.begin(), carried_.end(), slot.name) == carried_.end()) {
      gained += (gained.empty() ? "" : ", ") + displayName(game_, slot.name);
    }
  }
  // Replacing the whole list forgets items that are gone, so one that comes back is told again.
  carried_ = std::move(carried);
  if (!gained.empty()) {
    said += (said.empty() ? "" : ". ") + std::string(word(Word::Carrying, game_.sys.languageName())) + ": " +
            gained;
  }
  return said;
}

std::string GameFocus::languageTag() {
  return std::string(host::languageTag(game_.sys.languageName()));
}

std::string GameFocus::tapName(const SceneElement& e) {
  return tapNameOf(game_, e);
}

std::string GameFocus::words(const SceneElement& e) {
  return wordsOf(game_, e);
}

}  // namespace wobblix::host
