// Files that the program writes inside an output folder (snapshots, frames,
// GIF files), which others may be able to write to as well.
#pragma once

#include <string>

// Opens `path`, a file in an output folder, for writing from its start, and returns the descriptor. A link is never followed: a symbolic
// link, a second name of another file or anything but a regular file found
// at `path` ends the program (status 2, a message naming it) with nothing
// written; so does any file at all in a folder that this run made, and any
// other failure to open.
int OpenFolderFile(const std::string& path);
