// headless_system.h -- the system of a game with no window: it records what the game asks of the machine
#pragma once

#include <string>
#include <vector>

#include "engine/basic_system.h"

namespace wobblix::engine {

// A share sheet that keeps every share, for tests that install it.
class RecordingShareSheet final : public platform::ShareSheet {
 public:
  struct Share {
    std::string filePath;
    std::string subject;
    std::string text;
    std::vector<std::uint8_t> fileBytes;  // the file as it was when shared
  };
  void share(const std::string& filePath, const std::string& subject, const std::string& text) override;
  std::vector<Share> shares;
};

class HeadlessSystem final : public BasicSystem {
 public:
  // Makes a temporary-cache folder of its own, removed with the system.
  HeadlessSystem(EngineCore& core, const std::string& assetsDir);
  ~HeadlessSystem() override;
  HeadlessSystem(const HeadlessSystem&) = delete;
  HeadlessSystem& operator=(const HeadlessSystem&) = delete;

  [[nodiscard]] int screenWidth() const override { return width_; }
  [[nodiscard]] int screenHeight() const override { return height_; }
  void setScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void setNeverSleep() override { neverSleep_ = true; }
  [[nodiscard]] bool neverSleep() const { return neverSleep_; }
  // A black frame of the screen's size.
  platform::Image readFrame() override;
  [[nodiscard]] int framesRead() const { return framesRead_; }

  bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
  [[nodiscard]] const std::vector<std::string>& filesWritten() const { return filesWritten_; }

  // Records the address and reports success.
  bool openUrl(const std::string& url) override;
  [[nodiscard]] const std::vector<std::string>& openedUrls() const { return urls_; }
  void quit() override { quitRequested_ = true; }
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }

  // None unless a test installs one; the sheet must outlive the system.
  platform::ShareSheet* shareSheet() override { return shareSheet_; }
  void installShareSheet(platform::ShareSheet* sheet) { shareSheet_ = sheet; }

  void log(std::string_view line) override;
  [[nodiscard]] const std::vector<std::string>& logLines() const { return log_; }
  // Forgets the lines logged so far, for a caller that has read them and
  // runs long (the solver plays hundreds of thousands of moves).
  void clearLog() { log_ = {}; }
  // Also writes every log line to stderr.
  void setEcho(bool echo) { echo_ = echo; }

 private:
  int width_ = 1280;
  int height_ = 720;
  bool neverSleep_ = false;
  int framesRead_ = 0;
  bool quitRequested_ = false;
  bool echo_ = false;
  platform::ShareSheet* shareSheet_ = nullptr;
  std::vector<std::string> urls_;
  std::vector<std::string> filesWritten_;
  std::vector<std::string> log_;
};

}  // namespace wobblix::engine
