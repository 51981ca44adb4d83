// file_documents.h -- documents kept as files in the settings folder
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/platform.h"

namespace wobblix::engine {

// "<folder>/<name>", written through the same atomic writer as the settings
// file. A name that is not a plain file name (empty, ".", "..", or holding a
// slash or a NUL) is refused: it could reach outside the folder.
//
// Writes go to a thread of their own: flushing a file to the disk can take
// longer than a frame. A write waiting when the next one of the same document
// comes is replaced by it (each is whole, so the file only ever holds one of
// them). Reads, removals and setting aside wait for the writes first; so does
// the destructor.
class FileDocuments final : public platform::Documents {
 public:
  explicit FileDocuments(std::string folder) : folder_(std::move(folder)) {}
  ~FileDocuments() override;
  FileDocuments(const FileDocuments&) = delete;
  FileDocuments& operator=(const FileDocuments&) = delete;

  ReadResult read(std::string_view name, std::string* text, std::string* why) override;
  bool write(std::string_view name, std::string_view text, std::string* why) override;
  bool remove(std::string_view name) override;
  std::string setAside(std::string_view name, std::string* why) override;
  void flush() override;

  [[nodiscard]] const std::string& folder() const { return folder_; }
  // The file a document is kept in, or "" for a refused name.
  [[nodiscard]] std::string pathOf(std::string_view name) const;
  // How many writes of this run failed (those finished so far).
  [[nodiscard]] int failedWrites() const { return failedWrites_.load(); }

 private:
  void work();

  std::string folder_;
  std::mutex mutex_;
  std::condition_variable wake_;                // a write is waiting, or the end
  std::condition_variable idle_;                // nothing waits and nothing is being written
  std::map<std::string, std::string> waiting_;  // path -> text
  std::map<std::string, std::string> failed_;   // path -> why its last write failed
  bool busy_ = false;
  bool stopping_ = false;
  std::thread writer_;
  // Counted by the writer's thread, read by the game's.
  std::atomic<int> failedWrites_ = 0;
};

}  // namespace wobblix::engine
