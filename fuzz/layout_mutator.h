// layout_mutator.h -- changes a layout the way a designer's slip would, so the
// fuzzer's inputs stay layouts (most of them playable) instead of noise
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace wobblix::fuzz {

using nlohmann::json;

class LayoutMutator {
 public:
  // Learns from a layout (the shipped one) which names it uses and which
  // values each key takes, so that most changes keep a layout a layout.
  explicit LayoutMutator(const json& model) { learn(model, ""); }

  // One change to doc, now and then two to four. Most keep its shape: a number nudged, a
  // flag flipped, a name swapped for another the same key takes elsewhere,
  // two entries of a list swapped; the rest break it as a slip would: a
  // member or an entry dropped or copied, a member renamed, a value of the
  // wrong kind, a branch grafted elsewhere.
  // `again` says doc is what the last call left, changed by nothing else
  // since: the values it found there are then not looked for again.
  void mutate(json& doc, std::mt19937& rng, bool again = false) const {
    if (!again) indexed_ = false;
    // Mostly one change, so that an input stays close to the layout it came from.
    const std::size_t times = below(rng, 4) == 0 ? 2 + below(rng, 3) : 1;
    for (std::size_t i = 0; i < times; ++i) mutateOnce(doc, rng);
  }

 private:
  // A value of the document and the name it goes by. The name points into
  // the document (a member's key), valid until the document changes.
  struct Slot {
    json* node;
    const std::string* key;  // the member's name; a list entry has its list's, the root ""
  };

  static std::size_t below(std::mt19937& rng, std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  }

  void learn(const json& node, const std::string& key) {
    if (node.is_string()) {
      valuesOf_[key].insert(node.get<std::string>());
      words_.insert(node.get<std::string>());
    } else if (node.is_object()) {
      for (const auto& [k, v] : node.items()) {
        words_.insert(k);
        learn(v, k);
      }
    } else if (node.is_array()) {
      for (const json& v : node) learn(v, key);
    }
  }

  static void collect(json& node, const std::string& key, std::vector<Slot>* out) {
    out->push_back({&node, &key});
    if (node.is_object()) {
      for (auto& [k, v] : node.get_ref<json::object_t&>()) collect(v, k, out);
    } else if (node.is_array()) {
      for (json& v : node) collect(v, key, out);
    }
  }

  template <typename Set>
  static const std::string& pick(const Set& set, std::mt19937& rng) {
    auto it = set.begin();
    std::advance(it, static_cast<long>(below(rng, set.size())));
    return *it;
  }

  [[nodiscard]] std::string word(std::mt19937& rng) const {
    return words_.empty() ? std::string("name") : pick(words_, rng);
  }

  // A string the same key takes elsewhere in the model, or any name.
  [[nodiscard]] std::string valueFor(const std::string& key, std::mt19937& rng) const {
    const auto it = valuesOf_.find(key);
    if (it == valuesOf_.end() || it->second.empty() || below(rng, 8) == 0) return word(rng);
    return pick(it->second, rng);
  }

  [[nodiscard]] json oddScalar(std::mt19937& rng) const {
    static const double kNumbers[] = {0,  1,   -1,   0.5, 2,    3,      9,    10,
                                      11, 360, -720, 1e6, -1e6, 3.4e38, 1e39, 1e-40};
    switch (below(rng, 5)) {
      case 0:
        return kNumbers[below(rng, std::size(kNumbers))];
      case 1:
        return static_cast<std::int64_t>(below(rng, 20)) - 5;
      case 2:
        return below(rng, 2) == 0;
      case 3:
        return nullptr;
      default:
        return word(rng);
    }
  }

  // A change that keeps the kind of the value.
  void nudge(Slot& s, std::mt19937& rng) const {
    json& n = *s.node;
    if (n.is_number()) {
      // Sizes, durations and volumes are refused below zero: keep the sign
      // mostly, and cross it now and then.
      const double d = n.get<double>();
      const double to[] = {d + 1, d - 1, d * 2, d / 2, d + 0.25, d * 0.9, d * 1.1, d == 0 ? 1 : d * 3, -d, 0};
      const double v = to[below(rng, std::size(to))];
      n = n.is_number_integer() && v == static_cast<double>(static_cast<std::int64_t>(v))
              ? json(static_cast<std::int64_t>(v))
              : json(v);
    } else if (n.is_string()) {
      // An element's name is what bindings and paths find it by; another
      // element's name there only breaks the layout, so it is left alone.
      if (*s.key == "name" && below(rng, 8) != 0) return;
      n = valueFor(*s.key, rng);
    } else if (n.is_boolean()) {
      n = !n.get<bool>();
    } else if (n.is_array() && n.size() >= 2) {
      std::swap(n[below(rng, n.size())], n[below(rng, n.size())]);
    }
  }

  void mutateOnce(json& doc, std::mt19937& rng) const {
    // A layout has thousands of values, and walking them all costs more than
    // the change: they are looked for again only after a change of shape. A
    // nudge changes values in place (a swap in a list moves whole values),
    // so every slot still points at a value of the document.
    static const std::string root;
    std::vector<Slot>& slots = slots_;
    if (!indexed_) {
      slots.clear();
      collect(doc, root, &slots);
      indexed_ = true;
    }
    Slot& s = slots[below(rng, slots.size())];
    json& n = *s.node;
    const std::size_t what = below(rng, 16);
    if (what < 10) {
      nudge(s, rng);
      return;
    }
    indexed_ = false;
    switch (what) {
      case 10:  // a member or an entry dropped
        if (n.is_object() && !n.empty()) {
          auto it = n.begin();
          std::advance(it, static_cast<long>(below(rng, n.size())));
          n.erase(it);
        } else if (n.is_array() && !n.empty()) {
          n.erase(n.begin() + static_cast<long>(below(rng, n.size())));
        }
        return;
      case 11:  // an entry copied next to itself
        if (n.is_array() && !n.empty()) {
          const std::size_t a = below(rng, n.size());
          json copy = n[a];
          n.insert(n.begin() + static_cast<long>(a), std::move(copy));
        }
        return;
      case 12:  // a member added under a name the layout knows
        if (n.is_object()) {
          const json& from = *slots[below(rng, slots.size())].node;
          json donor = from.size() > 64 ? oddScalar(rng) : from;
          n[word(rng)] = std::move(donor);
        }
        return;
      case 13:  // a member renamed
        if (n.is_object() && !n.empty()) {
          auto it = n.begin();
          std::advance(it, static_cast<long>(below(rng, n.size())));
          json value = *it;
          n.erase(it);
          n[word(rng)] = std::move(value);
        }
        return;
      case 14: {  // a branch grafted over another
        json donor = *slots[below(rng, slots.size())].node;
        n = std::move(donor);
        return;
      }
      default:  // a value of another kind
        n = oddScalar(rng);
        return;
    }
  }

  std::set<std::string> words_;
  std::map<std::string, std::set<std::string>> valuesOf_;
  // The values of the document the last call changed, while they still are.
  mutable std::vector<Slot> slots_;
  mutable bool indexed_ = false;
};

// libFuzzer's custom mutation: the bytes it hands over read as a layout,
// changed by a LayoutMutator and written back. Bytes that are no layout any
// more are changed as bytes (the parser's faults) or replaced by the model,
// so that the corpus's broken inputs keep leading back to layouts that play;
// one layout in sixteen is changed as bytes too.
class LayoutRewriter {
 public:
  // libFuzzer's own byte-level change (LLVMFuzzerMutate), or a stand-in.
  using ByteMutate = std::size_t (*)(std::uint8_t* data, std::size_t size, std::size_t maxSize);

  LayoutRewriter(json model, ByteMutate bytes) : model_(std::move(model)), mutator_(model_), bytes_(bytes) {}

  std::size_t rewrite(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed) {
    std::mt19937 rng(seed);
    // libFuzzer changes an input several times in a row, each time what
    // the change before wrote, so most calls are handed back the bytes of
    // the last call and need not parse them: that document is still here.
    bool again = written_ && size == out_.size() && std::memcmp(data, out_.data(), size) == 0;
    written_ = false;
    if (!again) doc_ = json::parse(data, data + size, nullptr, false, true);
    if (doc_.is_discarded() || !doc_.is_object()) {
      if (rng() % 2 == 0) return bytes_(data, size, maxSize);
      // A new document: what the mutator found in the old one is gone.
      doc_ = model_;
      again = false;
    } else if (rng() % 16 == 0) {
      return bytes_(data, size, maxSize);
    }
    mutator_.mutate(doc_, rng, again);
    // Into the bytes kept from the last call: a layout is tens of
    // kilobytes, and a string grown for each would be copied over and over.
    out_.clear();
    nlohmann::detail::serializer<json> write(nlohmann::detail::output_adapter<char, std::string>(out_), ' ');
    write.dump(doc_, false, false, 0);
    if (out_.size() > maxSize) return bytes_(data, size, maxSize);
    std::memcpy(data, out_.data(), out_.size());
    written_ = true;
    return out_.size();
  }

 private:
  json model_;
  LayoutMutator mutator_;
  ByteMutate bytes_;
  // The last layout written, as a document and as bytes.
  json doc_;
  std::string out_;
  bool written_ = false;
};

}  // namespace wobblix::fuzz
