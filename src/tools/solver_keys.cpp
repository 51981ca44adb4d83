// solver_keys.cpp -- states as short strings, and what tells them apart
#include "tools/solver_keys.h"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace wobblix::tools::solve {

namespace {

// Turns a state into a compact byte string and back, and derives the shorter-lived keys by which
// states are compared. A writer appends variable-length numbers to the caller's string and a
// reader takes them off in the same order, with no field tags, so each write helper and its read
// helper must change together. The full encoding and the identity share one common beginning,
// which starts with the cell, and differ only in how they end. Names appear as interner numbers,
// so keys compare only between interners over one table.
constexpr char kSeparator = '\x1f';

// Writes over a string the caller keeps: a search makes millions of keys,
// and a buffer written over again costs no allocation per key.
class KeyWriter {
 public:
  // Clears the target unless appending, so a second writer can continue a string that already
  // holds the common part. The string is held by reference and must outlive the writer.
  explicit KeyWriter(std::string* out, bool append = false) : out_(*out) {
    if (!append) out_.clear();
  }
  // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
  // 0x02. A 64-bit value needs at most ten bytes, which sizes the buffer.
  void num(std::uint64_t v) {
    char b[10];
    std::size_t n = 0;
    while (v >= 0x80) {
      b[n++] = static_cast<char>((v & 0x7f) | 0x80);
      v >>= 7;
    }
    b[n++] = static_cast<char>(v);
    out_.append(b, n);
  }
  // Interleaves the signs so that small negatives stay short: 0, -1, 1, -2 become 0, 1, 2, 3.
  // Adding one before negating keeps the lowest int64 from overflowing.
  void signedNum(std::int64_t v) {
    num(v < 0 ? ((static_cast<std::uint64_t>(-(v + 1)) << 1) | 1) : (static_cast<std::uint64_t>(v) << 1));
  }
  // The length goes first, since trailing zeros would otherwise be lost. Then comes one number per
  // 64 values, the first value in the lowest bit: 70 flags give the length and two words, the
  // second holding six. Any nonzero byte counts as 1.
  void bits(const std::vector<std::uint8_t>& b) {
    const std::size_t n = b.size();
    const std::uint8_t* p = b.data();
    num(n);
    for (std::size_t from = 0; from < n; from += 64) {
      std::uint64_t word = 0;
      const std::size_t to = std::min(n, from + 64);
      for (std::size_t i = from; i < to; ++i) word |= std::uint64_t{p[i] != 0} << (i - from);
      num(word);
    }
  }

 private:
  std::string& out_;
};

// Views the bytes without copying them, so they must outlive the reader. Reading past the end
// yields 0.
class KeyReader {
 public:
  explicit KeyReader(std::string_view in) : in_(in) {}
  std::uint64_t num() {
    std::uint64_t v = 0;
    for (int shift = 0; pos_ < in_.size(); shift += 7) {
      const auto c = static_cast<unsigned char>(in_[pos_++]);
      v |= std::uint64_t{c & 0x7fu} << shift;
      if ((c & 0x80) == 0) break;
    }
    return v;
  }
  std::int64_t signedNum() {
    const std::uint64_t v = num();
    return (v & 1) ? -static_cast<std::int64_t>(v >> 1) - 1 : static_cast<std::int64_t>(v >> 1);
  }
  // Fetches a new word at every 64th value, as the writer does; an empty list therefore reads
  // nothing beyond its length.
  void bits(std::vector<std::uint8_t>* into) {
    std::vector<std::uint8_t>& b = *into;
    b.resize(num());
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
      if (i % 64 == 0) word = num();
      b[i] = static_cast<std::uint8_t>((word >> (i % 64)) & 1);
    }
  }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
};

void writeFlags(KeyWriter& w, const FlagSet& f) {
  w.num(f.names);
  w.bits(f.values);
}

void readFlags(KeyReader& r, FlagSet* f) {
  f->names = static_cast<std::uint32_t>(r.num());
  r.bits(&f->values);
}

