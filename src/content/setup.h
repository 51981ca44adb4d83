// setup.h -- the table of level sections that SetupFlagsDic and SetupCells use
//
// Each level is one section: the function that writes its flags, the one that
// writes its cells and key points, and the key of its first cell. A section
// whose functions are empty is a level not built yet; starting it leaves an
// empty level and a log line instead of a crash. Tests put a small fixture
// level in place of a section with ScopedLevelSection.
#pragma once

#include <functional>
#include <string>

#include "content/level_writer.h"

namespace wobblix {

struct LevelSection {
  std::function<void(FlagsWriter&)> flags;
  std::function<void(LevelWriter&)> cells;
  std::string firstCell;
};

// The section of level lvl (1 to 4), or nullptr for any other number.
LevelSection* levelSection(int lvl);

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
