// setup.cpp -- building the flags and cells of a level
#include "content/setup.h"

#include <array>
#include <string>
#include <utility>

#include "game/main_script.h"
#include "game/quest_faults.h"
#include "game/screen_ops.h"

namespace wobblix {

namespace {

std::array<LevelSection, 4>& sections() {
  static std::array<LevelSection, 4> table = {{
      {writeFlags1, writeLevel1, "000-1"},
      {writeFlags2, writeLevel2, "038"},
      {writeFlags3, writeLevel3, "088"},
      {writeFlags4, writeLevel4, "160"},
  }};
  return table;
}

}  // namespace

LevelSection* levelSection(int lvl) {
  if (lvl < 1 || lvl > 4) return nullptr;
  return &sections()[static_cast<std::size_t>(lvl - 1)];
}

ScopedLevelSection::ScopedLevelSection(int lvl, LevelSection section) : slot_(levelSection(lvl)) {
  if (slot_ == nullptr) return;
  saved_ = std::move(*slot_);
  *slot_ = std::move(section);
}

ScopedLevelSection::~ScopedLevelSection() {
  if (slot_ != nullptr) *slot_ = std::move(saved_);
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