void writeIds(KeyWriter& w, const std::vector<std::uint32_t>& ids) {
  w.num(ids.size());
  for (std::uint32_t id : ids) w.num(id);
}

void readIds(KeyReader& r, std::vector<std::uint32_t>* ids) {
  ids->resize(r.num());
  for (std::uint32_t& id : *ids) id = static_cast<std::uint32_t>(r.num());
}

// Each id as its distance from the one before: the picked-up names come
// sorted, and a level's later names take two bytes each where their
// distances take one.
void writeSortedIds(KeyWriter& w, const std::vector<std::uint32_t>& ids) {
  w.num(ids.size());
  std::int64_t last = 0;
  for (std::uint32_t id : ids) {
    // The difference is signed, so an unsorted list would still read back correctly, only longer.
    // For 200, 203, 203 the distances are 200, 3 and 0; a repeated name costs one byte.
    w.signedNum(static_cast<std::int64_t>(id) - last);
    last = id;
  }
}

void readSortedIds(KeyReader& r, std::vector<std::uint32_t>* ids) {
  ids->resize(r.num());
  std::int64_t last = 0;
  for (std::uint32_t& id : *ids) {
    last += r.signedNum();
    id = static_cast<std::uint32_t>(last);
  }
}

void writeInts(KeyWriter& w, const std::vector<std::int32_t>& v) {
  w.num(v.size());
  for (std::int32_t x : v) w.signedNum(x);
}

void readInts(KeyReader& r, std::vector<std::int32_t>* v) {
  v->resize(r.num());
  for (std::int32_t& x : *v) x = static_cast<std::int32_t>(r.signedNum());
}

// The order here is the order decode() reads in, and the cell must stay first because cellOf()
// reads only that.
void writeCommon(KeyWriter& w, const State& s) {
  w.num(s.cell);
  writeFlags(w, s.flags);
  // The buttons are almost always laid out under the flags as they are.
  if (s.layoutFlags == s.flags) {
    w.num(0);
  } else {
    // Shifted up by one so that sequence 0 is not mistaken for the "same as flags" mark; widening
    // first keeps the largest id from wrapping to 0.
    w.num(std::uint64_t{s.layoutFlags.names} + 1);
    w.bits(s.layoutFlags.values);
  }
  writeSortedIds(w, s.picked);
  writeFlags(w, s.keyPoints);
  writeInts(w, s.ticks);
  w.signedNum(s.bomb);
  w.signedNum(s.lastLiftBtn);
  w.num(s.marks);
  writeInts(w, s.pendingMs);
}

}  // namespace

// Every name and sequence of a search, under one lock; each is made once
// and stays where it is.
struct Interner::Table {
  std::mutex lock;
  std::unordered_map<std::string, std::uint32_t, Interner::Hash, std::equal_to<>> ids;
  std::vector<std::unique_ptr<const std::string>> names;
  std::unordered_map<std::string, std::uint32_t> sequenceIds;
  std::vector<std::unique_ptr<const std::vector<std::string>>> sequences;
};

Interner::Interner() : table_(std::make_shared<Table>()) {}

Interner::Interner(std::shared_ptr<Table> table) : table_(std::move(table)) {}

// The table is shared but the caches start empty. Those caches have no lock, and even the const
// lookups fill them, so each thread needs its own interner.
std::unique_ptr<Interner> Interner::sharing() const {
  return std::unique_ptr<Interner>(new Interner(table_));
}

std::uint32_t Interner::id(std::string_view s) {
  if (auto found = ids_.find(s); found != ids_.end()) return found->second;
  std::uint32_t id = 0;
  {
    const std::lock_guard<std::mutex> hold(table_->lock);
    // The vector's size is the next free number. If another thread has added the name since the
    // cache missed, the entry is kept and its number is used.
    auto [it, added] =
        table_->ids.try_emplace(std::string(s), static_cast<std::uint32_t>(table_->names.size()));
    if (added) table_->names.push_back(std::make_unique<const std::string>(s));
    id = it->second;
  }
  ids_.emplace(std::string(s), id);
  return id;
}

