// sdl_first_frame.cpp -- the floor under the game's start-up: a program that
// loads the same SDL libraries, starts them as the game does (video, events,
// timer, the software renderer on a 1280 × 720 window, the mixer, the font
// library and the game's font) and presents one empty frame. What the game
// takes beyond this is its own.
//
// Built and run by bench/measure_startup.py; prints the monotonic clock at
// the presented frame, as the game does under WOBBLIX_TRACE.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <png.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  const char* font = argc > 1 ? argv[1] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) return 1;
  SDL_RenderSetLogicalSize(renderer, 1280, 720);
  TTF_Init();
  TTF_Font* f = TTF_OpenFont(font, 24);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
  IMG_Init(IMG_INIT_PNG);
  // Keeps libpng linked in, as the game has it.
  if (png_access_version_number() == 0) return 1;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::fprintf(stderr, "floor: first frame (monotonic %lld ns)\n",
               static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  if (f != nullptr) TTF_CloseFont(f);
  Mix_CloseAudio();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
