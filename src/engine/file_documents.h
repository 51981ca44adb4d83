// file_documents.h -- documents kept as files in the settings folder
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace wobblix::engine {

// "<folder>/<name>", written through the same atomic writer as the settings
// file. A name that is not a plain file name (empty, ".", "..", or holding a
// slash or a NUL) is refused: it could reach outside the folder.
class FileDocuments final : public platform::Documents {
 public:
  explicit FileDocuments(std::string folder) : folder_(std::move(folder)) {}

  ReadResult read(std::string_view name, std::string* text, std::string* why) override;
  bool write(std::string_view name, std::string_view text, std::string* why) override;
  bool remove(std::string_view name) override;
  std::string setAside(std::string_view name, std::string* why) override;

  [[nodiscard]] const std::string& folder() const { return folder_; }
  // The file a document is kept in, or "" for a refused name.
  [[nodiscard]] std::string pathOf(std::string_view name) const;
  // How many writes of this run failed.
  [[nodiscard]] int failedWrites() const { return failedWrites_; }

 private:
  std::string folder_;
  int failedWrites_ = 0;
};

}  // namespace wobblix::engine
