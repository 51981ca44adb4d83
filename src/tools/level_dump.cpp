// level_dump.cpp -- a level as SetupCells builds it, as one JSON document
#include "tools/level_dump.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace wobblix::tools {

using Json = nlohmann::ordered_json;

// Writes the float as its shortest decimal text, then reads that text as a double. For 0.1f the
// text is "0.1" and the result the double nearest to 0.1, where a plain widening would give about
// 0.10000000149.
double shortestDouble(float f) {
  char buf[32];
#if defined(__cpp_lib_to_chars)
  // to_chars writes no terminator, so one byte is held back for the zero that strtod needs.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, f);
  if (ec != std::errc()) return f;
  *end = '\0';
#else
  // The web build's C++ library writes no floating point with to_chars:
  // the fewest digits that read back as the same float are the same form.
  for (int digits = 1; digits <= 9; ++digits) {
    // Nine significant digits are enough to bring back any float, so the loop ends with a faithful
    // text at the latest there. A NaN never equals itself and simply runs through all nine rounds.
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
#endif
  // It has to be read as a double: strtof would give back the original float with its long tail of
  // digits.
  return std::strtod(buf, nullptr);
}

namespace {

// Keeps a null string apart from an empty one: the first becomes JSON null, the second "".
Json str(const NString& s) {
  return s.isNull() ? Json(nullptr) : Json(s.str());
}

// A missing list becomes null and an empty one [], so the two stay distinct in the document.
Json names(const Names& list) {
  if (!list) return nullptr;
  Json a = Json::array();
  for (const std::string& s : *list) a.push_back(s);
  return a;
}

// Vectors become plain arrays in x, y(, z) order, each number in its short form.
Json vec(Vec2 v) {
  return Json::array({shortestDouble(v.x), shortestDouble(v.y)});
}
Json vec(Vec3 v) {
  return Json::array({shortestDouble(v.x), shortestDouble(v.y), shortestDouble(v.z)});
}

// Converts a list element by element with the given function, keeping its order; as in names, a
// missing list gives null, not [].
template <class T, class F>
Json list(const NList<T>& l, F&& each) {
  if (!l) return nullptr;
  Json a = Json::array();
  for (const T& x : *l) a.push_back(each(x));
  return a;
}

// The nested pairs make a JSON object, and ordered_json keeps its keys in the order written here,
// so the output has a steady layout.
Json link(const Link& l) {
  return Json{{"action", str(l.action)},     {"itemNameUse", str(l.itemNameUse)},
              {"target", str(l.target)},     {"flags", names(l.flags)},
              {"noflags", names(l.noflags)}, {"items", names(l.items)},
              {"noitems", names(l.noitems)}, {"pos", vec(l.pos)},
              {"sound", str(l.sound)},       {"delay", shortestDouble(l.delay)}};
}

// The cell's key in the dictionary comes in separately and is written as "cellKey", because "key"
// is taken by a field of the cell itself.
Json cell(const std::string& key, const Cell& c) {
  Json j;
  j["cellKey"] = key;
  j["links"] = list(c.links, link);
  j["texture"] = str(c.texture);
  j["showSkin"] = c.showSkin;
  j["items"] = list(c.items, [](const ItemShowed& o) {
    return Json{{"name", str(o.name)},
                {"pos", vec(o.pos)},
                {"Zrot", shortestDouble(o.Zrot)},
                {"scale", vec(o.scale)},
                {"flag", str(o.flag)}};
  });
  if (c.activeItem) {
    const ActiveItem& a = *c.activeItem;
    j["activeItem"] = Json{{"name", str(a.name)},
                           {"pos", vec(a.pos)},
                           {"Zrot", shortestDouble(a.Zrot)},
                           {"scale", vec(a.scale)},
                           {"flag", str(a.flag)},
                           {"activeItemsButtonPos", vec(a.activeItemsButtonPos)}};
  } else {
    // Optional parts are written as null instead of being left out, so every cell has the same set
    // of keys.
    j["activeItem"] = nullptr;
  }
  j["events"] = list(c.events, [](const Event& e) {
    return Json{{"flag", e.flag}, {"name", str(e.name)}, {"inc", e.inc}};
  });
  j["think"] = str(c.think);
  j["thinkNoFlag"] = str(c.thinkNoFlag);
  j["thinkPos"] = vec(c.thinkPos);
  j["thinkPosStr"] = str(c.thinkPosStr);
  j["end"] = str(c.end);
  j["localizedItems"] = list(c.localizedItems, [](const LocalizedItem& l) {
    return Json{{"key", str(l.key)}, {"pos", vec(l.pos)}, {"scale", vec(l.scale)}};
  });
  j["clocker"] = c.clocker ? Json{{"flagName", str(c.clocker->flagName)},
                                  {"tick", c.clocker->tick},
                                  {"tickMax", c.clocker->tickMax}}
                           : Json(nullptr);
  j["lift"] = str(c.lift);
  j["sound"] = str(c.sound);
  j["soundLoop"] = str(c.soundLoop);
  j["key"] = c.key;
  j["help"] = c.help;
  j["check"] = c.check;
  j["Out"] = names(c.Out);
  j["In"] = str(c.In);
  j["eventsDic"] = c.eventsDic
                       ? Json{{"key", str(c.eventsDic->key)}, {"changeTo", str(c.eventsDic->changeTo)}}
                       : Json(nullptr);
  return j;
}

}  // namespace

// Rebuilds the level inside the caller's game, which is left holding that level's flags, key
// points and cells afterwards.
Json dumpLevel(MainScript& game, int lvl) {
  // Emptied before the setup calls, so that key points from a level built earlier on the same game
  // cannot show up in this one's output.
  game.keyPointsDic.clear();
  game.SetupFlagsDic(lvl);
  game.SetupCells(lvl);
  Json doc;
  doc["level"] = lvl;
  Json flags = Json::array();
  // Flags and key points are written as [name, value] pairs in an array, in the order the
  // dictionary yields them.
  for (const auto& [name, value] : game.flagsDic) flags.push_back(Json::array({name, value}));
  doc["flags"] = std::move(flags);
  Json keyPoints = Json::array();
  for (const auto& [key, reached] : game.keyPointsDic) keyPoints.push_back(Json::array({key, reached}));
  doc["keyPoints"] = std::move(keyPoints);
  Json cells = Json::array();
  for (const auto& [key, c] : game.CellsDic) cells.push_back(cell(key, c));
  doc["cells"] = std::move(cells);
  return doc;
}

}  // namespace wobblix::tools
