// level_content.h -- one level as its registered section writes it, with the
// look-ups the level-content tests share
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "content/setup.h"

namespace wobblix::testing {

using Keys = std::vector<std::string>;

// A level's cells, key points and flags, written afresh by the section the
// content registered for it.
class LevelData {
 public:
  void build(int lvl) {
    registerShippedLevels();
    const LevelSection* s = levelSection(lvl);
    ASSERT_NE(s, nullptr) << "level " << lvl;
    ASSERT_TRUE(s->cells && s->flags) << "level " << lvl << " is not registered";
    LevelWriter w(cells, keyPoints);
    s->cells(w);
    FlagsWriter f(flags);
    s->flags(f);
  }

  const Cell& cell(const std::string& key) const {
    static const Cell kNone;
    const Cell* c = cells.find(key);
    if (c == nullptr) ADD_FAILURE() << "no cell " << key;
    return c != nullptr ? *c : kNone;
  }

  const Link& link(const std::string& key, std::size_t i) const {
    static const Link kNone;
    const Cell& c = cell(key);
    if (!c.links || i >= c.links->size()) {
      ADD_FAILURE() << key << " has no link " << i;
      return kNone;
    }
    return (*c.links)[i];
  }

  // Keys of the cells for which pred holds, in build order.
  Keys cellsWhere(const std::function<bool(const Cell&)>& pred) const {
    Keys keys;
    for (const auto& [k, c] : cells) {
      if (pred(c)) keys.push_back(k);
    }
    return keys;
  }

  std::size_t countCells(const std::function<bool(const Cell&)>& pred) const {
    return cellsWhere(pred).size();
  }

  template <class T>
  static std::size_t count(const NList<T>& list) {
    return list ? list->size() : 0;
  }

  static Keys strings(const NList<std::string>& list) { return list ? *list : Keys{}; }

  OrderedDict<Cell> cells;
  OrderedDict<bool> keyPoints;
  OrderedDict<bool> flags;
};

// The fixture of the tests of one level's own rows.
template <int Level>
class OneLevel : public ::testing::Test, protected LevelData {
 protected:
  void SetUp() override { build(Level); }
};

}  // namespace wobblix::testing
