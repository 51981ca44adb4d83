// level_sections.h -- where the game finds the content of its levels. The
// content registers one section per level at start-up; the game starts a
// level from whatever section is registered for it.
//
// Each level is one section: the function that writes its flags, the one that
// writes its cells and key points, the key of its first cell, and whatever
// else the game must know of that level alone (how it starts, its items and
// the rules that name its cells, items or flags). A section whose functions
// are empty is a level not built yet; starting it leaves an empty level and a
// log line instead of a crash. Tests put a small fixture level in place of a
// section with ScopedLevelSection.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace wobblix {

class FlagsWriter;
class LevelWriter;

// How the boy's figure is left when a level starts.
enum class BoyAtStart { Untouched, Shown, Hidden };

struct LevelSection {
  std::function<void(FlagsWriter&)> flags;
  std::function<void(LevelWriter&)> cells;
  std::string firstCell;

  // ---------------------------------------------------------------- its start
  std::string costume;  // the boy's picture
  BoyAtStart boy = BoyAtStart::Untouched;
  int tune = 0;  // which of the game's tunes plays, 1 to 4 (0: none)
  bool tuneFadesIn = false;
  std::string heldItem;  // in the bar from the start; empty: the bar starts empty

  // ---------------------------------------------------------------- its items and rules
  // Every item the level names: each is drawn by the sprite of its own name.
  std::vector<std::string> items;
  // Thoughts that stand for several items: any one of them answers it.
  std::vector<std::pair<std::string, std::vector<std::string>>> thoughts;
  // Items spent one at a time: giving one away also takes it off the names
  // picked up, so the next one of them can be picked up again.
  std::vector<std::string> spentOneByOne;
  // Active objects whose toggle sounds one of the fixed clips: its flag and
  // the clip's number.
  std::vector<std::pair<std::string, std::size_t>> toggleSounds;
  // Where the tutorial's pointer shows the boy what to do: in this cell,
  // holding this item, while this flag is still off.
  struct Tutorial {
    std::string cell;
    std::string item;
    std::string flag;
  };
  std::optional<Tutorial> tutorial;
};

// The section of level lvl (1 to 4), or nullptr for any other number.
LevelSection* levelSection(int lvl);

// What a start of the level shows first: its first cell, and the boy's
// costume when he stands there from the start.
platform::SoonShown firstScreenOf(int lvl, const LevelSection& section);

// The first section, level 1 up, that `wanted` picks, or nullptr. The
// rules a level's section names (its thoughts, toggle sounds, spent items,
// tutorial) hold in whichever level meets those names: they are the level's
// own, so only a test's fixture level ever meets another level's.
template <class Pick>
const LevelSection* levelSectionWhere(Pick wanted) {
  for (int lvl = 1; lvl <= 4; ++lvl) {
    const LevelSection* s = levelSection(lvl);
    if (s != nullptr && wanted(*s)) return s;
  }
  return nullptr;
}

// Puts a section in place for level lvl (1 to 4; any other number is
// ignored).
void registerLevelSection(int lvl, LevelSection section);

// Installs a section for the life of the object and restores the one it
// replaced afterwards.
class ScopedLevelSection {
 public:
  ScopedLevelSection(int lvl, LevelSection section);
  ~ScopedLevelSection();
  ScopedLevelSection(const ScopedLevelSection&) = delete;
  ScopedLevelSection& operator=(const ScopedLevelSection&) = delete;

 private:
  LevelSection* slot_;
  LevelSection saved_;
};

}  // namespace wobblix
