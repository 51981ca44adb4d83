// look_words.h -- the words `look` and the focus use for what a player sees, in the
// seven languages of the game
#pragma once

#include <string>
#include <string_view>

namespace wobblix::host {

enum class Word {
  GoForward,
  GoLeft,
  GoRight,
  GoBack,
  GoForwardRight,
  GoForwardLeft,
  Next,
  Use,
  LeaveLevel,
  MusicOn,
  MusicOff,
  EffectsOn,
  EffectsOff,
  Hint,
  GreyedOut,
  Rate,
  Share,
  ShareFacebook,
  ShareVk,
  Language,
  Floor,
  Locked,
  LevelOver,
  YouSee,
  Buttons,
  Carrying,
  ThinkingOf,
  Nothing,
  HandPointsAt,
  Panel,
  Cell,
  Menus,
  EndingCredits,
  Texts,
  Current,
};

// The word in that language (a name of the localization tables: "English",
// "Russian", "Spain", "French", "China", "Japan", "Korean"); any other
// language gets the English word.
[[nodiscard]] std::string_view word(Word w, std::string_view language);

// A language's name as its speakers write it ("French" -> "Français"); an
// unknown name is returned as it is.
[[nodiscard]] std::string ownName(std::string_view language);
// Its language tag, as a page's lang attribute takes it ("French" -> "fr");
// "en" for an unknown name.
[[nodiscard]] std::string_view languageTag(std::string_view language);

}  // namespace wobblix::host
