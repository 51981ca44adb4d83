// synth_score.cpp -- reading a score and mixing it as a loop
#include "engine/synth/synth_score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/synth/synth_dsp.h"
#include "engine/synth/synth_fault.h"

namespace wobblix::engine::synth {

namespace {

using nlohmann::json;

// Cuts the text at spaces, tabs and line breaks. A bar line comes out as a token of its own even
// when it touches its neighbours, so "C4|D4" gives "C4", "|", "D4".
std::vector<std::string> tokens(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    if (!cur.empty()) out.push_back(cur);
    cur.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      flush();
    } else if (c == '|') {
      flush();
      out.emplace_back("|");
    } else {
      cur += c;
    }
  }
  flush();
  return out;
}

// "q" is a beat; "h." a beat and a half; "et" an eighth of a triplet; "1.5" beats.
std::optional<double> durationOf(std::string_view d) {
  if (d.empty()) return std::nullopt;
  static const std::map<char, double> kLetters = {{'w', 4}, {'h', 2}, {'q', 1}, {'e', 0.5}, {'s', 0.25}};
  if (auto it = kLetters.find(d[0]); it != kLetters.end()) {
    // Suffixes multiply the letter's value one after another: "h." is 2 * 1.5 = 3 beats, "et" is
    // 0.5 * 2/3, a third of a beat. Any other character after the letter refuses the whole length.
    double v = it->second;
    for (char c : d.substr(1)) {
      if (c == '.') {
        v *= 1.5;
      } else if (c == 't') {
        v *= 2.0 / 3.0;
      } else {
        return std::nullopt;
      }
    }
    return v;
  }
  try {
    std::size_t used = 0;
    const double v = std::stod(std::string(d), &used);
    // stod stops at the first character it can't use, so comparing `used` with the size refuses
    // "1.5x". Writing the test as !(v > 0) turns away NaN along with zero and negatives. Text that
    // is no number at all throws and lands in the catch below.
    if (used != d.size() || !(v > 0) || v > 64) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

// Chord symbols: a root, a quality and an optional bass after a slash.
std::optional<std::vector<int>> chordOf(std::string_view symbol) {
  std::string_view head = symbol.substr(0, symbol.find('/'));
  if (head.empty() || head[0] < 'A' || head[0] > 'G') return std::nullopt;
  std::size_t at = 1;
  // An accidental belongs to the root, so it is taken before the quality: "Bbm7" splits into "Bb"
  // and "m7". What remains must match a table key exactly.
  if (at < head.size() && (head[at] == '#' || head[at] == 'b')) ++at;
  const int root = midiOf(std::string(head.substr(0, at)) + "4");
  if (root < 0) return std::nullopt;
  // Semitones above the root. The empty key is the plain major triad, for a symbol that is a bare
  // root. The keys are views of string literals, so they stay valid as long as the static map
  // does.
  static const std::map<std::string_view, std::vector<int>> kQualities = {
      {"", {0, 4, 7}},          {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},   {"maj7", {0, 4, 7, 11}},
      {"m7", {0, 3, 7, 10}},    {"dim", {0, 3, 6}},       {"aug", {0, 4, 8}},     {"sus2", {0, 2, 7}},
      {"sus4", {0, 5, 7}},      {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},   {"add9", {0, 4, 7, 14}},
      {"madd9", {0, 3, 7, 14}}, {"9", {0, 4, 7, 10, 14}}, {"dim7", {0, 3, 6, 9}}, {"m7b5", {0, 3, 6, 10}}};
  auto q = kQualities.find(head.substr(at));
  if (q == kQualities.end()) return std::nullopt;
  std::vector<int> tones;
  for (int i : q->second) tones.push_back(root + i);
  if (const std::size_t slash = symbol.find('/'); slash != std::string_view::npos) {
    const int bass = midiOf(std::string(symbol.substr(slash + 1)) + "3");
    if (bass < 0) return std::nullopt;
    // The bass goes in front, an octave number below the root's, but voiced() later folds it into
    // the part's window like the other tones. In "C/E" the E therefore merges with the chord's own
    // E and adds no note.
    tones.insert(tones.begin(), bass);
  }
  return tones;
}

// What one part reads: melody notes, chord symbols or drum hits, each with
// its beat and length in beats.
struct Written {
  // In start-of-line entries made by readLine, readGrid and play, this holds the total length of
  // the line in beats instead of a note's position; such an entry has length -1 and no pitches.
  double beat = 0;
  double length = 0;
  std::vector<int> pitches;  // MIDI; a chord's as written, before voicing
  // Used for drum hits; emit takes the loudness of notes and chords from elsewhere.
  float accent = 1;
  // Set for a drum hit, null for a note or chord. emit chooses its path by this.
  const Voice* drum = nullptr;
};

// Reads a line of notes or chords. Bars must hold beatsPerBar beats (any
// number when it is 0).
std::vector<Written> readLine(std::string_view text, bool chords, int beatsPerBar) {
  std::vector<Written> out;
  double beat = 0;
  double barStart = 0;
  // A length stays in force until another is written: in "C4:e D4 E4:q" the D4 is an eighth too.
  // The first note is a beat long if it gives none.
  double dur = 1;
  int bar = 1;
  for (const std::string& tok : tokens(text)) {
    if (tok == "|") {
      // The tolerance is needed because triplet lengths are not exact in binary, so their sums may
      // miss a whole beat by a hair. An opening bar line or two in a row close a bar of 0 beats,
      // which is refused when a bar length is set.
      if (beatsPerBar > 0 && std::fabs(beat - barStart - beatsPerBar) > 1e-6) {
        throw Fault{"bar " + std::to_string(bar) + " has " + numberText(beat - barStart) + " beats, not " +
                    std::to_string(beatsPerBar)};
      }
      barStart = beat;
      ++bar;
      continue;
    }
    const std::size_t colon = tok.find(':');
    const std::string head = tok.substr(0, colon);
    if (colon != std::string::npos) {
      const auto d = durationOf(std::string_view(tok).substr(colon + 1));
      if (!d) throw Fault{"bar " + std::to_string(bar) + ": \"" + tok + "\" has no length I know"};
      dur = *d;
    }
    if (head == "r") {
      beat += dur;
      continue;
    }
    if (head == "~") {
      // A tie lengthens the last written note instead of adding one, so there is no new attack.
      // Its beats count towards the current bar, which lets a note be held across a bar line.
      if (out.empty()) throw Fault{"bar " + std::to_string(bar) + ": a tie with no note before it"};
      out.back().length += dur;
      beat += dur;
      continue;
    }
    Written w;
    w.beat = beat;
    w.length = dur;
    if (chords) {
      const auto tones = chordOf(head);
      if (!tones) throw Fault{"bar " + std::to_string(bar) + ": \"" + head + "\" is no chord I know"};
      w.pitches = *tones;
    } else {
      // Notes joined by "+" share one start and one length: "C4+E4+G4:h" becomes a single entry
      // with three pitches.
      std::string_view rest = head;
      while (!rest.empty()) {
        const std::size_t plus = rest.find('+');
        const std::string one(rest.substr(0, plus));
        const int midi = midiOf(one);
        if (midi < 0) throw Fault{"bar " + std::to_string(bar) + ": \"" + one + "\" is no note"};
        w.pitches.push_back(midi);
        rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus + 1);
      }
    }
    out.push_back(w);
    beat += dur;
  }
  // The last bar needs no closing bar line but must still be full. If the line ends with "|",
  // nothing has been counted since, and the first test lets that empty remainder pass.
  if (beatsPerBar > 0 && beat - barStart > 1e-6 && std::fabs(beat - barStart - beatsPerBar) > 1e-6) {
    throw Fault{"bar " + std::to_string(bar) + " has " + numberText(beat - barStart) + " beats, not " +
                std::to_string(beatsPerBar)};
  }
  // Rests leave no entry, so the length has to travel separately. A line of rests still returns
  // this header, while a line without any beats returns an empty vector; callers must check for
  // that before using front().
  if (!out.empty() || beat > 0)
    out.insert(out.begin(), Written{beat, -1, {}, 0, nullptr});  // the line's length
  return out;
}

struct Part {
  std::string name;
  const Voice* voice = nullptr;  // nullptr for a drum kit
  float gain = 1;
  std::string chords;  // "", "pad", "arp", "pulse" or "strum"
  // Middle of the twelve-semitone window into which voiced() folds chord tones.
  int center = 60;
  // Beats between the strokes of "pulse" and the notes of "arp".
  double rate = 0.5;
  // Octaves that "arp" climbs before it turns back.
  int span = 1;
  // Drum grid characters to a beat, for a kit.
  int steps = 4;
  int transpose = 0;
  // Share of the written length that a melody note is held, and of `rate` for "arp". Above 1,
  // notes overlap their successors; "pad", "strum" and "pulse" don't use it.
  double legato = 0.92;
  // Repeats after the note itself; 0 means no echo. Giving an "echo" object without "repeats"
  // makes it 2.
  int echoes = 0;
  double echoBeats = 0.75;
  float echoLevel = 0.35f;
};

double number(const json& j, const char* key, double dflt, double lo, double hi, const std::string& where) {
  if (!j.contains(key)) return dflt;
  if (!j[key].is_number()) throw Fault{where + ": \"" + key + "\" must be a number"};
  const double v = j[key].get<double>();
  // Both ends of the range are allowed. The default is returned before this test, so it is the
  // caller's job to pass one that makes sense.
  if (!(v >= lo && v <= hi)) {
    throw Fault{where + ": \"" + key + "\" must lie between " + numberText(lo) + " and " + numberText(hi)};
  }
  return v;
}

// Refuses a misspelled key by name, since it would otherwise be passed over and its default used
// in silence. A new setting must be added to the list at the call as well as read.
void onlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& where) {
  for (const auto& [k, v] : j.items()) {
    const std::string& key = k;  // a lambda may not name a structured binding (clang 14)
    if (std::none_of(keys.begin(), keys.end(), [&key](const char* x) { return key == x; })) {
      throw Fault{where + ": unknown key \"" + k + "\""};
    }
  }
}

