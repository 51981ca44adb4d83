// aids_bare_services.h -- services for a controller that needs no screen:
// a system that keeps only the log, and a layout that binds nothing
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace wobblix::testing_aids {

// Stands in for the platform with fixed answers: queries return constants, and commands are
// dropped without effect. The exception is log(), which appends to lines while keepLines is set,
// so a test can read afterwards what its controller reported. Nothing handed to invoke() or
// atEndOfFrame() runs later, so a test has to make such delayed calls itself. EmptyScreen shares
// no state with this class and answers lookups with null or empty values.
class LogOnlySystem : public platform::System {
 public:
  // Zero elapsed time means a timer that sums this value stays where it is, however many updates
  // run.
  float frameTime() const override { return 0; }
  bool backKeyPressed() const override { return false; }
  std::string languageName() const override { return "English"; }
  void setLanguage(std::string_view) override {}
  void invoke(std::string, float) override {}
  void cancelInvokes() override {}
  void atEndOfFrame(std::function<void()>) override {}
  int screenWidth() const override { return 1280; }
  int screenHeight() const override { return 720; }
  void setNeverSleep() override {}
  platform::Image readFrame() override { return {}; }
  std::optional<std::vector<std::uint8_t>> encodePng(const platform::Image&) override { return std::nullopt; }
  std::string temporaryCachePath() const override { return "/nonexistent"; }
  bool fileExists(const std::string&) const override { return false; }
  bool deleteFile(const std::string&) override { return false; }
  // Reports failure, in step with fileExists(), which would deny the file afterwards.
  bool writeFile(const std::string&, const std::vector<std::uint8_t>&) override { return false; }
  std::optional<std::vector<std::uint8_t>> loadResource(std::string_view) override { return std::nullopt; }
  bool openUrl(const std::string&) override { return false; }
  void quit() override {}
  platform::Store& store() override { return store_; }
  // Copies the text into an owned string, because the view may not outlive the call.
  void log(std::string_view line) override {
    if (keepLines) lines.emplace_back(line);
  }

  std::vector<std::string> lines;
  // Clearing this stops further collection but leaves the lines already gathered.
  bool keepLines = true;

 private:
  // Writes are discarded, so setInt("a", 5) followed by getInt("a") still gives 0 and hasKey("a")
  // stays false. The store is a member, so a reference from store() is valid only while the system
  // lives.
  class NoStore : public platform::Store {
   public:
    bool hasKey(std::string_view) const override { return false; }
    std::int64_t getInt(std::string_view) const override { return 0; }
    std::string getString(std::string_view) const override { return {}; }
    void setInt(std::string_view, std::int64_t) override {}
    void setString(std::string_view, std::string_view) override {}
    void deleteAll() override {}
  } store_;
};

// Pointer lookups return null whatever the name, so code given this screen must check a result
// before using it.
class EmptyScreen : public platform::Screen {
 public:
  platform::Element* element(std::string_view) override { return nullptr; }
  platform::Picture* picture(std::string_view) override { return nullptr; }
  platform::Sprite* sprite(std::string_view) override { return nullptr; }
  platform::Button* button(std::string_view) override { return nullptr; }
  platform::Tween* tween(std::string_view, platform::TweenKind) override { return nullptr; }
  platform::ScrollView* scrollView(std::string_view) override { return nullptr; }
  platform::ScrollPanel* scrollPanel(std::string_view) override { return nullptr; }
  platform::Label* label(std::string_view) override { return nullptr; }
  platform::AudioSource* audio(std::string_view) override { return nullptr; }
  platform::AudioSource* optionalAudio(std::string_view) override { return nullptr; }
  std::string value(std::string_view) override { return {}; }
  const platform::Clip* clip(std::string_view) override { return nullptr; }
  std::vector<const platform::Texture*> textures(std::string_view) override { return {}; }
  std::vector<const platform::Clip*> clips(std::string_view) override { return {}; }
  std::vector<platform::Element*> elements(std::string_view) override { return {}; }
  std::vector<bool> bools(std::string_view) override { return {}; }
  platform::AudioSource* ownAudio() override { return nullptr; }
  // Stays empty even after lookups that returned null, so a missing binding does not show up here.
  std::vector<std::string> bindingErrors() const override { return {}; }
};

}  // namespace wobblix::testing_aids
