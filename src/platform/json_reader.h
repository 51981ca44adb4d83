// json_reader.h -- the one way a JSON file is read: parsed, checked, and its
// first fault told once as "<file>: <what>"
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace wobblix::platform {

// What is wrong with a JSON file and where: `file` names it, `what` says the
// fault with its place in the file ("picture 'x' must be an object", "parse
// error at line 2, column 16: ..."), so each reader says only what and where.
struct JsonFault {
  std::string file;
  std::string what;
  [[nodiscard]] std::string message() const;
};

// Stops a reader deep in a document; JsonReader::read adds the file's name.
[[noreturn]] void refuse(std::string what);

// How a text is parsed.
struct JsonParse {
  // Strict: one document and nothing else, what the game writes itself;
  // else comments are allowed, in what people edit by hand.
  bool comments = true;
  // The fault's first words when the text is not JSON; the parser's own
  // (the line, the column, what it met) follow.
  std::string_view notJson = "bad JSON";
  // When given, sees every parse event (a reader counting keys, say).
  nlohmann::json::parser_callback_t callback = nullptr;
};

// One JSON file being read. Every reader, whether it checks step by step
// (`return file.fail(...)`) or throws from deep inside (`refuse(...)` under
// `read`), ends with the same fault.
class JsonReader {
 public:
  // `error` may be nullptr: the fault is then only kept in fault().
  JsonReader(std::string_view file, std::string* error) : file_(file), error_(error) {}

  // Parses the whole text; false with the fault told ("bad JSON: parse
  // error at line 2, column 16: ...").
  bool parse(std::string_view text, nlohmann::json* doc, const JsonParse& how = {});
  // Tells the fault; always false, for `return file.fail(...)`.
  bool fail(std::string_view what);
  // Runs a reader that may refuse (or meet a value of the wrong kind); false
  // with its fault told.
  template <class Body>
  bool read(Body&& body) {
    try {
      body();
      return true;
    } catch (const JsonFault& f) {
      return fail(f.what);
    } catch (const nlohmann::json::exception& e) {
      return fail(withoutId(e.what()));
    }
  }

  [[nodiscard]] const std::optional<JsonFault>& fault() const { return fault_; }

  // "[json.exception.parse_error.101] parse error at ..." -> "parse error at
  // ...": the id tells a player nothing, the rest names the line and column.
  static std::string withoutId(std::string_view what);

 private:
  std::string_view file_;
  std::string* error_;
  std::optional<JsonFault> fault_;
};

// A name read from a file, fit for a one-line message: control characters,
// quotes and backslashes escaped, and cut short (with "...") after 80 bytes.
std::string escapedName(std::string_view name);
// The same in single quotes.
std::string quotedName(std::string_view name);

}  // namespace wobblix::platform
