// memory_documents.cpp -- documents that live only as long as the game
#include "engine/memory_documents.h"

namespace wobblix::engine {

platform::Documents::ReadResult MemoryDocuments::read(std::string_view name, std::string* text,
                                                      std::string* /*why*/) {
  const auto at = docs_.find(name);
  if (at == docs_.end()) return ReadResult::Missing;
  *text = at->second;
  return ReadResult::Found;
}

bool MemoryDocuments::write(std::string_view name, std::string_view text, std::string* /*why*/) {
  // In place when it is there: the level in progress is written after every move.
  if (const auto at = docs_.find(name); at != docs_.end()) {
    at->second.assign(text);
  } else {
    docs_.emplace(name, text);
  }
  return true;
}

bool MemoryDocuments::remove(std::string_view name) {
  if (const auto at = docs_.find(name); at != docs_.end()) docs_.erase(at);
  return true;
}

std::string MemoryDocuments::setAside(std::string_view name, std::string* why) {
  const auto at = docs_.find(name);
  if (at == docs_.end()) {
    *why = "no such document";
    return {};
  }
  // No clock here: a count keeps the names apart.
  std::string aside = std::string(name) + ".corrupt-" + std::to_string(++asideCount_);
  docs_.insert_or_assign(aside, std::move(at->second));
  docs_.erase(at);
  return aside;
}

}  // namespace wobblix::engine
