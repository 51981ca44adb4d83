// sdl_window.h -- the game's window and its renderer, with the virtual screen letterboxed in
#pragma once

#include <memory>
#include <string>

#include "engine/sdl/sdl_handles.h"

namespace wobblix::engine::sdl {

struct WindowOptions {
  std::string title = "Wobblix";
  int width = 1280;  // the window's first size, in screen pixels
  int height = 720;
  int virtualWidth = 1280;  // the layout's screen, letterboxed into the window
  int virtualHeight = 720;
  bool fullscreen = false;
  // The software renderer even where a hardware one exists. It is also
  // chosen on the offscreen and dummy video drivers, and when no hardware
  // renderer can be made.
  bool software = false;
};

// Needs SDL's video subsystem started. Resizable; F11 is the caller's to map
// to toggleFullscreen.
class GameWindow {
 public:
  // nullptr with *error set when no window or renderer can be made.
  static std::unique_ptr<GameWindow> open(const WindowOptions& options, std::string* error);

  [[nodiscard]] SDL_Window* window() const { return window_.get(); }
  [[nodiscard]] SDL_Renderer* renderer() const { return renderer_.get(); }
  [[nodiscard]] bool software() const { return software_; }
  // Whether presenting waits for the display, so the loop needs no pacing.
  [[nodiscard]] bool vsync() const { return vsync_; }
  [[nodiscard]] const std::string& rendererName() const { return rendererName_; }
  [[nodiscard]] bool fullscreen() const;
  void toggleFullscreen();

  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

 private:
  GameWindow() = default;

  // Declared first: the renderer goes before its window.
  WindowPtr window_;
  RendererPtr renderer_;
  bool software_ = false;
  bool vsync_ = false;
  std::string rendererName_;
};

}  // namespace wobblix::engine::sdl
