// resume_file.cpp -- the level in progress as a JSON document
#include "shell/resume_file.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

// As dump() writes a float: the shortest text that reads back the same
// ("null" for what is not finite).
void putFloat(std::string& out, float v) {
  out += Json(static_cast<double>(v)).dump();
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

void putVec3(std::string& out, Vec3 v) {
  out += '[';
  putFloat(out, v.x);
  out += ',';
  putFloat(out, v.y);
  out += ',';
  putFloat(out, v.z);
  out += ']';
}

void put(std::string& out, std::int32_t v) {
  putInt(out, v);
}
void put(std::string& out, bool v) {
  putBool(out, v);
}
void put(std::string& out, float v) {
  putFloat(out, v);
}
void put(std::string& out, const std::string& v) {
  putText(out, v);
}
void put(std::string& out, Vec3 v) {
  putVec3(out, v);
}
void put(std::string& out, const NamedBools& b) {
  out += '[';
  for (std::size_t i = 0; i < b.size(); ++i) {
    out += i == 0 ? "[" : ",[";
    putText(out, b.name(i));
    out += b.values[i] ? ",true]" : ",false]";
  }
  out += ']';
}
void put(std::string& out, const std::vector<bool>& v) {
  putList(out, v, putBool);
}
void put(std::string& out, const std::vector<std::int32_t>& v) {
  putList(out, v, putInt);
}
void put(std::string& out, const std::vector<std::string>& v) {
  putList(out, v, putText);
}
void put(std::string& out, const std::vector<std::pair<std::string, std::int32_t>>& v) {
  putList(out, v, [](std::string& o, const std::pair<std::string, std::int32_t>& t) {
    o += '[';
    putText(o, t.first);
    o += ',';
    putInt(o, t.second);
    o += ']';
  });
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

// The path of keys a field's key names, from the document down.
std::vector<std::string_view> pathOf(std::string_view key) {
  std::vector<std::string_view> path;
  for (std::size_t from = 0;;) {
    const std::size_t dot = key.find('.', from);
    path.push_back(key.substr(from, dot == std::string_view::npos ? dot : dot - from));
    if (dot == std::string_view::npos) return path;
    from = dot + 1;
  }
}

// The document's shape, made once from the fields' keys: the text that
// stands before each field's value, and the parts (a top-level key each)
// with the closing braces after their last field.
struct Shape {
  struct Part {
    std::size_t first = 0;  // rows of kLevelFields
    std::size_t end = 0;
    std::string after;
  };
  std::vector<std::string> before;  // by row
  std::vector<Part> parts;

  Shape() {
    std::vector<std::string_view> open;  // the objects the last field was in
    for (std::size_t row = 0; row < std::size(kLevelFields); ++row) {
      const std::vector<std::string_view> path = pathOf(kLevelFields[row].key);
      const std::span<const std::string_view> objects(path.data(), path.size() - 1);
      std::size_t common = 0;
      while (common < open.size() && common < objects.size() && open[common] == objects[common]) ++common;
      std::string text = row == 0 ? "{\"format\":" + std::to_string(kResumeFormat) : "";
      if (common == 0) {
        if (row > 0) {
          parts.back().end = row;
          parts.back().after = std::string(open.size(), '}');
        }
        parts.push_back(Part{row, row, ""});
      } else {
        text.append(open.size() - common, '}');
      }
      for (std::size_t d = common; d < objects.size(); ++d) {
        text += ",\"";
        text += objects[d];
        text += "\":{";
      }
      text += common < objects.size() ? "\"" : ",\"";
      text += path.back();
      text += "\":";
      before.push_back(std::move(text));
      open.assign(objects.begin(), objects.end());
    }
    parts.back().end = std::size(kLevelFields);
    parts.back().after = std::string(open.size(), '}') + "}\n";
  }
};

const Shape& shape() {
  static const Shape kShape;
  return kShape;
}

// Each row's member as its own type, so that what is done with it compiles
// to that type's code, as if written out by hand.
template <std::size_t Row>
constexpr auto memberAt() {
  return std::get<kLevelFields[Row].member.index()>(kLevelFields[Row].member);
}

constexpr std::size_t kRows = std::size(kLevelFields);
using RowFlags = std::array<bool, kRows>;

template <std::size_t... Row>
void compareRows(const LevelState& a, const LevelState& b, RowFlags& same_, std::index_sequence<Row...>) {
  ((same_[Row] = same(a.*memberAt<Row>(), b.*memberAt<Row>())), ...);
}

// Writes a row's value and keeps it in the state written from.
using RowWriter = void (*)(std::string& out, const LevelState& s, LevelState& kept);
template <std::size_t Row>
void writeRow(std::string& out, const LevelState& s, LevelState& kept) {
  constexpr auto member = memberAt<Row>();
  put(out, s.*member);
  kept.*member = s.*member;
}
template <std::size_t... Row>
constexpr std::array<RowWriter, kRows> rowWriters(std::index_sequence<Row...>) {
  return {&writeRow<Row>...};
}
constexpr auto kRowWriters = rowWriters(std::make_index_sequence<kRows>());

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

  void write() {
    const Shape& sh = shape();
    assert(sh.parts.size() == ResumeWriter::kParts);
    RowFlags kept{};
    if (reuse_) compareRows(last_, s_, kept, std::make_index_sequence<kRows>());
    for (std::size_t k = 0; k < sh.parts.size(); ++k) {
      const Shape::Part& part = sh.parts[k];
      if (reuse_ &&
          std::all_of(kept.begin() + part.first, kept.begin() + part.end, [](bool b) { return b; })) {
        if (!copying_) copyFrom_ = k == 0 ? 0 : lastEnds_[k - 1];
        copying_ = true;
        copyTo_ = lastEnds_[k];
        ends_[k] = out_.size() + (copyTo_ - copyFrom_);
        continue;
      }
      flush();
      for (std::size_t row = part.first; row < part.end; ++row) {
        out_ += sh.before[row];
        kRowWriters[row](out_, s_, last_);
      }
      out_ += part.after;
      changed_ = true;
      ends_[k] = out_.size();
    }
  }

  // Whether any part was written; if so, the document is whole in `out`.
  bool finish() {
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
  bool changed_ = false;
  // While true, the bytes of lastText_ from copyFrom_ up to copyTo_ are still owed to out_.
  bool copying_ = false;
  std::size_t copyFrom_ = 0;
  std::size_t copyTo_ = 0;
};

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

const json& field(const json& obj, std::string_view key) {
  const auto it = obj.find(key);
  if (it == obj.end()) refuse("no \"" + std::string(key) + "\"");
  return *it;
}

void onlyKeys(const json& obj, const std::vector<std::string_view>& keys, const std::string& where) {
  if (!obj.is_object()) refuse(where + " is not an object");
  const std::set<std::string_view> known(keys.begin(), keys.end());
  for (const auto& [key, value] : obj.items()) {
    if (known.count(key) == 0) refuse("unknown key in " + where);
  }
  for (std::string_view key : keys) field(obj, key);
}

std::string named(std::string_view what, const char* fault) {
  return std::string(what) + fault;
}

bool boolean(const json& v, std::string_view what) {
  if (!v.is_boolean()) refuse(named(what, " is not true or false"));
  return v.get<bool>();
}

std::int32_t int32(const json& v, std::string_view what) {
  if (!v.is_number_integer()) refuse(named(what, " is not an integer"));
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
                             : (v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                                v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())) {
    refuse(named(what, " is out of range"));
  }
  return static_cast<std::int32_t>(v.get<std::int64_t>());
}

float number(const json& v, std::string_view what) {
  if (!v.is_number()) refuse(named(what, " is not a number"));
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 1e9) refuse(named(what, " is out of range"));
  return static_cast<float>(d);
}

