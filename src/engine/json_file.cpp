// json_file.cpp -- reading an asset file whole
#include "engine/json_file.h"

#include "engine/durable_file.h"

namespace wobblix::engine {

bool readTextFile(const std::string& path, std::string* text, std::string* error) {
  std::string why;
  if (readPlayerFile(path, text, &why) == FileRead::Found) return true;
  if (error) *error = path + ": cannot read: " + why;
  return false;
}

}  // namespace wobblix::engine
