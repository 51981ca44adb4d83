// fuzz_support.h -- what the fuzz targets share: a scratch folder and the checks on a refusal
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace wobblix::fuzz {

// A folder of the target's own for the whole run, removed at exit. The name
// is never destroyed, so the exit handler can still read it.
inline const std::string& scratch() {
  static const std::string* dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "wobblix-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    auto* name = new std::string(std::move(pattern));
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch(), ec);
    });
    return name;
  }();
  return *dir;
}

inline void writeFile(const std::string& path, const char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

// A refusal is one clear line that names the file.
inline void checkRefusal(std::string_view message, std::string_view file) {
  if (message.empty() || message.find('\n') != std::string_view::npos ||
      message.find(file) == std::string_view::npos) {
    std::fprintf(stderr, "bad refusal message: \"%.*s\"\n", static_cast<int>(message.size()), message.data());
    std::abort();
  }
}

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace wobblix::fuzz
