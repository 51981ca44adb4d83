// content_invariants_test.cpp -- every level keeps the rules the runtime relies on
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/setup.h"
#include "host/headless_game.h"

namespace wobblix {
namespace {

// Builds each level from its registered section and checks its rows against one another and
// against the tables of a running headless game. build() fills the containers below, faults()
// turns each broken rule into a line of text, and the parameterised test joins those lines into
// one message, so a single run shows all of a level's breaks. The game must exist before faults()
// runs, because pictures, clips and the sprite table are read from it, while cells, flags and key
// points come from the freshly built Level.
struct Level {
  OrderedDict<Cell> cells;
  OrderedDict<bool> flags;
  OrderedDict<bool> keyPoints;
  std::vector<std::string> duplicates;
};

// lvl must name a registered level, since the section is dereferenced at once. Flags and cells go
// through separate writers into the same Level.
Level build(int lvl) {
  Level l;
  registerShippedLevels();
  LevelSection* s = levelSection(lvl);
  FlagsWriter f(l.flags);
  s->flags(f);
  LevelWriter w(l.cells, l.keyPoints);
  s->cells(w);
  // The writer lives only in this function, so its list of keys written twice is copied out here.
  l.duplicates = w.duplicates();
  return l;
}

std::vector<std::string> names(const std::vector<const platform::Texture*>& list) {
  std::vector<std::string> out;
  for (const platform::Texture* t : list) {
    // A texture list may hold null slots; they have no name to compare.
    if (t != nullptr) out.push_back(t->name());
  }
  return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// Collects every broken rule of one level as a readable line.
std::vector<std::string> faults(int lvl, const Level& l, MainScript& g) {
  std::vector<std::string> out;
  auto fault = [&](const std::string& where, const std::string& what) { out.push_back(where + ": " + what); };
  for (const std::string& d : l.duplicates) fault(d, "key written twice");
  auto isCell = [&](const std::string& key) { return l.cells.contains(key); };
  // An empty flag name means that nothing is asked, so only a non-empty name must be among the
  // level's flags.
  auto flagExists = [&](const std::string& where, const NString& f) {
    if (!f.empty() && !l.flags.contains(f)) fault(where, "reads missing flag \"" + f.str() + "\"");
  };
  // Levels count from 1 and the texture lists from 0, so level 3 reads index 2.
  const std::vector<std::string> pictures = names(g.LvlTextures[lvl - 1]);
  const std::vector<std::string> objects = names(g.LvlItemTextures[lvl - 1]);
  auto clipExists = [&](const std::string& where, const NString& clip) {
    if (!clip.empty() && g.FindClip(clip) == nullptr)
      fault(where, "plays missing clip \"" + clip.str() + "\"");
  };
  for (const auto& [key, c] : l.cells) {
    const std::string where = "cell " + key;
    // Both branches yield a temporary vector, which the reference keeps alive for the whole loop
    // body; a cell without links simply has none to check.
    const auto& links = c.links ? *c.links : std::vector<Link>{};
    if (links.size() > 8) fault(where, "more than eight links");
    const auto nObjects = c.items ? c.items->size() : 0;
    if (nObjects > 4) fault(where, "more than four scene objects");
    const auto nLabels = c.localizedItems ? c.localizedItems->size() : 0;
    // None, one or three labels pass; two, or four and more, are faults.
    if (nLabels == 2 || nLabels > 3) fault(where, "labels must be one or three");
    if (!has(pictures, c.texture.str()))
      fault(where, "picture \"" + c.texture.str() + "\" not in the layout");
    for (std::size_t i = 0; i < links.size(); ++i) {
      const Link& k = links[i];
      const std::string lw = where + " link " + std::to_string(i);
      // "080" is accepted as a target even when the level has no cell of that key.
      if (!isCell(k.target.str()) && k.target != "080")
        fault(lw, "target \"" + k.target.str() + "\" is no cell");
      const std::string* sprite = g.BtnSpriteNamesDic.find(k.action);
      if (sprite == nullptr) fault(lw, "action \"" + k.action.str() + "\" not in the sprite table");
      // An action drawn with the "0-use" sprite needs its object among this same cell's items; a
      // cell without items therefore fails too.
      if (sprite != nullptr && *sprite == "0-use") {
        const bool found = c.items && std::any_of(c.items->begin(), c.items->end(), [&](const ItemShowed& o) {
                             return o.name == k.itemNameUse;
                           });
        if (!found) fault(lw, "uses missing object \"" + k.itemNameUse.str() + "\"");
      }
      // An unknown action with a delay is reported twice, once here and once for the missing
      // sprite.
      if (k.delay != 0 && (sprite == nullptr || *sprite != "0-next"))
        fault(lw, "delay on a link that is not next");
      // Both lists are optional, and the names in either must be flags of this level.
      for (const Names* list : {&k.flags, &k.noflags}) {
        if (*list) {
          for (const std::string& f : **list) flagExists(lw, f);
        }
      }
      clipExists(lw, k.sound);
    }
    if (c.Out) {
      for (const std::string& o : *c.Out) {
        if (!isCell(o)) fault(where, "Out names \"" + o + "\", no cell");
      }
    }
    if (!c.think.empty() && !g.BtnSpriteNamesDic.contains(c.think))
      fault(where, "think not in the sprite table");
    flagExists(where, c.thinkNoFlag);
    if (c.items) {
      for (const ItemShowed& o : *c.items) {
        flagExists(where, o.flag);
        if (!has(objects, o.name.str()))
          fault(where, "object picture \"" + o.name.str() + "\" not in the layout");
      }
    }
    if (c.activeItem) {
      flagExists(where, c.activeItem->flag);
      if (!has(objects, c.activeItem->name.str())) fault(where, "active object picture not in the layout");
    }
    if (c.clocker) flagExists(where, c.clocker->flagName);
    clipExists(where, c.sound);
    clipExists(where, c.soundLoop);
  }
  // A set, so a name that several cells change to is checked and reported once.
  std::set<std::string> renamedTo;
  for (const auto& [key, c] : l.cells) {
    if (c.eventsDic) renamedTo.insert(c.eventsDic->changeTo.str());
  }
  for (const auto& [key, reached] : l.keyPoints) {
    if (!isCell(key)) fault("key point " + key, "names no cell");
  }
  for (const std::string& k : renamedTo) {
    if (!isCell(k)) fault("renamed key point " + k, "names no cell");
  }
  // The costume pictures are required of every level's layout, whether or not a cell names them.
  for (const char* costume : {"Boy", "Boy-A", "Boy-B", "Boy-C", "Boy-D", "Boy-E"}) {
    if (!has(pictures, costume))
      fault("level " + std::to_string(lvl), std::string("costume ") + costume + " missing");
  }
  for (const char* flag : {"одел рубашку", "одел штаны", "бежит", "бежит2"}) {
    if (!l.flags.contains(flag))
      fault("level " + std::to_string(lvl), std::string("costume flag ") + flag + " missing");
  }
  return out;
}

class ContentInvariants : public ::testing::TestWithParam<int> {};

TEST_P(ContentInvariants, LevelKeepsEveryRule) {
  const int lvl = GetParam();
  std::string error;
  auto game = host::HeadlessGame::create({}, &error);
  ASSERT_NE(game, nullptr) << error;
  const Level l = build(lvl);
  // Without cells the per-cell rules would pass with nothing checked.
  ASSERT_FALSE(l.cells.empty());
  const std::vector<std::string> found = faults(lvl, l, game->game());
  std::string all;
  for (const std::string& f : found) all += "\n  " + f;
  EXPECT_TRUE(found.empty()) << "level " << lvl << ":" << all;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ContentInvariants, ::testing::Values(1, 2, 3, 4));

TEST(ContentInvariants, BuildOfTheRealLevelsMatchesTheirSize) {
  // Exact cell counts, indexed by lvl - 1, so level 3 must have 110. Adding or removing a cell
  // means changing the number here.
  const int expected[] = {54, 42, 110, 126};
  for (int lvl = 1; lvl <= 4; ++lvl) EXPECT_EQ(build(lvl).cells.size(), expected[lvl - 1]) << "level " << lvl;
}

}  // namespace
}  // namespace wobblix