Part readPart(const std::string& name, const json& j) {
  const std::string where = "part " + name;
  if (!j.is_object()) throw Fault{where + " must be an object"};
  onlyKeys(j, {"voice", "gain", "chords", "center", "rate", "span", "steps", "transpose", "legato", "echo"},
           where);
  Part p;
  p.name = name;
  if (!j.contains("voice") || !j["voice"].is_string()) throw Fault{where + " needs a \"voice\""};
  const std::string voice = j["voice"].get<std::string>();
  // "kit" is no voice of its own: the pointer stays null, and play() takes that as the sign to
  // expect an object of drum lines instead of a string.
  if (voice != "kit") {
    p.voice = findVoice(voice);
    if (p.voice == nullptr)
      throw Fault{where + ": no voice \"" + voice + "\" (there are kit, " + voiceNames() + ")"};
  }
  p.gain = static_cast<float>(number(j, "gain", 1, 0, 2, where));
  if (j.contains("chords")) {
    p.chords = j["chords"].is_string() ? j["chords"].get<std::string>() : "";
    if (p.chords != "pad" && p.chords != "arp" && p.chords != "pulse" && p.chords != "strum") {
      throw Fault{where + ": \"chords\" is pad, arp, pulse or strum"};
    }
  }
  if (j.contains("center")) {
    // A value that isn't a string becomes -1, the same as an unreadable note, so one check reports
    // both.
    p.center = j["center"].is_string() ? midiOf(j["center"].get<std::string>()) : -1;
    if (p.center < 0) throw Fault{where + ": \"center\" must be a note such as \"C4\""};
  }
  if (j.contains("rate")) {
    const auto d = j["rate"].is_string() ? durationOf(j["rate"].get<std::string>()) : std::nullopt;
    if (!d) throw Fault{where + ": \"rate\" must be a length such as \"e\""};
    p.rate = *d;
  }
  // These whole-number settings are range-checked first and then cut down, so 2.7 counts as 2.
  p.span = static_cast<int>(number(j, "span", 1, 1, 3, where));
  p.steps = static_cast<int>(number(j, "steps", 4, 1, 8, where));
  p.transpose = static_cast<int>(number(j, "transpose", 0, -24, 24, where));
  p.legato = number(j, "legato", 0.92, 0.1, 1.5, where);
  if (j.contains("echo")) {
    const json& e = j["echo"];
    if (!e.is_object()) throw Fault{where + ": \"echo\" must be an object"};
    onlyKeys(e, {"beats", "repeats", "level"}, where + ", echo");
    p.echoBeats = number(e, "beats", 0.75, 0.1, 4, where + ", echo");
    p.echoes = static_cast<int>(number(e, "repeats", 2, 1, 4, where + ", echo"));
    p.echoLevel = static_cast<float>(number(e, "level", 0.35, 0, 0.9, where + ", echo"));
  }
  return p;
}

