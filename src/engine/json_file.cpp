// json_file.cpp -- reading an asset file and parsing it as JSON
#include "engine/json_file.h"

#include "engine/durable_file.h"

namespace wobblix::engine {

bool readTextFile(const std::string& path, std::string* text, std::string* error) {
  std::string why;
  if (readPlayerFile(path, text, &why) == FileRead::Found) return true;
  if (error) *error = path + ": cannot read: " + why;
  return false;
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
  } catch (const nlohmann::json::exception& e) {
    // Not only syntax: a number too large for a double is refused here too.
    if (fault) *fault = "bad JSON: " + withoutId(e.what());
    return false;
  }
}

bool JsonFile::parse(std::string_view source, nlohmann::json* doc) {
  std::string fault;
  return parseJson(source, doc, &fault) || fail(fault);
}

bool JsonFile::fail(std::string_view what) {
  if (error_ != nullptr) {
    *error_ = name_;
    *error_ += ": ";
    *error_ += what;
  }
  return false;
}

// Built by appending: g++ 12 at -O3 takes "'" + std::string for an
// overlapping copy and fails the build under -Werror.
std::string quotedName(std::string_view name) {
  std::string quoted = "'";
  quoted += escapedName(name);
  quoted += '\'';
  return quoted;
}

std::string escapedName(std::string_view name) {
  constexpr std::size_t kLongest = 80;
  std::string_view shown = name.substr(0, kLongest);
  // Cut between characters, not inside one.
  if (shown.size() < name.size()) {
    while (!shown.empty() && (static_cast<unsigned char>(name[shown.size()]) & 0xC0) == 0x80) {
      shown.remove_suffix(1);
    }
  }
  std::string out;
  for (const char c : shown) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\'' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  if (shown.size() < name.size()) out += "...";
  return out;
}

}  // namespace wobblix::engine
