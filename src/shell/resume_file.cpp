// resume_file.cpp -- the level in progress as a JSON document
#include "shell/resume_file.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wobblix {

using nlohmann::json;

namespace {

// ---------------------------------------------------------------- writing

// The document is written straight into its text, with no tree built
// first: a move saves it, and the tree cost ten times the move. The bytes
// are those dump() writes of the same values in the same order.

using Json = nlohmann::ordered_json;

// Whether dump() writes the text as it stands: well-formed UTF-8 of up to
// three bytes a character, with no quote, backslash or control byte. Being
// stricter than dump() is only slower: the rest goes through it.
bool verbatim(std::string_view t) {
  // Read as unsigned bytes: where plain char is signed, a lead byte such as 0xC3 would be negative
  // and pass for a control byte below 0x20.
  const auto* p = reinterpret_cast<const unsigned char*>(t.data());
  const auto* const end = p + t.size();
  while (p != end) {
    const unsigned c = *p;
    if (c < 0x80) {
      if (c < 0x20 || c == '"' || c == '\\') return false;
      ++p;
    } else if (c >= 0xC2 && c <= 0xDF) {
      // The length is tested first, so a character cut off at the end of the text is turned down
      // before p[1] is read past it.
      if (end - p < 2 || (p[1] & 0xC0) != 0x80) return false;
      p += 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return false;
      if (c == 0xE0 && p[1] < 0xA0) return false;   // overlong
      if (c == 0xED && p[1] >= 0xA0) return false;  // a surrogate
      p += 3;
    } else {
      // A stray continuation byte (0x80 to 0xBF) and the overlong leads 0xC0 and 0xC1 end here
      // too. A valid emoji also does, and only costs the slower path through dump().
      return false;  // four bytes, or not UTF-8
    }
  }
  return true;
}

// Both branches give a quoted JSON string: the fast one adds the quotes itself, while dump()
// brings its own along with the escapes.
void putText(std::string& out, const std::string& t) {
  if (verbatim(t)) {
    out += '"';
    out += t;
    out += '"';
  } else {
    // Names come from the content and are valid UTF-8; replace keeps a
    // broken one from throwing all the same.
    out += Json(t).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

void putInt(std::string& out, std::int32_t v) {
  char buf[16];
  // The longest value, -2147483648, takes 11 characters, so 16 cannot run short and the error code
  // needs no look. No terminator is written; ptr marks the end.
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// As dump() writes a float: the shortest text that reads back the same.
void putFloat(std::string& out, float v) {
  // The shortest digits are those of the double, not of the float: 0.1f is written
  // 0.10000000149011612. The widening is exact, so number() casts the text back to the same float.
  const double d = v;
  if (!std::isfinite(d)) {
    // JSON has no NaN or infinity, and dump() writes null for them as well. On reading, number()
    // refuses a null.
    out += "null";
    return;
  }
  char buf[64];
  out.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, d));
}

void putBool(std::string& out, bool b) {
  out += b ? "true" : "false";
}

// Serves vector<bool> as well: v[i] gives something that converts to the bool putBool takes. An
// empty list gives "[]".
template <class T, class Each>
void putList(std::string& out, const std::vector<T>& v, Each each) {
  out += '[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0) out += ',';
    each(out, v[i]);
  }
  out += ']';
}

// A list of pairs keeps the order of the names, which a reader of a JSON object need not do. With
// a true and b false the text is [["a",true],["b",false]].
void putPairs(std::string& out, const NamedBools& b) {
  out += '[';
  for (std::size_t i = 0; i < b.size(); ++i) {
    out += i == 0 ? "[" : ",[";
    putText(out, b.name(i));
    out += b.values[i] ? ",true]" : ",false]";
  }
  out += ']';
}

void putVec3(std::string& out, Vec3 v) {
  out += '[';
  putFloat(out, v.x);
  out += ',';
  putFloat(out, v.y);
  out += ',';
  putFloat(out, v.z);
  out += ']';
}

// Equal values write equal text; for floats that takes equal bits (0 and -0
// are written apart).
template <class T>
bool same(const T& a, const T& b) {
  return a == b;
}
// Overload resolution prefers this to the template for two floats. Comparing bits also lets a NaN
// equal itself; with == its part would count as changed on every write.
bool same(float a, float b) {
  // Through memcpy: the web build's C++ library has no std::bit_cast.
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}
// Compares by component so that the float rule above holds for vectors too.
bool same(Vec3 a, Vec3 b) {
  return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

// One document made from the writer's last one: the parts whose fields
// hold what they held there are copied from its text, a run of them at a
// time; the others are written, and their fields copied into the state kept.
class PartWriter {
 public:
  using Ends = std::array<std::size_t, ResumeWriter::kParts>;

  // The writer holds references only, so all of these must outlive it. `last` is updated as parts
  // are written, and `out` must be a different string from `lastText`, which is still being copied
  // from.
  PartWriter(bool reuse, LevelState& last, const std::string& lastText, const Ends& lastEnds,
             const LevelState& s, std::string& out)
      : reuse_(reuse), last_(last), lastText_(lastText), lastEnds_(lastEnds), s_(s), out_(out) {}

  // The calls must come in the same order for every document, because k_ alone ties a part to its
  // end in the last text. `fields` must name every field that `write` reads: a change in one left
  // out would go unnoticed and the old text would be copied.
  template <class Write, class... Fields>
  void part(Write write, Fields LevelState::*... fields) {
    assert(k_ < ResumeWriter::kParts);
    if (reuse_ && (same(last_.*fields, s_.*fields) && ...)) {
      // A run starts where the part before it ended in the last text, or at 0 for the first part.
      // Further unchanged parts only move copyTo_ on.
      if (!copying_) copyFrom_ = k_ == 0 ? 0 : lastEnds_[k_ - 1];
      copying_ = true;
      copyTo_ = lastEnds_[k_];
      // The run is not in out_ yet, so its length is added. Say the last ends were 30, 45 and 60,
      // and part 0 now takes 32 bytes: part 1 is copied from 30 and ends at 32 + 15 = 47, part 2
      // at 32 + 30 = 62.
      ends_[k_++] = out_.size() + (copyTo_ - copyFrom_);
      return;
    }
    // The pending run stands before this part in the document, so it has to be appended first.
    flush();
    write(out_);
    ((last_.*fields = s_.*fields), ...);
    // Set once the text and the kept fields agree again; finish() uses it to tell a new document
    // from an untouched one.
    changed_ = true;
    ends_[k_++] = out_.size();
  }

  // Whether any part was written; if so, the document is whole in `out`.
  bool finish() {
    assert(k_ == ResumeWriter::kParts);
    // A run reaching the last part is still pending here. When nothing was written, the run is the
    // whole last document, and it is left uncopied.
    if (changed_) flush();
    return changed_;
  }
  [[nodiscard]] const Ends& ends() const { return ends_; }

 private:
  // Does nothing when no run is pending, so two written parts in a row are fine.
  void flush() {
    if (copying_) out_.append(lastText_, copyFrom_, copyTo_ - copyFrom_);
    copying_ = false;
  }

  bool reuse_;
  LevelState& last_;
  const std::string& lastText_;
  const Ends& lastEnds_;
  const LevelState& s_;
  std::string& out_;
  Ends ends_;  // each set by its part
  std::size_t k_ = 0;
  bool changed_ = false;
  // While true, the bytes of lastText_ from copyFrom_ up to copyTo_ are still owed to out_.
  bool copying_ = false;
  std::size_t copyFrom_ = 0;
  std::size_t copyTo_ = 0;
};

// Declared ahead because ResumeWriter::write calls it before its definition further down; both
// unnamed namespaces are the same one.
void writeParts(PartWriter& w, const LevelState& s);

// Reading: every fault throws Refused with its phrase; decodeResume turns
// it into the answer.
struct Refused {
  std::string why;
};

// The noreturn lets callers go on after a failed check as if it had held, as field() does when it
// dereferences its iterator.
[[noreturn]] void refuse(std::string why) {
  throw Refused{std::move(why)};
}

// The result points into `obj` and lives no longer than it. find() on a value that is not an
// object gives end(), so that is refused as a missing key.
const json& field(const json& obj, const char* key) {
  const auto it = obj.find(key);
  if (it == obj.end()) refuse(std::string("no \"") + key + "\"");
  return *it;
}

// Run before an object is indexed: operator[] on a const json has undefined behaviour for a
// missing key, and the second loop here rules that out.
void onlyKeys(const json& obj, std::initializer_list<const char*> keys, const char* where) {
  if (!obj.is_object()) refuse(std::string(where) + " is not an object");
  const std::set<std::string_view> known(keys.begin(), keys.end());
  for (const auto& [key, value] : obj.items()) {
    if (known.count(key) == 0) refuse(std::string("unknown key in ") + where);
  }
  for (const char* key : keys) field(obj, key);
}

// Nothing is converted: 0, 1 and "true" are refused.
bool boolean(const json& v, const char* what) {
  if (!v.is_boolean()) refuse(std::string(what) + " is not true or false");
  return v.get<bool>();
}

std::int32_t int32(const json& v, const char* what) {
  if (!v.is_number_integer()) refuse(std::string(what) + " is not an integer");
  // The parser stores non-negative integers as unsigned, and those need their own comparison:
  // 18446744073709551615 read as int64 would turn into -1 and pass. A value written 1.0 is a float
  // to the parser and was refused above.
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
                             : (v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                                v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())) {
    refuse(std::string(what) + " is out of range");
  }
  return static_cast<std::int32_t>(v.get<std::int64_t>());
}

float number(const json& v, const char* what) {
  if (!v.is_number()) refuse(std::string(what) + " is not a number");
  const double d = v.get<double>();
  // An integer such as 3 is accepted as well. The bound of 1e9 lies far inside the float range, so
  // the cast below cannot overflow, though it may round.
  if (!std::isfinite(d) || std::fabs(d) > 1e9) refuse(std::string(what) + " is out of range");
  return static_cast<float>(d);
}

std::string text(const json& v, const char* what) {
  if (!v.is_string()) refuse(std::string(what) + " is not a string");
  return v.get<std::string>();
}

// Hands back its argument, so that a caller can check and loop in one expression without copying
// the list.
const json& array(const json& v, const char* what) {
  if (!v.is_array()) refuse(std::string(what) + " is not a list");
  return v;
}

std::vector<std::string> texts(const json& v, const char* what) {
  std::vector<std::string> out;
  for (const json& e : array(v, what)) out.push_back(text(e, what));
  return out;
}

std::vector<bool> boolList(const json& v, const char* what) {
  std::vector<bool> out;
  for (const json& e : array(v, what)) out.push_back(boolean(e, what));
  return out;
}

std::vector<std::int32_t> ints(const json& v, const char* what) {
  std::vector<std::int32_t> out;
  for (const json& e : array(v, what)) out.push_back(int32(e, what));
  return out;
}

// Reads what putPairs writes, keeping the order. A name that comes twice is refused even if both
// values agree.
NamedBools namedBools(const json& v, const char* what) {
  std::vector<std::string> names;
  std::vector<bool> values;
  std::set<std::string> seen;
  for (const json& e : array(v, what)) {
    if (!e.is_array() || e.size() != 2) refuse(std::string(what) + " holds something other than a pair");
    std::string name = text(e[0], what);
    // insert() copies the name into the set, which leaves the original free to be moved into the
    // list next.
    if (!seen.insert(name).second) refuse(std::string(what) + " names one twice");
    names.push_back(std::move(name));
    values.push_back(boolean(e[1], what));
  }
  return NamedBools(std::move(names), std::move(values));
}

Vec3 vec3(const json& v, const char* what) {
  // array() goes first because size() also counts the keys of an object, and one with three keys
  // would pass the length test.
  if (!array(v, what).is_array() || v.size() != 3) refuse(std::string(what) + " is not three numbers");
  return {number(v[0], what), number(v[1], what), number(v[2], what)};
}

// Gives a whole state or throws, so no half-filled one gets out. Only shapes and number ranges are
// checked here; whether the level has the cells and items named is left to levelStateFault, which
// LoadLevelInProgress calls next.
LevelState read(const json& doc) {
  if (!doc.is_object()) refuse("not a JSON object");
  // The format first: a newer one is refused as newer, whatever else it holds.
  const std::int32_t format = int32(field(doc, "format"), "format");
  if (format > kResumeFormat) refuse("format " + std::to_string(format) + " is newer than this build reads");
  if (format != kResumeFormat) refuse("format " + std::to_string(format) + " is not one this build reads");
  onlyKeys(doc,
           {"format", "level", "cell", "flags", "layoutFlags", "items", "picked", "keyPoints", "ticks",
            "bomb", "lift", "skin", "ended", "found", "stuckSeconds", "hint", "screen"},
           "the document");
  LevelState s;
  s.level = int32(doc["level"], "level");
  s.cell = text(doc["cell"], "cell");
  s.flags = namedBools(doc["flags"], "flags");
  s.layoutFlags = boolList(doc["layoutFlags"], "layoutFlags");
  s.items = texts(doc["items"], "items");
  s.picked = texts(doc["picked"], "picked");
  s.keyPoints = namedBools(doc["keyPoints"], "keyPoints");
  // The order is kept, and unlike namedBools this does not refuse a name that comes twice.
  for (const json& e : array(doc["ticks"], "ticks")) {
    if (!e.is_array() || e.size() != 2) refuse("ticks holds something other than a pair");
    s.ticks.emplace_back(text(e[0], "ticks"), int32(e[1], "ticks"));
  }
  s.bomb = int32(doc["bomb"], "bomb");
  const json& lift = doc["lift"];
  // Each nested object gets its own key check before it is indexed; the one on the document covers
  // only the top level.
  onlyKeys(lift, {"lastFloor", "floorsSeen"}, "lift");
  s.lastLiftBtn = int32(lift["lastFloor"], "lift.lastFloor");
  s.liftStat = boolList(lift["floorsSeen"], "lift.floorsSeen");
  s.skin = text(doc["skin"], "skin");
  const json& ended = doc["ended"];
  onlyKeys(ended, {"level", "endCredits", "rate"}, "ended");
  s.lvlEnded = boolean(ended["level"], "ended.level");
  s.showEndCredits = boolean(ended["endCredits"], "ended.endCredits");
  s.showRate = boolean(ended["rate"], "ended.rate");
  s.found = ints(doc["found"], "found");
  s.dumbTimer = number(doc["stuckSeconds"], "stuckSeconds");
  const json& hint = doc["hint"];
  onlyKeys(hint, {"running", "route", "tutorialPointer"}, "hint");
  s.isHelping = boolean(hint["running"], "hint.running");
  s.helpPath = texts(hint["route"], "hint.route");
  s.showHelper = boolean(hint["tutorialPointer"], "hint.tutorialPointer");
  const json& screen = doc["screen"];
  onlyKeys(screen,
           {"slots", "objects", "think", "thinkBubble", "activeButton", "liftPanel", "liftOk", "liftCloud",
            "next", "pendingNextMs", "active"},
           "screen");
  s.slotsShown = boolList(screen["slots"], "screen.slots");
  s.objectsShown = boolList(screen["objects"], "screen.objects");
  s.think = boolean(screen["think"], "screen.think");
  s.thinkBubble = boolean(screen["thinkBubble"], "screen.thinkBubble");
  s.activeButton = boolean(screen["activeButton"], "screen.activeButton");
  s.liftPanel = boolean(screen["liftPanel"], "screen.liftPanel");
  s.liftOk = boolean(screen["liftOk"], "screen.liftOk");
  s.liftCloud = boolean(screen["liftCloud"], "screen.liftCloud");
  s.nextShown = boolean(screen["next"], "screen.next");
  s.pendingMs = ints(screen["pendingNextMs"], "screen.pendingNextMs");
  // The phrases carry the full path, such as screen.active.pos, so the log tells which of the
  // nested values was refused.
  const json& active = screen["active"];
  onlyKeys(active, {"picture", "pos", "scale", "rotZ"}, "screen.active");
  s.activePicture = text(active["picture"], "screen.active.picture");
  s.activePos = vec3(active["pos"], "screen.active.pos");
  s.activeScale = vec3(active["scale"], "screen.active.scale");
  s.activeRotZ = number(active["rotZ"], "screen.active.rotZ");
  return s;
}

}  // namespace

