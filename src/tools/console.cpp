// console.cpp -- `wobblix console`: the game in text, one command per line
#include "tools/console.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "engine/scene.h"
#include "engine/widgets.h"
#include "tools/level_dump.h"

namespace wobblix::tools {
namespace {

using Json = nlohmann::ordered_json;
constexpr float kFrame = 1.0F / 60;

// The store's whole catalogue of keys; the console shows those present.
constexpr const char* kStoreIntKeys[] = {"soundsOff", "musicOff", "Lvl1", "Lvl2", "Lvl3", "Lvl4"};
constexpr const char* kStoreDateKeys[] = {"firstTime", "today"};

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// A decimal number, the whole string, as from_chars reads it.
bool parseFloat(const std::string& s, float* out) {
  const char* end = s.data() + s.size();
#if defined(__cpp_lib_to_chars)
  auto [p, ec] = std::from_chars(s.data(), end, *out);
  return ec == std::errc() && p == end;
#else
  // The web build's C++ library reads no floating point with from_chars;
  // strtof reads the same decimal forms once its extras (a plus sign,
  // leading blanks, hex, inf and nan) are turned away.
  const bool plain = !s.empty() && s.find_first_not_of("0123456789.-eE") == std::string::npos;
  char* p = nullptr;
  if (plain) *out = std::strtof(s.c_str(), &p);
  return plain && p == end;
#endif
}

bool parseSeconds(const std::string& s, float* out) {
  return parseFloat(s, out) && std::isfinite(*out) && *out >= 0;
}

// One line of `in`, without its line feed, into *line; a line longer than
// kLongestConsoleLine is read to its end and dropped (*tooLong). False at the
// end of the input.
bool readLine(std::istream& in, std::string* line, bool* tooLong) {
  line->clear();
  *tooLong = false;
  std::streambuf* buf = in.rdbuf();
  bool any = false;
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return any;
    }
    any = true;
    if (c == '\n') return true;
    if (*tooLong) continue;
    if (line->size() == kLongestConsoleLine) {
      *tooLong = true;
      line->clear();
      line->shrink_to_fit();
      continue;
    }
    line->push_back(static_cast<char>(c));
  }
}

// "Btns[3]" -> ("Btns", 3); anything else -> (name, -1).
std::pair<std::string, int> splitIndex(const std::string& name) {
  const auto open = name.find('[');
  if (open == std::string::npos || name.back() != ']') return {name, -1};
  int k = -1;
  const std::string digits = name.substr(open + 1, name.size() - open - 2);
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
  if (ec != std::errc() || p != digits.data() + digits.size() || digits.empty()) k = -2;
  return {name.substr(0, open), k};
}

// The element a tap names: a slot of the three button arrays or any bound element.
platform::Element* findElement(MainScript& g, const std::string& name) {
  const auto split = splitIndex(name);
  const std::string& base = split.first;
  const int k = split.second;
  auto slot = [&](auto& array) -> platform::Element* {
    if (k < 0 || k >= static_cast<int>(array.size())) return nullptr;
    return array[static_cast<std::size_t>(k)].obj;
  };
  if (k != -1) {
    if (base == "Btns") return slot(g.Btns);
    if (base == "BtnItems") return slot(g.BtnItems);
    if (base == "LiftBtns") return slot(g.LiftBtns);
    return nullptr;
  }
  for (const auto& [field, e] : g.BoundElements()) {
    if (field == name) return e;
  }
  return nullptr;
}

bool visible(const platform::Element* e) {
  return e != nullptr && e->shownInTree();
}

std::string tap(MainScript& g, engine::Scene* scene, const std::string& name, bool* failed) {
  platform::Element* e = findElement(g, name);
  *failed = true;
  if (e == nullptr) return "error: no element " + name;
  if (!e->shownInTree()) return "error: " + name + " is hidden";
  platform::Button* b = e->button();
  if (b == nullptr) return "error: " + name + " is not a button";
  if (!b->enabled()) return "error: " + name + " is disabled";
  if (scene != nullptr && scene->coveredByModal(e)) return "error: " + name + " is under an open panel";
  *failed = false;
  // The road of a player's tap, click included, where the scene is there.
  if (scene == nullptr || !scene->tap(e)) b->press();
  return "ok";
}

// "X Y": a point of the layout's screen, x right and y down from the
// top-left corner, inside it.
bool parsePoint(const std::string& s, Vec2 size, Vec2* out) {
  std::istringstream in(s);
  std::string xs;
  std::string ys;
  std::string rest;
  if (!(in >> xs >> ys) || (in >> rest)) return false;
  float v[2] = {0, 0};
  const std::string* parts[2] = {&xs, &ys};
  for (int i = 0; i < 2; ++i) {
    if (!parseFloat(*parts[i], &v[i]) || !std::isfinite(v[i])) return false;
  }
  if (v[0] < 0 || v[1] < 0 || v[0] > size.x || v[1] > size.y) return false;
  *out = {v[0], v[1]};
  return true;
}

