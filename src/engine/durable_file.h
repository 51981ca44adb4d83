// durable_file.h -- the one place that reads, replaces and sets aside the player's files
#pragma once

#include <string>
#include <string_view>

namespace wobblix::engine {

enum class FileRead { Found, Missing, Unreadable };

// Reads a whole file that should be a regular file. Missing: there is none.
// Unreadable (with *why): there is something there that cannot be read, or
// that is not a regular file.
FileRead readPlayerFile(const std::string& path, std::string* text, std::string* why);

// Replaces the file whole: a temporary file in the same folder is written,
// flushed to the disk and renamed over the old one, so a crash at any instant
// leaves either the old file or the new one. Creates the folder when needed.
// False, with *why, when it failed; the old file is then unchanged.
bool writeFileAtomically(const std::string& path, std::string_view text, std::string* why);

// Renames the file to "<path>.corrupt-<UTC time>" (with "-2", "-3"... when
// that is taken), bytes unchanged. Returns the new path, or "" with *why.
std::string setFileAside(const std::string& path, std::string* why);

}  // namespace wobblix::engine
