// basic_system.h -- the parts of platform::System that do not depend on the machine
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_core.h"
#include "platform/platform.h"

namespace wobblix::engine {

// The store key under which the toolkit remembers the chosen language. It is
// not one of the game's keys; the game's erase-all removes it with them.
inline constexpr std::string_view kLanguageKey = "toolkit.language";

// Time, input, language, timed calls, PNG, files and the store. A backend
// derives from it and adds the screen, the outside world and the log.
class BasicSystem : public platform::System {
 public:
  // resourcesDir: where loadResource looks ("<assets>/resources").
  BasicSystem(EngineCore& core, std::string resourcesDir);

  // Called by the host at the start of every frame step.
  void beginFrame(float seconds, bool backKey) {
    frameTime_ = seconds;
    backKey_ = backKey;
  }
  [[nodiscard]] float frameTime() const override { return frameTime_; }
  [[nodiscard]] bool backKeyPressed() const override { return backKey_; }

  [[nodiscard]] std::string languageName() const override { return core_.texts.language(); }
  // The game's choice of language is remembered in the store, under the
  // toolkit's own key, for the next start (restoreLanguage).
  void setLanguage(std::string_view name) override;
  // Called once at start-up, after the localization tables are loaded: the
  // language the caller asked for, or when it asked for none ("") the one
  // remembered in the store, or English. A remembered name the tables do
  // not have is logged and left alone.
  void restoreLanguage(std::string_view asked);
  [[nodiscard]] std::vector<std::string> languageNames() const override { return core_.texts.languages(); }

  void invoke(std::string handlerName, float seconds) override;
  void cancelInvokes() override { core_.scheduler.cancelInvokes(); }
  void atEndOfFrame(std::function<void()> routine) override;

  std::optional<std::vector<std::uint8_t>> encodePng(const platform::Image& image) override;

  // Writing and deleting are refused (and logged) outside the temporary-cache
  // folder; reading a file's existence is allowed anywhere.
  [[nodiscard]] std::string temporaryCachePath() const override { return cacheDir_; }
  [[nodiscard]] bool fileExists(const std::string& path) const override;
  bool deleteFile(const std::string& path) override;
  bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
  // "<resourcesDir>/<name>" with the first of the extensions "", ".png",
  // ".bytes", ".txt", ".json" that exists. A name that climbs out of the
  // folder finds nothing.
  std::optional<std::vector<std::uint8_t>> loadResource(std::string_view name) override;

  platform::Store& store() override { return *store_; }
  void setStore(std::unique_ptr<platform::Store> store) { store_ = std::move(store); }
  // In memory until a backend hands in others; nullptr keeps none at all.
  platform::Documents* documents() override { return documents_.get(); }

  // Logged, and handed to the sink when there is one.
  void warn(std::string_view line) override;
  void setWarningSink(std::function<void(std::string_view)> sink) { warningSink_ = std::move(sink); }
  // The saves of this run that failed: of the settings file and of the
  // documents, when they are files (each failure was warned of).
  [[nodiscard]] int failedSaves() const;
  void setDocuments(std::unique_ptr<platform::Documents> documents) { documents_ = std::move(documents); }

 protected:
  void setTemporaryCachePath(std::string dir) { cacheDir_ = std::move(dir); }
  [[nodiscard]] bool insideCache(const std::string& path) const;

 private:
  EngineCore& core_;
  std::string resourcesDir_;
  std::string cacheDir_;
  std::unique_ptr<platform::Store> store_;
  std::unique_ptr<platform::Documents> documents_;
  std::function<void(std::string_view)> warningSink_;
  float frameTime_ = 0;
  bool backKey_ = false;
};

}  // namespace wobblix::engine
