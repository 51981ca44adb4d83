// json_reader.cpp -- parsing a JSON file and telling its one fault
#include "platform/json_reader.h"

namespace wobblix::platform {

std::string JsonFault::message() const {
  std::string m = file;
  m += ": ";
  m += what;
  return m;
}

void refuse(std::string what) {
  throw JsonFault{{}, std::move(what)};
}

std::string JsonReader::withoutId(std::string_view what) {
  const std::size_t close = what.find("] ");
  return std::string(close == std::string_view::npos ? what : what.substr(close + 2));
}

bool JsonReader::parse(std::string_view text, nlohmann::json* doc, const JsonParse& how) {
  try {
    *doc = nlohmann::json::parse(text.begin(), text.end(), how.callback, true, how.comments);
    return true;
  } catch (const nlohmann::json::exception& e) {
    // Not only syntax: a number too large for a double is refused here too.
    std::string what(how.notJson);
    what += ": ";
    what += withoutId(e.what());
    return fail(what);
  }
}

bool JsonReader::fail(std::string_view what) {
  fault_ = JsonFault{std::string(file_), std::string(what)};
  if (error_ != nullptr) *error_ = fault_->message();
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

}  // namespace wobblix::platform
