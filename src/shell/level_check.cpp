// level_check.cpp -- whether a saved level state can be played by this build
#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "content/level_writer.h"
#include "content/setup.h"
#include "game/main_script.h"
#include "game/screen_ops.h"
#include "shell/resume_file.h"

namespace wobblix {

using screen_ops::quoted;

namespace {

// Longer than any next link's delay; a pending call beyond it is no state of ours.
constexpr std::int32_t kLongestPendingMs = 600000;

}  // namespace

namespace {

// The level's content as a level start builds it, kept apart from the game.
struct Content {
  OrderedDict<bool> flags;
  OrderedDict<Cell> cells;
  OrderedDict<bool> keyPoints;
  // Wider than the keys of flags: also holds those that events, clockers and active items may add
  // during play.
  std::set<std::string, std::less<>> flagNames;      // flags the content can set
  std::set<std::string, std::less<>> givenNames;     // names item events give
  std::set<std::string, std::less<>> keyPointNames;  // key points, renamed ones included
};

// Fills an empty Content by running the level's own writers, then gathers the names that play can
// introduce. Returns false when the level has no section or lacks either writer.
bool buildContent(int level, Content* c) {
  LevelSection* section = levelSection(level);
  if (section == nullptr || !section->flags || !section->cells) return false;
  FlagsWriter f(c->flags);
  section->flags(f);
  LevelWriter w(c->cells, c->keyPoints);
  section->cells(w);
  for (const auto& [name, value] : c->flags) c->flagNames.insert(name);
  for (const auto& [name, reached] : c->keyPoints) c->keyPointNames.insert(name);
  for (const auto& [key, cell] : c->cells) {
    if (cell.events) {
      // One event feeds one set: a flag event names a flag, the others name something given.
      for (const Event& e : *cell.events) (e.flag ? c->flagNames : c->givenNames).insert(e.name.str());
    }
    if (cell.clocker) c->flagNames.insert(cell.clocker->flagName.str());
    if (cell.activeItem) c->flagNames.insert(cell.activeItem->flag.str());
    // Play may rename a key point to this, so a save can hold either name.
    if (cell.eventsDic) c->keyPointNames.insert(cell.eventsDic->changeTo.str());
  }
  return true;
}

// Compares by texture name and skips null entries in the list.
bool hasPicture(const std::vector<const platform::Texture*>& pictures, std::string_view name) {
  return std::any_of(pictures.begin(), pictures.end(),
                     [name](const platform::Texture* t) { return t != nullptr && t->name() == name; });
}

std::string named(std::string_view what, std::string_view name) {
  return std::string(what) + " " + quoted(name) + " that this level does not have";
}

}  // namespace

// Returns an empty string when the state fits, otherwise the first fault found. It changes neither
// the game nor the state. The level number is checked first because the content and the texture
// lists are chosen by it.
std::string levelStateFault(const MainScript& g, const LevelState& s) {
  if (s.level < 1 || s.level > 4) return "no level " + std::to_string(s.level);
  Content c;
  if (!buildContent(s.level, &c)) return "level " + std::to_string(s.level) + " is not built";
  const auto lvl = static_cast<std::size_t>(s.level - 1);

  if (!c.cells.contains(s.cell)) return named("a cell", s.cell);
  // Flags are only ever added: the level's own come first, in their order.
  if (s.flags.size() < c.flags.size()) return "fewer flags than the level has";
  for (std::size_t i = 0; i < s.flags.size(); ++i) {
    // With 5 flags in the level and 7 saved, entries 0 to 4 must match by name and place, while 5
    // and 6 need only be names the content can set.
    const std::string& name = s.flags.name(i);
    if (i < c.flags.size() ? name != c.flags.at(i).first : c.flagNames.count(name) == 0)
      return named("a flag", name);
  }
  if (s.layoutFlags.size() > s.flags.size()) return "more layout flags than flags";
  if (s.items.size() > g.BtnItems.size())
    return std::to_string(s.items.size()) + " items, more than the bar holds";
  for (const std::string& item : s.items) {
    if (!g.BtnSpriteNamesDic.contains(item)) return named("an item", item);
  }
  for (const std::string& name : s.picked) {
    if (c.givenNames.count(name) == 0 && !g.BtnSpriteNamesDic.contains(name)) return named("an item", name);
  }
  if (s.keyPoints.size() != c.keyPoints.size()) return "another number of key points than the level has";
  // Names are checked but not their places, and a renamed point passes through keyPointNames.
  for (std::size_t i = 0; i < s.keyPoints.size(); ++i) {
    if (c.keyPointNames.count(s.keyPoints.name(i)) == 0) return named("a key point", s.keyPoints.name(i));
  }
  // Cells with a clocker, in content order; the saved ticks must follow the same order, entry by
  // entry.
  std::vector<std::string> clockers;
  for (const auto& [key, cell] : c.cells) {
    if (cell.clocker) clockers.push_back(key);
  }
  if (s.ticks.size() != clockers.size()) return "another number of clockers than the level has";
  for (std::size_t i = 0; i < clockers.size(); ++i) {
    if (s.ticks[i].first != clockers[i]) return named("a clocker in cell", s.ticks[i].first);
    if (s.ticks[i].second < 0) return "a negative clocker count";
  }
  if (s.bomb < -1 || s.bomb > 9) return "bomb countdown " + std::to_string(s.bomb) + " out of range";
  if (s.lastLiftBtn < 0 || s.lastLiftBtn > 9)
    return "lift floor " + std::to_string(s.lastLiftBtn) + " out of range";
  if (s.liftStat.size() > 9) return "more than nine lift floors";
  if (!s.skin.empty() && !hasPicture(g.LvlTextures[lvl], s.skin)) return named("a costume", s.skin);
  // These are indexes into items: with 3 items, 0 to 2 pass. The negative test comes first, as the
  // cast would turn -1 into a huge number.
  for (std::int32_t k : s.found) {
    if (k < 0 || static_cast<std::size_t>(k) >= s.items.size()) return "a pop-in of an empty slot";
  }
  // isfinite is needed as well as the sign test, since NaN < 0 is false and would slip through.
  if (!std::isfinite(s.dumbTimer) || s.dumbTimer < 0) return "a stuck timer out of range";
  for (const std::string& at : s.helpPath) {
    if (!c.cells.contains(at)) return named("a hint through cell", at);
  }
  if (s.slotsShown.size() > g.BtnItems.size()) return "more inventory slots than the bar has";
  if (s.objectsShown.size() > g.Titems.size()) return "more object slots than the screen has";
  // An empty name means there is no picture to look up and passes.
  if (!s.activePicture.empty() && !hasPicture(g.LvlItemTextures[lvl], s.activePicture))
    return named("an object picture", s.activePicture);
  for (const float v : {s.activePos.x, s.activePos.y, s.activePos.z, s.activeScale.x, s.activeScale.y,
                        s.activeScale.z, s.activeRotZ}) {
    if (!std::isfinite(v)) return "an active object placed out of range";
  }
  // Both ends are allowed: 0 and 600000 pass, 600001 does not.
  for (std::int32_t ms : s.pendingMs) {
    if (ms < 0 || ms > kLongestPendingMs) return "a next-button call out of range";
  }
  return {};
}

}  // namespace wobblix
