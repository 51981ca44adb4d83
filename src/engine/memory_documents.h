// memory_documents.h -- documents that live only as long as the game
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace wobblix::engine {

// The headless backend's documents, and the desktop's when nothing is to be
// kept. A document set aside stays readable under its new name.
class MemoryDocuments final : public platform::Documents {
 public:
  ReadResult read(std::string_view name, std::string* text, std::string* why) override;
  bool write(std::string_view name, std::string_view text, std::string* why) override;
  bool remove(std::string_view name) override;
  std::string setAside(std::string_view name, std::string* why) override;

  [[nodiscard]] const std::map<std::string, std::string, std::less<>>& all() const { return docs_; }

 private:
  std::map<std::string, std::string, std::less<>> docs_;
  int asideCount_ = 0;
};

}  // namespace wobblix::engine