// A finger at a point, through the hit test every tap takes. The answer
// names what was pressed, or why nothing was.
std::string touch(MainScript& g, engine::Scene* scene, const std::string& arg, bool* failed) {
  *failed = true;
  if (scene == nullptr) return "error: touch needs the game's scene";
  const Vec2 size = scene->virtualSize();
  Vec2 at;
  if (!parsePoint(arg, size, &at)) {
    auto whole = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "error: touch wants X Y inside the screen, 0 to " + whole(size.x) + " and 0 to " + whole(size.y) +
           " (x right, y down from the top-left corner), got \"" + arg + "\"";
  }
  *failed = false;
  engine::SceneElement* e = scene->elementAt(at);
  if (e == nullptr) return "ok: nothing there";
  const engine::ButtonWidget* b = e->buttonWidget();
  if (b == nullptr) return e->modal() ? "ok: the open panel holds the tap" : "ok: nothing there";
  std::string what = describeButton(g, *e);
  if (what.starts_with("press ")) what.erase(0, 6);
  if (!b->enabled()) return "ok: " + what + " does nothing";
  scene->tap(e);
  return "ok: pressed " + what;
}

const char* kPickUpNames[] = {"BtnPickUp", "BtnPickUp2", "BtnPickUp3", "BtnPickUp4"};

}  // namespace

std::string consoleState(ConsoleHost& host) {
  MainScript& g = host.game();
  Json j;
  j["language"] = g.sys.languageName();
  j["CurrentLvl"] = g.CurrentLvl;
  j["CurrCell"] = g.CurrCell.isNull() ? Json(nullptr) : Json(g.CurrCell.str());
  j["items"] = g.items;
  Json flags = Json::object();
  for (const auto& [name, value] : g.flagsDic) flags[name] = value;
  j["flags"] = std::move(flags);
  Json keyPoints = Json::array();
  for (const auto& [key, reached] : g.keyPointsDic) keyPoints.push_back(Json::array({key, reached}));
  j["keyPoints"] = std::move(keyPoints);
  j["LvlEnded"] = g.LvlEnded;
  j["showRate"] = g.showRate;
  j["ShowEndCredits"] = g.ShowEndCredits;
  j["isHelping"] = g.isHelping;
  j["helpPath"] = g.helpPath;
  j["dumbTimer"] = shortestDouble(g.dumbTimer);
  j["skin"] = g.skin.isNull() ? Json(nullptr) : Json(g.skin.str());
  j["bomb"] = g.bomb;
  if (const std::string notice = host.notice(); !notice.empty()) j["notice"] = notice;
  Json buttons = Json::array();
  for (std::size_t k = 0; k < g.Btns.size(); ++k) {
    const MainScript::Btn& b = g.Btns[k];
    if (!visible(b.obj)) continue;
    const Vec3 p = b.obj->localPosition();
    buttons.push_back(Json{{"slot", k},
                           {"sprite", b.sprite ? b.sprite->spriteName() : std::string()},
                           {"x", shortestDouble(p.x)},
                           {"y", shortestDouble(p.y)}});
  }
  j["buttons"] = std::move(buttons);
  j["next"] = visible(g.BtnNext);
  Json pickups = Json::array();
  platform::Element* pickUps[] = {g.BtnPickUp, g.BtnPickUp2, g.BtnPickUp3, g.BtnPickUp4};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!visible(pickUps[i])) continue;
    const Vec3 p = pickUps[i]->localPosition();
    pickups.push_back(
        Json{{"name", kPickUpNames[i]}, {"x", shortestDouble(p.x)}, {"y", shortestDouble(p.y)}});
  }
  j["pickups"] = std::move(pickups);
  Json shown = Json::array();
  for (const auto& [field, e] : g.BoundElements()) {
    if (e->shownInTree()) shown.push_back(std::string(field));
  }
  j["shown"] = std::move(shown);
  // The code places and turns the pointer's pivot; the pointer itself only
  // hangs from it at the layout's fixed offset, so the pivot is where a
  // player sees the hint point.
  Json pointer;
  pointer["shown"] = visible(g.HelperTrans);
  if (g.HelperTrans != nullptr) {
    platform::Element* pivot = g.HelperTrans->parent() != nullptr ? g.HelperTrans->parent() : g.HelperTrans;
    const Vec3 p = pivot->localPosition();
    pointer["x"] = shortestDouble(p.x);
    pointer["y"] = shortestDouble(p.y);
    pointer["angle"] = shortestDouble(pivot->rotation().z);
  }
  j["pointer"] = std::move(pointer);
  Json store = Json::object();
  platform::Store& s = g.sys.store();
  for (const char* key : kStoreIntKeys) {
    if (s.hasKey(key)) store[key] = s.getInt(key);
  }
  for (const char* key : kStoreDateKeys) {
    if (s.hasKey(key)) store[key] = s.getString(key);
  }
  j["store"] = std::move(store);
  // A level in progress that Continue offers.
  j["resume"] = g.levelInProgress.has_value();
  Json music;
  if (g.Audio != nullptr) {
    music["clip"] = g.Audio->clip() ? Json(g.Audio->clip()->name()) : Json(nullptr);
    music["volume"] = shortestDouble(g.Audio->volume());
    music["muted"] = g.Audio->mute();
  }
  j["music"] = std::move(music);
  // What Enter would tap now, as `look` names it.
  Json focus(nullptr);
  if (engine::GameHost* gh = host.gameHost()) {
    if (const engine::SceneElement* e = gh->focus().focused()) focus = host::tapNameOf(g, *e);
  }
  j["focus"] = std::move(focus);
  return j.dump();
}