// Each pitch class of a chord placed nearest the part's centre, low to high.
std::vector<int> voiced(const std::vector<int>& tones, int center) {
  std::vector<int> out;
  for (int t : tones) {
    // The window runs from center - 6 to center + 5, exactly twelve semitones, so each tone has
    // one place in it and the two loops can't undo each other. With center 60, tones 60, 64, 67
    // become 55, 60, 64 once sorted. Equal pitches are then merged, so a doubled tone isn't
    // sounded twice.
    int v = t;
    while (v < center - 6) v += 12;
    while (v > center + 5) v -= 12;
    out.push_back(v);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// A drum line: one character a step.
std::vector<Written> readGrid(const std::string& text, const Voice* drum, int steps) {
  std::vector<Written> out;
  double beat = 0;
  // With 4 steps to a beat, "x.o." puts hits at beats 0 and 0.5 and is 1 beat long.
  const double step = 1.0 / steps;
  for (char c : text) {
    // Spaces and bar lines are for the eye alone and take no time; bar lengths are not checked in
    // drum lines.
    if (c == ' ' || c == '|') continue;
    float accent = 0;
    switch (c) {
      case 'X':
        accent = 1.0f;
        break;
      case 'x':
        accent = 0.75f;
        break;
      case 'o':
        accent = 0.42f;
        break;
      case '.':
      case '-':
        break;
      default:
        throw Fault{std::string("'") + c + "' is no drum hit (x, X, o or .)"};
    }
    if (accent > 0) out.push_back(Written{beat, step, {}, accent, drum});
    beat += step;
  }
  // Unlike readLine, this adds the header even for an empty line, so callers may use front()
  // without a check.
  out.insert(out.begin(), Written{beat, -1, {}, 0, nullptr});
  return out;
}

// Turns one parsed score into notes with sample positions. It keeps a reference to the document,
// which must outlive it, and build() is meant to run once per object, because parts, notes and the
// note count pile up in its members.
class Builder {
 public:
  Builder(const json& doc) : doc_(doc) {}

  Score build() {
    if (!doc_.is_object()) throw Fault{"a score is a JSON object"};
    onlyKeys(doc_, {"title", "tempo", "beats", "swing", "gain", "parts", "sections", "form"}, "the score");
    Score s;
    if (doc_.contains("title") && doc_["title"].is_string()) s.title = doc_["title"].get<std::string>();
    s.tempo = number(doc_, "tempo", 100, 30, 240, "the score");
    beatsPerBar_ = static_cast<int>(number(doc_, "beats", 4, 2, 12, "the score"));
    swing_ = number(doc_, "swing", 0, 0, 1, "the score");
    master_ = static_cast<float>(number(doc_, "gain", 1, 0, 2, "the score"));
    // Samples per beat: at tempo 120 a beat is half of kRate. This, the swing and the master gain
    // must be set before the form is walked, since add() uses them for every note.
    spb_ = 60.0 / s.tempo * kRate;
    if (!doc_.contains("parts") || !doc_["parts"].is_object()) throw Fault{"the score needs \"parts\""};
    for (const auto& [name, p] : doc_["parts"].items()) parts_.push_back(readPart(name, p));
    if (!doc_.contains("sections") || !doc_["sections"].is_object())
      throw Fault{"the score needs \"sections\""};
    if (!doc_.contains("form") || !doc_["form"].is_array() || doc_["form"].empty()) {
      throw Fault{"the score needs a \"form\": the sections in the order they play"};
    }
    double at = 0;
    // Sections are laid end to end, and one named twice is read and played twice at different
    // beats. A section that the form doesn't name is never read, so mistakes inside it go
    // unreported.
    for (const json& name : doc_["form"]) {
      if (!name.is_string() || !doc_["sections"].contains(name.get<std::string>())) {
        throw Fault{"form: " + name.dump() + " is no section of the score"};
      }
      at += section(name.get<std::string>(), at);
    }
    // The total is rounded once from beats, not summed from rounded sections, so rounding errors
    // don't build up over a long form.
    s.length = std::llround(at * spb_);
    finish(s);
    return s;
  }

 private:
  // Adds the notes of one pass of a section from beat `at`; returns its length.
  double section(const std::string& name, double at) {
    // build() has checked that the name exists; indexing a const json object with a missing key is
    // undefined.
    const json& sec = doc_["sections"][name];
    if (!sec.is_object() || sec.empty()) throw Fault{"section " + name + " must name its parts"};
    double length = -1;
    std::string first;
    for (const auto& [partName, body] : sec.items()) {
      auto part = std::find_if(parts_.begin(), parts_.end(),
                               [&wanted = partName](const Part& p) { return p.name == wanted; });
      const std::string where = "section " + name + ", part " + partName;
      if (part == parts_.end()) throw Fault{where + ": no such part in \"parts\""};
      double partLength = 0;
      try {
        partLength = play(*part, body, at);
      } catch (const Fault& f) {
        // Adds the place to a message that readLine or play could phrase only in terms of bars and
        // drums.
        throw Fault{where + ", " + f.what};
      }
      // The first part read sets the length and the others must match it, otherwise the next
      // section would start at different beats for different parts. Parts left out of a section
      // are simply silent there.
      if (length < 0) {
        length = partLength;
        first = partName;
      } else if (std::fabs(partLength - length) > 1e-6) {
        throw Fault{where + " is " + numberText(partLength) + " beats long, part " + first + " " +
                    numberText(length)};
      }
    }
    if (length <= 0) throw Fault{"section " + name + " is empty"};
    return length;
  }

  double play(const Part& part, const json& body, double at) {
    std::vector<Written> written;
    if (part.voice == nullptr) {
      if (!body.is_object()) throw Fault{"a kit part is an object of drum lines"};
      // -1 marks that no drum line has been read yet. It lasts to the end for a kit without lines,
      // which is why the header below clamps it to 0.
      double length = -1;
      for (const auto& [drumName, line] : body.items()) {
        const Voice* drum = findVoice(drumName);
        if (drum == nullptr || !isDrum(*drum)) throw Fault{"\"" + drumName + "\" is no drum"};
        if (!line.is_string()) throw Fault{drumName + " must be a line of hits"};
        std::vector<Written> w;
        try {
          w = readGrid(line.get<std::string>(), drum, part.steps);
        } catch (const Fault& f) {
          throw Fault{drumName + ": " + f.what};
        }
        if (length >= 0 && std::fabs(w.front().beat - length) > 1e-6) {
          throw Fault{drumName + " is " + numberText(w.front().beat) + " beats long, not " +
                      numberText(length)};
        }
        length = w.front().beat;
        // Each line's own header is dropped here and a single one is put in front of the merged
        // hits, so the loop that starts at index 1 skips it for kits and melodies alike.
        written.insert(written.end(), w.begin() + 1, w.end());
      }
      written.insert(written.begin(), Written{std::max(length, 0.0), -1, {}, 0, nullptr});
    } else {
      if (!body.is_string()) throw Fault{"must be a line of notes"};
      written = readLine(body.get<std::string>(), !part.chords.empty(), beatsPerBar_);
      if (written.empty()) return 0;
    }
    const double length = written.front().beat;
    for (std::size_t i = 1; i < written.size(); ++i) emit(part, written[i], at);
    return length;
  }

  void add(const Part& part, const Voice* voice, double beat, double beats, int midi, float gain) {
    // Off-beat eighths lean late by the swing.
    const double frac = beat - std::floor(beat);
    // Full swing moves the half beat by 1/6, from 0.5 to about 0.667, the last third of a triplet.
    // Other positions, such as sixteenths at 0.25 and 0.75, stay put. The note's length is not
    // changed.
    if (std::fabs(frac - 0.5) < 1e-6) beat += swing_ / 6;
    ScoreNote n;
    n.voice = voice;
    n.start = std::llround(beat * spb_);
    n.note.hz = isDrum(*voice) ? 0 : hzOf(static_cast<float>(midi + part.transpose));
    // Seeds come from a running count, so the same score gives the same seeds on each reading. The
    // product wraps at 32 bits, and since the multiplier is odd, different counts give different
    // seeds.
    n.note.seed = static_cast<std::uint32_t>(count_ * 2654435761u + 17);
    ++count_;
    const float humane = isDrum(*voice) ? 1.0f : 1.0f + 0.06f * noiseAt(n.note.seed, 7);
    n.note.gain = gain * part.gain * master_ * humane;
    // A held time of at least one sample is forced because a strummed tone can be delayed by more
    // than the chord's written length, which makes `beats` negative.
    n.note.held = std::max<std::int64_t>(1, std::llround(beats * spb_));
    notes_.push_back(n);
    // Echoes copy the finished note, seed and swung start included. Level 0.35 gives gains of 0.35
    // and then 0.1225 of the original, since the level is raised to the repeat's number. They may
    // start past the end of the tune; finish() wraps them.
    for (int e = 1; e <= part.echoes; ++e) {
      ScoreNote echo = n;
      echo.start += std::llround(e * part.echoBeats * spb_);
      echo.note.gain *= std::pow(part.echoLevel, static_cast<float>(e));
      notes_.push_back(echo);
    }
  }

  void emit(const Part& part, const Written& w, double at) {
    if (w.drum != nullptr) {
      // A drum rings for its own decay, whatever the grid's step.
      add(part, w.drum, at + w.beat, w.drum->decay * 5 * kRate / spb_, 0, w.accent);
      return;
    }
    if (part.chords.empty()) {
      for (int p : w.pitches) add(part, part.voice, at + w.beat, w.length * part.legato, p, 1.0f);
      return;
    }
    const std::vector<int> tones = voiced(w.pitches, part.center);
    // Keeps chords of different sizes at a similar loudness: four tones play at 0.5 each, three at
    // about 0.58.
    const float share = 1.0f / std::sqrt(static_cast<float>(tones.size()));
    if (part.chords == "pad") {
      for (int t : tones) add(part, part.voice, at + w.beat, w.length, t, share);
    } else if (part.chords == "strum") {
      for (std::size_t i = 0; i < tones.size(); ++i) {
        // Tones enter from low to high, 0.04 beats apart, and are shortened by the same amount so
        // that they end together.
        add(part, part.voice, at + w.beat + 0.04 * static_cast<double>(i),
            w.length - 0.04 * static_cast<double>(i), tones[i], share);
      }
    } else if (part.chords == "pulse") {
      // b grows by repeated addition, so three steps of a third may stop just short of 1. Without
      // the margin that would give an extra stroke at the chord's end.
      for (double b = 0; b < w.length - 1e-6; b += part.rate) {
        for (int t : tones) add(part, part.voice, at + w.beat + b, part.rate * 0.6, t, share);
      }
    } else {  // arp: up and down over the span
      std::vector<int> run;
      for (int o = 0; o < part.span; ++o) {
        for (int t : tones) run.push_back(t + 12 * o);
      }
      std::vector<int> cycle = run;
      // Walks back down without the top and bottom notes, so neither sounds twice in a row when
      // the cycle repeats: 55, 60, 64 becomes 55, 60, 64, 60. The test compares i before lowering
      // it, so index 0 is never added.
      for (std::size_t i = run.size() - 1; i-- > 1;) cycle.push_back(run[i]);
      // The count starts afresh here, so each chord's arpeggio begins on its lowest tone.
      std::size_t k = 0;
      for (double b = 0; b < w.length - 1e-6; b += part.rate, ++k) {
        add(part, part.voice, at + w.beat + b, part.rate * part.legato, cycle[k % cycle.size()], 0.8f);
      }
    }
  }

  void finish(Score& s) {
    if (s.length <= 0) throw Fault{"the form plays nothing"};
    // A note that rings past the end sounds again from the start, as it does
    // when the tune loops.
    std::vector<ScoreNote> all;
    for (ScoreNote n : notes_) {
      // Echoes and late-swung notes can start at or after the end; the remainder places them in
      // the loop.
      n.start %= s.length;
      all.push_back(n);
      const std::int64_t end = n.start + noteLength(*n.voice, n.note);
      // ScoreSource relies on this maximum to know how far back a sounding note may have begun.
      s.longest = std::max(s.longest, noteLength(*n.voice, n.note));
      if (end > s.length) {
        ScoreNote tail = n;
        // The copy gets a negative start, so at sample 0 it is already under way. In a loop of
        // 1000 samples, a note at 900 lasting 300 gains a copy at -100 that sounds until 200.
        tail.start -= s.length;
        all.push_back(tail);
      }
    }
    // render() finds its first note by binary search and stops at the first one past the block, so
    // the list must be in order of start.
    std::stable_sort(all.begin(), all.end(),
                     [](const ScoreNote& a, const ScoreNote& b) { return a.start < b.start; });
    s.notes = std::move(all);
  }

  const json& doc_;
  std::vector<Part> parts_;
  std::vector<ScoreNote> notes_;
  int beatsPerBar_ = 4;
  double swing_ = 0;
  float master_ = 1;
  double spb_ = 0;
  std::uint32_t count_ = 0;
};

// Above 0.9 the tune is bent softly towards 0.99 instead of clipping (in
// floats the bend reaches its ceiling, so the ceiling stays under 1).
float limit(float x) {
  const float a = std::fabs(x);
  if (a <= 0.9f) return x;
  // The curve meets the straight line at 0.9 with the same slope, so there is no audible corner.
  // An input of 1.0 comes out at about 0.972, and the sign is kept.
  return std::copysign(0.9f + 0.09f * std::tanh((a - 0.9f) / 0.09f), x);
}

// Renders any block straight from the sorted note list. It keeps no playing position between
// calls, so a block's place is given entirely by `from`.
class ScoreSource final : public BlockSource {
 public:
  explicit ScoreSource(Score s) : s_(std::move(s)) {}
  [[nodiscard]] std::size_t samples() const override { return static_cast<std::size_t>(s_.length); }
  void render(std::size_t from, std::size_t n, float* out) override {
    std::fill(out, out + n, 0.0f);
    const auto a = static_cast<std::int64_t>(from);
    const auto b = a + static_cast<std::int64_t>(n);
    // A note that starts more than `longest` before the block has ended by then, so the search can
    // skip it.
    auto first = std::lower_bound(s_.notes.begin(), s_.notes.end(), a - s_.longest,
                                  [](const ScoreNote& x, std::int64_t v) { return x.start < v; });
    for (auto it = first; it != s_.notes.end() && it->start < b; ++it) {
      // Lengths differ, so a finished note may be followed by one still sounding; the loop has to
      // go on instead of stopping.
      if (it->start + noteLength(*it->voice, it->note) <= a) continue;
      const std::int64_t rel = a - it->start;
      if (rel >= 0) {
        addNote(*it->voice, it->note, rel, n, out);
      } else {
        // rel is negative here, so out - rel points past the start of the block. For a block from
        // 1000 to 1512 and a note at 1200, writing begins at out + 200 and covers 312 samples.
        addNote(*it->voice, it->note, 0, static_cast<std::size_t>(b - it->start), out - rel);
      }
    }
    // The limit must act on the finished sum, as several quiet notes can exceed it together.
    for (std::size_t i = 0; i < n; ++i) out[i] = limit(out[i]);
  }

 private:
  Score s_;
};

}  // namespace

// On success *out is replaced and *error is left alone; on failure *error holds one message and
// *out keeps its old value, because the assignment comes after build() has returned.
bool parseScore(std::string_view text, const std::string& file, Score* out, std::string* error) {
  try {
    const json doc = json::parse(text);
    *out = Builder(doc).build();
    return true;
  } catch (const json::exception& e) {
    *error = oneLine(file + ": not JSON (" + e.what() + ")");
  } catch (const Fault& f) {
    *error = oneLine(file + ": " + f.what);
  }
  return false;
}

// The source owns the notes, but they point to their voices, which must outlive it.
std::unique_ptr<BlockSource> scoreSource(Score score) {
  return std::make_unique<ScoreSource>(std::move(score));
}

// Reads a single line for one voice, without swing, legato or gain variation. The tempo is used
// unchecked and must be above zero. The notes keep a pointer to `voice`, so it must outlive the
// phrase. Unlike parseScore, this may have cleared *out by the time it fails.
bool parsePhrase(std::string_view text, const Voice& voice, double tempo, Phrase* out, std::string* error) {
  try {
    // A bar length of 0 turns the bar check off, so bar lines may stand anywhere.
    const std::vector<Written> w = readLine(text, false, 0);
    const double spb = 60.0 / tempo * kRate;
    out->notes.clear();
    out->length = 0;
    // `written` is the line's length as notated, rests included, while `length` below runs to the
    // end of the last note to fade and may be longer or shorter.
    out->written = w.empty() ? 0 : std::llround(w.front().beat * spb);
    for (std::size_t i = 1; i < w.size(); ++i) {
      for (int p : w[i].pitches) {
        ScoreNote n;
        n.voice = &voice;
        n.start = std::llround(w[i].beat * spb);
        n.note.hz = hzOf(static_cast<float>(p));
        n.note.gain = 1;
        n.note.held = std::llround(w[i].length * spb);
        // Mixes the entry's index with the pitch, so notes sounding together get different seeds
        // and the same text gives the same ones again.
        n.note.seed = static_cast<std::uint32_t>(i * 7919 + static_cast<std::size_t>(p));
        out->length = std::max(out->length, n.start + noteLength(voice, n.note));
        out->notes.push_back(n);
      }
    }
    // A line of rests has a header but no notes, and is refused just like an empty one.
    if (out->notes.empty()) throw Fault{"no notes"};
    return true;
  } catch (const Fault& f) {
    *error = f.what;
    return false;
  }
}

}  // namespace wobblix::engine::synth
