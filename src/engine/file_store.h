// file_store.h -- the settings store kept in one JSON file
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/memory_store.h"

namespace wobblix::engine {

// Every change rewrites the whole file before the call returns, through
// writeFileAtomically: a crash, or another copy of the game reading or writing the
// same file, sees either the old file or the new one; of two copies writing,
// the one that saves last wins whole.
//
// On opening, a missing file is an empty store. A file that cannot be read,
// is not a regular file (it is never opened then), or is not exactly one
// JSON object of ints and strings, is moved aside with its bytes unchanged next to the
// original ("settings.json.corrupt-20260101-120000"), one line naming both
// files is logged, and the store starts empty. A failed write is logged; the
// value stays in memory for the rest of the run.
class FileStore final : public MemoryStore {
 public:
  using LogSink = std::function<void(std::string_view line)>;

  FileStore(std::string path, LogSink log);

  [[nodiscard]] const std::string& path() const { return path_; }
  // False when a broken file could not be moved aside: writing would destroy
  // it, so changes then stay in memory (and the refusal is logged once).
  [[nodiscard]] bool persistent() const { return persistent_; }
  // How many saves of this run failed (each was logged).
  [[nodiscard]] int failedSaves() const { return failedSaves_; }

  // The file's text for these entries, as every save writes it.
  static std::string encode(const StoreEntries& entries);

 protected:
  void changed() override;

 private:
  void load();
  void setAside(const std::string& why);
  bool save();

  std::string path_;
  LogSink log_;
  bool persistent_ = true;
  int failedSaves_ = 0;
  // A temporary this old was left by a crash, not by a copy still writing.
  static constexpr long kStaleTemporarySeconds = 600;
};

}  // namespace wobblix::engine
