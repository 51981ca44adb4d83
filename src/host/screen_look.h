// screen_look.h -- the screen as a player sees it, in words in the game's
// language: what the console's `look` says, and the order and words of the
// buttons the keys, the pad and a screen reader reach
#pragma once

#include <string>
#include <vector>

#include "engine/scene.h"
#include "game/main_script.h"

namespace wobblix::host {

// The scene the game's elements live in; nullptr when they are not the
// engine's.
engine::Scene* sceneOf(MainScript& g);

// The button of the language list for the language that is on, or nullptr.
platform::Element* currentLanguageButton(const MainScript& g);

// The whole screen in one line: the level, the place and the caption of the
// cell, the objects and texts on it, an open panel's question, every button
// a finger can reach with its tap name and what it does ("Btns[1] go
// right"), what the boy carries and thinks of, and where the hint hand
// points.
std::string describeScreen(MainScript& g);
// The place and caption (or the menu screen), and an open panel's question.
std::string placeOf(MainScript& g);

// Every button a finger can reach now, in layout order, the inventory bar
// left out (it is what the boy carries): the order of `look` and of the focus.
std::vector<engine::SceneElement*> reachableButtons(MainScript& g);
// A button's tap name as `look` writes it ("Btns[1]", "BtnPickUp",
// "press BtnPlay"), what it does ("go right"), and both.
std::string tapNameOf(MainScript& g, const engine::SceneElement& e);
std::string wordsOf(MainScript& g, const engine::SceneElement& e);
std::string describeButton(MainScript& g, const engine::SceneElement& e);
// An item's or object's name in the game's language ("1-ключ" -> "Key").
std::string displayName(MainScript& g, std::string_view contentName);

}  // namespace wobblix::host
