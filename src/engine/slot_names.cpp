// slot_names.cpp -- the layout's numbered buttons: a name must be a slot number
#include "engine/slot_names.h"

#include <charconv>

#include "engine/json_file.h"

namespace wobblix::engine {

// Gives -1 unless the whole name is a decimal number: "07" gives 7, while "+3" and "3 " give -1.
int slotNumber(std::string_view name) {
  if (name.empty() || name.size() > 6) return -1;
  int n = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  // from_chars stops at the first non-digit without an error, so "12a" would pass as 12 but for
  // the check on end.
  if (ec != std::errc() || end != name.data() + name.size() || n < 0) return -1;
  return n;
}

// An empty result means no faults: with 4 slots "3" passes and "4" is reported.
std::vector<std::string> slotNameFaults(SceneElement& container, std::string_view field, std::size_t slots) {
  std::vector<std::string> faults;
  for (platform::Element* e : container.shownTouchablesInTree()) {
    const int n = slotNumber(e->name());
    if (n >= 0 && static_cast<std::size_t>(n) < slots) continue;
    // Unchecked cast: the tree must hold SceneElements only.
    const auto* scene = static_cast<SceneElement*>(e);
    faults.push_back("button " + quotedName(scene->path()) + " under " + std::string(field) + ": its name " +
                     quotedName(e->name()) + " is not a slot number 0 to " + std::to_string(slots - 1));
  }
  return faults;
}

}  // namespace wobblix::engine
