// platform.h -- everything the game reaches the engine, the UI toolkit and the
// share sheet through. The game holds non-owning pointers to these objects;
// the engine owns them for the life of the game.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace wobblix::platform {

// ---------------------------------------------------------------- assets

// A picture asset (cell picture, costume, object picture). Identity matters:
// the game compares pictures by pointer and looks them up by name.
class Texture {
 public:
  virtual ~Texture() = default;
  [[nodiscard]] virtual const std::string& name() const = 0;
};

// A sound asset with a name.
class Clip {
 public:
  virtual ~Clip() = default;
  [[nodiscard]] virtual const std::string& name() const = 0;
};

// ---------------------------------------------------------------- scene elements

class Picture;
class Sprite;
class Button;
class Tween;
class Label;

enum class TweenKind { Alpha, Scale, Position };

// A node of the screen layout. Shown means shown by itself; an element is
// visible only when it and all its parents are shown.
class Element {
 public:
  virtual ~Element() = default;
  [[nodiscard]] virtual const std::string& name() const = 0;
  virtual void setShown(bool shown) = 0;
  [[nodiscard]] virtual bool shown() const = 0;
  [[nodiscard]] virtual bool shownInTree() const = 0;
  // The element this one hangs from in the layout; nullptr for a root.
  [[nodiscard]] virtual Element* parent() { return nullptr; }

  [[nodiscard]] virtual Vec3 localPosition() const = 0;
  virtual void setLocalPosition(Vec3 p) = 0;
  // World space: (0, 0) at the screen centre, one unit = half the screen height.
  virtual void setWorldPosition(Vec3 p) = 0;
  [[nodiscard]] virtual Vec3 rotation() const = 0;  // euler degrees
  virtual void setZRotation(float degrees) = 0;     // keeps the x and y angles
  [[nodiscard]] virtual Vec3 localScale() const = 0;
  virtual void setLocalScale(Vec3 s) = 0;

  // Components on this element itself (nullptr when absent).
  virtual Picture* picture() = 0;
  virtual Sprite* sprite() = 0;
  virtual Button* button() = 0;
  virtual Label* label() = 0;
  virtual Tween* tween(TweenKind kind) = 0;

  // A small visual answer to a tap that did nothing (an item with no use
  // here): the element shakes for a moment. Drawing only; nothing about the
  // element changes. The default does nothing.
  virtual void shake() {}

  // The first sprite on this element or its descendants, in layout order.
  virtual Sprite* firstSpriteInTree() = 0;
  // Elements of the subtree (this one included) that are shown in the tree
  // and have a box touch area, in layout order.
  virtual std::vector<Element*> shownTouchablesInTree() = 0;
};

class Picture {
 public:
  virtual ~Picture() = default;
  virtual Element& element() = 0;
  virtual void setTexture(const Texture* t) = 0;
  [[nodiscard]] virtual const Texture* texture() const = 0;
  virtual void setUvRect(UvRect uv) = 0;
};

class Sprite {
 public:
  virtual ~Sprite() = default;
  virtual Element& element() = 0;
  virtual void setSprite(std::string_view atlasName) = 0;
  [[nodiscard]] virtual const std::string& spriteName() const = 0;
};

class Button {
 public:
  virtual ~Button() = default;
  virtual Element& element() = 0;
  virtual void setEnabled(bool enabled) = 0;
  [[nodiscard]] virtual bool enabled() const = 0;
  // The colour the button rests in; refresh applies it at once instead of
  // easing towards it.
  virtual void setDefaultColor(Color c, bool refreshNow) = 0;
  [[nodiscard]] virtual Color defaultColor() const = 0;
  // The press handler: a named handler of the game, or a piece of code.
  // Either replaces any earlier handler.
  virtual void setOnPress(std::string handlerName) = 0;
  virtual void setOnPress(std::function<void()> handler) = 0;
  // Runs the current press handler, as a tap would.
  virtual void press() = 0;
};

class Tween {
 public:
  virtual ~Tween() = default;
  virtual Element& element() = 0;
  virtual void resetToStart() = 0;
  virtual void playForward() = 0;
  virtual void playBackward() = 0;
  virtual void setEnabled(bool enabled) = 0;
  [[nodiscard]] virtual bool enabled() const = 0;
  [[nodiscard]] virtual bool running() const = 0;
};

