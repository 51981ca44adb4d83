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

// Turns the layout's JSON into a Layout: a scene tree with its widgets, sounds and tweens, plus a
// map of field bindings. loadLayoutFile reads the text, loadLayoutText parses it, and one Reader
// walks the document, translating binding names through the table below. Elements are built depth
// first, then the free-standing audio sources, the click sound, the bindings table and the
// controller, because the later steps look up what the earlier ones made. The first fault the
// Reader finds is thrown out of the whole walk, caught in loadLayoutText and told as one line, and
// the half-built layout is dropped.
struct KindName {
  BindingKind kind;
  std::string_view name;
};

// Searched in both directions, so each kind and each name stands here once. The size must match
// the rows: a larger one would leave entries with an empty name that read as Element. A new kind
// needs a row here as well as its place in the enum.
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
  // Reached only by a value that has no row in the table.
  return "?";
}

// The match is exact, case included: "alphaTween" is found and "alphatween" is not. The Reader
// turns an empty result into a fault that quotes the name.
std::optional<BindingKind> bindingKindByName(std::string_view name) {
  for (const KindName& k : kBindingKinds) {
    if (k.name == name) return k.kind;
  }
  return std::nullopt;
}

// Relies on the order of the enum, where Audio is the last kind made on an element: ScrollPanel
// gives true and Clip gives false. A kind added on the wrong side of Audio would be accepted in
// the wrong part of the file.
bool madeOnElement(BindingKind kind) {
  return kind <= BindingKind::Audio;
}

namespace {

// A fault of the layout; caught once, at the top, and turned into the message.
struct Fault {
  // The message without the file name, which JsonFile::fail puts in front.
  std::string what;
};

// Marked noreturn so that the code after a check can rely on it: past `if (!clipValue) fault(...)`
// the pointer is known to be set.
[[noreturn]] void fault(std::string what) {
  throw Fault{std::move(what)};
}

// Going through quotedName keeps a message on one line even when a name in the file holds a line
// break or is very long.
std::string inQuotes(std::string_view s) {
  return quotedName(s);
}

// Where a value sits in the layout, as a fault's message names it ("element
// 'Menu/Play': 'pos'"). Holds only views and pointers and spells the place out
// when a fault asks for it, so a layout that loads builds none of that text:
// the game reads over a thousand properties at start-up. A Where that refers to
// an outer one must not outlive it; one without an outer refers only to the
// document and the scene, and may be kept for as long as they live.
class Where {
 public:
  // A place named by fixed text: "the layout's 'screen'".
  Where(const char* text) : text_(text) {}  // NOLINT: reads like the text it holds
  explicit Where(std::string_view text) : text_(text) {}

  // A place inside `outer`, named by text that follows the outer's: ": 'pos'".
  Where(const Where& outer, std::string_view text) : outer_(&outer), text_(text) {}

  // Text, then a name in quotes, after `outer` when there is one: "binding 'x'".
  static Where named(const Where* outer, std::string_view text, std::string_view name) {
    Where w(text);
    w.outer_ = outer;
    w.name_ = name;
    w.quoted_ = true;
    return w;
  }

  // The element called `name` under `parent` (none for a root): "element 'a/b'".
  static Where element(const SceneElement* parent, std::string_view name) {
    Where w = named(nullptr, "element ", name);
    // The parent is kept apart from outer_ because its path belongs inside the quotes: a parent at
    // "Menu" and the name "Play" give "element 'Menu/Play'".
    w.under_ = parent;
    return w;
  }

  // Spells the outer places first, so the text reads from the outside in: an outer "element
  // 'Menu'" and the text ": 'pos'" give "element 'Menu': 'pos'".
  [[nodiscard]] std::string str() const {
    std::string s = outer_ ? outer_->str() : std::string();
    s += text_;
    if (quoted_) s += inQuotes(under_ ? under_->path() + "/" + std::string(name_) : std::string(name_));
    return s;
  }

  friend std::string operator+(const Where& where, std::string_view more) { return where.str() += more; }

