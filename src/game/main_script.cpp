// main_script.cpp -- the controller's table of handlers
#include "game/main_script.h"

#include <string>
#include <utility>

namespace wobblix {

namespace {

using Handler = void (MainScript::*)();

// Lets the controller's methods be called by name, which is how the layout's presses and timed
// calls such as "DelayNext" reach it. One table pairs each name with a method; RunHandler searches
// it and HandlerNames lists it, so the two cannot disagree. A new handler needs a row here,
// spelled exactly as its callers spell it, or it cannot be run by name.
struct NamedHandler {
  std::string_view name;
  Handler fn;
};

// Every handler the layout, a timed call or the console may name.
constexpr NamedHandler kHandlers[] = {
    {"b0", &MainScript::b0},
    {"b1", &MainScript::b1},
    {"b2", &MainScript::b2},
    {"b3", &MainScript::b3},
    {"b4", &MainScript::b4},
    {"b5", &MainScript::b5},
    {"b6", &MainScript::b6},
    {"bNext", &MainScript::bNext},
    {"DelayNext", &MainScript::DelayNext},
    {"c0", &MainScript::c0},
    {"c1", &MainScript::c1},
    {"c2", &MainScript::c2},
    {"c3", &MainScript::c3},
    {"c4", &MainScript::c4},
    {"c5", &MainScript::c5},
    {"c6", &MainScript::c6},
    {"c7", &MainScript::c7},
    {"c8", &MainScript::c8},
    {"c9", &MainScript::c9},
    {"BtnThinkOk", &MainScript::BtnThinkOk},
    {"ActiveItemUse", &MainScript::ActiveItemUse},
    {"BtnStartLvl1", &MainScript::BtnStartLvl1},
    {"BtnStartLvl2", &MainScript::BtnStartLvl2},
    {"BtnStartLvl3", &MainScript::BtnStartLvl3},
    {"BtnStartLvl4", &MainScript::BtnStartLvl4},
    {"HelpPls", &MainScript::HelpPls},
    {"Help2_ShareOk", &MainScript::Help2_ShareOk},
    {"HelpNo", &MainScript::HelpNo},
    {"HelpOk", &MainScript::HelpOk},
    {"l1", &MainScript::l1},
    {"l2", &MainScript::l2},
    {"l3", &MainScript::l3},
    {"l4", &MainScript::l4},
    {"l5", &MainScript::l5},
    {"l6", &MainScript::l6},
    {"l7", &MainScript::l7},
    {"l8", &MainScript::l8},
    {"l9", &MainScript::l9},
    {"LiftOK", &MainScript::LiftOK},
    {"BtnPlay", &MainScript::BtnPlay},
    {"BtnContinue", &MainScript::BtnContinue},
    {"BtnCredits", &MainScript::BtnCredits},
    {"BtnBack", &MainScript::BtnBack},
    {"BtnExit", &MainScript::BtnExit},
    {"BtnNO2", &MainScript::BtnNO2},
    {"BtnOK2", &MainScript::BtnOK2},
    {"BtnLevelExit", &MainScript::BtnLevelExit},
    {"BtnOK", &MainScript::BtnOK},
    {"BtnNO", &MainScript::BtnNO},
    {"BtnBackToMainMenuFromEndingCredits", &MainScript::BtnBackToMainMenuFromEndingCredits},
    {"ClearSettingsStore", &MainScript::ClearSettingsStore},
    {"BtnFlag", &MainScript::BtnFlag},
    {"BtnLanguage0", &MainScript::BtnLanguage0},
    {"BtnLanguage1", &MainScript::BtnLanguage1},
    {"BtnLanguage2", &MainScript::BtnLanguage2},
    {"BtnLanguage3", &MainScript::BtnLanguage3},
    {"BtnLanguage4", &MainScript::BtnLanguage4},
    {"BtnLanguage5", &MainScript::BtnLanguage5},
    {"BtnLanguage6", &MainScript::BtnLanguage6},
    {"MusicOff", &MainScript::MusicOff},
    {"SoundsOff", &MainScript::SoundsOff},
    {"BtnRate", &MainScript::BtnRate},
    {"RateOk", &MainScript::RateOk},
    {"RateNo", &MainScript::RateNo},
    {"BtnShare", &MainScript::BtnShare},
    {"ShareOk", &MainScript::ShareOk},
    {"ShareNo", &MainScript::ShareNo},
    {"ShareToFacebook", &MainScript::ShareToFacebook},
    {"VKShare", &MainScript::VKShare},
};

}  // namespace

// Compares names exactly, case included, and runs the first match. True means that a handler was
// found and has returned, not that it achieved anything: "b3" gives true even if button 3 has no
// link.
bool MainScript::RunHandler(std::string_view name) {
  for (const NamedHandler& h : kHandlers) {
    if (h.name == name) {
      (this->*h.fn)();
      return true;
    }
  }
  // Nothing is run or logged for an unknown name such as "b7"; the caller learns of it only from
  // this result.
  return false;
}

const std::vector<std::string_view>& MainScript::HandlerNames() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The views point at string literals and stay valid as well.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const NamedHandler& h : kHandlers) v.push_back(h.name);
    return v;
  }();
  return names;
}

// Writes a single line, such as "content fault in X: button 4 has no offered link", where X is the
// place given. It only reports: the caller still has to skip the bad entry or return, as
// UpdateBtns does with a link that has no sprite. Both texts are copied into the line, so
// temporaries may be passed.
void MainScript::LogFault(std::string_view where, std::string_view fault) {
  std::string line = "content fault in ";
  line += where;
  line += ": ";
  line += fault;
  sys.log(line);
}

}  // namespace wobblix
