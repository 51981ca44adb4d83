// file_store.h -- the settings store kept in one JSON file
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/memory_store.h"

namespace wobblix::engine {

// Every change rewrites the whole file before the call returns: a temporary
// file in the same folder is written, flushed to the disk and renamed over
// the old one, so a crash leaves either the old file or the new one.
//
// On opening, a missing file is an empty store. A file that cannot be read,
// or is not a JSON object of ints and strings, is moved aside next to the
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

 protected:
  void changed() override;

 private:
  void load();
  void setAside(const std::string& why);
  bool save();

  std::string path_;
  LogSink log_;
  bool persistent_ = true;
};

}  // namespace wobblix::engine
