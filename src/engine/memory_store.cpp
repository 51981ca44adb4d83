// memory_store.cpp -- a settings store that lives only as long as the game
#include "engine/memory_store.h"

namespace wobblix::engine {

// Keeps settings in one map whose values are either an integer or a string. Reading an absent key,
// or one holding the other type, gives 0 or an empty string, so hasKey() is what tells an absent
// key from a stored 0.
bool MemoryStore::hasKey(std::string_view key) const {
  return entries_.find(key) != entries_.end();
}

std::int64_t MemoryStore::getInt(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return 0;
  const auto* v = std::get_if<std::int64_t>(&it->second);
  return v ? *v : 0;
}

std::string MemoryStore::getString(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return {};
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string();
}

void MemoryStore::setInt(std::string_view key, std::int64_t value) {
  // Replaces whatever the key held, even a string. changed() comes after the update, so it runs
  // with the new value in place.
  entries_.insert_or_assign(std::string(key), value);
  changed();
}

void MemoryStore::setString(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string(key), std::string(value));
  changed();
}

void MemoryStore::deleteAll() {
  entries_.clear();
  changed();
}

}  // namespace wobblix::engine
