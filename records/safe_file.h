// Whole-file replacement and guarded opening for the files the program keeps
// for the user (game records, the learning base's bucket table).
//
// A file is replaced through "<name>.part" in the same directory: the new
// bytes go there, are flushed to the disk, and the temporary file is then
// renamed over the target, so a full disk or a kill at any moment leaves
// either the old file or the new one.  The writer holds an flock on its
// ".part" file until the rename, which is how a later start tells a file
// left by a killed writer (no lock) from one that is being written.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace safe_file {

// Calls write with a stream on "<path>.part"; when it answers true and
// every byte reached the disk, the new file takes the place of path (of the
// file path links to, when it is a symbolic link).  Answers "" when done,
// otherwise why not; path is then as it was and no ".part" file is left.
std::string replaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write);

// Removes "<path>.part" when no process is writing it; true when removed.
bool removeStalePart(const std::string& path);

// Removes the stale ".part" files this program makes ("*.icc.part",
// "*.hash.part") in directory; answers how many went.
int removeStaleParts(const std::string& directory);

// Opens path for reading without ever blocking on it: anything but a
// regular file (a FIFO, a device such as /dev/zero behind a link) is
// refused, and so is a regular file larger than maxBytes (0: no bound).
// Null with why set when refused or missing.
std::FILE* openRegularFile(const std::string& path, long maxBytes, std::string& why);

}  // namespace safe_file
