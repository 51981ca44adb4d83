// sound_sheet.h -- the listening sheet: every clip of the sound table and
// every tune rendered to WAV files, with their levels in a table
#pragma once

#include <ostream>
#include <string>

namespace wobblix::tools {

// The loudness every clip must reach: the RMS of its loudest 0.3 s, in dBFS.
inline constexpr float kSheetQuietest = -22;
inline constexpr float kSheetLoudest = -13;

// Renders into outDir (made if missing) NAME.wav for every clip of
// assetsDir/sounds.json and musN.wav for the five tunes, and prints one line
// each: name, kind, length, peak, RMS and the loudest 0.3 s. Returns 0 when
// every sound stays under full scale and within the loudness range above, 1
// when one does not (its line says so), 2 when the table or a score cannot
// be read.
int soundSheet(const std::string& assetsDir, const std::string& outDir, std::ostream& out);

}  // namespace wobblix::tools
