// quest_faults.h -- reads of content the runtime trusts, reported when broken
//
// The content promises every flag, clip and sprite it names. When a promise
// is broken the runtime logs one line naming the cell and skips what needed
// it; nothing reaches the player.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/main_script.h"
#include "game/screen_ops.h"

namespace wobblix::quest {

inline std::string cellWhere(std::string_view key) {
  std::string w = "cell ";
  w += key.empty() ? std::string_view("(none)") : key;
  return w;
}

// A flag the content guarantees: a missing one reads as false.
inline bool flag(MainScript& g, std::string_view cell, std::string_view name) {
  if (const bool* v = g.flagsDic.find(name)) return *v;
  g.LogFault(cellWhere(cell), "missing flag " + screen_ops::quoted(name));
  return false;
}

// A flag the runtime tests for presence first: absence is no fault.
inline bool flagIfAny(const MainScript& g, std::string_view name) {
  const bool* v = g.flagsDic.find(name);
  return v != nullptr && *v;
}

// One of the fixed effect clips, by index.
inline const platform::Clip* fixedClip(MainScript& g, std::size_t i) {
  if (i < g.sounds.size() && g.sounds[i] != nullptr) return g.sounds[i];
  g.LogFault(cellWhere(g.CurrCell), "missing effect clip sounds[" + std::to_string(i) + "]");
  return nullptr;
}

}  // namespace wobblix::quest
