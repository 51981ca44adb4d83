// sdl_pads.cpp -- gamepads through SDL's game controller API
#include "engine/sdl/sdl_pads.h"

#include <algorithm>
#include <utility>

namespace wobblix::engine::sdl {

namespace {

// B is Escape: an open panel's "no", else the back key.
constexpr std::pair<SDL_GameControllerButton, Key> kPadKeys[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
    {SDL_CONTROLLER_BUTTON_A, Key::Enter},        {SDL_CONTROLLER_BUTTON_B, Key::Escape},
};

}  // namespace

GamePads::GamePads() {
  // SDL's default keeps a pad on the desk from playing while the window is
  // in the background.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // The pads plugged in already: their "added" events may reach an event
  // watch while this object is still being made, before anyone can hand
  // them on.
  for (int i = 0; started_ && i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) add(i);
  }
}

void GamePads::add(int deviceIndex) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (c == nullptr) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (find(id) != nullptr) {
    SDL_GameControllerClose(c);  // opened twice, counted once
  } else {
    pads_.push_back({c, id});
  }
}

GamePads::~GamePads() {
  for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

GamePads::Pad* GamePads::find(SDL_JoystickID id) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  return it == pads_.end() ? nullptr : &*it;
}

void GamePads::close(SDL_JoystickID id, GameHost& host) {
  Pad* p = find(id);
  if (p == nullptr) return;
  // A pad pulled out with a shoulder held must not leave the spots shown.
  for (; p->shoulders > 0; --p->shoulders) host.focus().holdTappables(false);
  SDL_GameControllerClose(p->controller);
  std::erase_if(pads_, [id](const Pad& q) { return q.id == id; });
}

void GamePads::lean(int value, int* lean, Key less, Key more, GameHost& host) {
  if (*lean == 0 && (value <= -kStickPush || value >= kStickPush)) {
    *lean = value < 0 ? -1 : 1;
    host.keyDown(*lean < 0 ? less : more);
  } else if (*lean != 0 && value > -kStickRest && value < kStickRest) {
    *lean = 0;
  }
}

bool GamePads::handle(const SDL_Event& ev, GameHost& host) {
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED:
      add(ev.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      close(ev.cdevice.which, host);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* p = find(ev.cbutton.which);
      if (p == nullptr) return true;
      const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
      switch (ev.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
          if (!down && p->shoulders == 0) break;
          p->shoulders += down ? 1 : -1;
          host.focus().holdTappables(down);
          break;
        case SDL_CONTROLLER_BUTTON_START:
          if (down) host.pressBack();
          break;
        default:
          for (const auto& [button, key] : kPadKeys) {
            if (down && button == ev.cbutton.button) host.keyDown(key);
          }
          break;
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* p = find(ev.caxis.which);
      if (p == nullptr) return true;
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        lean(ev.caxis.value, &p->leanX, Key::Left, Key::Right, host);
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        lean(ev.caxis.value, &p->leanY, Key::Up, Key::Down, host);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace wobblix::engine::sdl