// A scroll view: scroll(amount) moves its content by amount × its own speed.
class ScrollView {
 public:
  virtual ~ScrollView() = default;
  virtual Element& element() = 0;
  virtual void scroll(float amount) = 0;
  virtual void resetPosition() = 0;
};

// The clipping panel of a scroll view; the clip offset grows more negative as
// the view scrolls further.
class ScrollPanel {
 public:
  virtual ~ScrollPanel() = default;
  virtual Element& element() = 0;
  [[nodiscard]] virtual float clipOffsetY() const = 0;
};

class Label {
 public:
  virtual ~Label() = default;
  virtual Element& element() = 0;
  virtual void setKey(std::string_view key) = 0;
  [[nodiscard]] virtual const std::string& key() const = 0;
  [[nodiscard]] virtual std::string text() const = 0;  // the key itself when untranslated
};

// ---------------------------------------------------------------- audio

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual void setClip(const Clip* clip) = 0;
  [[nodiscard]] virtual const Clip* clip() const = 0;
  virtual void play() = 0;
  virtual void playOneShot(const Clip* clip) = 0;  // does not replace clip()
  virtual void stop() = 0;
  [[nodiscard]] virtual bool playing() const = 0;
  virtual void setMute(bool mute) = 0;
  [[nodiscard]] virtual bool mute() const = 0;
  virtual void setVolume(float volume) = 0;  // 0..1
  [[nodiscard]] virtual float volume() const = 0;
  virtual void setLoop(bool loop) = 0;
  [[nodiscard]] virtual bool loop() const = 0;
};

// ---------------------------------------------------------------- the screen layout

// The layout's bindings, by the controller's field name. Each call records
// that the game asks for that field with that kind; the engine refuses a
// layout whose bindings the game did not ask for, or lacks one it did.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual Element* element(std::string_view field) = 0;
  virtual Picture* picture(std::string_view field) = 0;
  virtual Sprite* sprite(std::string_view field) = 0;
  virtual Button* button(std::string_view field) = 0;
  virtual Tween* tween(std::string_view field, TweenKind kind) = 0;
  virtual ScrollView* scrollView(std::string_view field) = 0;
  virtual ScrollPanel* scrollPanel(std::string_view field) = 0;
  virtual Label* label(std::string_view field) = 0;
  virtual AudioSource* audio(std::string_view field) = 0;
  // Like audio(), but an absent binding is no fault.
  virtual AudioSource* optionalAudio(std::string_view field) = 0;
  // A plain named value of the layout (the sharer component, the atlas).
  virtual std::string value(std::string_view field) = 0;
  virtual const Clip* clip(std::string_view field) = 0;
  // Lists keep their layout order; an entry may be nullptr (left empty).
  virtual std::vector<const Texture*> textures(std::string_view field) = 0;
  virtual std::vector<const Clip*> clips(std::string_view field) = 0;
  virtual std::vector<Element*> elements(std::string_view field) = 0;
  virtual std::vector<bool> bools(std::string_view field) = 0;
  // The audio source on the controller's own element.
  virtual AudioSource* ownAudio() = 0;
  // Errors found while binding (empty when all is well).
  [[nodiscard]] virtual std::vector<std::string> bindingErrors() const = 0;
};

// ---------------------------------------------------------------- settings store

// A persistent key-value store of ints and strings. A missing key reads as 0
// or "". Writes persist before the call returns, or are logged as failed.
class Store {
 public:
  virtual ~Store() = default;
  [[nodiscard]] virtual bool hasKey(std::string_view key) const = 0;
  [[nodiscard]] virtual std::int64_t getInt(std::string_view key) const = 0;
  [[nodiscard]] virtual std::string getString(std::string_view key) const = 0;
  virtual void setInt(std::string_view key, std::int64_t value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual void deleteAll() = 0;
};

// ---------------------------------------------------------------- documents

// Small named documents kept beside the settings store, in the same place
// (the level in progress). Names are plain file names ("resume.json").
// Writing replaces a document whole: whatever stops the game at whatever
// instant, a later read finds the old text or the new one, never a mix, and
// the settings store is never touched.
class Documents {
 public:
  virtual ~Documents() = default;

