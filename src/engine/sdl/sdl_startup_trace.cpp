// sdl_startup_trace.cpp -- the start-up's and the first frames' lines on stderr
#include "engine/sdl/sdl_startup_trace.h"

#include <cstdio>
#include <cstdlib>

namespace wobblix::engine::sdl {

namespace {

// Taken when the program's statics are made, as near to the process start
// as the program itself can see.
const auto kProgramStart = std::chrono::steady_clock::now();

double msSince(std::chrono::steady_clock::time_point since, std::chrono::steady_clock::time_point now) {
  return std::chrono::duration<double, std::milli>(now - since).count();
}

double msSinceStart() {
  return msSince(kProgramStart, std::chrono::steady_clock::now());
}

long long monotonicNs(std::chrono::steady_clock::time_point at) {
  return static_cast<long long>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count());
}

}  // namespace

StartupTrace::StartupTrace() : on_(std::getenv("WOBBLIX_TRACE") != nullptr) {
  if (on_) stepStart_ = msSinceStart();
}

void StartupTrace::step(const char* name) {
  if (!on_) return;
  const double now = msSinceStart();
  std::fprintf(stderr, "wobblix: start-up %-28s %6.1f ms (at %.1f ms)\n", name, now - stepStart_, now);
  stepStart_ = now;
}

double StartupTrace::now() const {
  return on_ ? msSinceStart() : 0;
}

void StartupTrace::firstFrameStep(double since) const {
  if (!on_) return;
  std::fprintf(stderr, "wobblix: start-up %-28s %6.1f ms\n", "frame step before drawing",
               msSinceStart() - since);
}

void StartupTrace::firstDraw(double since, std::size_t made, std::size_t postponed) const {
  if (!on_) return;
  std::fprintf(stderr, "wobblix: start-up %-28s %6.1f ms (%zu textures made, %zu left for the next frame)\n",
               "first draw", msSinceStart() - since, made, postponed);
}

// The monotonic clock's reading goes with the first lines, so a launcher
// that noted the same clock before starting the process can tell the whole
// start-up, loading the program included.
void StartupTrace::presented(bool first, bool complete, const std::string& rendererName, bool fullscreen) {
  if (!on_) return;
  const auto now = std::chrono::steady_clock::now();
  if (first) {
    std::fprintf(stderr, "wobblix: first frame %.1f ms after start (%s renderer, %s, monotonic %lld ns)\n",
                 msSince(kProgramStart, now), rendererName.c_str(), fullscreen ? "full screen" : "windowed",
                 monotonicNs(now));
  }
  if (complete) {
    std::fprintf(stderr, "wobblix: first complete frame %.1f ms after start (monotonic %lld ns)\n",
                 msSince(kProgramStart, now), monotonicNs(now));
  }
}

void StartupTrace::showing(int level) {
  if (on_ && level != 0 && level != shownLevel_ && lastTap_ != std::chrono::steady_clock::time_point{}) {
    std::fprintf(stderr, "wobblix: level %d first frame %.1f ms after its start button\n", level,
                 msSince(lastTap_, std::chrono::steady_clock::now()));
  }
  shownLevel_ = level;
}

}  // namespace wobblix::engine::sdl
