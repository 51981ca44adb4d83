// front.h -- the command-line front: `wobblix`, `wobblix console`, tools
#pragma once

namespace wobblix::app {

// Parses the command line and runs the chosen front. Returns the exit status.
int runFront(int argc, char** argv);

}  // namespace wobblix::app
