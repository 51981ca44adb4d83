// sdl_test_support.h -- scratch folders and pixel checks for the desktop backend's tests
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/sdl/sdl_canvas.h"

namespace wobblix::testing {

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchDir {
 public:
  // The random number keeps apart runs that share the temporary folder, and the counter keeps
  // apart two folders of one process even if the random numbers were equal.
  explicit ScratchDir(const std::string& tag) {
    path_ =
        std::filesystem::temp_directory_path() /
        ("wobblix-" + tag + "-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    // The error_code overload reports failure without throwing a filesystem error, which would end
    // the program if it left a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would share the path, and whichever object died first would delete the folder under the
  // other.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  [[nodiscard]] std::string str() const { return path_.string(); }
  [[nodiscard]] std::string file(const std::string& rel) const { return (path_ / rel).string(); }

  void write(const std::string& rel, const std::vector<std::uint8_t>& bytes) const {
    // An ofstream does not create folders, so a nested name such as "a/b.bin" needs its parents
    // made first.
    std::filesystem::create_directories((path_ / rel).parent_path());
    std::ofstream out(path_ / rel, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void write(const std::string& rel, const std::string& text) const {
    write(rel, std::vector<std::uint8_t>(text.begin(), text.end()));
  }

 private:
  // A static inside an inline member function is one object for the whole program, so test sources
  // that include this header draw from the same count.
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path path_;
};

// Sum of the red, green and blue differences, with alpha left out: (10, 20, 30) against (13, 18,
// 30) gives 3 + 2 + 0 = 5.
inline int colourDistance(engine::sdl::Rgba a, engine::sdl::Rgba b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace wobblix::testing
