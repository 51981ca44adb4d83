// setup.cpp -- building the flags and cells of a level
#include "content/setup.h"

#include <string>
#include <utility>

#include "game/main_script.h"
#include "game/quest_faults.h"
#include "game/screen_ops.h"

namespace wobblix {

// Registers the four level sections and builds a level's flags and cells from its section. Both
// set-up methods empty their dictionary first, so an unknown level, or a section with no writer
// function, leaves it empty; only the second case is logged. SetupCells also puts up the first
// picture, so LvlTexturesDic has to be filled before it runs.
void registerShippedLevels() {
  static const bool once = [] {
    registerLevelSection(1, sectionOfLevel1());
    registerLevelSection(2, sectionOfLevel2());
    registerLevelSection(3, sectionOfLevel3());
    registerLevelSection(4, sectionOfLevel4());
    return true;
  }();
  (void)once;
}

void MainScript::SetupFlagsDic(int lvl) {
  flagsDic.clear();
  const LevelSection* s = levelSection(lvl);
  if (s == nullptr) return;
  if (!s->flags) {
    LogFault("level " + std::to_string(lvl), "its flags are not built");
    return;
  }
  FlagsWriter f(flagsDic);
  s->flags(f);
}

void MainScript::SetupCells(int lvl) {
  CellsDic.clear();
  const LevelSection* s = levelSection(lvl);
  if (s == nullptr) return;
  if (!s->cells) {
    LogFault("level " + std::to_string(lvl), "its cells are not built");
    return;
  }
  LevelWriter w(CellsDic, keyPointsDic);
  s->cells(w);
  // Read only after the section has returned: a cell joins the level when its statement ends, so
  // repeats are known by now.
  for (const std::string& key : w.duplicates())
    LogFault(quest::cellWhere(key), "written twice; the later cell stands");
  // Both scene pictures show the first cell until the first move.
  const platform::Texture* const* pic = LvlTexturesDic.find(s->firstCell);
  if (pic == nullptr) {
    LogFault(quest::cellWhere(s->firstCell), "missing picture " + screen_ops::quoted(s->firstCell));
    return;
  }
  screen_ops::setPicture(T1, *pic);
  screen_ops::setPicture(T2, *pic);
}

}  // namespace wobblix
