// platform_json_reader_test.cpp -- every way a JSON reader can stop ends in one fault naming the file
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/json_reader.h"

namespace wobblix::platform {
namespace {

using nlohmann::json;

// Each case gives a fresh JsonReader a text to parse and, if that succeeds, a body to run on the
// document. The outcome is compared with the whole message, in the caller's error string and in
// the stored fault alike.
TEST(JsonReader, EachWayOfStoppingTellsOneFaultNamingTheFile) {
  const struct {
    const char* name;
    const char* text;
    JsonParse how;
    std::function<void(const json&)> body;
    const char* message;
  } cases[] = {
      {"syntax",
       "{\n  \"a\": }",
       {},
       nullptr,
       "f.json: bad JSON: parse error at line 2, column 8: syntax error while parsing value - unexpected "
       "'}'; "
       "expected '[', '{', or a literal"},
      {"the reader's own words", "{}", {.notJson = "not valid JSON"}, nullptr, nullptr},
      {"a comment where none is allowed",
       "// x\n{}",
       {.comments = false, .notJson = "not valid JSON"},
       nullptr,
       "f.json: not valid JSON: parse error at line 1, column 1: syntax error while parsing value - invalid "
       "literal; last read: '/'"},
      {"a refusal deep inside",
       "{\"a\": 1}",
       {},
       [](const json&) { refuse("'a' must be a name"); },
       "f.json: 'a' must be a name"},
      // A value of the wrong kind met by a reader that did not check: told,
      // not thrown past the reader, and without the library's id.
      {"the library's own",
       "{\"a\": 1}",
       {},
       [](const json& d) { (void)d.at("a").get<std::string>(); },
       "f.json: type must be string, but is number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    JsonReader file("f.json", &error);
    json doc;
    // A failed parse short-circuits, so the body never sees a document that was not read. Cases
    // without a body still go through read(), and the inner check keeps an empty std::function
    // from being called, which would throw.
    const bool ok = file.parse(c.text, &doc, c.how) && file.read([&] {
      if (c.body) c.body(doc);
    });
    if (c.message == nullptr) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(error, "");
      EXPECT_FALSE(file.fault().has_value());
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, c.message);
    // Must hold before the fault is dereferenced; a failure ends the whole test, later cases
    // included.
    ASSERT_TRUE(file.fault().has_value());
    EXPECT_EQ(file.fault()->file, "f.json");
    EXPECT_EQ(file.fault()->message(), c.message);
  }
}

TEST(JsonReader, WithoutAnErrorTextTheFaultIsStillKept) {
  JsonReader file("settings.json", nullptr);
  json doc;
  // The text ends after three characters, so the error is reported at column 4.
  EXPECT_FALSE(file.parse("[1,", &doc, {.comments = false}));
  ASSERT_TRUE(file.fault().has_value());
  // Only the start is compared, leaving the library's wording free; what carries no file name,
  // unlike message().
  EXPECT_EQ(file.fault()->what.rfind("bad JSON: parse error at line 1, column 4", 0), 0u)
      << file.fault()->what;
}

}  // namespace
}  // namespace wobblix::platform
