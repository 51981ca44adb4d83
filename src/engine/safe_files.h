// safe_files.h -- reading and replacing files without blocking, following links or leaving half a write
#pragma once

#include <string>
#include <string_view>

namespace wobblix::engine {

enum class ReadStatus {
  Read,        // *bytes holds the whole file
  Missing,     // nothing at the path
  NotRegular,  // a FIFO, device, folder or socket: nothing was read from it
  Failed,      // it could not be read; *why says why
};

// Reads a whole regular file. A name that is not a regular file is refused
// before it is opened for reading, and the file is opened non-blocking, so a
// FIFO or a device swapped in meanwhile never makes the call wait. *why (no
// path in it) is set for every status but Read.
ReadStatus readRegularFile(const std::string& path, std::string* bytes, std::string* why);

// Replaces the file at path whole, as one step that readers (another copy of
// the game included) see as the old file or the new one, never a mix and
// never an empty file: the bytes go to a temporary file of this call's own
// (an unused name in the same folder, created exclusively, no link followed),
// flushed to the disk, then renamed over path. A link or a hard link at path
// is replaced, never written through. On failure the old file is untouched,
// no temporary is left, and *why (no path in it) says what went wrong.
bool replaceFile(const std::string& path, std::string_view bytes, std::string* why);

// Removes the temporaries of replaceFile next to path that are older than
// maxAgeSeconds: a write cut short by a crash leaves one behind, and a
// younger one may be another copy of the game writing at this moment.
void removeStaleTemporaries(const std::string& path, long maxAgeSeconds);

}  // namespace wobblix::engine