 private:
  const Where* outer_ = nullptr;
  std::string_view text_;
  std::string_view name_;
  bool quoted_ = false;
  const SceneElement* under_ = nullptr;
};

// The member `key` of `object`, or null when it has none (or is no object).
const json* member(const json& object, std::string_view key) {
  // nlohmann's find gives end() on a value that is no object, so no type check is needed here. A
  // key written with the value null does count as present: the result then points at a null value.
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Beyond this a single picture would take gigabytes once decoded.
constexpr int kMostMegapixels = 256;

// The veil behind a modal panel that names no colour of its own.
constexpr Color kDefaultDim{0, 0, 0, 0.45f};

// A short list of numbers, kept in place: no list in the layout holds more.
struct Numbers {
  // Starts as zeros, so a number that was not written reads as 0. A caller with an optional number
  // must ask size() to tell it from a written 0.
  std::array<float, 4> values{};
  std::size_t count = 0;
  float operator[](std::size_t i) const { return values[i]; }
  [[nodiscard]] std::size_t size() const { return count; }
};

// One walk over one document. layout_ fills up as the tree is read and is given away at the end of
// read(), and boundAt_ is not emptied between reads, so a Reader serves for a single document,
// which must outlive it.
class Reader {
 public:
  explicit Reader(LayoutContext& context) : context_(context) {}

  // Only 'elements' is required, and it may be an empty list: {"elements": []} loads. A fault
  // leaves by exception, and the unfinished layout is then freed together with the Reader.
  std::unique_ptr<Layout> read(const json& doc, std::string_view fileName) {
    layout_ = std::make_unique<Layout>();
    layout_->fileName = fileName;
    if (!doc.is_object()) fault("the top level must be an object");
    allowOnly(
        doc, "the layout",
        {"screen", "controller", "buttons", "elements", "audioSources", "bindings", "pictureMegapixels"});
    if (const json* v = member(doc, "pictureMegapixels")) {
      const float mp = number(*v, "the layout's 'pictureMegapixels'");
      if (!(mp > 0 && mp <= kMostMegapixels)) {
        fault("the layout's 'pictureMegapixels' must be more than 0 and at most " +
              std::to_string(kMostMegapixels));
      }
      // Worked out in double, because a float holds whole numbers exactly only up to 16777216. A
      // value of 2.5 gives 2500000 pixels.
      layout_->picturePixelBudget = static_cast<std::uint64_t>(static_cast<double>(mp) * 1e6);
    }

    Vec2 screen{1280, 720};
    if (const json* v = member(doc, "screen")) {
      screen = vec2(*v, "the layout's 'screen'");
      if (screen.x <= 0 || screen.y <= 0) fault("the layout's 'screen' must be a positive size");
    }
    layout_->scene = std::make_unique<Scene>(screen);
    // Read first: every button made from here on takes this look.
    const json* buttons = member(doc, "buttons");
    if (buttons) {
      if (!buttons->is_object()) fault("the layout's 'buttons' must be an object");
      // 'click' is allowed here but read further down, once the audio sources it may refer to
      // exist.
      allowOnly(*buttons, "the layout's 'buttons'", {"hover", "pressed", "disabled", "click"});
      // Begins with ButtonLook's own defaults, so a file that gives only 'hover' changes that one
      // colour.
      ButtonLook look;
      readLook(*buttons, "the layout's 'buttons'", &look);
      layout_->scene->setButtonLook(look);
    }

    const json* roots = member(doc, "elements");
    if (!roots || !roots->is_array()) fault("the layout needs 'elements', a list of elements");
    for (const json& e : *roots) element(e, nullptr);

    // Comes after the elements, whose sounds have already taken their paths as names, so a
    // free-standing source with the same name is refused.
    if (const json* v = member(doc, "audioSources")) audioSources(*v);
    // Waits for both kinds of audio source, since 'mutedWith' may name an element's sound by its
    // path or a free-standing one by its name.
    if (const json* v = buttons ? member(*buttons, "click") : nullptr) click(*v);
    if (const json* v = member(doc, "bindings")) bindings(*v);
    if (const json* v = member(doc, "controller")) {
      layout_->controller = resolve(stringOf(*v, "the layout's 'controller'"), "the layout's 'controller'");
    }
    // The move has to be written out: layout_ is a member, and a return moves only local variables
    // by itself.
    return std::move(layout_);
  }

 private:
  // ---------------------------------------------------------------- values

  static void allowOnly(const json& object, const Where& where,
                        std::initializer_list<std::string_view> keys) {
    // A misspelt property stops the load instead of being ignored: "colour" gives "element 'x':
    // unknown property 'colour'". Callers make sure first that the value is an object.
    for (const auto& [key, value] : object.items()) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        fault(where + ": unknown property " + inQuotes(key));
      }
    }
  }