  enum class ReadResult { Found, Missing, Unreadable };
  // Found: *text holds the whole document. Missing: there is none.
  // Unreadable: there is something by that name that cannot be read (*why
  // says what); it is left where it is.
  virtual ReadResult read(std::string_view name, std::string* text, std::string* why) = 0;
  // Replaces the document. A backend may finish the write after the call
  // returns, off the game's thread, so that a slow disk never holds up a
  // frame; a later read, remove or set-aside of the same backend sees it
  // done. False, with *why, when this write (or, for a backend that writes
  // later, the last one finished) failed; the old document is then
  // unchanged.
  virtual bool write(std::string_view name, std::string_view text, std::string* why) = 0;
  // Waits until every write asked for so far is finished.
  virtual void flush() {}
  // Removes the document; true when there is none left.
  virtual bool remove(std::string_view name) = 0;
  // Moves the document out of the way with its bytes unchanged, as
  // "<name>.corrupt-<UTC time>". Returns where it went (for the log), or ""
  // with *why when it could not be moved.
  virtual std::string setAside(std::string_view name, std::string* why) = 0;
};

// ---------------------------------------------------------------- share sheet

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void share(const std::string& filePath, const std::string& subject, const std::string& text) = 0;
};

// ---------------------------------------------------------------- system

// A level's first screen, which the player may ask for next: its level, its
// first cell (whose picture fills the screen) and the boy's costume when he
// stands there from the start (empty: he does not).
struct SoonShown {
  int level = 0;
  std::string cell;
  std::string costume;
  friend bool operator==(const SoonShown&, const SoonShown&) = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel
};

// The services the game is handed at creation. Everything runs on the main
// thread; nothing here blocks for long.
class System {
 public:
  virtual ~System() = default;

  // Time and input.
  [[nodiscard]] virtual float frameTime() const = 0;      // seconds since the last frame step
  [[nodiscard]] virtual bool backKeyPressed() const = 0;  // during this frame
  [[nodiscard]] virtual std::string languageName() const = 0;
  virtual void setLanguage(std::string_view name) = 0;
  // The languages of the localization tables, in their order; any other name
  // may be set too and shows the English texts.
  [[nodiscard]] virtual std::vector<std::string> languageNames() const { return {}; }

  // Timed calls of the game's named handlers.
  virtual void invoke(std::string handlerName, float seconds) = 0;
  virtual void cancelInvokes() = 0;
  // Runs after the current frame has been drawn, before the next frame step.
  virtual void atEndOfFrame(std::function<void()> routine) = 0;
  // What the player will likely see next, the likeliest first; it replaces
  // the last such list (empty: nothing). A backend may get those pictures
  // ready while the screen idles, so the frame that shows them only puts
  // them up; none has to.
  virtual void expectPictures(const std::vector<SoonShown>& soon) { (void)soon; }

  // The screen.
  [[nodiscard]] virtual int screenWidth() const = 0;
  [[nodiscard]] virtual int screenHeight() const = 0;
  virtual void setNeverSleep() = 0;
  // The drawn frame, top row first. Valid only inside an end-of-frame routine.
  virtual Image readFrame() = 0;
  // PNG bytes of an RGB image, or nullopt when encoding failed.
  virtual std::optional<std::vector<std::uint8_t>> encodePng(const Image& image) = 0;

  // Files: only the temporary-cache folder is writable by the game.
  [[nodiscard]] virtual std::string temporaryCachePath() const = 0;
  [[nodiscard]] virtual bool fileExists(const std::string& path) const = 0;
  virtual bool deleteFile(const std::string& path) = 0;
  virtual bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) = 0;
  // A raw-bytes resource of the assets by name, or nullopt when absent.
  virtual std::optional<std::vector<std::uint8_t>> loadResource(std::string_view name) = 0;

  // The outside world. Optional services default to "not here".
  virtual bool openUrl(const std::string& url) = 0;
  virtual void quit() = 0;
  virtual ShareSheet* shareSheet() { return nullptr; }
  virtual Store& store() = 0;
  // Documents beside the store; nullptr where the host keeps none (then
  // nothing of a level outlives the run).
  virtual Documents* documents() { return nullptr; }

  virtual void log(std::string_view line) = 0;
  // A problem the person playing or running the game should learn of (a file
  // refused and set aside, a save that failed): a log line, which a host may
  // also show where that person is (the console's standard error).
  virtual void warn(std::string_view line) { log(line); }
};

}  // namespace wobblix::platform
