// focus.cpp -- the focus of the keys and the pad
#include "engine/focus.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/scene.h"

namespace wobblix::engine {

namespace {

// Keeps track of which button the keys act on. follow() copies the current screen from the source
// and settles whether the focus stays, starts afresh or returns from a panel; moving, Enter and
// Escape run it first, so that they act on the buttons present now. The number keys skip it and
// ask the source for its slots.
constexpr std::array<std::string_view, 20> kKeyNames = {
    "Tab", "Shift+Tab", "Up", "Down", "Left", "Right", "Enter", "Space", "Escape", "H",
    "1",   "2",         "3",  "4",    "5",    "6",     "7",     "8",     "9",      "0"};

}  // namespace

std::optional<Key> keyNamed(std::string_view name) {
  // The index is cast straight to Key, so the table must keep the enum's order: "H" at index 9 is
  // Key::H and "0" at index 19 is Key::Slot10.
  for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

std::string keyNames() {
  std::string s;
  for (std::string_view n : kKeyNames) s += (s.empty() ? "" : ", ") + std::string(n);
  return s;
}

std::optional<ScreenBox> screenBoxOf(const SceneElement& e) {
  if (!e.box()) return std::nullopt;
  const Affine2 t = e.worldTransform();
  const Vec2 half{e.box()->x / 2, e.box()->y / 2};
  float left = 0, right = 0, top = 0, bottom = 0;
  bool firstCorner = true;
  // A turned box can have any corner outermost, so all four are transformed and their extremes
  // kept.
  for (const Vec2 corner :
       {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{-half.x, half.y}, Vec2{half.x, half.y}}) {
    const Vec2 p = t.apply(corner);
    left = firstCorner ? p.x : std::min(left, p.x);
    right = firstCorner ? p.x : std::max(right, p.x);
    bottom = firstCorner ? p.y : std::min(bottom, p.y);
    top = firstCorner ? p.y : std::max(top, p.y);
    firstCorner = false;
  }
  const Vec2 v = e.scene().virtualSize();
  // World coordinates have their origin mid-screen with y up. On a 1000 by 600 screen, a box from
  // (80, 40) to (120, 60) gives x 580, y 240, w 40, h 20.
  return ScreenBox{v.x / 2 + left, v.y / 2 - top, right - left, top - bottom};
}

bool Focus::isReachable(const SceneElement* e) const {
  return e != nullptr && std::find(reachable_.begin(), reachable_.end(), e) != reachable_.end();
}

void Focus::follow() {
  if (source_ == nullptr) return;
  FocusSource::Screen s = source_->screen();
  reachable_ = std::move(s.reachable);
  first_ = s.first;
  cancel_ = s.cancel;
  if (!followed_ || s.id != id_) {
    SceneElement* back = nullptr;
    // Tested before s.panel, so that closing a panel opened over another panel also returns to the
    // saved button instead of saving once more.
    if (!under_.empty() && under_.back().id == s.id) {
      // The panel was answered: back to the button that opened it.
      back = under_.back().element;
      under_.pop_back();
    } else if (s.panel && followed_) {
      under_.push_back({id_, focused_});
    } else if (!s.panel) {
      // An unrelated screen replaced the saved ones, so their element pointers must not be used
      // again.
      under_.clear();
    }
    followed_ = true;
    id_ = std::move(s.id);
    focused_ = back;
    placed_ = back == nullptr;
  }
  // A restored button that is no longer reachable also ends here. A first_ past the end is cut to
  // the last button: 5 with three buttons gives index 2.
  if (placed_ || !isReachable(focused_)) {
    // Until a key moves it, the focus stays on the screen's first button,
    // which may appear only after the others (a cell's links fade in after
    // the buttons down the side); a button that went away leaves the focus
    // to the first of those left.
    focused_ = reachable_.empty() ? nullptr : reachable_[std::min(first_, reachable_.size() - 1)];
    placed_ = true;
  }
}

SceneElement* Focus::focused() {
  follow();
  return focused_;
}

void Focus::move(int step) {
  follow();
  // The first key after a tap (or ever) shows where the focus stands
  // before it moves it.
  const bool wasShown = std::exchange(ringShown_, true);
  if (reachable_.empty() || (!wasShown && isReachable(focused_))) {
    placed_ = false;
    return;
  }
  const auto n = static_cast<long>(reachable_.size());
  const auto at = std::find(reachable_.begin(), reachable_.end(), focused_);
  long i = 0;
  if (at == reachable_.end()) {
    i = step > 0 ? 0 : n - 1;
  } else {
    // Adding n keeps the remainder from going negative: of three buttons, stepping back from index
    // 0 gives (0 - 1 + 3) % 3 = 2.
    i = ((at - reachable_.begin()) + step + n) % n;
  }
  focused_ = reachable_[static_cast<std::size_t>(i)];
  placed_ = false;
}

bool Focus::focusOn(SceneElement* e) {
  follow();
  if (!isReachable(e)) return false;
  focused_ = e;
  placed_ = false;
  ringShown_ = true;
  return true;
}

void Focus::holdTappables(bool held) {
  // A count rather than a flag, because holds can overlap: with two held, releasing one leaves the
  // spots shown. A surplus release stops at zero.
  heldShows_ = std::max(0, heldShows_ + (held ? 1 : -1));
}

bool Focus::keyDown(Key key) {
  inUse_ = true;
  switch (key) {
    case Key::Tab:
    case Key::Down:
    case Key::Right:
      move(1);
      return false;
    case Key::ShiftTab:
    case Key::Up:
    case Key::Left:
      move(-1);
      return false;
    case Key::Enter:
    case Key::Space:
      follow();
      ringShown_ = true;
      if (focused_ != nullptr) scene_.tap(focused_);
      return false;
    case Key::Escape:
      follow();
      if (cancel_ == nullptr || !isReachable(cancel_)) return true;
      scene_.tap(cancel_);
      return false;
    case Key::H:
      // A repeated key-down without a key-up adds one hold only, matching the single release in
      // keyUp().
      if (!hHeld_) holdTappables(true);
      hHeld_ = true;
      return false;
    default:
      break;
  }
  // Only the slot keys get past the switch, so the difference runs from 0 to 9.
  const auto slot = static_cast<std::size_t>(static_cast<int>(key) - static_cast<int>(Key::Slot1));
  if (source_ != nullptr) {
    const std::vector<SceneElement*> slots = source_->slots();
    if (slot < slots.size()) scene_.tap(slots[slot]);
  }
  return false;
}

void Focus::keyUp(Key key) {
  if (key == Key::H && hHeld_) {
    hHeld_ = false;
    holdTappables(false);
  }
}

}  // namespace wobblix::engine
