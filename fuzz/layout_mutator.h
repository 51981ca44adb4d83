// layout_mutator.h -- changes a layout the way a designer's slip would, so the
// fuzzer's inputs stay layouts (most of them playable) instead of noise
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace wobblix::fuzz {

class LayoutMutator {
 public:
  // words: the names a layout uses (keys, element names, kinds, handler and
  // asset names), taken from the shipped layout.
  explicit LayoutMutator(std::vector<std::string> words) : words_(std::move(words)) {
    if (words_.empty()) words_.emplace_back("name");
  }

  // Every string and key of a JSON document, each once.
  static std::vector<std::string> wordsOf(const nlohmann::json& doc);

  // One to four changes to doc: a value replaced by a near or an odd one, a
  // member or an entry dropped, copied or moved, a name swapped for another
  // the layout knows, a branch grafted elsewhere.
  void mutate(nlohmann::json& doc, std::mt19937& rng) const;

 private:
  struct Slot {
    nlohmann::json* node;
    nlohmann::json* parent;  // nullptr for the root
  };
  static void collect(nlohmann::json& node, nlohmann::json* parent, std::vector<Slot>* out);
  void mutateOnce(nlohmann::json& doc, std::mt19937& rng) const;
  [[nodiscard]] nlohmann::json oddScalar(std::mt19937& rng) const;
  [[nodiscard]] const std::string& word(std::mt19937& rng) const;

  std::vector<std::string> words_;
};

using nlohmann::json;

inline std::size_t layoutBelow(std::mt19937& rng, std::size_t n) {
  return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
}

inline std::vector<std::string> LayoutMutator::wordsOf(const json& doc) {
  std::set<std::string> seen;
  std::vector<const json*> todo{&doc};
  while (!todo.empty()) {
    const json* n = todo.back();
    todo.pop_back();
    if (n->is_string()) seen.insert(n->get<std::string>());
    if (n->is_object()) {
      for (const auto& [k, v] : n->items()) {
        seen.insert(k);
        todo.push_back(&v);
      }
    } else if (n->is_array()) {
      for (const json& v : *n) todo.push_back(&v);
    }
  }
  return {seen.begin(), seen.end()};
}

inline void LayoutMutator::collect(json& node, json* parent, std::vector<Slot>* out) {
  out->push_back({&node, parent});
  if (node.is_object()) {
    for (auto& [k, v] : node.items()) collect(v, &node, out);
  } else if (node.is_array()) {
    for (json& v : node) collect(v, &node, out);
  }
}

inline const std::string& LayoutMutator::word(std::mt19937& rng) const {
  return words_[layoutBelow(rng, words_.size())];
}

inline json LayoutMutator::oddScalar(std::mt19937& rng) const {
  static const double kNumbers[] = {0,  1,   -1,   0.5, 2,    3,      9,    10,
                                    11, 360, -720, 1e6, -1e6, 3.4e38, 1e39, 1e-40};
  switch (layoutBelow(rng, 6)) {
    case 0:
      return kNumbers[layoutBelow(rng, std::size(kNumbers))];
    case 1:
      return static_cast<std::int64_t>(layoutBelow(rng, 20)) - 5;
    case 2:
      return layoutBelow(rng, 2) == 0;
    case 3:
      return nullptr;
    default:
      return word(rng);
  }
}

inline void LayoutMutator::mutate(json& doc, std::mt19937& rng) const {
  const std::size_t times = 1 + layoutBelow(rng, 4);
  for (std::size_t i = 0; i < times; ++i) mutateOnce(doc, rng);
}

inline void LayoutMutator::mutateOnce(json& doc, std::mt19937& rng) const {
  std::vector<Slot> slots;
  collect(doc, nullptr, &slots);
  Slot s = slots[layoutBelow(rng, slots.size())];
  json& n = *s.node;
  switch (layoutBelow(rng, 10)) {
    case 0:  // a value for another
      n = oddScalar(rng);
      return;
    case 1:  // a near value, or another name
      if (n.is_number()) {
        const double d = n.get<double>();
        const double deltas[] = {1, -1, 0.5, 2, -d, d};
        n = d + deltas[layoutBelow(rng, std::size(deltas))];
      } else if (n.is_string()) {
        n = word(rng);
      } else if (n.is_boolean()) {
        n = !n.get<bool>();
      } else {
        n = oddScalar(rng);
      }
      return;
    case 2:  // a member or an entry dropped
      if (n.is_object() && !n.empty()) {
        auto it = n.begin();
        std::advance(it, static_cast<long>(layoutBelow(rng, n.size())));
        n.erase(it);
      } else if (n.is_array() && !n.empty()) {
        n.erase(n.begin() + static_cast<long>(layoutBelow(rng, n.size())));
      }
      return;
    case 3:  // an entry copied next to itself, or two swapped
      if (n.is_array() && !n.empty()) {
        const std::size_t a = layoutBelow(rng, n.size());
        if (layoutBelow(rng, 2) == 0) {
          n.insert(n.begin() + static_cast<long>(a), json(n[a]));
        } else {
          std::swap(n[a], n[layoutBelow(rng, n.size())]);
        }
      }
      return;
    case 4:  // a member added under a name the layout knows
      if (n.is_object()) {
        const json& from = *slots[layoutBelow(rng, slots.size())].node;
        json donor = from.size() > 64 ? oddScalar(rng) : from;
        n[word(rng)] = std::move(donor);
      } else if (n.is_array()) {
        n.push_back(oddScalar(rng));
      }
      return;
    case 5:  // a member renamed
      if (n.is_object() && !n.empty()) {
        auto it = n.begin();
        std::advance(it, static_cast<long>(layoutBelow(rng, n.size())));
        json value = *it;
        n.erase(it);
        n[word(rng)] = std::move(value);
      }
      return;
    case 6:  // a branch grafted over another
    {
      const json donor = *slots[layoutBelow(rng, slots.size())].node;
      n = donor;
      return;
    }
    case 7:  // a value wrapped or unwrapped
      if (n.is_array() && n.size() == 1) {
        n = json(n[0]);
      } else if (!n.is_object()) {
        n = json::array({n});
      }
      return;
    default:  // most slips are in values: a number, a name, a flag
      if (n.is_number() || n.is_string() || n.is_boolean()) {
        if (n.is_string()) {
          n = word(rng);
        } else if (n.is_boolean()) {
          n = !n.get<bool>();
        } else {
          n = oddScalar(rng);
        }
      }
      return;
  }
}

}  // namespace wobblix::fuzz
