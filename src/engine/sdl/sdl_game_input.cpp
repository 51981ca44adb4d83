// sdl_game_input.cpp -- the desktop game's input: presses, releases and the
// hover, from SDL's events or pushed through its queue by a caller
#include <algorithm>
#include <optional>
#include <utility>

#include "engine/sdl/sdl_game.h"

namespace wobblix::engine::sdl {

SceneElement* SdlGame::hit(float x, float y) const {
  return host_->elementAt({x, y});
}

namespace {

void hold(SceneElement* e, bool held) {
  if (ButtonWidget* b = e ? e->buttonWidget() : nullptr) b->setHeld(held);
}

// The button that shows the tappable spots shows them while a finger (or
// the mouse) holds it.
bool showsTappables(const SceneElement* e) {
  const ButtonWidget* b = e ? e->buttonWidget() : nullptr;
  return b != nullptr && b->showsTappables() && b->enabled();
}

// The keys of the focus; the moving ones repeat while held, the others
// (a tap, Escape) are made once however long they are held.
constexpr std::pair<SDL_Keycode, Key> kMovingKeys[] = {
    {SDLK_UP, Key::Up}, {SDLK_DOWN, Key::Down}, {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right}};
constexpr std::pair<SDL_Keycode, Key> kOnceKeys[] = {{SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
                                                     {SDLK_SPACE, Key::Space},  {SDLK_ESCAPE, Key::Escape},
                                                     {SDLK_h, Key::H},          {SDLK_0, Key::Slot10},
                                                     {SDLK_KP_0, Key::Slot10}};

std::optional<Key> focusKey(const SDL_Keysym& k, bool repeat) {
  if (k.sym == SDLK_TAB) return (k.mod & KMOD_SHIFT) != 0 ? Key::ShiftTab : Key::Tab;
  for (const auto& [sym, key] : kMovingKeys) {
    if (sym == k.sym) return key;
  }
  if (repeat) return std::nullopt;
  for (const auto& [sym, key] : kOnceKeys) {
    if (sym == k.sym) return key;
  }
  const auto slot = [](int n) { return static_cast<Key>(static_cast<int>(Key::Slot1) + n); };
  if (k.sym >= SDLK_1 && k.sym <= SDLK_9) return slot(k.sym - SDLK_1);
  if (k.sym >= SDLK_KP_1 && k.sym <= SDLK_KP_9) return slot(k.sym - SDLK_KP_1);
  return std::nullopt;
}

}  // namespace

void SdlGame::pointerDown(std::int64_t pointer, float x, float y) {
  for (const auto& [p, e] : pressed_) {
    if (p != pointer) continue;
    hold(e, false);
    if (showsTappables(e)) host_->focus().holdTappables(false);
  }
  std::erase_if(pressed_, [pointer](const auto& p) { return p.first == pointer; });
  if (SceneElement* e = hit(x, y)) {
    pressed_.emplace_back(pointer, e);
    // Shows at once that the press landed, before the release runs it.
    hold(e, true);
    if (showsTappables(e)) host_->focus().holdTappables(true);
  }
}

bool SdlGame::hoverAt(std::optional<Vec2> at) {
  mouse_ = at;
  SceneElement* over = at ? hit(at->x, at->y) : nullptr;
  ButtonWidget* button = over && over->shownInTree() ? over->buttonWidget() : nullptr;
  if (button == hovered_) return false;
  if (hovered_) hovered_->setHovered(false);
  hovered_ = button;
  if (hovered_) hovered_->setHovered(true);
  return true;
}

// A press counts when it is released over the element it began on, as a
// player expects of a button: sliding off cancels it.
void SdlGame::pointerUp(std::int64_t pointer, float x, float y) {
  auto it =
      std::find_if(pressed_.begin(), pressed_.end(), [pointer](const auto& p) { return p.first == pointer; });
  if (it == pressed_.end()) return;
  SceneElement* began = it->second;
  pressed_.erase(it);
  hold(began, false);
  if (showsTappables(began)) host_->focus().holdTappables(false);
  if (hit(x, y) == began) tap(began);
}

void SdlGame::handle(const SDL_Event& ev) {
  const Vec2 v = host_->scene().virtualSize();
  switch (ev.type) {
    case SDL_QUIT:
      // Closing the window leaves as the quit panel's yes does.
      if (!system_->quitRequested()) game().close();
      break;
    case SDL_KEYDOWN:
      if (auto key = focusKey(ev.key.keysym, ev.key.repeat != 0)) host_->keyDown(*key);
      if (ev.key.repeat != 0) break;
      if (ev.key.keysym.sym == SDLK_AC_BACK) backPending_ = true;
      if (ev.key.keysym.sym == SDLK_F11) window_->toggleFullscreen();
      break;
    case SDL_KEYUP:
      if (ev.key.keysym.sym == SDLK_h) host_->keyUp(Key::H);
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which != SDL_TOUCH_MOUSEID) {
        hoverAt(Vec2{static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)});
      }
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_LEAVE) hoverAt(std::nullopt);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events too; their mouse echo is dropped.
      if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
        pointerDown(-1, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
        pointerUp(-1, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      }
      break;
    case SDL_FINGERDOWN:
      // With a logical size set, SDL gives finger positions as fractions of
      // the virtual screen.
      pointerDown(static_cast<std::int64_t>(ev.tfinger.fingerId), ev.tfinger.x * v.x, ev.tfinger.y * v.y);
      break;
    case SDL_FINGERUP:
      pointerUp(static_cast<std::int64_t>(ev.tfinger.fingerId), ev.tfinger.x * v.x, ev.tfinger.y * v.y);
      break;
    default:
      if (pads_) pads_->handle(ev, *host_);
      break;
  }
}

bool SdlGame::pollPads() {
  if (pads_ && pads_->count() > 0) SDL_PumpEvents();
  return inputArrived_;
}

int SdlGame::watchEvent(void* self, SDL_Event* event) {
  auto* g = static_cast<SdlGame*>(self);
  g->inputArrived_ = true;
  g->handle(*event);
  return 0;
}

void SdlGame::click(int x, int y) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.windowID = SDL_GetWindowID(window_->window());
    ev.button.which = 0;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = x;
    ev.button.y = y;
    SDL_PushEvent(&ev);
  }
}

std::optional<SDL_Point> SdlGame::windowPointOf(const platform::Element* element) const {
  const auto* e = dynamic_cast<const SceneElement*>(element);
  if (e == nullptr) return std::nullopt;
  const Vec2 v = host_->scene().virtualSize();
  const Vec2 p = e->worldTransform().apply({0, 0});
  int wx = 0;
  int wy = 0;
  SDL_RenderLogicalToWindow(window_->renderer(), v.x / 2 + p.x, v.y / 2 - p.y, &wx, &wy);
  return SDL_Point{wx, wy};
}

// Mouse moves that leave the hover where it was are taken off the queue
// here; true when some other event waits, or a move changed the hover.
bool SdlGame::inputWaiting() {
  SDL_PumpEvents();
  SDL_Event ev;
  bool changed = false;
  while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION) > 0) {
    if (ev.motion.which == SDL_TOUCH_MOUSEID) continue;
    changed |= hoverAt(Vec2{static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)});
  }
  return changed || SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

}  // namespace wobblix::engine::sdl
