// main.cpp -- the wobblix executable: hands the command line to the front
#include "app/front.h"

int main(int argc, char** argv) { return wobblix::app::runFront(argc, argv); }
