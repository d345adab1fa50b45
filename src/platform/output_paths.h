// Where an output's file would be: the path after its links are followed,
// whether it lies among the devices, and which file it is.
#pragma once

#include <string>

// The path at which writing to `path` creates or opens a file: symbolic
// links of its last part followed (a dangling link creates its target), its
// folder made absolute and free of links. Unchanged when its folder cannot
// be resolved.
std::string CreationPath(const std::string& path);

// True when a new file at `creationPath` would go into the devices' own
// filesystem (/dev): no device appears by writing to its name, so nothing is
// created there.
bool AmongDevices(const std::string& creationPath);

// A name for the file or folder at `path` that two paths share exactly when
// they name the same one: its device and inode when it exists, else its
// creation path.
std::string FileIdentity(const std::string& path);