std::string text(const json& v, std::string_view what) {
  if (!v.is_string()) refuse(named(what, " is not a string"));
  return v.get<std::string>();
}

const json& array(const json& v, std::string_view what) {
  if (!v.is_array()) refuse(named(what, " is not a list"));
  return v;
}

// Each kind of field from its value, `what` naming it in a refusal.
void take(const json& v, std::string_view what, std::int32_t* out) {
  *out = int32(v, what);
}
void take(const json& v, std::string_view what, bool* out) {
  *out = boolean(v, what);
}
void take(const json& v, std::string_view what, float* out) {
  *out = number(v, what);
}
void take(const json& v, std::string_view what, std::string* out) {
  *out = text(v, what);
}
void take(const json& v, std::string_view what, Vec3* out) {
  if (!array(v, what).is_array() || v.size() != 3) refuse(named(what, " is not three numbers"));
  *out = {number(v[0], what), number(v[1], what), number(v[2], what)};
}
template <class T>
void take(const json& v, std::string_view what, std::vector<T>* out) {
  out->clear();
  for (const json& e : array(v, what)) {
    T value{};
    take(e, what, &value);
    out->push_back(std::move(value));
  }
}
void take(const json& v, std::string_view what, std::vector<bool>* out) {
  out->clear();
  for (const json& e : array(v, what)) out->push_back(boolean(e, what));
}
void take(const json& v, std::string_view what, std::vector<std::pair<std::string, std::int32_t>>* out) {
  out->clear();
  for (const json& e : array(v, what)) {
    if (!e.is_array() || e.size() != 2) refuse(named(what, " holds something other than a pair"));
    out->emplace_back(text(e[0], what), int32(e[1], what));
  }
}
void take(const json& v, std::string_view what, NamedBools* out) {
  std::vector<std::string> names;
  std::vector<bool> values;
  std::set<std::string> seen;
  for (const json& e : array(v, what)) {
    if (!e.is_array() || e.size() != 2) refuse(named(what, " holds something other than a pair"));
    std::string name = text(e[0], what);
    if (!seen.insert(name).second) refuse(named(what, " names one twice"));
    names.push_back(std::move(name));
    values.push_back(boolean(e[1], what));
  }
  *out = NamedBools(std::move(names), std::move(values));
}