  static float number(const json& v, const Where& what) {
    if (!v.is_number()) fault(what + " must be a number");
    // Read as a double so that the range can be checked before narrowing. 1e39 is valid JSON but
    // lies beyond the largest float, about 3.4e38, and casting such a value is undefined in C++.
    const double d = v.get<double>();
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) fault(what + " is too large a number");
    return static_cast<float>(d);
  }

  // Strict about the type: 0, 1 and "true" are all faults.
  static bool boolean(const json& v, const Where& what) {
    if (!v.is_boolean()) fault(what + " must be true or false");
    return v.get<bool>();
  }

  // The text stays the document's: it lives as long as the document.
  static const std::string& stringOf(const json& v, const Where& what) {
    if (!v.is_string()) fault(what + " must be a string");
    return v.get_ref<const std::string&>();
  }

  // A list of `least` to `most` numbers, at most four.
  static Numbers numbers(const json& v, std::size_t least, std::size_t most, const Where& what) {
    if (!v.is_array() || v.size() < least || v.size() > most) {
      // Limits of 2 and 2 read "2 numbers", limits of 2 and 3 read "2 to 3 numbers".
      const std::string shape = least == most
                                    ? std::to_string(least) + " numbers"
                                    : std::to_string(least) + " to " + std::to_string(most) + " numbers";
      fault(what + " must be a list of " + shape);
    }
    Numbers out;
    // The size check above keeps count inside the four slots, as long as `most` is itself no more
    // than four. A fault in one of the numbers names the list, not the position in it.
    for (const json& n : v) out.values[out.count++] = number(n, what);
    return out;
  }

  static Vec2 vec2(const json& v, const Where& what) {
    auto n = numbers(v, 2, 2, what);
    return {n[0], n[1]};
  }

  // [x, y] or [x, y, z]; a missing z is `z`.
  static Vec3 vec3(const json& v, float z, const Where& what) {
    auto n = numbers(v, 2, 3, what);
    // The size decides, not the value: [5, 7, 0] keeps its written 0, while [5, 7] takes the
    // caller's `z`.
    return {n[0], n[1], n.size() > 2 ? n[2] : z};
  }

  // A number scales x and y alike.
  static Vec3 scaleOf(const json& v, const Where& what) {
    // 2 gives {2, 2, 1} and [2, 3] gives {2, 3, 1}: z stays 1 unless it is written.
    if (v.is_number()) {
      const float n = number(v, what);
      return {n, n, 1};
    }
    return vec3(v, 1, what);
  }

  static Color colorOf(const json& v, const Where& what) {
    auto n = numbers(v, 3, 4, what);
    // Three numbers mean an opaque colour: [1, 0, 0] gets an alpha of 1.
    return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
  }

  // ---------------------------------------------------------------- elements

  void element(const json& e, SceneElement* parent) {
    // A lambda, so the parent's path is put together only when a fault needs it. An element
    // without a usable name cannot be named itself, so the message names its parent, or 'elements'
    // for a root.
    auto under = [&] { return parent ? inQuotes(parent->path()) : std::string("'elements'"); };
    if (!e.is_object()) fault("an element under " + under() + " must be an object");
    const json* nameValue = member(e, "name");
    if (!nameValue || !nameValue->is_string() || nameValue->get_ref<const std::string&>().empty()) {
      fault("an element under " + under() + " has no name");
    }
    const std::string& name = nameValue->get_ref<const std::string&>();
    const Where where = Where::element(parent, name);
    // Paths join names with '/', so a name holding one could not be told from an element inside
    // another.
    if (name.find('/') != std::string::npos) fault(where + ": a name must not hold '/'");

    const json* kindValue = member(e, "kind");
    // No 'kind' means a plain node. The braces build a Where that points at `where` and lives
    // until the end of the full expression, which is long enough for a fault to read it.
    const std::string_view kind =
        kindValue ? std::string_view(stringOf(*kindValue, {where, ": 'kind'"})) : "node";
    // Each kind has its own list, checked before anything is made. That is why 'movable' and
    // 'shakesOnTap' can be read further down without asking the kind again: outside a label or a
    // picture they have already been refused.
    if (kind == "node") {
      allowOnly(e, where,
                {"name", "kind", "shown", "pos", "rot", "scale", "alpha", "color", "size", "box", "button",
                 "tweens", "scrollView", "audio", "bind", "children", "modal", "keepClear"});
    } else if (kind == "picture") {
      allowOnly(e, where, {"name",  "kind",     "shown", "pos",       "rot",         "scale",      "alpha",
                           "color", "size",     "box",   "button",    "tweens",      "scrollView", "audio",
                           "bind",  "children", "modal", "keepClear", "shakesOnTap", "texture",    "uv"});
    } else if (kind == "sprite") {
      allowOnly(e, where,
                {"name", "kind", "shown", "pos", "rot", "scale", "alpha", "color", "size", "box", "button",
                 "tweens", "scrollView", "audio", "bind", "children", "modal", "keepClear", "sprite"});
    } else if (kind == "label") {
      allowOnly(e, where, {"name",  "kind", "shown",    "pos",    "rot",        "scale",  "alpha", "color",
                           "size",  "box",  "button",   "tweens", "scrollView", "audio",  "bind",  "children",
                           "modal", "key",  "fontSize", "align",  "keepClear",  "movable"});
    } else {
      fault(where + ": unknown element kind " + inQuotes(kind) + " (known: node, picture, sprite, label)");
    }

    // The reference is used until the last child has been read, while more elements are added to
    // the scene, so add must not move the elements it already holds.
    SceneElement& el = layout_->scene->add(name, parent);
    if (const json* v = member(e, "shown")) el.setShown(boolean(*v, {where, ": 'shown'"}));
    if (const json* v = member(e, "pos")) el.setLocalPosition(vec3(*v, 0, {where, ": 'pos'"}));
    if (const json* v = member(e, "rot")) {
      const Where at(where, ": 'rot'");
      // A single number turns about z alone: 90 gives {0, 0, 90}.
      el.setRotation(v->is_number() ? Vec3{0, 0, number(*v, at)} : vec3(*v, 0, at));
    }
    if (const json* v = member(e, "scale")) el.setLocalScale(scaleOf(*v, {where, ": 'scale'"}));
    if (const json* v = member(e, "alpha")) el.setAlpha(number(*v, {where, ": 'alpha'"}));
    if (const json* v = member(e, "color")) el.setColor(colorOf(*v, {where, ": 'color'"}));
    // Applied before the box and the scroll view, which both fall back on the element's size.
    const json* size = member(e, "size");
    if (size) el.setSize(vec2(*size, {where, ": 'size'"}));
    if (const json* b = member(e, "box")) {
      // false does the same as leaving 'box' out, and a pair of numbers gives a box that is
      // independent of the size.
      if (b->is_boolean()) {
        if (b->get<bool>()) {
          if (!size) fault(where + ": 'box': true takes the element's 'size', which it lacks");
          el.setBox(el.size());
        }
      } else {
        el.setBox(vec2(*b, {where, ": 'box'"}));
      }
    }

    if (const json* k = member(e, "keepClear")) {
      if (k->is_boolean()) {
        if (k->get<bool>()) el.setKeepClear(SceneElement::ClearArea{});
      } else {
        auto n = numbers(*k, 4, 4, {where, ": 'keepClear'"});
        // Only the width and height have to be above 0; x and y may be zero or negative.
        if (n[2] <= 0 || n[3] <= 0)
          fault(where + ": 'keepClear' must be true or [x, y, width, height] with a size");
        el.setKeepClear(SceneElement::ClearArea{{n[0], n[1]}, {n[2], n[3]}});
      }
    }
    if (const json* v = member(e, "movable")) el.setMovable(boolean(*v, {where, ": 'movable'"}));
    if (const json* v = member(e, "shakesOnTap")) el.setShakesOnTap(boolean(*v, {where, ": 'shakesOnTap'"}));

    if (kind == "picture") {
      PictureWidget& p = el.makePicture();
      // A null texture is accepted and means the same as none, whereas a null 'sprite' or 'key' is
      // a fault.
      if (const json* v = member(e, "texture"); v && !v->is_null()) {
        p.setTexture(context_.assets.texture(stringOf(*v, {where, ": 'texture'"})));
      }
      if (const json* v = member(e, "uv")) {
        auto n = numbers(*v, 4, 4, {where, ": 'uv'"});
        p.setUvRect({n[0], n[1], n[2], n[3]});
      }
    } else if (kind == "sprite") {
      SpriteWidget& s = el.makeSprite();
      if (const json* v = member(e, "sprite")) s.setSprite(stringOf(*v, {where, ": 'sprite'"}));
    } else if (kind == "label") {
      LabelWidget& l = el.makeLabel();
      if (const json* v = member(e, "key")) l.setKey(stringOf(*v, {where, ": 'key'"}));
      if (const json* v = member(e, "fontSize")) l.fontSize = number(*v, {where, ": 'fontSize'"});
      if (const json* v = member(e, "align")) {
        const std::string& a = stringOf(*v, {where, ": 'align'"});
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

    if (const json* m = member(e, "modal")) {
      // true and {} both take the default veil, {"dim": [0, 0, 0, 0.6]} brings its own, and false
      // leaves the element as it was.
      if (m->is_boolean()) {
        if (m->get<bool>()) el.setModal(kDefaultDim);
      } else if (m->is_object()) {
        allowOnly(*m, {where, ": 'modal'"}, {"dim"});
        const json* dim = member(*m, "dim");
        el.setModal(dim ? colorOf(*dim, {where, ": 'modal' 'dim'"}) : kDefaultDim);
      } else {
        fault(where + ": 'modal' must be true, false or {\"dim\": [r, g, b, a]}");
      }
    }
    if (const json* v = member(e, "button")) button(*v, el, where);
    if (const json* v = member(e, "tweens")) tweens(*v, el, where);
    if (const json* s = member(e, "scrollView")) {
      if (!s->is_object()) fault(where + ": 'scrollView' must be an object");
      allowOnly(*s, {where, ": 'scrollView'"}, {"speed", "clip"});
      const json* speedValue = member(*s, "speed");
      if (!speedValue) fault(where + ": 'scrollView' needs a 'speed'");
      const float speed = number(*speedValue, {where, ": 'scrollView' 'speed'"});
      const json* clipValue = member(*s, "clip");
      // Uses the size set further up when the file gives no 'clip'.
      const Vec2 clip = clipValue ? vec2(*clipValue, {where, ": 'scrollView' 'clip'"}) : el.size();
      el.makeScrollView(speed, clip);
    }
    // The source takes the element's path as its name. Two elements may share a path, but only one
    // of them can then have a sound.
    if (const json* v = member(e, "audio"))
      el.setAudio(audioSource(*v, el.path(), {where, ": 'audio'"}, false));
    // Follows the element's other parts, because missingComponent looks for the widget, button,
    // tweens, scroll view and sound made above.
    if (const json* v = member(e, "bind")) binds(*v, el, where);

    if (const json* children = member(e, "children")) {
      if (!children->is_array()) fault(where + ": 'children' must be a list of elements");
      // Children are read in file order, each with its whole subtree, and only once the parent's
      // own properties are in place.
      for (const json& c : *children) element(c, &el);
    }
  }

  void button(const json& b, SceneElement& el, const Where& where) {
    if (!b.is_object()) fault(where + ": 'button' must be an object");
    const Where at(where, ": 'button'");
    allowOnly(b, at, {"onPress", "enabled", "color", "hover", "pressed", "disabled", "showsTappables"});
    ButtonWidget& button = el.makeButton();
    // Starts from the look the button was made with, which is the layout-wide one when the file
    // has it. A button that gives only 'hover' therefore keeps the shared 'pressed' and 'disabled'
    // colours.
    ButtonLook look = button.look();
    readLook(b, at, &look);
    button.setLook(look);
    if (const json* v = member(b, "onPress")) {
      const std::string& handler = stringOf(*v, {where, ": 'onPress'"});
      const auto& known = context_.handlerNames;
      // Checking here makes a misspelt handler a fault at load time, instead of a button that
      // fails when it is first pressed.
      if (!known.empty() && std::find(known.begin(), known.end(), handler) == known.end()) {
        fault(where + ": 'onPress' names " + inQuotes(handler) + ", which is not a handler of the game");
      }
      button.setOnPress(handler);
    }
    if (const json* v = member(b, "enabled")) button.setEnabled(boolean(*v, {where, ": button 'enabled'"}));
    if (const json* v = member(b, "showsTappables")) {
      button.setShowsTappables(boolean(*v, {where, ": button 'showsTappables'"}));
    }
    if (const json* v = member(b, "color"))
      button.setDefaultColor(colorOf(*v, {where, ": button 'color'"}), true);
    // Called last, when the look, the enabled state and the colour from the file are all in place.
    button.snap();
  }

  // Overwrites only the colours that are written, so the caller must pass a look that already
  // holds the values to fall back on. Unknown properties are left to the caller, since the
  // layout's 'buttons' and a single button allow different ones.
  static void readLook(const json& from, const Where& where, ButtonLook* look) {
    if (const json* v = member(from, "hover")) look->hover = colorOf(*v, {where, ": 'hover'"});
    if (const json* v = member(from, "pressed")) look->pressed = colorOf(*v, {where, ": 'pressed'"});
    if (const json* v = member(from, "disabled")) look->disabled = colorOf(*v, {where, ": 'disabled'"});
  }

  // Gives the scene a separate source for the click sound, with its clip and the source named by
  // 'mutedWith', or null when none is named.
  void click(const json& c) {
    const Where where("the layout's 'buttons' 'click'");
    if (!c.is_object())
      fault(where + " must be an object: {\"clip\": NAME, \"volume\": V, \"mutedWith\": SOURCE}");
    allowOnly(c, where, {"clip", "volume", "mutedWith"});
    const json* clipValue = member(c, "clip");
    if (!clipValue) fault(where + " needs a 'clip'");
    const platform::Clip* clip = context_.assets.clip(stringOf(*clipValue, {where, ": 'clip'"}));
    AudioSettings settings;
    if (const json* v = member(c, "volume")) settings.volume = number(*v, {where, ": 'volume'"});
    // Tested after the optional read, so both ends of the range, 0 and 1, are allowed and a
    // default passes through the same check.
    if (settings.volume < 0 || settings.volume > 1) fault(where + ": 'volume' must lie in 0..1");
    const platform::AudioSource* mutedWith = nullptr;
    if (const json* v = member(c, "mutedWith")) {
      const std::string& name = stringOf(*v, {where, ": 'mutedWith'"});
      // Looked up before the click source is made, so that source cannot be named as its own
      // 'mutedWith'.
      mutedWith = layout_->scene->audioSource(name);
      if (!mutedWith) fault(where + ": 'mutedWith' names no audio source: " + inQuotes(name));
    }
    const std::string own = "button click";
    // The scene takes over the new source and gives back a plain pointer, which setClick then uses
    // without owning it.
    platform::AudioSource* source =
        layout_->scene->adoptAudio(own, context_.audio.createSource(own, settings));
    layout_->scene->setClick(source, clip, mutedWith);
  }

  void tweens(const json& t, SceneElement& el, const Where& where) {
    if (!t.is_object()) fault(where + ": 'tweens' must be an object");
    // The kind is the key of the object, so an element has at most one tween of each kind.
    for (const auto& [kindName, entry] : t.items()) {
      const Where at = Where::named(&where, ": tween ", kindName);
      // Left without a value on purpose: each branch below sets it or throws.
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
      const json* from = member(entry, "from");
      const json* to = member(entry, "to");
      const json* duration = member(entry, "duration");
      if (!from || !to || !duration) fault(at + " needs 'from', 'to' and 'duration'");
      const Where atFrom(at, ": 'from'");
      const Where atTo(at, ": 'to'");
      TweenSpec s;
      // Both ends are stored as three numbers whatever the kind: alpha 0.5 becomes {0.5, 0, 0},
      // scale 2 becomes {2, 2, 1} and position [10, 20] becomes {10, 20, 0}.
      switch (kind) {
        case platform::TweenKind::Alpha:
          s.from = {number(*from, atFrom), 0, 0};
          s.to = {number(*to, atTo), 0, 0};
          break;
        case platform::TweenKind::Scale:
          s.from = scaleOf(*from, atFrom);
          s.to = scaleOf(*to, atTo);
          break;
        case platform::TweenKind::Position:
          s.from = vec3(*from, 0, atFrom);
          s.to = vec3(*to, 0, atTo);
          break;
      }
      s.duration = number(*duration, {at, ": 'duration'"});
      // 0 is refused along with negative lengths, so a tween from a file always takes some time.
      if (!(s.duration > 0)) fault(at + ": 'duration' must be above 0");
      // From here on each property is optional and keeps TweenSpec's default when it is left out.
      if (const json* v = member(entry, "delay")) s.delay = number(*v, {at, ": 'delay'"});
      if (const json* v = member(entry, "curve")) {
        const std::string& c = stringOf(*v, {at, ": 'curve'"});
        auto curve = curveByName(c);
        if (!curve)
          fault(at + ": unknown curve " + inQuotes(c) +
                " (known: linear, easeIn, easeOut, easeInOut, easeOutBack)");
        s.curve = *curve;
      }
      if (const json* v = member(entry, "style")) {
        const std::string& st = stringOf(*v, {at, ": 'style'"});
        auto style = tweenStyleByName(st);
        if (!style) fault(at + ": unknown style " + inQuotes(st) + " (known: once, loop, pingPong)");
        s.style = *style;
      }
      if (const json* v = member(entry, "enabled")) s.enabled = boolean(*v, {at, ": 'enabled'"});
      if (const json* v = member(entry, "playing")) s.playing = boolean(*v, {at, ": 'playing'"});
      el.makeTween(kind, s);
    }
  }

  // Serves both an element's sound and the entries of 'audioSources'; freeStanding changes only
  // which properties are allowed. An element's sound is named by the path and bound through the
  // element's own 'bind', so 'name' and 'bind' are refused inside it. The returned source belongs
  // to the scene.
  platform::AudioSource* audioSource(const json& a, const std::string& name, const Where& where,
                                     bool freeStanding) {
    if (!a.is_object()) fault(where + " must be an object");
    if (freeStanding) {
      allowOnly(a, where, {"name", "volume", "loop", "mute", "bind"});
    } else {
      allowOnly(a, where, {"volume", "loop", "mute"});
    }
    AudioSettings settings;
    if (const json* v = member(a, "volume")) settings.volume = number(*v, {where, ": 'volume'"});
    if (settings.volume < 0 || settings.volume > 1) fault(where + ": 'volume' must lie in 0..1");
    if (const json* v = member(a, "loop")) settings.loop = boolean(*v, {where, ": 'loop'"});
    if (const json* v = member(a, "mute")) settings.mute = boolean(*v, {where, ": 'mute'"});
    // Element sounds and free-standing sources share one set of names, because they are looked up
    // by name alone. The check comes before createSource, so the device makes nothing for a name
    // that is taken.
    if (layout_->scene->audioSource(name))
      fault(where + ": the audio source name " + inQuotes(name) + " is taken");
    return layout_->scene->adoptAudio(name, context_.audio.createSource(name, settings));
  }

  void audioSources(const json& list) {
    if (!list.is_array()) fault("'audioSources' must be a list");
    for (const json& a : list) {
      // An entry that is no object gets a null here and is reported as having no name.
      const json* nameValue = a.is_object() ? member(a, "name") : nullptr;
      if (!nameValue || !nameValue->is_string() || nameValue->get_ref<const std::string&>().empty()) {
        fault("an entry of 'audioSources' has no name");
      }
      const std::string& name = nameValue->get_ref<const std::string&>();
      const Where where = Where::named(nullptr, "audio source ", name);
      platform::AudioSource* source = audioSource(a, name, where, true);
      // Here 'bind' is just the field's name, since the kind can only be Audio. On an element it
      // is an object of fields and kinds.
      if (const json* v = member(a, "bind")) {
        Binding b;
        b.kind = BindingKind::Audio;
        b.audio = source;
        add(stringOf(*v, {where, ": 'bind'"}), std::move(b), where);
      }
    }
  }

  // ---------------------------------------------------------------- bindings

  void binds(const json& bind, SceneElement& el, const Where& where) {
    if (!bind.is_object()) fault(where + ": 'bind' must be an object of field: kind");
    // One element may serve several fields, each with its own kind: {"PlayObj": "element",
    // "PlayBtn": "button"} makes two bindings to it.
    for (const auto& [field, kindValue] : bind.items()) {
      const std::string& kindName =
          stringOf(kindValue, Where::named(&where, ": the kind of binding ", field));
      auto kind = bindingKindByName(kindName);
      if (!kind)
        fault(where + ": binding " + inQuotes(field) + " has the unknown kind " + inQuotes(kindName));
      // A known kind in the wrong place gets a message of its own, which tells the reader of it
      // where the binding has to go.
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
      // The element is set for an Audio binding too; the other kinds leave `audio` null.
      b.audio = *kind == BindingKind::Audio ? el.audio() : nullptr;
      add(field, std::move(b), where);
    }
  }

  // Returns null when the element has the part that the kind needs. Otherwise the text completes
  // the caller's sentence "but the element has no ...".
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
      // A scroll panel has no part of its own in the file: both kinds need the element's
      // 'scrollView'.
      case BindingKind::ScrollPanel:
        return el.scrollView() ? nullptr : "'scrollView'";
      case BindingKind::Audio:
        return el.audio() ? nullptr : "'audio'";
      // Reached by Element, which needs no part. The kinds of the 'bindings' table do not come
      // this far, because binds refuses them first.
      default:
        return nullptr;
    }
  }

  // `where` is kept, to name the first of two that bind one field: it must be
  // a Where of its own (an element, an audio source, a binding), not one
  // inside another.
  void add(const std::string& field, Binding b, const Where& where) {
    if (field.empty()) fault(where + ": a binding needs a field name");
    // emplace changes nothing when the field is already there, so it->second is still the first
    // place. The message then reads "binding 'x' is made twice: by element 'Menu' and by element
    // 'Menu/Play'".
    auto [it, fresh] = boundAt_.emplace(field, where);
    if (!fresh)
      fault("binding " + inQuotes(field) + " is made twice: by " + it->second.str() + " and by " +
            where.str());
    layout_->bindings.emplace(field, std::move(b));
  }

  // Paths are resolved once the whole tree is read, so a list may name an
  // element that comes later in the file.
  SceneElement* resolve(const std::string& path, const Where& where) {
    // Sibling names are not checked for being unique while the tree is read, so a path may match
    // several elements. That becomes a fault only when something refers to the path.
    auto all = layout_->scene->findAll(path);
    if (all.empty()) fault(where + ": no element at " + inQuotes(path));
    if (all.size() > 1)
      fault(where + ": " + std::to_string(all.size()) + " elements are at " + inQuotes(path));
    return all.front();
  }

  void bindings(const json& table) {
    if (!table.is_object()) fault("'bindings' must be an object of field: binding");
    for (const auto& [field, entry] : table.items()) {
      const Where where = Where::named(nullptr, "binding ", field);
      // The single key is the kind and its value is the content, as in "Win": {"clip": "win"}.
      // Checking the size first also makes begin() valid to read below.
      if (!entry.is_object() || entry.size() != 1) {
        fault(where + " must be an object with one entry: clip, clips, textures, elements, bools or value");
      }
      const std::string& kindName = entry.begin().key();
      const json& v = entry.begin().value();
      auto kind = bindingKindByName(kindName);
      if (!kind) fault(where + " has the unknown kind " + inQuotes(kindName));
      // Audio is the one kind with a second place to be made in, so only its message mentions
      // 'audioSources' as well.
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
          // This `entry` is one item of the list and hides the outer one, which is the whole
          // binding.
          for (const json& entry : v) listEntry(b, entry, where);
          break;
        // Not reached while the six table kinds each have a case above. A new one without a case
        // would be bound with nothing in it.
        default:
          break;
      }
      add(field, std::move(b), where);
    }
  }

  // A null still takes up its position, so ["a", null, "b"] gives three entries and the indexes
  // match those in the file.
  void listEntry(Binding& b, const json& entry, const Where& where) {
    const Where at(where, ": an entry");
    // An entry left empty in the layout is null.
    switch (b.kind) {
      case BindingKind::Clips:
        b.clips.push_back(entry.is_null() ? nullptr : context_.assets.clip(stringOf(entry, at)));
        break;
      case BindingKind::Textures:
        b.textures.push_back(entry.is_null() ? nullptr : context_.assets.texture(stringOf(entry, at)));
        break;
      case BindingKind::Elements:
        b.elements.push_back(entry.is_null() ? nullptr : resolve(stringOf(entry, at), where));
        break;
      case BindingKind::Bools:
        // There is no empty entry in this kind of list: null is a fault, like any other value that
        // is not true or false.
        b.bools.push_back(boolean(entry, at));
        break;
      default:
        break;
    }
  }

  LayoutContext& context_;
  // Null until read() starts, and null again once it has returned the result.
  std::unique_ptr<Layout> layout_;
  // Where each field was bound first, kept only for the message about a second binding.
  std::map<std::string, Where> boundAt_;
};

}  // namespace

std::unique_ptr<Layout> loadLayoutText(std::string_view text, std::string_view fileName,
                                       LayoutContext& context, std::string* error) {
  JsonFile file(fileName, error);
  auto fail = [&file](const std::string& what) -> std::unique_ptr<Layout> {
    file.fail(what);
    return nullptr;
  };
  json doc;
  if (!file.parse(text, &doc)) return nullptr;
  // Only the Reader's own Fault is handled here; another exception, such as running out of memory,
  // passes through to the caller.
  try {
    // The Reader is a temporary that is gone at the end of this statement, before `doc` is, so the
    // views it keeps into the document stay valid throughout.
    return Reader(context).read(doc, fileName);
  } catch (const Fault& f) {
    return fail(f.what);
  }
}

// The path doubles as the file name in the faults, so a file that cannot be read and one with a
// bad element are both reported with the path in front.
std::unique_ptr<Layout> loadLayoutFile(const std::string& path, LayoutContext& context, std::string* error) {
  std::string text;
  if (!readTextFile(path, &text, error)) return nullptr;
  return loadLayoutText(text, path, context, error);
}

}  // namespace wobblix::engine
