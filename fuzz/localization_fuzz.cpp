// localization_fuzz.cpp -- the localization tables
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/localization.h"
#include "fuzz_support.h"

// Loads the input as localization tables: a refusal needs a one-line message naming the file,
// while accepted tables must list the fallback language and get through lookups in each listed
// language, then in one they may lack.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using wobblix::engine::Localization;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Made anew for each input, so the check after a refusal can't see tables an earlier input
  // loaded.
  Localization loc;
  std::string error;
  if (!loc.loadText(text, "localization.json", &error)) {
    wobblix::fuzz::checkRefusal(error, "localization.json");
    // A refused file leaves the tables as they were: empty, every key shows itself.
    if (loc.text("TRASH") != "TRASH") wobblix::fuzz::fail("a refused file changed the tables");
    return 0;
  }
  bool english = false;
  for (const std::string& language : loc.languages()) {
    english = english || language == Localization::kFallbackLanguage;
    loc.setLanguage(language);
    for (const char* key : {"TRASH", "GETOUT", "WhereIsBoy", "TFP", "FT1", "FT2", "FT3", ""})
      (void)loc.text(key);
  }
  if (!english) wobblix::fuzz::fail("accepted tables without the fallback language");
  // Input may define even this language, so the text isn't compared; the lookup just has to
  // return.
  loc.setLanguage("Klingon");
  (void)loc.text("TRASH");
  return 0;
}
