// resume_file.cpp -- the level in progress as a JSON document
#include "shell/resume_file.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace wobblix {

using nlohmann::json;

namespace {

nlohmann::ordered_json pairs(const NamedBools& b) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < b.size(); ++i)
    out.push_back(nlohmann::ordered_json::array({b.name(i), static_cast<bool>(b.values[i])}));
  return out;
}

nlohmann::ordered_json bools(const std::vector<bool>& v) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const bool b : v) out.push_back(b);
  return out;
}

nlohmann::ordered_json vec3(Vec3 v) {
  return nlohmann::ordered_json::array({v.x, v.y, v.z});
}

// Reading: every fault throws Refused with its phrase; decodeResume turns
// it into the answer.
struct Refused {
  std::string why;
};

[[noreturn]] void refuse(std::string why) {
  throw Refused{std::move(why)};
}

const json& field(const json& obj, const char* key) {
  const auto it = obj.find(key);
  if (it == obj.end()) refuse(std::string("no \"") + key + "\"");
  return *it;
}

void onlyKeys(const json& obj, std::initializer_list<const char*> keys, const char* where) {
  if (!obj.is_object()) refuse(std::string(where) + " is not an object");
  const std::set<std::string_view> known(keys.begin(), keys.end());
  for (const auto& [key, value] : obj.items()) {
    if (known.count(key) == 0) refuse(std::string("unknown key in ") + where);
  }
  for (const char* key : keys) field(obj, key);
}

bool boolean(const json& v, const char* what) {
  if (!v.is_boolean()) refuse(std::string(what) + " is not true or false");
  return v.get<bool>();
}

std::int32_t int32(const json& v, const char* what) {
  if (!v.is_number_integer()) refuse(std::string(what) + " is not an integer");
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
  if (!std::isfinite(d) || std::fabs(d) > 1e9) refuse(std::string(what) + " is out of range");
  return static_cast<float>(d);
}

std::string text(const json& v, const char* what) {
  if (!v.is_string()) refuse(std::string(what) + " is not a string");
  return v.get<std::string>();
}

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

NamedBools namedBools(const json& v, const char* what) {
  std::vector<std::string> names;
  std::vector<bool> values;
  std::set<std::string> seen;
  for (const json& e : array(v, what)) {
    if (!e.is_array() || e.size() != 2) refuse(std::string(what) + " holds something other than a pair");
    std::string name = text(e[0], what);
    if (!seen.insert(name).second) refuse(std::string(what) + " names one twice");
    names.push_back(std::move(name));
    values.push_back(boolean(e[1], what));
  }
  return NamedBools(std::move(names), std::move(values));
}

Vec3 vec3(const json& v, const char* what) {
  if (!array(v, what).is_array() || v.size() != 3) refuse(std::string(what) + " is not three numbers");
  return {number(v[0], what), number(v[1], what), number(v[2], what)};
}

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
  for (const json& e : array(doc["ticks"], "ticks")) {
    if (!e.is_array() || e.size() != 2) refuse("ticks holds something other than a pair");
    s.ticks.emplace_back(text(e[0], "ticks"), int32(e[1], "ticks"));
  }
  s.bomb = int32(doc["bomb"], "bomb");
  const json& lift = doc["lift"];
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
  const json& active = screen["active"];
  onlyKeys(active, {"picture", "pos", "scale", "rotZ"}, "screen.active");
  s.activePicture = text(active["picture"], "screen.active.picture");
  s.activePos = vec3(active["pos"], "screen.active.pos");
  s.activeScale = vec3(active["scale"], "screen.active.scale");
  s.activeRotZ = number(active["rotZ"], "screen.active.rotZ");
  return s;
}

}  // namespace

std::string encodeResume(const LevelState& s) {
  using json = nlohmann::ordered_json;  // the format first, then the rest as a reader expects it
  json ticks = json::array();
  for (const auto& [cell, tick] : s.ticks) ticks.push_back(json::array({cell, tick}));
  json doc = {
      {"format", kResumeFormat},
      {"level", s.level},
      {"cell", s.cell},
      {"flags", pairs(s.flags)},
      {"layoutFlags", bools(s.layoutFlags)},
      {"items", s.items},
      {"picked", s.picked},
      {"keyPoints", pairs(s.keyPoints)},
      {"ticks", std::move(ticks)},
      {"bomb", s.bomb},
      {"lift", {{"lastFloor", s.lastLiftBtn}, {"floorsSeen", bools(s.liftStat)}}},
      {"skin", s.skin},
      {"ended", {{"level", s.lvlEnded}, {"endCredits", s.showEndCredits}, {"rate", s.showRate}}},
      {"found", s.found},
      {"stuckSeconds", s.dumbTimer},
      {"hint", {{"running", s.isHelping}, {"route", s.helpPath}, {"tutorialPointer", s.showHelper}}},
      {"screen",
       {{"slots", bools(s.slotsShown)},
        {"objects", bools(s.objectsShown)},
        {"think", s.think},
        {"thinkBubble", s.thinkBubble},
        {"activeButton", s.activeButton},
        {"liftPanel", s.liftPanel},
        {"liftOk", s.liftOk},
        {"liftCloud", s.liftCloud},
        {"next", s.nextShown},
        {"pendingNextMs", s.pendingMs},
        {"active",
         {{"picture", s.activePicture},
          {"pos", vec3(s.activePos)},
          {"scale", vec3(s.activeScale)},
          {"rotZ", s.activeRotZ}}}}},
  };
  // Names come from the content and are valid UTF-8; replace keeps a
  // broken one from throwing all the same.
  return doc.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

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
  try {
    return read(doc);
  } catch (const Refused& r) {
    *why = r.why;
  } catch (const json::exception& e) {
    *why = e.what();
  }
  return std::nullopt;
}

}  // namespace wobblix
