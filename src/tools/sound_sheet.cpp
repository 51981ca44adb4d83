// sound_sheet.cpp -- rendering and measuring every made-up sound
#include "tools/sound_sheet.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/synth/synth_dsp.h"
#include "engine/synth/synth_effects.h"
#include "engine/synth/synthesizer.h"

namespace wobblix::tools {

namespace {

using namespace engine::synth;

// The stream is a temporary, so the file is flushed and closed by the end of that statement,
// before the function returns.
void writeWav(const std::string& path, const std::vector<float>& samples) {
  const std::vector<std::uint8_t> bytes = wavBytes(toPcm(samples));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Where the sound's energy sits: the energy-weighted mean (in octaves) of
// eight octave bands from 63 Hz to 8 kHz. A thud sits low, a click high.
float centre(const std::vector<float>& s) {
  double weighted = 0, total = 0;
  for (int b = 0; b < 8; ++b) {
    const double hz = 62.5 * std::pow(2.0, b);
    // A biquad carries its past samples along, so each band gets a new one and starts from rest.
    Biquad band(Biquad::Type::BandPass, static_cast<float>(hz), 1.4f);
    double e = 0;
    for (float v : s) {
      const float y = band(v);
      e += static_cast<double>(y) * y;
    }
    // Averaging log2(hz) makes the mean geometric: equal energy in the 125 and 500 Hz bands alone
    // gives 250 Hz, not 312.5.
    weighted += e * std::log2(hz);
    total += e;
  }
  // Silence or an empty sound has no energy to divide by and reads as 0 Hz.
  return total > 0 ? static_cast<float>(std::exp2(weighted / total)) : 0.0f;
}

// One line of the sheet; false when the sound is out of bounds.
bool row(std::ostream& out, const std::string& name, const std::string& kind, const std::vector<float>& s,
         bool loop) {
  const Levels l = measure(s);
  const float peak = dbOf(l.peak), loud = dbOf(l.loudRms);
  std::string fault;
  // A peak of exactly 1.0 already counts as clipping, while a loudness exactly on either limit
  // passes. Both faults can stand on one line.
  if (l.peak >= 1.0f) fault = "  CLIPS";
  if (loud < kSheetQuietest || loud > kSheetLoudest) fault += "  OUT OF RANGE";
  char line[220];
  std::snprintf(line, sizeof line, "%-14s %-9s %6.2f s %s %7.1f %7.1f %7.1f %7.0f Hz%s", name.c_str(),
                kind.c_str(), static_cast<double>(s.size()) / kRate, loop ? "loop" : "    ",
                static_cast<double>(peak), static_cast<double>(dbOf(l.rms)), static_cast<double>(loud),
                static_cast<double>(centre(s)), fault.c_str());
  out << line << '\n';
  return fault.empty();
}

}  // namespace

int soundSheet(const std::string& assetsDir, const std::string& outDir, std::ostream& out) {
  std::string problem;
  // The callback keeps only the last line reported, and holds problem by reference, so problem is
  // declared before synth.
  Synthesizer synth(assetsDir, [&problem](std::string_view line) { problem = std::string(line); });
  const SoundTable* table = synth.table();
  if (table == nullptr) {
    out << problem << '\n';
    return 2;
  }
  std::filesystem::create_directories(outDir);
  out << "name           kind        length         peak     rms loudest  centre  (levels in dBFS; loudest: "
         "the "
         "loudest 0.3 s)\n";
  bool ok = true;
  for (const auto& [name, clip] : table->clips()) {
    const std::vector<float> s = renderClip(clip, table->levelDb(), table->peakDb());
    writeWav(outDir + "/" + name + ".wav", s);
    // row() stands before ok in the &&, so a sound is still measured and printed after an earlier
    // one has failed.
    ok = row(out, name, clip.kindLabel(), s, clip.loop > 0) && ok;
  }
  for (int n = 0; n < 5; ++n) {
    auto tune = synth.tune(n);
    // Nothing clears problem, so a line reported at any point since synth was built ends the run
    // here, before tune is dereferenced. WAV files written so far stay, and the closing summary is
    // not printed.
    if (!problem.empty()) {
      out << problem << '\n';
      return 2;
    }
    const std::vector<float> s = renderAll(*tune);
    writeWav(outDir + "/mus" + std::to_string(n) + ".wav", s);
    ok = row(out, "mus" + std::to_string(n), "tune", s, true) && ok;
  }
  char range[160];
  std::snprintf(range, sizeof range,
                "every sound's loudest 0.3 s within %.0f to %.0f dBFS, every peak under full scale: %s\n",
                static_cast<double>(kSheetQuietest), static_cast<double>(kSheetLoudest), ok ? "yes" : "NO");
  out << range << "WAV files in " << outDir << '\n';
  return ok ? 0 : 1;
}

}  // namespace wobblix::tools
