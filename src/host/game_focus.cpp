// game_focus.cpp -- what the focus of the keys and the pad follows in Wobblix
#include "host/game_focus.h"

#include <algorithm>
#include <cctype>

#include "host/screen_look.h"

namespace wobblix::host {

namespace {

using engine::SceneElement;

bool shown(const platform::Element* e) {
  return e != nullptr && e->shownInTree();
}

bool endsWithNo(const std::string& name) {
  if (name.size() < 2) return false;
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return lower(name[name.size() - 2]) == 'n' && lower(name.back()) == 'o';
}

}  // namespace

engine::FocusSource::Screen GameFocus::screen() {
  Screen s;
  s.reachable = reachableButtons(game_);
  engine::Scene* scene = sceneOf(game_);
  const SceneElement* modal = scene ? scene->topModal() : nullptr;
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
      s.cancel = s.reachable[s.first];
    }
    return s;
  }
  s.first = s.reachable.size();
  for (const MainScript::Btn& b : game_.Btns) {
    if (shown(b.obj)) s.first = std::min(s.first, at(b.obj));
  }
  if (s.first == s.reachable.size()) s.first = at(game_.BtnNext);
  if (s.first == s.reachable.size()) s.first = 0;
  return s;
}

std::vector<SceneElement*> GameFocus::slots() {
  std::vector<SceneElement*> out;
  for (const MainScript::BtnItem& slot : game_.BtnItems) {
    out.push_back(slot.name.empty() ? nullptr : dynamic_cast<SceneElement*>(slot.obj));
  }
  return out;
}

std::unique_ptr<engine::FocusSource> makeGameFocus(platform::Game& game) {
  return std::make_unique<GameFocus>(static_cast<MainScript&>(game));
}

std::string GameFocus::tapName(const SceneElement& e) {
  return tapNameOf(game_, e);
}

std::string GameFocus::words(const SceneElement& e) {
  return wordsOf(game_, e);
}

}  // namespace wobblix::host
