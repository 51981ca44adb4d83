// engine_documents_test.cpp -- documents beside the settings: both backends, names, setting aside
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/file_documents.h"
#include "engine/file_store.h"
#include "engine/memory_documents.h"
#include "engine_test_util.h"

namespace wobblix::engine {
namespace {

namespace fs = std::filesystem;
using platform::Documents;
using testing::readText;
using testing::TempDir;
using testing::writeText;

// Runs the Documents contract on the memory and the file backend with the same tests, then checks
// on a temporary folder what only files can show. Each Backend brings a factory, and the
// EveryBackend fixture calls it with its own folder. FileDocuments writes off the caller's thread,
// so a test that looks at the disk directly first calls flush() or lets the object end, while a
// read through the documents already sees the waiting writes.
struct Backend {
  const char* name;
  std::function<std::unique_ptr<Documents>(const TempDir&)> make;
};

class EveryBackend : public ::testing::TestWithParam<Backend> {
 protected:
  // Must stay above docs: members are built in this order and destroyed in reverse, so the folder
  // exists before the backend is made and outlives its last writes.
  TempDir dir;
  std::unique_ptr<Documents> docs = GetParam().make(dir);
};

TEST_P(EveryBackend, WritesReadsReplacesAndRemoves) {
  std::string text;
  std::string why;
  // A name never written is Missing, which callers can tell from Unreadable.
  EXPECT_EQ(docs->read("resume.json", &text, &why), Documents::ReadResult::Missing);
  ASSERT_TRUE(docs->write("resume.json", "{\"a\": 1}", &why)) << why;
  ASSERT_EQ(docs->read("resume.json", &text, &why), Documents::ReadResult::Found);
  EXPECT_EQ(text, "{\"a\": 1}");
  ASSERT_TRUE(docs->write("resume.json", "x", &why));
  ASSERT_EQ(docs->read("resume.json", &text, &why), Documents::ReadResult::Found);
  EXPECT_EQ(text, "x");
  EXPECT_TRUE(docs->remove("resume.json"));
  EXPECT_EQ(docs->read("resume.json", &text, &why), Documents::ReadResult::Missing);
  EXPECT_TRUE(docs->remove("resume.json"));  // nothing left is no failure
}

TEST_P(EveryBackend, SettingAsideKeepsTheBytesUnderANewName) {
  std::string why;
  // The explicit length of 12 keeps the zero byte and what follows it; without it the string would
  // end after nine characters.
  const std::string bytes("{\"level\":\0 2", 12);
  ASSERT_TRUE(docs->write("resume.json", bytes, &why));
  const std::string aside = docs->setAside("resume.json", &why);
  ASSERT_FALSE(aside.empty()) << why;
  // Searched for anywhere in the answer, because the file backend returns a path and not a bare
  // name.
  EXPECT_NE(aside.find("resume.json.corrupt-"), std::string::npos) << aside;
  std::string text;
  EXPECT_EQ(docs->read("resume.json", &text, &why), Documents::ReadResult::Missing);
  // A second one set aside in the same second does not overwrite the first.
  ASSERT_TRUE(docs->write("resume.json", "second", &why));
  const std::string aside2 = docs->setAside("resume.json", &why);
  ASSERT_FALSE(aside2.empty());
  EXPECT_NE(aside, aside2);
  EXPECT_TRUE(docs->setAside("resume.json", &why).empty());  // nothing to set aside
}

// The memory backend ignores the folder it is offered. The name ends up in the test's name.
INSTANTIATE_TEST_SUITE_P(
    Documents, EveryBackend,
    ::testing::Values(Backend{"Memory", [](const TempDir&) { return std::make_unique<MemoryDocuments>(); }},
                      Backend{"File",
                              [](const TempDir& d) { return std::make_unique<FileDocuments>(d.path()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileDocuments, KeepsEachDocumentInItsOwnFileBesideTheSettings) {
  TempDir dir;
  FileStore store(dir.file("settings.json"), [](std::string_view) {});
  store.setInt("Lvl1", 1);
  FileDocuments docs(dir.path());
  std::string why;
  ASSERT_TRUE(docs.write("resume.json", "{}", &why));
  // Waits for the write, since the next line reads the file past the documents.
  docs.flush();
  EXPECT_EQ(readText(dir.file("resume.json")), "{}");
  EXPECT_EQ(readText(dir.file("settings.json")).find("\"Lvl1\": 1") != std::string::npos, true);
  // No temporary file is left behind.
  int files = 0;
  // The two are resume.json and settings.json; a leftover temporary would make three.
  for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);
  const std::string aside = docs.setAside("resume.json", &why);
  EXPECT_EQ(fs::path(aside).parent_path(), fs::path(dir.path()));
  EXPECT_EQ(readText(aside), "{}");
}

TEST(FileDocuments, RefusesNamesThatLeaveTheFolder) {
  TempDir dir;
  // The documents live one folder down, so "../settings.json" would land in the outer folder,
  // where the last check looks for it.
  fs::create_directories(dir.file("in"));
  FileDocuments docs(dir.file("in"));
  std::string why;
  std::string text;
  // The length of 3 keeps the zero byte inside the last name, which would otherwise be plain "a".
  const std::string names[] = {"", ".", "..", "../settings.json", "a/b", std::string("a\0b", 3)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(docs.write(name, "x", &why));
    // A refused name reads as Unreadable and not as Missing.
    EXPECT_EQ(docs.read(name, &text, &why), Documents::ReadResult::Unreadable);
    EXPECT_TRUE(docs.setAside(name, &why).empty());
  }
  EXPECT_FALSE(fs::exists(dir.file("settings.json")));
}

TEST(FileDocuments, SomethingThatIsNotAFileIsUnreadableNotMissing) {
  TempDir dir;
  fs::create_directories(dir.file("resume.json"));
  FileDocuments docs(dir.path());
  std::string text;
  std::string why;
  EXPECT_EQ(docs.read("resume.json", &text, &why), Documents::ReadResult::Unreadable);
  EXPECT_FALSE(why.empty());
}

TEST(FileDocuments, WritesWaitingAreReplacedByTheLatestAndAllLandBeforeARead) {
  TempDir dir;
  std::string text;
  std::string why;
  {
    FileDocuments docs(dir.path());
    // Written without a flush, so the read has to wait for the newest text, "199", and may not
    // return an older one from the disk.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(docs.write("resume.json", std::to_string(i), &why));
    ASSERT_EQ(docs.read("resume.json", &text, &why), Documents::ReadResult::Found);
    EXPECT_EQ(text, "199");
    ASSERT_TRUE(docs.write("resume.json", "last", &why));
  }  // the end of the documents finishes their writes
  EXPECT_EQ(readText(dir.file("resume.json")), "last");
  FileDocuments docs(dir.path());
  // The write may still be waiting when the removal comes, and it must not bring the file back
  // afterwards.
  ASSERT_TRUE(docs.write("resume.json", "dropped", &why));
  EXPECT_TRUE(docs.remove("resume.json"));
  docs.flush();
  EXPECT_FALSE(fs::exists(dir.file("resume.json")));
}

TEST(FileDocuments, AFailedWriteSaysWhyAndLeavesNothingBehind) {
  TempDir dir;
  // The folder is not empty, so renaming a file onto it fails too.
  fs::create_directories(dir.file("resume.json/inside"));  // cannot be replaced by a file
  FileDocuments docs(dir.path());
  std::string why;
  // Written off the caller's thread: the failure is told by the next write.
  docs.write("resume.json", "new", &why);
  docs.flush();
  EXPECT_FALSE(docs.write("resume.json", "newer", &why));
  EXPECT_FALSE(why.empty());
  docs.flush();
  EXPECT_TRUE(fs::is_directory(dir.file("resume.json/inside")));
  int entries = 0;
  // Counts folders as well: the one entry is resume.json itself, and a temporary file left by a
  // failed write would be the second.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace wobblix::engine
