// sdl_window.cpp -- opening the window and choosing its renderer
#include "engine/sdl/sdl_window.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace wobblix::engine::sdl {

namespace {

// A GL that Mesa runs on the CPU (llvmpipe, softpipe) is no hardware: SDL's
// own software renderer draws the same frames for less.
bool emulatedGl(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
  return name != nullptr &&
         (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
          std::strstr(name, "Software") != nullptr);
}

bool softwareDriver() {
  if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
      asked != nullptr && std::strcmp(asked, "software") == 0) {
    return true;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    return true;
#if defined(__linux__) && !defined(__ANDROID__)
  // No render node, no GPU: trying GL would only wake Mesa's CPU rasterizer
  // and its threads before we fall back anyway.
  std::error_code ec;
  if (!std::filesystem::exists("/dev/dri", ec)) return true;
#endif
  return false;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const WindowOptions& o, std::string* error) {
  std::unique_ptr<GameWindow> w(new GameWindow());
  w->software_ = o.software || softwareDriver();
  if (w->software_) {
    // Without this SDL may back the window surface with a GL texture, and
    // where GL itself is emulated on the CPU that costs threads and time.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  } else {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_.reset(SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                    o.height, flags));
  if (!w->window_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_.get(), 320, 180);
  if (!w->software_) {
    w->renderer_.reset(
        SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (w->renderer_ && emulatedGl(w->renderer_.get())) w->renderer_.reset();
    if (!w->renderer_) {
      w->software_ = true;
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    }
  }
  if (!w->renderer_) w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!w->renderer_) {
    if (error) *error = std::string("cannot make a renderer: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(w->renderer_.get(), &info);
  w->rendererName_ = info.name != nullptr ? info.name : "";
  w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_RenderSetLogicalSize(w->renderer_.get(), o.virtualWidth, o.virtualHeight);
  return w;
}

GameWindow::~GameWindow() {
  renderer_.reset();
  window_.reset();
}

bool GameWindow::fullscreen() const {
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GameWindow::toggleFullscreen() {
  SDL_SetWindowFullscreen(window_.get(), fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace wobblix::engine::sdl