const std::string& Interner::name(std::uint32_t id) const {
  if (id >= names_.size() || names_[id] == nullptr) {
    const std::lock_guard<std::mutex> hold(table_->lock);
    if (names_.size() < table_->names.size()) names_.resize(table_->names.size(), nullptr);
    // Copies every pointer, not just the missing one, so one locking serves all names made so far.
    // An id the table never gave out makes at() throw.
    for (std::size_t i = 0; i < table_->names.size(); ++i) names_[i] = table_->names[i].get();
  }
  return *names_.at(id);
}

const std::vector<std::string>& Interner::sequenceNames(std::uint32_t id) const {
  if (id >= sequences_.size() || sequences_[id] == nullptr) {
    const std::lock_guard<std::mutex> hold(table_->lock);
    if (sequences_.size() < table_->sequences.size()) sequences_.resize(table_->sequences.size(), nullptr);
    for (std::size_t i = 0; i < table_->sequences.size(); ++i) sequences_[i] = table_->sequences[i].get();
  }
  return *sequences_.at(id);
}

// Looks in three places, cheapest first: the recent sequences by comparing names, this interner's
// map by joined key, then the table under its lock. Key order matters, and no keys at all is a
// sequence with its own number.
template <class KeyAt>
std::uint32_t Interner::sequenceOf(std::size_t count, const KeyAt& keyAt) {
  // A level's flags keep their keys for its whole life, so the last few
  // sequences almost always match without building the joined key.
  for (auto it = recent_.rbegin(); it != recent_.rend(); ++it) {
    // May take the table's lock itself, so this loop has to run before the lock is taken below;
    // the mutex is not recursive.
    const std::vector<std::string>& names = sequenceNames(*it);
    bool same = names.size() == count;
    for (std::size_t i = 0; same && i < count; ++i) same = keyAt(i) == names[i];
    if (same) return *it;
  }
  std::string joined;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    joined += keyAt(i);
    joined += kSeparator;
    names.push_back(keyAt(i));
  }
  std::uint32_t id = 0;
  if (auto found = sequenceIds_.find(joined); found != sequenceIds_.end()) {
    id = found->second;
  } else {
    {
      const std::lock_guard<std::mutex> hold(table_->lock);
      auto [it, added] =
          table_->sequenceIds.try_emplace(joined, static_cast<std::uint32_t>(table_->sequences.size()));
      if (added)
        table_->sequences.push_back(std::make_unique<const std::vector<std::string>>(std::move(names)));
      id = it->second;
    }
    sequenceIds_.emplace(std::move(joined), id);
  }
  // Reached only when no recent sequence matched, so the list holds no duplicates. A match does
  // not move its entry; the one added earliest is dropped.
  recent_.push_back(id);
  if (recent_.size() > 8) recent_.erase(recent_.begin());
  return id;
}

std::uint32_t Interner::sequence(const OrderedDict<bool>& dict) {
  return sequenceOf(dict.size(), [&dict](std::size_t i) -> const std::string& { return dict.at(i).first; });
}

std::uint32_t Interner::sequence(const std::vector<std::string>& keys, std::size_t count) {
  return sequenceOf(count, [&keys](std::size_t i) -> const std::string& { return keys[i]; });
}

