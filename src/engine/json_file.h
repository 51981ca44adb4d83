// json_file.h -- reading an asset file and parsing it as JSON, with plain faults
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace wobblix::engine {

// Reads a whole regular file (never blocking on a FIFO or device). On failure sets *error to "<path>: cannot
// read: <why>".
bool readTextFile(const std::string& path, std::string* text, std::string* error);

// Parses JSON (comments allowed). On failure sets *fault to "bad JSON: parse
// error at line L, column C: <what>", without the file name.
bool parseJson(std::string_view text, nlohmann::json* out, std::string* fault);

// A name read from a file, fit for a one-line message: control characters,
// quotes and backslashes escaped, and cut short (with "...") after 80 bytes.
std::string escapedName(std::string_view name);
// The same in single quotes.
std::string quotedName(std::string_view name);

}  // namespace wobblix::engine
