// front.cpp -- the command-line front
#include "app/front.h"

#include <cstdio>

namespace wobblix::app {

// Not built yet.
int runFront(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "wobblix: nothing to run yet\n");
  return 2;
}

}  // namespace wobblix::app
