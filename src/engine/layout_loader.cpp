// layout_loader.cpp -- reading the screen layout file into a scene and its bindings
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/json_file.h"
#include "engine/layout.h"

namespace wobblix::engine {

using nlohmann::json;

namespace {

struct KindName {
  BindingKind kind;
  std::string_view name;
};

constexpr std::array<KindName, 17> kBindingKinds{{
    {BindingKind::Element, "element"},
    {BindingKind::Picture, "picture"},
    {BindingKind::Sprite, "sprite"},
    {BindingKind::Button, "button"},
    {BindingKind::Label, "label"},
    {BindingKind::AlphaTween, "alphaTween"},
    {BindingKind::ScaleTween, "scaleTween"},
    {BindingKind::PositionTween, "positionTween"},
    {BindingKind::ScrollView, "scrollView"},
    {BindingKind::ScrollPanel, "scrollPanel"},
    {BindingKind::Audio, "audio"},
    {BindingKind::Clip, "clip"},
    {BindingKind::Clips, "clips"},
    {BindingKind::Textures, "textures"},
    {BindingKind::Elements, "elements"},
    {BindingKind::Bools, "bools"},
    {BindingKind::Value, "value"},
}};

}  // namespace

std::string_view bindingKindName(BindingKind kind) {
  for (const KindName& k : kBindingKinds) {
    if (k.kind == kind) return k.name;
  }
  return "?";
}

std::optional<BindingKind> bindingKindByName(std::string_view name) {
  for (const KindName& k : kBindingKinds) {
    if (k.name == name) return k.kind;
  }
  return std::nullopt;
}

bool madeOnElement(BindingKind kind) {
  return kind <= BindingKind::Audio;
}

namespace {

// A fault of the layout; caught once, at the top, and turned into the message.
struct Fault {
  std::string what;
};

[[noreturn]] void fault(std::string what) {
  throw Fault{std::move(what)};
}

std::string inQuotes(std::string_view s) {
  return quotedName(s);
}

// Beyond this a single picture would take gigabytes once decoded.
constexpr int kMostMegapixels = 256;

// The veil behind a modal panel that names no colour of its own.
constexpr Color kDefaultDim{0, 0, 0, 0.45f};

class Reader {
 public:
  explicit Reader(LayoutContext& context) : context_(context) {}

  std::unique_ptr<Layout> read(const json& doc, std::string_view fileName) {
    layout_ = std::make_unique<Layout>();
    layout_->fileName = fileName;
    if (!doc.is_object()) fault("the top level must be an object");
    allowOnly(doc, "the layout",
              {"screen", "controller", "buttons", "elements", "audioSources", "bindings", "pictureMegapixels"});
    if (doc.contains("pictureMegapixels")) {
      const float mp = number(doc["pictureMegapixels"], "the layout's 'pictureMegapixels'");
      if (!(mp > 0 && mp <= kMostMegapixels)) {
        fault("the layout's 'pictureMegapixels' must be more than 0 and at most " +
              std::to_string(kMostMegapixels));
      }
      layout_->picturePixelBudget = static_cast<std::uint64_t>(static_cast<double>(mp) * 1e6);
    }

    Vec2 screen{1280, 720};
    if (doc.contains("screen")) {
      screen = vec2(doc["screen"], "the layout's 'screen'");
      if (screen.x <= 0 || screen.y <= 0) fault("the layout's 'screen' must be a positive size");
    }
    layout_->scene = std::make_unique<Scene>(screen);
    // Read first: every button made from here on takes this look.
    const json* buttons = doc.contains("buttons") ? &doc["buttons"] : nullptr;
    if (buttons) {
      if (!buttons->is_object()) fault("the layout's 'buttons' must be an object");
      allowOnly(*buttons, "the layout's 'buttons'", {"hover", "pressed", "disabled", "click"});
      ButtonLook look;
      readLook(*buttons, "the layout's 'buttons'", &look);
      layout_->scene->setButtonLook(look);
    }

    const json* roots = doc.contains("elements") ? &doc["elements"] : nullptr;
    if (!roots || !roots->is_array()) fault("the layout needs 'elements', a list of elements");
    for (const json& e : *roots) element(e, nullptr);

    if (doc.contains("audioSources")) audioSources(doc["audioSources"]);
    if (buttons && buttons->contains("click")) click((*buttons)["click"]);
    if (doc.contains("bindings")) bindings(doc["bindings"]);
    if (doc.contains("controller")) {
      layout_->controller =
          resolve(stringOf(doc["controller"], "the layout's 'controller'"), "the layout's 'controller'");
    }
    return std::move(layout_);
  }

