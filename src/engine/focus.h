// focus.h -- the focus of the keys and the pad: one of the buttons a finger
// can reach, moved over them in their order and tapped as a finger taps
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wobblix::platform {
class Game;
}

namespace wobblix::engine {

class Scene;
class SceneElement;

// The keys the game answers, whatever sends them: a keyboard, a pad (its
// D-pad and buttons are mapped onto these) or the console's `key`.
enum class Key {
  Tab,
  ShiftTab,
  Up,
  Down,
  Left,
  Right,
  Enter,
  Space,
  Escape,
  H,  // held: every tappable spot shown at once with its words
  Slot1,
  Slot2,
  Slot3,
  Slot4,
  Slot5,
  Slot6,
  Slot7,
  Slot8,
  Slot9,
  Slot10,  // the key 0
};

// "Tab", "Shift+Tab", "Up", "Down", "Left", "Right", "Enter", "Space",
// "Escape", "H", "1" ... "9", "0"; nullopt for any other name.
[[nodiscard]] std::optional<Key> keyNamed(std::string_view name);
// Every name keyNamed knows, in the order of Key, for messages.
[[nodiscard]] std::string keyNames();

// What the focus follows: the screen as the game shows it. Implemented by
// the host, which knows the game; asked once per frame while the focus is
// in use, so each call is a walk over the scene at most.
class FocusSource {
 public:
  struct Screen {
    // Tells screens apart: another cell, another menu or another open panel
    // is another screen.
    std::string id;
    bool panel = false;  // an open panel, which holds the focus until it is answered
    // Every button a finger can reach, in the order the focus moves over them.
    std::vector<SceneElement*> reachable;
    std::size_t first = 0;  // where the focus starts on a new screen
    // The answer of an open panel that changes nothing, which Escape (and
    // a pad's B) taps; nullptr: Escape is the back key.
    SceneElement* cancel = nullptr;
  };

  virtual ~FocusSource() = default;
  virtual Screen screen() = 0;
  // What the number keys tap: slot 1 first. Hidden slots stay in the list.
  virtual std::vector<SceneElement*> slots() = 0;
  // A button's name as the console's `look` writes it ("Btns[1]"), and what
  // it does in the game's language ("go right").
  virtual std::string tapName(const SceneElement& e) = 0;
  virtual std::string words(const SceneElement& e) = 0;
  // What a screen reader says of the screen since the last call: its place
  // and caption when it changed, an open panel's question, what is new; ""
  // when nothing is.
  virtual std::string announcement() { return ""; }
  // The language tag the words are in ("en", "ru").
  virtual std::string languageTag() { return "en"; }
};

// Where a button's touch area stands on the screen: the box around its
// turned and scaled box touch area, x right and y down from the top-left
// corner, in virtual pixels. nullopt for an element without a box.
struct ScreenBox {
  float x = 0, y = 0, w = 0, h = 0;
};
[[nodiscard]] std::optional<ScreenBox> screenBoxOf(const SceneElement& e);

// Makes the source of a game, once the game is made.
using FocusSourceMaker = std::function<std::unique_ptr<FocusSource>(platform::Game&)>;

// One per game. Without a source it focuses nothing and the moving keys do
// nothing; Escape still asks for the back key.
class Focus {
 public:
  explicit Focus(Scene& scene) : scene_(scene) {}

  void setSource(FocusSource* source) { source_ = source; }
  [[nodiscard]] FocusSource* source() const { return source_; }

  // A key went down; true when it asks for the back key, which the caller
  // hands to the game's next frame step. Escape answers an open panel with
  // its answer that changes nothing, and is the back key elsewhere.
  bool keyDown(Key key);
  void keyUp(Key key);
  // Follows the screen as the last frame step left it: a new screen focuses
  // its first button, an open panel keeps the focus inside it and, once it
  // is answered, the focus goes back where it was before it opened. The
  // host calls it after every frame step once a key has been used.
  void follow();
  [[nodiscard]] bool inUse() const { return inUse_; }
  // Also follows every frame without a key (a page that mirrors the buttons).
  void keepFollowing() { inUse_ = true; }

  // The focused button on the screen as it is now, nullptr when it has none.
  [[nodiscard]] SceneElement* focused();
  // The ring is drawn once a key has moved or used the focus, and until a
  // finger or the mouse taps.
  [[nodiscard]] bool ringShown() const { return ringShown_; }
  void pointerUsed() { ringShown_ = false; }
  // Every tappable spot shown with its words: H or a pad's shoulder held,
  // or the touch screen's button held down.
  [[nodiscard]] bool tappablesShown() const { return heldShows_ > 0; }
  void holdTappables(bool held);
  // Moves the focus onto that button when it is reachable, and shows the
  // ring there (the page's keys on its mirror of the button); false
  // otherwise.
  bool focusOn(SceneElement* e);

 private:
  void move(int step);
  [[nodiscard]] bool isReachable(const SceneElement* e) const;

  struct Saved {
    std::string id;
    SceneElement* element;
  };

  Scene& scene_;
  FocusSource* source_ = nullptr;
  bool inUse_ = false;
  bool followed_ = false;  // follow() has seen a screen
  bool ringShown_ = false;
  int heldShows_ = 0;
  bool hHeld_ = false;
  std::string id_;
  std::vector<SceneElement*> reachable_;
  std::size_t first_ = 0;
  SceneElement* cancel_ = nullptr;
  SceneElement* focused_ = nullptr;
  bool placed_ = false;  // the focus is where the screen put it, no key has moved it
  // The screens under the open panels, newest last, with their focus.
  std::vector<Saved> under_;
};

}  // namespace wobblix::engine
