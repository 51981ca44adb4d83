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

// One JSON file being read: every fault its reader finds is told once, as
// "<file>: <what>", the place in the file said in the what ("picture 'x'
// must be an object"), so each reader says only what is wrong and where.
class JsonFile {
 public:
  // `error` may be nullptr: the faults are then only counted as false.
  JsonFile(std::string_view name, std::string* error) : name_(name), error_(error) {}
  // Parses the file's text (comments allowed); false with the fault told.
  bool parse(std::string_view source, nlohmann::json* doc);
  // Tells the fault; always false, for `return file.fail(...)`.
  bool fail(std::string_view what);

 private:
  std::string_view name_;
  std::string* error_;
};

// A name read from a file, fit for a one-line message: control characters,
// quotes and backslashes escaped, and cut short (with "...") after 80 bytes.
std::string escapedName(std::string_view name);
// The same in single quotes.
std::string quotedName(std::string_view name);

}  // namespace wobblix::engine