 private:
  // ---------------------------------------------------------------- values

  static void allowOnly(const json& object, const std::string& where,
                        std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.items()) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        fault(where + ": unknown property " + inQuotes(key));
      }
    }
  }

  static float number(const json& v, const std::string& what) {
    if (!v.is_number()) fault(what + " must be a number");
    const double d = v.get<double>();
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) fault(what + " is too large a number");
    return static_cast<float>(d);
  }

  static bool boolean(const json& v, const std::string& what) {
    if (!v.is_boolean()) fault(what + " must be true or false");
    return v.get<bool>();
  }

  static std::string stringOf(const json& v, const std::string& what) {
    if (!v.is_string()) fault(what + " must be a string");
    return v.get<std::string>();
  }

  // A list of 2 to `most` numbers.
  static std::vector<float> numbers(const json& v, std::size_t least, std::size_t most,
                                    const std::string& what) {
    const std::string shape = least == most
                                  ? std::to_string(least) + " numbers"
                                  : std::to_string(least) + " to " + std::to_string(most) + " numbers";
    if (!v.is_array() || v.size() < least || v.size() > most) fault(what + " must be a list of " + shape);
    std::vector<float> out;
    for (const json& n : v) out.push_back(number(n, what));
    return out;
  }

  static Vec2 vec2(const json& v, const std::string& what) {
    auto n = numbers(v, 2, 2, what);
    return {n[0], n[1]};
  }

  // [x, y] or [x, y, z]; a missing z is `z`.
  static Vec3 vec3(const json& v, float z, const std::string& what) {
    auto n = numbers(v, 2, 3, what);
    return {n[0], n[1], n.size() > 2 ? n[2] : z};
  }

  // A number scales x and y alike.
  static Vec3 scaleOf(const json& v, const std::string& what) {
    if (v.is_number()) {
      const float n = number(v, what);
      return {n, n, 1};
    }
    return vec3(v, 1, what);
  }

  static Color colorOf(const json& v, const std::string& what) {
    auto n = numbers(v, 3, 4, what);
    return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
  }

  // ---------------------------------------------------------------- elements

  void element(const json& e, SceneElement* parent) {
    const std::string parentPath = parent ? parent->path() : std::string();
    if (!e.is_object())
      fault("an element under " + (parent ? inQuotes(parentPath) : "'elements'") + " must be an object");
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
      fault("an element under " + (parent ? inQuotes(parentPath) : "'elements'") + " has no name");
    }
    const std::string name = e["name"].get<std::string>();
    const std::string path = parent ? parentPath + "/" + name : name;
    const std::string where = "element " + inQuotes(path);
    if (name.find('/') != std::string::npos) fault(where + ": a name must not hold '/'");

    const std::string kind = e.contains("kind") ? stringOf(e["kind"], where + ": 'kind'") : "node";
    if (kind == "node") {
      allowOnly(e, where,
                {"name", "kind", "shown", "pos", "rot", "scale", "alpha", "color", "size", "box", "button",
                 "tweens", "scrollView", "audio", "bind", "children", "modal"});
    } else if (kind == "picture") {
      allowOnly(e, where,
                {"name", "kind", "shown", "pos", "rot", "scale", "alpha", "color", "size", "box", "button",
                 "tweens", "scrollView", "audio", "bind", "children", "modal", "texture", "uv"});
    } else if (kind == "sprite") {
      allowOnly(e, where,
                {"name", "kind", "shown", "pos", "rot", "scale", "alpha", "color", "size", "box", "button",
                 "tweens", "scrollView", "audio", "bind", "children", "modal", "sprite"});
    } else if (kind == "label") {
      allowOnly(e, where, {"name",  "kind",     "shown", "pos",    "rot",      "scale",      "alpha",
                           "color", "size",     "box",   "button", "tweens",   "scrollView", "audio",
                           "bind",  "children", "modal", "key",    "fontSize", "align"});
    } else {
      fault(where + ": unknown element kind " + inQuotes(kind) + " (known: node, picture, sprite, label)");
    }

    SceneElement& el = layout_->scene->add(name, parent);
    if (e.contains("shown")) el.setShown(boolean(e["shown"], where + ": 'shown'"));
    if (e.contains("pos")) el.setLocalPosition(vec3(e["pos"], 0, where + ": 'pos'"));
    if (e.contains("rot")) {
      const json& r = e["rot"];
      el.setRotation(r.is_number() ? Vec3{0, 0, number(r, where + ": 'rot'")}
                                   : vec3(r, 0, where + ": 'rot'"));
    }
    if (e.contains("scale")) el.setLocalScale(scaleOf(e["scale"], where + ": 'scale'"));
    if (e.contains("alpha")) el.setAlpha(number(e["alpha"], where + ": 'alpha'"));
    if (e.contains("color")) el.setColor(colorOf(e["color"], where + ": 'color'"));
    if (e.contains("size")) el.setSize(vec2(e["size"], where + ": 'size'"));
    if (e.contains("box")) {
      const json& b = e["box"];
      if (b.is_boolean()) {
        if (b.get<bool>()) {
          if (!e.contains("size")) fault(where + ": 'box': true takes the element's 'size', which it lacks");
          el.setBox(el.size());
        }
      } else {
        el.setBox(vec2(b, where + ": 'box'"));
      }
    }

    if (kind == "picture") {
      PictureWidget& p = el.makePicture();
      if (e.contains("texture") && !e["texture"].is_null()) {
        p.setTexture(context_.assets.texture(stringOf(e["texture"], where + ": 'texture'")));
      }
      if (e.contains("uv")) {
        auto n = numbers(e["uv"], 4, 4, where + ": 'uv'");
        p.setUvRect({n[0], n[1], n[2], n[3]});
      }
    } else if (kind == "sprite") {
      SpriteWidget& s = el.makeSprite();
      if (e.contains("sprite")) s.setSprite(stringOf(e["sprite"], where + ": 'sprite'"));
    } else if (kind == "label") {
      LabelWidget& l = el.makeLabel();
      if (e.contains("key")) l.setKey(stringOf(e["key"], where + ": 'key'"));
      if (e.contains("fontSize")) l.fontSize = number(e["fontSize"], where + ": 'fontSize'");
      if (e.contains("align")) {
        const std::string a = stringOf(e["align"], where + ": 'align'");
        if (a == "left") {
          l.align = TextAlign::Left;
        } else if (a == "center") {
          l.align = TextAlign::Center;
        } else if (a == "right") {
          l.align = TextAlign::Right;
        } else {
          fault(where + ": 'align' must be \"left\", \"center\" or \"right\"");
        }
      }
    }

    if (e.contains("modal")) {
      const json& m = e["modal"];
      if (m.is_boolean()) {
        if (m.get<bool>()) el.setModal(kDefaultDim);
      } else if (m.is_object()) {
        allowOnly(m, where + ": 'modal'", {"dim"});
        el.setModal(m.contains("dim") ? colorOf(m["dim"], where + ": 'modal' 'dim'") : kDefaultDim);
      } else {
        fault(where + ": 'modal' must be true, false or {\"dim\": [r, g, b, a]}");
      }
    }
    if (e.contains("button")) button(e["button"], el, where);
    if (e.contains("tweens")) tweens(e["tweens"], el, where);
    if (e.contains("scrollView")) {
      const json& s = e["scrollView"];
      if (!s.is_object()) fault(where + ": 'scrollView' must be an object");
      allowOnly(s, where + ": 'scrollView'", {"speed", "clip"});
      if (!s.contains("speed")) fault(where + ": 'scrollView' needs a 'speed'");
      const float speed = number(s["speed"], where + ": 'scrollView' 'speed'");
      const Vec2 clip = s.contains("clip") ? vec2(s["clip"], where + ": 'scrollView' 'clip'") : el.size();
      el.makeScrollView(speed, clip);
    }
    if (e.contains("audio")) el.setAudio(audioSource(e["audio"], path, where + ": 'audio'", false));
    if (e.contains("bind")) binds(e["bind"], el, where);

    if (e.contains("children")) {
      const json& children = e["children"];
      if (!children.is_array()) fault(where + ": 'children' must be a list of elements");
      for (const json& c : children) element(c, &el);
    }
  }

  void button(const json& b, SceneElement& el, const std::string& where) {
    if (!b.is_object()) fault(where + ": 'button' must be an object");
    allowOnly(b, where + ": 'button'", {"onPress", "enabled", "color", "hover", "pressed", "disabled"});
    ButtonWidget& button = el.makeButton();
    ButtonLook look = button.look();
    readLook(b, where + ": 'button'", &look);
    button.setLook(look);
    if (b.contains("onPress")) {
      const std::string handler = stringOf(b["onPress"], where + ": 'onPress'");
      const auto& known = context_.handlerNames;
      if (!known.empty() && std::find(known.begin(), known.end(), handler) == known.end()) {
        fault(where + ": 'onPress' names " + inQuotes(handler) + ", which is not a handler of the game");
      }
      button.setOnPress(handler);
    }
    if (b.contains("enabled")) button.setEnabled(boolean(b["enabled"], where + ": button 'enabled'"));
    if (b.contains("color")) button.setDefaultColor(colorOf(b["color"], where + ": button 'color'"), true);
    button.snap();
  }

  static void readLook(const json& from, const std::string& where, ButtonLook* look) {
    if (from.contains("hover")) look->hover = colorOf(from["hover"], where + ": 'hover'");
    if (from.contains("pressed")) look->pressed = colorOf(from["pressed"], where + ": 'pressed'");
    if (from.contains("disabled")) look->disabled = colorOf(from["disabled"], where + ": 'disabled'");
  }

  void click(const json& c) {
    const std::string where = "the layout's 'buttons' 'click'";
    if (!c.is_object())
      fault(where + " must be an object: {\"clip\": NAME, \"volume\": V, \"mutedWith\": SOURCE}");
    allowOnly(c, where, {"clip", "volume", "mutedWith"});
    if (!c.contains("clip")) fault(where + " needs a 'clip'");
    const platform::Clip* clip = context_.assets.clip(stringOf(c["clip"], where + ": 'clip'"));
    AudioSettings settings;
    if (c.contains("volume")) settings.volume = number(c["volume"], where + ": 'volume'");
    if (settings.volume < 0 || settings.volume > 1) fault(where + ": 'volume' must lie in 0..1");
    const platform::AudioSource* mutedWith = nullptr;
    if (c.contains("mutedWith")) {
      const std::string name = stringOf(c["mutedWith"], where + ": 'mutedWith'");
      mutedWith = layout_->scene->audioSource(name);
      if (!mutedWith) fault(where + ": 'mutedWith' names no audio source: " + inQuotes(name));
    }
    const std::string own = "button click";
    platform::AudioSource* source =
        layout_->scene->adoptAudio(own, context_.audio.createSource(own, settings));
    layout_->scene->setClick(source, clip, mutedWith);
  }

  void tweens(const json& t, SceneElement& el, const std::string& where) {
    if (!t.is_object()) fault(where + ": 'tweens' must be an object");
    for (const auto& [kindName, entry] : t.items()) {
      const std::string at = where + ": tween " + inQuotes(kindName);
      platform::TweenKind kind;
      if (kindName == "alpha") {
        kind = platform::TweenKind::Alpha;
      } else if (kindName == "scale") {
        kind = platform::TweenKind::Scale;
      } else if (kindName == "position") {
        kind = platform::TweenKind::Position;
      } else {
        fault(where + ": unknown tween " + inQuotes(kindName) + " (known: alpha, scale, position)");
      }
      if (!entry.is_object()) fault(at + " must be an object");
      allowOnly(entry, at, {"from", "to", "duration", "delay", "curve", "style", "enabled", "playing"});
      if (!entry.contains("from") || !entry.contains("to") || !entry.contains("duration")) {
        fault(at + " needs 'from', 'to' and 'duration'");
      }
      TweenSpec s;
      switch (kind) {
        case platform::TweenKind::Alpha:
          s.from = {number(entry["from"], at + ": 'from'"), 0, 0};
          s.to = {number(entry["to"], at + ": 'to'"), 0, 0};
          break;
        case platform::TweenKind::Scale:
          s.from = scaleOf(entry["from"], at + ": 'from'");
          s.to = scaleOf(entry["to"], at + ": 'to'");
          break;
        case platform::TweenKind::Position:
          s.from = vec3(entry["from"], 0, at + ": 'from'");
          s.to = vec3(entry["to"], 0, at + ": 'to'");
          break;
      }
      s.duration = number(entry["duration"], at + ": 'duration'");
      if (!(s.duration > 0)) fault(at + ": 'duration' must be above 0");
      if (entry.contains("delay")) s.delay = number(entry["delay"], at + ": 'delay'");
      if (entry.contains("curve")) {
        const std::string c = stringOf(entry["curve"], at + ": 'curve'");
        auto curve = curveByName(c);
        if (!curve)
          fault(at + ": unknown curve " + inQuotes(c) +
                " (known: linear, easeIn, easeOut, easeInOut, easeOutBack)");
        s.curve = *curve;
      }
      if (entry.contains("style")) {
        const std::string st = stringOf(entry["style"], at + ": 'style'");
        auto style = tweenStyleByName(st);
        if (!style) fault(at + ": unknown style " + inQuotes(st) + " (known: once, loop, pingPong)");
        s.style = *style;
      }
      if (entry.contains("enabled")) s.enabled = boolean(entry["enabled"], at + ": 'enabled'");
      if (entry.contains("playing")) s.playing = boolean(entry["playing"], at + ": 'playing'");
      el.makeTween(kind, s);
    }
  }

  platform::AudioSource* audioSource(const json& a, const std::string& name, const std::string& where,
                                     bool freeStanding) {
    if (!a.is_object()) fault(where + " must be an object");
    if (freeStanding) {
      allowOnly(a, where, {"name", "volume", "loop", "mute", "bind"});
    } else {
      allowOnly(a, where, {"volume", "loop", "mute"});
    }
    AudioSettings settings;
    if (a.contains("volume")) settings.volume = number(a["volume"], where + ": 'volume'");
    if (settings.volume < 0 || settings.volume > 1) fault(where + ": 'volume' must lie in 0..1");
    if (a.contains("loop")) settings.loop = boolean(a["loop"], where + ": 'loop'");
    if (a.contains("mute")) settings.mute = boolean(a["mute"], where + ": 'mute'");
    if (layout_->scene->audioSource(name))
      fault(where + ": the audio source name " + inQuotes(name) + " is taken");
    return layout_->scene->adoptAudio(name, context_.audio.createSource(name, settings));
  }

  void audioSources(const json& list) {
    if (!list.is_array()) fault("'audioSources' must be a list");
    for (const json& a : list) {
      if (!a.is_object() || !a.contains("name") || !a["name"].is_string() ||
          a["name"].get<std::string>().empty()) {
        fault("an entry of 'audioSources' has no name");
      }
      const std::string name = a["name"].get<std::string>();
      const std::string where = "audio source " + inQuotes(name);
      platform::AudioSource* source = audioSource(a, name, where, true);
      if (a.contains("bind")) {
        Binding b;
        b.kind = BindingKind::Audio;
        b.audio = source;
        add(stringOf(a["bind"], where + ": 'bind'"), std::move(b), where);
      }
    }
  }

  // ---------------------------------------------------------------- bindings

  void binds(const json& bind, SceneElement& el, const std::string& where) {
    if (!bind.is_object()) fault(where + ": 'bind' must be an object of field: kind");
    for (const auto& [field, kindValue] : bind.items()) {
      const std::string kindName = stringOf(kindValue, where + ": the kind of binding " + inQuotes(field));
      auto kind = bindingKindByName(kindName);
      if (!kind)
        fault(where + ": binding " + inQuotes(field) + " has the unknown kind " + inQuotes(kindName));
      if (!madeOnElement(*kind)) {
        fault(where + ": binding " + inQuotes(field) + " of kind " + inQuotes(kindName) +
              " belongs in the layout's 'bindings', not on an element");
      }
      if (const char* lacks = missingComponent(*kind, el)) {
        fault(where + ": binding " + inQuotes(field) + " is a " + kindName + ", but the element has no " +
              lacks);
      }
      Binding b;
      b.kind = *kind;
      b.element = &el;
      b.audio = *kind == BindingKind::Audio ? el.audio() : nullptr;
      add(field, std::move(b), where);
    }
  }

  static const char* missingComponent(BindingKind kind, const SceneElement& el) {
    switch (kind) {
      case BindingKind::Picture:
        return el.pictureWidget() ? nullptr : "picture (kind \"picture\")";
      case BindingKind::Sprite:
        return el.spriteWidget() ? nullptr : "sprite (kind \"sprite\")";
      case BindingKind::Label:
        return el.labelWidget() ? nullptr : "label (kind \"label\")";
      case BindingKind::Button:
        return el.buttonWidget() ? nullptr : "'button'";
      case BindingKind::AlphaTween:
        return el.tweenOf(platform::TweenKind::Alpha) ? nullptr : "alpha tween";
      case BindingKind::ScaleTween:
        return el.tweenOf(platform::TweenKind::Scale) ? nullptr : "scale tween";
      case BindingKind::PositionTween:
        return el.tweenOf(platform::TweenKind::Position) ? nullptr : "position tween";
      case BindingKind::ScrollView:
      case BindingKind::ScrollPanel:
        return el.scrollView() ? nullptr : "'scrollView'";
      case BindingKind::Audio:
        return el.audio() ? nullptr : "'audio'";
      default:
        return nullptr;
    }
  }

  void add(const std::string& field, Binding b, const std::string& where) {
    if (field.empty()) fault(where + ": a binding needs a field name");
    auto [it, fresh] = boundAt_.emplace(field, where);
    if (!fresh) fault("binding " + inQuotes(field) + " is made twice: by " + it->second + " and by " + where);
    layout_->bindings.emplace(field, std::move(b));
  }

  // Paths are resolved once the whole tree is read, so a list may name an
  // element that comes later in the file.
  SceneElement* resolve(const std::string& path, const std::string& where) {
    auto all = layout_->scene->findAll(path);
    if (all.empty()) fault(where + ": no element at " + inQuotes(path));
    if (all.size() > 1)
      fault(where + ": " + std::to_string(all.size()) + " elements are at " + inQuotes(path));
    return all.front();
  }

  void bindings(const json& table) {
    if (!table.is_object()) fault("'bindings' must be an object of field: binding");
    for (const auto& [field, entry] : table.items()) {
      const std::string where = "binding " + inQuotes(field);
      if (!entry.is_object() || entry.size() != 1) {
        fault(where + " must be an object with one entry: clip, clips, textures, elements, bools or value");
      }
      const std::string kindName = entry.begin().key();
      const json& v = entry.begin().value();
      auto kind = bindingKindByName(kindName);
      if (!kind) fault(where + " has the unknown kind " + inQuotes(kindName));
      if (madeOnElement(*kind)) {
        fault(where + " of kind " + inQuotes(kindName) + " is made with 'bind', on an element" +
              (*kind == BindingKind::Audio ? " or an entry of 'audioSources'" : ""));
      }
      Binding b;
      b.kind = *kind;
      switch (*kind) {
        case BindingKind::Clip:
          b.clip = context_.assets.clip(stringOf(v, where));
          break;
        case BindingKind::Value:
          b.value = stringOf(v, where);
          break;
        case BindingKind::Clips:
        case BindingKind::Textures:
        case BindingKind::Elements:
        case BindingKind::Bools:
          if (!v.is_array()) fault(where + " must be a list");
          for (const json& entry : v) listEntry(b, entry, where);
          break;
        default:
          break;
      }
      add(field, std::move(b), where);
    }
  }

  void listEntry(Binding& b, const json& entry, const std::string& where) {
    // An entry left empty in the layout is null.
    switch (b.kind) {
      case BindingKind::Clips:
        b.clips.push_back(entry.is_null() ? nullptr
                                          : context_.assets.clip(stringOf(entry, where + ": an entry")));
        break;
      case BindingKind::Textures:
        b.textures.push_back(
            entry.is_null() ? nullptr : context_.assets.texture(stringOf(entry, where + ": an entry")));
        break;
      case BindingKind::Elements:
        b.elements.push_back(entry.is_null() ? nullptr
                                             : resolve(stringOf(entry, where + ": an entry"), where));
        break;
      case BindingKind::Bools:
        b.bools.push_back(boolean(entry, where + ": an entry"));
        break;
      default:
        break;
    }
  }

  LayoutContext& context_;
  std::unique_ptr<Layout> layout_;
  std::map<std::string, std::string> boundAt_;
};

}  // namespace

std::unique_ptr<Layout> loadLayoutText(std::string_view text, std::string_view fileName,
                                       LayoutContext& context, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<Layout> {
    if (error) *error = std::string(fileName) + ": " + what;
    return nullptr;
  };
  json doc;
  std::string parseFault;
  if (!parseJson(text, &doc, &parseFault)) return fail(parseFault);
  try {
    return Reader(context).read(doc, fileName);
  } catch (const Fault& f) {
    return fail(f.what);
  }
}

std::unique_ptr<Layout> loadLayoutFile(const std::string& path, LayoutContext& context, std::string* error) {
  std::string text;
  if (!readTextFile(path, &text, error)) return nullptr;
  return loadLayoutText(text, path, context, error);
}

}  // namespace wobblix::engine
