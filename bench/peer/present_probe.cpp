/* present_probe.cpp -- notes when an SDL2 program first shows a frame, the same
 * way for any program: preloaded (LD_PRELOAD), it wraps the calls that put a
 * frame on the screen (SDL_RenderPresent, SDL_UpdateWindowSurface and
 * SDL_UpdateWindowSurfaceRects, SDL_GL_SwapWindow) and prints to stderr the
 * monotonic clock at the first one, and at the first whose frame is not all
 * black (a program may present an empty frame before it has anything to
 * show). A launcher that read the same clock before starting the process
 * knows the whole start-up, loading the program included.
 *
 * Built and used by bench/measure_peer.py; nothing else links it.
 *
 *   present-probe: first present (monotonic N ns)
 *   present-probe: first picture (monotonic N ns)
 */
#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int presented;
int pictured;
long long lastCheck;

long long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

/* Samples of the frame every few pixels; any channel above a faint level
 * counts as a picture. */
int anything(const std::uint8_t* pixels, int w, int h, int pitch, int bytes) {
  if (pixels == NULL) return 0;
  for (int y = 0; y < h; y += 7) {
    const std::uint8_t* row = pixels + (std::size_t)y * (std::size_t)pitch;
    for (int x = 0; x < w; x += 7) {
      for (int b = 0; b < bytes && b < 3; ++b) {
        if (row[x * bytes + b] > 8) return 1;
      }
    }
  }
  return 0;
}

/* Looking costs a read of the frame: at most once every 5 ms. */
int worth_looking(void) {
  const long long t = now_ns();
  if (pictured || t - lastCheck < 5000000LL) return 0;
  lastCheck = t;
  return 1;
}

void note(int picture, long long t) {
  if (!presented) {
    presented = 1;
    std::fprintf(stderr, "present-probe: first present (monotonic %lld ns)\n", t);
  }
  if (picture && !pictured) {
    pictured = 1;
    std::fprintf(stderr, "present-probe: first picture (monotonic %lld ns)\n", t);
  }
}

void* next(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  if (f == NULL) {
    std::fprintf(stderr, "present-probe: %s not found\n", name);
    std::abort();
  }
  return f;
}

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  if (real == NULL) real = (void (*)(SDL_Renderer*))next("SDL_RenderPresent");
  int picture = 0;
  if (worth_looking()) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
      auto* buf = static_cast<std::uint8_t*>(std::malloc((std::size_t)w * (std::size_t)h * 4));
      if (buf != NULL && SDL_RenderReadPixels(renderer, NULL, SDL_PIXELFORMAT_ARGB8888, buf, w * 4) == 0)
        picture = anything(buf, w, h, w * 4, 4);
      std::free(buf);
    }
  }
  real(renderer);
  const long long t = now_ns();
  note(picture, t);
}

static int surface_picture(SDL_Window* window) {
  if (!worth_looking()) return 0;
  SDL_Surface* s = SDL_GetWindowSurface(window);
  if (s == NULL || SDL_MUSTLOCK(s)) return 0;
  return anything(static_cast<const std::uint8_t*>(s->pixels), s->w, s->h, s->pitch,
                  s->format->BytesPerPixel);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static int (*real)(SDL_Window*);
  if (real == NULL) real = (int (*)(SDL_Window*))next("SDL_UpdateWindowSurface");
  const int picture = surface_picture(window);
  const int r = real(window);
  const long long t = now_ns();
  note(picture, t);
  return r;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static int (*real)(SDL_Window*, const SDL_Rect*, int);
  if (real == NULL) real = (int (*)(SDL_Window*, const SDL_Rect*, int))next("SDL_UpdateWindowSurfaceRects");
  const int picture = surface_picture(window);
  const int r = real(window, rects, count);
  const long long t = now_ns();
  note(picture, t);
  return r;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
  static void (*real)(SDL_Window*);
  if (real == NULL) real = (void (*)(SDL_Window*))next("SDL_GL_SwapWindow");
  int picture = 0;
  if (worth_looking()) {
    /* glReadPixels of the back buffer, reached through SDL so the probe
     * links no GL library of its own. */
    typedef void (*ReadPixels)(int, int, int, int, unsigned, unsigned, void*);
    ReadPixels readPixels = (ReadPixels)SDL_GL_GetProcAddress("glReadPixels");
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (readPixels != NULL && w > 0 && h > 0) {
      auto* buf = static_cast<std::uint8_t*>(std::malloc((std::size_t)w * (std::size_t)h * 4));
      if (buf != NULL) {
        readPixels(0, 0, w, h, 0x1908 /* GL_RGBA */, 0x1401 /* GL_UNSIGNED_BYTE */, buf);
        picture = anything(buf, w, h, w * 4, 4);
      }
      std::free(buf);
    }
  }
  real(window);
  const long long t = now_ns();
  note(picture, t);
}

}  // extern "C"
