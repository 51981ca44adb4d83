// app_dump_level_test.cpp -- `wobblix dump-level N` as modders and tools read it
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Runs the built executable's dump-level command through a shell and checks what a tool would see:
// the exit status and the JSON on standard output. The tests start with wobblix(), which captures
// both, and parse the text into an ordered document. cell() then looks up single cells by key.
struct Finished {
  int status = -1;
  std::string out;
};

// The arguments reach the shell unquoted, so it splits them at spaces. Status stays -1 if the pipe
// cannot be opened or the shell does not exit normally.
Finished wobblix(const std::string& args) {
  Finished r;
  const std::string cmd = std::string(WOBBLIX_BINARY) + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[65536];
  std::size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // Reading to end of file first lets the child write everything; pclose then waits for it and
  // returns a wait status that still needs decoding.
  const int s = pclose(p);
  r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return r;
}

// The result points into doc, so doc must outlive it; null means no cell has that key.
const nlohmann::ordered_json* cell(const nlohmann::ordered_json& doc, const std::string& key) {
  for (const auto& c : doc["cells"]) {
    if (c["cellKey"] == key) return &c;
  }
  return nullptr;
}

TEST(DumpLevel, Level1AsBuilt) {
  const Finished r = wobblix("dump-level 1");
  ASSERT_EQ(r.status, 0);
  const auto doc = nlohmann::ordered_json::parse(r.out);
  EXPECT_EQ(doc["level"], 1);
  ASSERT_EQ(doc["cells"].size(), 54U);
  EXPECT_EQ(doc["cells"][0]["cellKey"], "000-1");
  EXPECT_EQ(doc["cells"][53]["cellKey"], "078");
  EXPECT_EQ(doc["flags"].size(), 17U);
  EXPECT_EQ(doc["flags"][4], nlohmann::ordered_json::array({"1-замок_открытый", true}));
  EXPECT_EQ(doc["keyPoints"][0], nlohmann::ordered_json::array({"003", false}));

  // Every field of a cell, in the record's order, after its key.
  const std::vector<std::string> fields = {
      "cellKey",        "links",   "texture",     "showSkin", "items",       "activeItem",
      "events",         "think",   "thinkNoFlag", "thinkPos", "thinkPosStr", "end",
      "localizedItems", "clocker", "lift",        "sound",    "soundLoop",   "key",
      "help",           "check",   "Out",         "In",       "eventsDic"};
  // ordered_json keeps the order of the text, where plain json would sort the keys and hide a
  // reordering.
  std::vector<std::string> got;
  for (const auto& [k, v] : doc["cells"][0].items()) got.push_back(k);
  EXPECT_EQ(got, fields);

  const auto* c007 = cell(doc, "007");
  ASSERT_NE(c007, nullptr);
  const auto& left = (*c007)["links"][0];
  EXPECT_EQ(left["action"], "налево");
  EXPECT_EQ(left["target"], "009");
  // The parsed numbers are doubles, so a float widened before printing, about -0.60000002, would
  // not match.
  EXPECT_EQ(left["pos"], nlohmann::ordered_json::array({-1, -0.6}));
  EXPECT_TRUE(left["sound"].is_null()) << "an unwritten string is null";
  EXPECT_TRUE(left["flags"].is_null()) << "an unwritten list is null";
  EXPECT_EQ((*c007)["links"][3]["itemNameUse"], "1-мяч");
  EXPECT_EQ((*c007)["activeItem"]["flag"], "ящик выдвинул");
  EXPECT_EQ((*c007)["think"], "1-ключ");
  EXPECT_TRUE((*c007)["clocker"].is_null());

  const auto* c009 = cell(doc, "009");
  ASSERT_NE(c009, nullptr);
  EXPECT_TRUE((*c009)["events"].is_null());
  EXPECT_EQ((*cell(doc, "041"))["Out"], nlohmann::ordered_json::array({"012-2b"}));
  EXPECT_EQ((*cell(doc, "078"))["end"], "end");
}

TEST(DumpLevel, EveryLevelDumps) {
  // Indexed by level minus one: level 3 reads cells[2], 110.
  const std::size_t cells[] = {54, 42, 110, 126};
  for (int lvl = 1; lvl <= 4; ++lvl) {
    const Finished r = wobblix("dump-level " + std::to_string(lvl));
    ASSERT_EQ(r.status, 0) << lvl;
    EXPECT_EQ(nlohmann::ordered_json::parse(r.out)["cells"].size(), cells[lvl - 1]) << lvl;
  }
  const auto l4 = nlohmann::ordered_json::parse(wobblix("dump-level 4").out);
  // Comparing the dumped text checks the key order too.
  EXPECT_EQ((*cell(l4, "233"))["eventsDic"].dump(), R"({"key":"336","changeTo":"336-2"})");
}

TEST(DumpLevel, RefusesOtherNumbers) {
  // "12" starts with a valid digit yet must be refused whole; "" leaves the command without a
  // number.
  for (const char* bad : {"0", "5", "x", "12", ""}) {
    const Finished r = wobblix(std::string("dump-level ") + bad);
    EXPECT_EQ(r.status, 2) << "dump-level " << bad;
    EXPECT_TRUE(r.out.empty()) << bad;
  }
}

}  // namespace
