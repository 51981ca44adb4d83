// json_file.cpp -- reading an asset file and parsing it as JSON
#include "engine/json_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace wobblix::engine {

bool readTextFile(const std::string& path, std::string* text, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    if (error) *error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  *text = std::move(buffer).str();
  return true;
}

namespace {

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax
// error while parsing value - ..." -> the part after the exception's id, which
// already names the line and column.
std::string withoutId(const char* what) {
  std::string s = what;
  const std::size_t close = s.find("] ");
  return close == std::string::npos ? s : s.substr(close + 2);
}

}  // namespace

bool parseJson(std::string_view text, nlohmann::json* out, std::string* fault) {
  try {
    *out = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    if (fault) *fault = "bad JSON: " + withoutId(e.what());
    return false;
  }
}

}  // namespace wobblix::engine
