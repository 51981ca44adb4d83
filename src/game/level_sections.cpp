// level_sections.cpp -- the table of level sections the content fills
#include "game/level_sections.h"

#include <array>
#include <utility>

namespace wobblix {

namespace {

// Made on first use: the content registers from its own start-up code, which
// may run before this file's.
std::array<LevelSection, 4>& sections() {
  static std::array<LevelSection, 4> table;
  return table;
}

}  // namespace

LevelSection* levelSection(int lvl) {
  if (lvl < 1 || lvl > 4) return nullptr;
  return &sections()[static_cast<std::size_t>(lvl - 1)];
}

platform::SoonShown firstScreenOf(int lvl, const LevelSection& section) {
  return {lvl, section.firstCell, section.boy == BoyAtStart::Shown ? section.costume : std::string()};
}

void registerLevelSection(int lvl, LevelSection section) {
  if (LevelSection* slot = levelSection(lvl)) *slot = std::move(section);
}

ScopedLevelSection::ScopedLevelSection(int lvl, LevelSection section) : slot_(levelSection(lvl)) {
  if (slot_ == nullptr) return;
  saved_ = std::move(*slot_);
  *slot_ = std::move(section);
}

ScopedLevelSection::~ScopedLevelSection() {
  if (slot_ != nullptr) *slot_ = std::move(saved_);
}

}  // namespace wobblix
