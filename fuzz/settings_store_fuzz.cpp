// settings_store_fuzz.cpp -- the settings file the store keeps the player's progress in
//
// A file the store cannot use is moved aside whole, with one log line, and
// the store starts empty; a file it can use comes back unchanged after a save,
// and saving what was read back writes the very same bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/file_store.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;
using wobblix::engine::FileStore;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wobblix;
  const fs::path dir = fs::path(fuzz::scratch()) / "store";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const std::string path = (dir / "settings.json").string();
  fuzz::writeFile(path, reinterpret_cast<const char*>(data), size);

  std::vector<std::string> log;
  {
    FileStore store(path, [&log](std::string_view line) { log.emplace_back(line); });
    std::size_t files = 0;
    std::string aside;
    for (const auto& e : fs::directory_iterator(dir)) {
      ++files;
      if (e.path().filename() != "settings.json") aside = e.path().string();
    }
    if (!aside.empty()) {
      // Set aside: nothing of the player's file may be lost.
      if (log.size() != 1 || files != 1 || !store.entries().empty())
        fuzz::fail("a refused file was not set aside alone");
      if (readAll(aside) != std::string(reinterpret_cast<const char*>(data), size)) {
        fuzz::fail("the file set aside differs from the player's file");
      }
      fuzz::checkRefusal(log.front(), "settings.json");
      return 0;
    }
    if (!log.empty()) fuzz::fail("an accepted file was logged about");
    const auto before = store.entries();
    store.setInt("Lvl1", 1);
    auto expected = before;
    expected.insert_or_assign("Lvl1", std::int64_t{1});
    const std::string written = readAll(path);
    if (written != FileStore::encode(expected)) fuzz::fail("a save wrote other bytes than the store holds");
    FileStore again(path, [&log](std::string_view line) { log.emplace_back(line); });
    if (!log.empty() || again.entries() != expected) fuzz::fail("a saved store did not read back as it was");
    // The same store saved again writes the same bytes: nothing drifts from
    // one run of the game to the next.
    again.setInt("Lvl1", 1);
    if (readAll(path) != written) fuzz::fail("a round trip changed the bytes of the file");
  }
  return 0;
}