// The keys an object of the document holds: the next key of every field
// under it (the document itself: `under` empty, and the format too).
std::vector<std::string_view> keysUnder(std::span<const std::string_view> under) {
  std::vector<std::string_view> keys;
  if (under.empty()) keys.emplace_back("format");
  for (const LevelField& f : kLevelFields) {
    const std::vector<std::string_view> path = pathOf(f.key);
    if (path.size() <= under.size() || !std::equal(under.begin(), under.end(), path.begin())) continue;
    if (std::find(keys.begin(), keys.end(), path[under.size()]) == keys.end())
      keys.push_back(path[under.size()]);
  }
  return keys;
}

// How the document is read, made once from the fields' keys: before each
// field, the objects it leaves and those it enters (each checked for its
// keys as it is entered), then its own key.
struct ReadPlan {
  struct Object {
    std::string_view key;
    std::string where;  // its keys joined, for a refusal
    std::vector<std::string_view> keys;
  };
  struct Row {
    std::size_t depth = 0;  // the objects kept of the last field's
    std::vector<Object> enter;
    std::string_view key;
  };
  std::vector<std::string_view> top = keysUnder({});
  std::vector<Row> rows;

  ReadPlan() {
    std::vector<std::string_view> open;
    for (const LevelField& f : kLevelFields) {
      const std::vector<std::string_view> path = pathOf(f.key);
      Row row;
      while (row.depth < open.size() && row.depth + 1 < path.size() && open[row.depth] == path[row.depth])
        ++row.depth;
      open.resize(row.depth);
      for (std::size_t d = row.depth; d + 1 < path.size(); ++d) {
        open.push_back(path[d]);
        std::string where(open.front());
        for (std::size_t i = 1; i < open.size(); ++i) {
          // Appended piece by piece: GCC 12's optimizer takes a temporary
          // "." + name for an overlapping copy and fails the release build.
          where += '.';
          where += open[i];
        }
        row.enter.push_back(Object{path[d], std::move(where), keysUnder(open)});
      }
      row.key = path.back();
      rows.push_back(std::move(row));
    }
  }
};

LevelState read(const json& doc) {
  static const ReadPlan kPlan;
  if (!doc.is_object()) refuse("not a JSON object");
  // The format first: a newer one is refused as newer, whatever else it holds.
  const std::int32_t format = int32(field(doc, "format"), "format");
  if (format > kResumeFormat) refuse("format " + std::to_string(format) + " is newer than this build reads");
  if (format != kResumeFormat) refuse("format " + std::to_string(format) + " is not one this build reads");
  onlyKeys(doc, kPlan.top, "the document");
  LevelState s;
  // The objects the last field was in, from the document down.
  std::vector<const json*> objects{&doc};
  for (std::size_t i = 0; i < std::size(kLevelFields); ++i) {
    const ReadPlan::Row& row = kPlan.rows[i];
    objects.resize(row.depth + 1);
    for (const ReadPlan::Object& o : row.enter) {
      const json& object = field(*objects.back(), o.key);
      onlyKeys(object, o.keys, o.where);
      objects.push_back(&object);
    }
    const json& value = field(*objects.back(), row.key);
    std::visit([&](auto member) { take(value, kLevelFields[i].key, &(s.*member)); }, kLevelFields[i].member);
  }
  return s;
}

}  // namespace

bool ResumeWriter::write(const LevelState& s) {
  // Unwritten until the document is whole: a throw half way leaves the
  // state kept and the text apart.
  const bool reuse = written_;
  written_ = false;
  next_.clear();
  next_.reserve(text_.size() + 64);
  PartWriter w(reuse, last_, text_, ends_, s, next_);
  w.write();
  if (!w.finish()) {
    written_ = true;
    return false;
  }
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
