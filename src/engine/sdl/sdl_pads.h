// sdl_pads.h -- gamepads through SDL's game controller API, mapped onto the
// keys of the focus; pads plugged in and out during play
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/game_host.h"

namespace wobblix::engine::sdl {

// The D-pad or the left stick moves the focus, A taps, B is back, Start
// opens the leave-level or the quit panel (the back key's panel), a
// shoulder button held shows every tappable spot. Every pad plugged in
// drives the same focus.
class GamePads {
 public:
  // Starts SDL's game controller subsystem; without it (no joystick
  // support in this SDL) no pad ever arrives and play goes on.
  GamePads();
  ~GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;

  // Takes the pads' events (true when the event was one): a pad added is
  // opened, a pad removed is closed, its buttons and stick reach the host.
  bool handle(const SDL_Event& event, GameHost& host);
  [[nodiscard]] std::size_t count() const { return pads_.size(); }

  // How far the stick must lean to move the focus one step, and how far
  // back it must come before it moves it again (out of 32767).
  static constexpr int kStickPush = 20000;
  static constexpr int kStickRest = 10000;

 private:
  struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    int leanX = 0;  // -1, 0 or 1: the stick's last step, until it rests
    int leanY = 0;
    int shoulders = 0;  // shoulder buttons held
  };
  Pad* find(SDL_JoystickID id);
  void add(int deviceIndex);
  void close(SDL_JoystickID id, GameHost& host);
  static void lean(int value, int* lean, Key less, Key more, GameHost& host);

  bool started_ = false;
  std::vector<Pad> pads_;
};

}  // namespace wobblix::engine::sdl