namespace {

// What follows the common part in a state: the items in their slots.
void writeStateTail(KeyWriter& w, const State& s) {
  writeIds(w, s.items);
  writeInts(w, s.found);
  w.num(s.slotsShown);
}

// What follows it in an identity: each held item with what its slot shows
// (whether it is shown and how many pop-ins wait for it) in no particular
// slot, then the slots beyond the items.
void writeIdentityTail(KeyWriter& w, const State& s) {
  struct Held {
    std::uint32_t item;
    bool shown;
    std::uint32_t waiting;
    auto operator<=>(const Held&) const = default;
  };
  // Reused from call to call, one per thread, to spare an allocation for each key.
  thread_local std::vector<Held> held;
  held.clear();
  for (std::size_t k = 0; k < s.items.size(); ++k) {
    const auto waiting = std::count(s.found.begin(), s.found.end(), static_cast<std::int32_t>(k));
    held.push_back(
        Held{s.items[k], k < 16 && ((s.slotsShown >> k) & 1u) != 0, static_cast<std::uint32_t>(waiting)});
  }
  std::sort(held.begin(), held.end());
  w.num(held.size());
  for (const Held& h : held) {
    w.num(h.item);
    w.num((std::uint64_t{h.waiting} << 1) | (h.shown ? 1 : 0));
  }
  // Drops the bits already written with the items, leaving those of the empty slots.
  w.num(s.items.size() < 16 ? s.slotsShown >> s.items.size() : 0);
  // Entries that point at no held item cannot be tied to one, so they are written as they stand,
  // in their order.
  auto beyond = [&s](std::int32_t k) { return k < 0 || static_cast<std::size_t>(k) >= s.items.size(); };
  w.num(static_cast<std::uint64_t>(std::count_if(s.found.begin(), s.found.end(), beyond)));
  for (std::int32_t k : s.found) {
    if (beyond(k)) w.signedNum(k);
  }
}

}  // namespace

void encode(const State& s, std::string* out) {
  KeyWriter w(out);
  writeCommon(w, s);
  writeStateTail(w, s);
}

std::string encode(const State& s) {
  std::string out;
  encode(s, &out);
  return out;
}

void identity(const State& s, std::string* out) {
  KeyWriter w(out);
  writeCommon(w, s);
  writeIdentityTail(w, s);
}

std::string identity(const State& s) {
  std::string out;
  identity(s, &out);
  return out;
}

// Writes the common part once, copies it, then appends a different tail to each. The two strings
// must be distinct objects.
void encodeWithIdentity(const State& s, std::string* encoded, std::string* key) {
  {
    KeyWriter w(key);
    writeCommon(w, s);
  }
  encoded->assign(*key);
  KeyWriter state(encoded, true);
  writeStateTail(state, s);
  KeyWriter id(key, true);
  writeIdentityTail(id, s);
}

std::uint32_t cellOf(std::string_view bytes) {
  KeyReader r(bytes);
  return static_cast<std::uint32_t>(r.num());
}

// Unlike identity(), this keeps the items in slot order, so the same items in other slots give
// another key. It is for comparing only and cannot be decoded.
std::string hintIdentity(const State& s, std::uint32_t target) {
  std::string out;
  KeyWriter w(&out);
  w.num(s.cell);
  w.num(target);
  writeIds(w, s.items);
  w.num(s.slotsShown);
  writeInts(w, s.pendingMs);
  w.signedNum(s.lastLiftBtn);
  // Masks out the other marks, so states differing only in those share a key.
  w.num(s.marks & (markBit(&LevelState::nextShown) | markBit(&LevelState::liftPanel) |
                   markBit(&LevelState::liftOk) | markBit(&LevelState::showHelper)));
  return out;
}

// Takes only what encode() wrote, not an identity, whose tail is laid out differently. Every field
// is overwritten, so nothing of the reused state's former contents remains.
void decode(std::string_view encoded, State* into) {
  KeyReader r(encoded);
  State& s = *into;
  s.cell = static_cast<std::uint32_t>(r.num());
  readFlags(r, &s.flags);
  if (const std::uint64_t layout = r.num(); layout == 0) {
    s.layoutFlags = s.flags;
  } else {
    s.layoutFlags.names = static_cast<std::uint32_t>(layout - 1);
    r.bits(&s.layoutFlags.values);
  }
  readSortedIds(r, &s.picked);
  readFlags(r, &s.keyPoints);
  readInts(r, &s.ticks);
  s.bomb = static_cast<std::int32_t>(r.signedNum());
  s.lastLiftBtn = static_cast<std::int32_t>(r.signedNum());
  s.marks = static_cast<std::uint16_t>(r.num());
  readInts(r, &s.pendingMs);
  readIds(r, &s.items);
  readInts(r, &s.found);
  s.slotsShown = static_cast<std::uint16_t>(r.num());
}

State decode(std::string_view encoded) {
  State s;
  decode(encoded, &s);
  return s;
}

}  // namespace wobblix::tools::solve
