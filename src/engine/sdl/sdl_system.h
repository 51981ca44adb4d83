// sdl_system.h -- the machine services of the desktop game
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/basic_system.h"
#include "engine/sdl/sdl_handles.h"

namespace wobblix::engine::sdl {

// The screen is the renderer's output; the outside world is SDL's URL opening;
// there is no share sheet on a desktop. Log lines go to stderr (and to an
// optional sink, for tests and tools).
class SdlSystem final : public BasicSystem {
 public:
  using LogSink = std::function<void(std::string_view line)>;

  // cacheDir: the temporary-cache folder (the user's cache folder).
  // openUrls false records addresses instead of opening them (tests).
  SdlSystem(EngineCore& core, const std::string& assetsDir, std::string cacheDir, SDL_Renderer* renderer,
            bool openUrls);

  // The size of the letterboxed virtual screen in output pixels.
  [[nodiscard]] int screenWidth() const override;
  [[nodiscard]] int screenHeight() const override;
  void setNeverSleep() override { SDL_DisableScreenSaver(); }
  // The frame the loop captured before presenting it; read afresh when the
  // loop captured none.
  platform::Image readFrame() override;
  std::optional<std::vector<std::uint8_t>> encodePng(const platform::Image& image) override;

  bool openUrl(const std::string& url) override;
  void quit() override { quitRequested_ = true; }
  platform::ShareSheet* shareSheet() override { return shareSheet_; }
  void log(std::string_view line) override;
  void expectPictures(const std::vector<platform::SoonShown>& soon) override {
    if (expect_) expect_(soon);
  }

  // ---------------------------------------------------------------- for the loop
  // Reads the drawn, not yet presented frame (SDL_RenderReadPixels): after
  // presenting, the back buffer of a hardware renderer holds nothing certain.
  void captureFrame();
  void dropCapture() { captured_.reset(); }
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }
  void setLogSink(LogSink sink) { sink_ = std::move(sink); }
  void setEcho(bool echo) { echo_ = echo; }
  // A host that opens addresses its own way (the browser page); empty: SDL's.
  void setUrlOpener(std::function<bool(const std::string& url)> opener) { urlOpener_ = std::move(opener); }
  // A host's share sheet, which outlives this system; nullptr: none.
  void setShareSheet(platform::ShareSheet* sheet) { shareSheet_ = sheet; }
  // Who makes ready the pictures the game expects to show next.
  void setExpect(std::function<void(const std::vector<platform::SoonShown>&)> expect) {
    expect_ = std::move(expect);
  }
  [[nodiscard]] const std::vector<std::string>& openedUrls() const { return urls_; }

 private:
  [[nodiscard]] platform::Image readNow() const;

  SDL_Renderer* renderer_;
  bool openUrls_;
  bool quitRequested_ = false;
  bool echo_ = true;
  LogSink sink_;
  std::function<bool(const std::string& url)> urlOpener_;
  platform::ShareSheet* shareSheet_ = nullptr;
  std::function<void(const std::vector<platform::SoonShown>&)> expect_;
  std::optional<platform::Image> captured_;
  std::vector<std::string> urls_;
};

}  // namespace wobblix::engine::sdl
