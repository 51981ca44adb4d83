// level_sections.h -- where the game finds the content of its levels. The
// content registers one section per level at start-up; the game starts a
// level from whatever section is registered for it.
//
// Each level is one section: the function that writes its flags, the one that
// writes its cells and key points, and the key of its first cell. A section
// whose functions are empty is a level not built yet; starting it leaves an
// empty level and a log line instead of a crash. Tests put a small fixture
// level in place of a section with ScopedLevelSection.
#pragma once

#include <functional>
#include <string>

namespace wobblix {

class FlagsWriter;
class LevelWriter;

struct LevelSection {
  std::function<void(FlagsWriter&)> flags;
  std::function<void(LevelWriter&)> cells;
  std::string firstCell;
};

// The section of level lvl (1 to 4), or nullptr for any other number.
LevelSection* levelSection(int lvl);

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
