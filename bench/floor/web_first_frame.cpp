// web_first_frame.cpp -- the floor under the web game's start-up: a blank
// Emscripten SDL page, linked with the game's flags and libraries, that
// starts SDL as the game's page does (video, events, timer, a 1280 × 720
// canvas and its renderer) and presents one empty frame. What the game's
// page takes beyond this is its own.
//
// Built beside the page by cmake/web.cmake (build/web-build/floor/) and
// loaded by bench/measure_publish.mjs, which reads window.floorFrameAt: the
// page's clock at that frame, as window.wobblix.firstFrameAt is the game's.
#include <SDL.h>
#include <emscripten/emscripten.h>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) return 1;
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) return 1;
  SDL_RenderSetLogicalSize(renderer, 1280, 720);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  EM_ASM(window.floorFrameAt = performance.now(););
  return 0;
}
