// json_file.h -- reading an asset file whole, for the JSON reader of src/platform
#pragma once

#include <string>

#include "platform/json_reader.h"

namespace wobblix::engine {

using platform::escapedName;
using platform::JsonReader;
using platform::quotedName;

// Reads a whole regular file (never blocking on a FIFO or device). On failure sets *error to "<path>: cannot
// read: <why>".
bool readTextFile(const std::string& path, std::string* text, std::string* error);

}  // namespace wobblix::engine
