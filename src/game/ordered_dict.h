// ordered_dict.h -- string-keyed dictionary that enumerates in insertion order
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wobblix {

// Insertion order matters for the cell table and the key points (hints pursue
// key points in order), so a plain hash map will not do. Lookups are by hash;
// erasing is not needed by the game and is not offered.
template <class V>
class OrderedDict {
 public:
  using Entry = std::pair<std::string, V>;

  [[nodiscard]] std::size_t size() const { return entries_.size(); }
  [[nodiscard]] bool empty() const { return entries_.empty(); }
  [[nodiscard]] bool contains(std::string_view key) const { return find(key) != nullptr; }

  [[nodiscard]] V* find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  [[nodiscard]] const V* find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }

  // Adds at the end, or overwrites in place when the key exists.
  V& set(std::string key, V value) {
    if (V* v = find(key)) {
      *v = std::move(value);
      return *v;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
    return entries_.back().second;
  }

  // Gives the entry `from` the key `to`, keeping its place and value.
  // Returns false (and changes nothing) when `from` is absent or `to` exists.
  bool rename(std::string_view from, std::string to) {
    auto it = index_.find(from);
    if (it == index_.end() || contains(to)) return false;
    const std::size_t at = it->second;
    index_.erase(it);
    entries_[at].first = to;
    index_.emplace(std::move(to), at);
    return true;
  }

  void clear() {
    entries_.clear();
    index_.clear();
  }

  [[nodiscard]] const Entry& at(std::size_t i) const { return entries_[i]; }
  [[nodiscard]] Entry& at(std::size_t i) { return entries_[i]; }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  // Looked up by view: the game asks for cells and flags by name thousands
  // of times a move, and a key copied per lookup costs more than the lookup.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

}  // namespace wobblix
