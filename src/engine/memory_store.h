// memory_store.h -- a settings store that lives only as long as the game
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "platform/platform.h"

namespace wobblix::engine {

using StoreValue = std::variant<std::int64_t, std::string>;
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;

// A key holds an int or a string. Reading it as the other kind gives 0 or
// "", as a missing key does.
class MemoryStore : public platform::Store {
 public:
  MemoryStore() = default;
  explicit MemoryStore(StoreEntries entries) : entries_(std::move(entries)) {}

  [[nodiscard]] bool hasKey(std::string_view key) const override;
  [[nodiscard]] std::int64_t getInt(std::string_view key) const override;
  [[nodiscard]] std::string getString(std::string_view key) const override;
  void setInt(std::string_view key, std::int64_t value) override;
  void setString(std::string_view key, std::string_view value) override;
  void deleteAll() override;

  [[nodiscard]] const StoreEntries& entries() const { return entries_; }

 protected:
  // Called after every change; a persistent store saves here.
  virtual void changed() {}
  void replaceEntries(StoreEntries entries) { entries_ = std::move(entries); }

 private:
  StoreEntries entries_;
};

}  // namespace wobblix::engine