// Until the first success, and after forget(), written_ is false and all parts are written anew,
// even for an equal state.
bool ResumeWriter::write(const LevelState& s) {
  // Unwritten until the document is whole: a throw half way leaves the
  // state kept and the text apart.
  const bool reuse = written_;
  written_ = false;
  next_.clear();
  // A move tends to change the length by little, so the last size and some slack usually spare a
  // regrowth.
  next_.reserve(text_.size() + 64);
  PartWriter w(reuse, last_, text_, ends_, s, next_);
  writeParts(w, s);
  // No part was written, so last_, text_ and ends_ still belong together and stay as they are.
  // Only next_ was touched, and it is empty.
  if (!w.finish()) {
    written_ = true;
    return false;
  }
  // Swapping keeps both buffers allocated for the next write. The part writer's reference to the
  // last text now sees the new one, so no part may follow this.
  text_.swap(next_);
  ends_ = w.ends();
  written_ = true;
  return true;
}

// A fresh writer has nothing to reuse, so each part is written and the result of write() is true
// and needs no test.
std::string encodeResume(const LevelState& s) {
  ResumeWriter w;
  w.write(s);
  return w.text();
}

namespace {

// The parts of the document in its order, the format first, then the rest
// as a reader expects it; each with the fields it is made of.
void writeParts(PartWriter& w, const LevelState& s) {
  using L = LevelState;
  // This part opens the document's brace and the later ones start with their own comma, so each is
  // a slice that can be copied without a look at its neighbours. The format is a constant, so it
  // needs no field in the list. Adding or removing a part means changing kParts as well.
  w.part(
      [&](std::string& o) {
        o += "{\"format\":";
        putInt(o, kResumeFormat);
        o += ",\"level\":";
        putInt(o, s.level);
      },
      &L::level);
  w.part(
      [&](std::string& o) {
        o += ",\"cell\":";
        putText(o, s.cell);
      },
      &L::cell);
  w.part(
      [&](std::string& o) {
        o += ",\"flags\":";
        putPairs(o, s.flags);
      },
      &L::flags);
  w.part(
      [&](std::string& o) {
        o += ",\"layoutFlags\":";
        putList(o, s.layoutFlags, putBool);
      },
      &L::layoutFlags);
  w.part(
      [&](std::string& o) {
        o += ",\"items\":";
        putList(o, s.items, putText);
      },
      &L::items);
  w.part(
      [&](std::string& o) {
        o += ",\"picked\":";
        putList(o, s.picked, putText);
      },
      &L::picked);
  w.part(
      [&](std::string& o) {
        o += ",\"keyPoints\":";
        putPairs(o, s.keyPoints);
      },
      &L::keyPoints);
  w.part(
      [&](std::string& o) {
        o += ",\"ticks\":";
        // Written as [cell, count], the shape read() asks for.
        putList(o, s.ticks, [](std::string& o2, const std::pair<std::string, std::int32_t>& t) {
          o2 += '[';
          putText(o2, t.first);
          o2 += ',';
          putInt(o2, t.second);
          o2 += ']';
        });
      },
      &L::ticks);
  w.part(
      [&](std::string& o) {
        o += ",\"bomb\":";
        putInt(o, s.bomb);
      },
      &L::bomb);
  // Two fields share this part, so a change in either one rewrites both.
  w.part(
      [&](std::string& o) {
        o += ",\"lift\":{\"lastFloor\":";
        putInt(o, s.lastLiftBtn);
        o += ",\"floorsSeen\":";
        putList(o, s.liftStat, putBool);
        o += '}';
      },
      &L::lastLiftBtn, &L::liftStat);
  w.part(
      [&](std::string& o) {
        o += ",\"skin\":";
        putText(o, s.skin);
      },
      &L::skin);
  w.part(
      [&](std::string& o) {
        o += ",\"ended\":{\"level\":";
        putBool(o, s.lvlEnded);
        o += ",\"endCredits\":";
        putBool(o, s.showEndCredits);
        o += ",\"rate\":";
        putBool(o, s.showRate);
        o += '}';
      },
      &L::lvlEnded, &L::showEndCredits, &L::showRate);
  w.part(
      [&](std::string& o) {
        o += ",\"found\":";
        putList(o, s.found, putInt);
      },
      &L::found);
  // A timer that moves on between saves costs only this short part; the parts around it are still
  // copied.
  w.part(
      [&](std::string& o) {
        o += ",\"stuckSeconds\":";
        putFloat(o, s.dumbTimer);
      },
      &L::dumbTimer);
  w.part(
      [&](std::string& o) {
        o += ",\"hint\":{\"running\":";
        putBool(o, s.isHelping);
        o += ",\"route\":";
        putList(o, s.helpPath, putText);
        o += ",\"tutorialPointer\":";
        putBool(o, s.showHelper);
        o += '}';
      },
      &L::isHelping, &L::helpPath, &L::showHelper);
  w.part(
      [&](std::string& o) {
        // The keys here must match those in read() letter for letter: onlyKeys refuses the whole
        // document for one that is missing or unknown.
        o += ",\"screen\":{\"slots\":";
        putList(o, s.slotsShown, putBool);
        o += ",\"objects\":";
        putList(o, s.objectsShown, putBool);
        o += ",\"think\":";
        putBool(o, s.think);
        o += ",\"thinkBubble\":";
        putBool(o, s.thinkBubble);
        o += ",\"activeButton\":";
        putBool(o, s.activeButton);
        o += ",\"liftPanel\":";
        putBool(o, s.liftPanel);
        o += ",\"liftOk\":";
        putBool(o, s.liftOk);
        o += ",\"liftCloud\":";
        putBool(o, s.liftCloud);
        o += ",\"next\":";
        putBool(o, s.nextShown);
        o += ",\"pendingNextMs\":";
        putList(o, s.pendingMs, putInt);
        o += ",\"active\":{\"picture\":";
        putText(o, s.activePicture);
        o += ",\"pos\":";
        putVec3(o, s.activePos);
        o += ",\"scale\":";
        putVec3(o, s.activeScale);
        o += ",\"rotZ\":";
        putFloat(o, s.activeRotZ);
        // Closes "active", "screen" and the document, so this part must stay last. The parser
        // accepts the newline as trailing white space.
        o += "}}}\n";
      },
      &L::slotsShown, &L::objectsShown, &L::think, &L::thinkBubble, &L::activeButton, &L::liftPanel,
      &L::liftOk, &L::liftCloud, &L::nextShown, &L::pendingMs, &L::activePicture, &L::activePos,
      &L::activeScale, &L::activeRotZ);
}

}  // namespace

// *why is set only on failure and must not be null. No json or Refused exception leaves this
// function.
std::optional<LevelState> decodeResume(std::string_view textIn, std::string* why) {
  // The parser takes a NUL for the end of the text and would accept what
  // stands before it.
  if (textIn.find('\0') != std::string_view::npos) {
    *why = "not JSON: it holds a NUL byte";
    return std::nullopt;
  }
  json doc;
  try {
    // Strict: one whole document, no comments, nothing after it.
    doc = json::parse(textIn.begin(), textIn.end());
  } catch (const json::exception&) {
    *why = textIn.empty() ? "empty" : "not JSON, or cut short";
    return std::nullopt;
  }
  // Kept apart from the parsing, so that well-formed JSON with wrong contents gets its own phrase
  // rather than "not JSON, or cut short".
  try {
    return read(doc);
  } catch (const Refused& r) {
    *why = r.why;
  } catch (const json::exception& e) {
    *why = e.what();
  }
  // Reached only from the two handlers above, with *why already set.
  return std::nullopt;
}

}  // namespace wobblix
