// json_file.h -- reading an asset file and parsing it as JSON, with plain faults
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace wobblix::engine {

// Reads a whole file. On failure sets *error to "<path>: cannot read: <why>".
bool readTextFile(const std::string& path, std::string* text, std::string* error);

// Parses JSON (comments allowed). On failure sets *fault to "bad JSON: parse
// error at line L, column C: <what>", without the file name.
bool parseJson(std::string_view text, nlohmann::json* out, std::string* fault);

}  // namespace wobblix::engine
