// durable_file.h -- the one place that reads, replaces and sets aside the player's files
#pragma once

#include <string>
#include <string_view>

namespace wobblix::engine {

enum class FileRead { Found, Missing, Unreadable };

// Reads a whole file that should be a regular file. Missing: there is none.
// Unreadable (with *why): there is something there that cannot be read, or
// that is not a regular file ("not a regular file"). A name that is not a
// regular file is refused before it is opened for reading, and the file is
// opened non-blocking, so a FIFO or a device (swapped in meanwhile, even)
// never makes the call wait.
FileRead readPlayerFile(const std::string& path, std::string* text, std::string* why);

// The same checks, for a file read a piece at a time: an open descriptor
// (the caller closes it), or -1 with *result Missing or Unreadable and *why.
int openPlayerFile(const std::string& path, FileRead* result, std::string* why);

// Replaces the file whole, as one step that readers (another copy of the game
// included) see as the old file or the new one, never a mix and never an
// empty file: the bytes go to a temporary file of this call's own (an unused
// name in the same folder, created exclusively, no link followed), flushed to
// the disk, then renamed over path. A link or a hard link at path is
// replaced, never written through. Of two writers, the one that renames last
// wins whole. Creates the folder when needed. False, with *why, when it
// failed; the old file is then unchanged and no temporary is left.
// Without flush the bytes are not waited onto the disk: still never seen half
// written, but a power cut may take the new file back (for what is only a
// cache, such as the shared screenshot).
enum class Flush { ToDisk, No };
bool writeFileAtomically(const std::string& path, std::string_view text, std::string* why,
                         Flush flush = Flush::ToDisk);

// Renames the file to "<path>.corrupt-<UTC time>" (with "-2", "-3"... when
// that is taken), bytes unchanged; a link is moved, not followed. Returns the
// new path, or "" with *why.
std::string setFileAside(const std::string& path, std::string* why);

// Removes the temporaries of writeFileAtomically next to path that are older
// than maxAgeSeconds: a write cut short by a crash leaves one behind, and a
// younger one may be another copy of the game writing at this moment.
void removeStaleTemporaries(const std::string& path, long maxAgeSeconds);

}  // namespace wobblix::engine