std::string consoleLook(ConsoleHost& host) {
  return host::describeScreen(host.game());
}

std::string consoleCommand(ConsoleHost& host, const std::string& raw, bool* failed) {
  *failed = false;
  const std::string line = trim(raw);
  const auto space = line.find(' ');
  const std::string cmd = line.substr(0, space);
  const std::string arg = space == std::string::npos ? "" : trim(line.substr(space + 1));
  MainScript& g = host.game();
  auto fail = [&](std::string message) {
    *failed = true;
    return "error: " + message;
  };
  if (cmd == "press") {
    if (!g.RunHandler(arg)) return fail("unknown handler " + arg);
    return "ok";
  }
  // The scene a player taps, where the host has one.
  engine::Scene* scene = host.gameHost() != nullptr ? &host.gameHost()->scene() : nullptr;
  if (cmd == "tap") return tap(g, scene, arg, failed);
  if (cmd == "touch") return touch(g, scene, arg, failed);
  if (cmd == "frame") {
    float seconds = 0;
    if (!parseSeconds(arg, &seconds)) return fail("frame wants seconds, got \"" + arg + "\"");
    if (seconds > kLongestFrameSpan) {
      return fail("frame steps at most " + std::to_string(static_cast<int>(kLongestFrameSpan)) +
                  " seconds at a time, got " + arg + "; split it over several frame commands");
    }
    // Counted down in double, so that the frames add up to the whole time
    // and "frame 0.5" lets a call due after half a second fire.
    double left = seconds;
    while (left > 0) {
      const float step = static_cast<float>(std::min<double>(left, kFrame));
      if (step <= 0) break;
      host.frame(step);
      left -= step;
    }
    return "ok";
  }
  if (cmd == "back") {
    host.pressBack();
    host.frame(kFrame);
    return "ok";
  }
  if (cmd == "key") {
    // Down and up, as a quick press of a real key, then one frame so that
    // what it asked for (the back key, a tap's next screen) is seen.
    const std::optional<engine::Key> key = engine::keyNamed(arg);
    if (!key) return fail("key wants one of " + engine::keyNames() + ", got \"" + arg + "\"");
    engine::GameHost* gh = host.gameHost();
    if (gh == nullptr) return fail("key needs the engine's game");
    gh->keyDown(*key);
    gh->keyUp(*key);
    host.frame(kFrame);
    return "ok";
  }
  if (cmd == "state") return consoleState(host);
  if (cmd == "look") return consoleLook(host);
  if (cmd == "where") {
    // Where a player would touch it: the origin of the element a field
    // names, or of the shown button whose press runs that handler, in the
    // 1280x720 layout, x right and y down from the top-left corner.
    const engine::SceneElement* e = dynamic_cast<const engine::SceneElement*>(findElement(g, arg));
    if (e == nullptr && scene != nullptr) {
      for (const engine::SceneElement* c : scene->inLayoutOrder()) {
        const engine::ButtonWidget* b = c->buttonWidget();
        if (b != nullptr && b->handlerName() == arg && c->shownInTree()) {
          e = c;
          break;
        }
      }
    }
    if (e == nullptr) return fail("no element or shown button " + arg);
    if (!e->shownInTree()) return fail(arg + " is hidden");
    const Vec2 v = e->scene().virtualSize();
    const Vec2 p = e->worldTransform().apply({0, 0});
    return std::to_string(std::lround(v.x / 2 + p.x)) + " " + std::to_string(std::lround(v.y / 2 - p.y));
  }
  if (cmd == "shot") {
    std::string error;
    if (arg.empty()) return fail("shot wants a file name");
    if (!host.shot(arg, &error)) return fail(error);
    return "ok";
  }
  return fail("unknown command " + cmd);
}

int runConsole(ConsoleHost& host, std::istream& in, std::ostream& out) {
  int status = 0;
  std::string line;
  bool tooLong = false;
  while (readLine(in, &line, &tooLong)) {
    if (tooLong) {
      out << "error: line longer than " << kLongestConsoleLine << " bytes, skipped\n" << std::flush;
      status = 1;
      continue;
    }
    const std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    if (t == "quit") break;
    bool failed = false;
    out << consoleCommand(host, t, &failed) << '\n' << std::flush;
    if (failed) status = 1;
  }
  if (host.failedSaves() > 0) status = 1;
  return status;
}

}  // namespace wobblix::tools
