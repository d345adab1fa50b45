// Where an output's file would be, which file it is, whether it may be
// written, and whether two outputs would write one file. The program's
// settings and the printout converter's options follow the same rules.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/output_names.h"

// The path at which writing to `path` creates or opens a file: symbolic
// links of its last part followed (a dangling link creates its target), its
// folder made absolute and free of links. Unchanged when its folder cannot
// be resolved.
std::string CreationPath(const std::string& path);

// True when a new file at `creationPath` would go into the devices' own
// filesystem (/dev): no device appears by writing to its name, so nothing is
// created there.
bool AmongDevices(const std::string& creationPath);

// A name for the file or folder at `path` (or open as `fd`) that two share
// exactly when they name the same one: its device and inode when it exists,
// else its creation path.
std::string FileIdentity(const std::string& path);
std::string FileIdentity(int fd);

// Why an output file cannot be written at `path`: "" when it is an existing
// file or device that may be written, or a missing file in a folder that
// takes files outside the devices (its writer creates it).
std::string OutputFileProblem(const std::string& path);

// Why `path` cannot be an output folder: "" when it is an existing folder
// that takes files, or a missing one (then `missing` is set) in such a
// folder.
std::string OutputFolderProblem(const std::string& path, bool& missing);

// Outputs that write one file each, and folders that take numbered files;
// an empty path is an output not asked for.
struct FileOutput {
  std::string_view name;
  std::string path;
};
struct FolderOutput {
  std::string_view name;
  std::string path;
  const NumberedNames* names;
};

enum class ClashKind {
  SameFile,    // files[file] is the file of files[other]
  Folder,      // files[file] is the folder of folders[other]
  FolderFile,  // files[file] is a name that folders[other] gives its files
};
struct OutputClash {
  size_t file = 0;
  ClashKind kind = ClashKind::SameFile;
  size_t other = 0;
};

// The first file output that would write what another output writes
// (discarding into /dev/null may be shared; folders may be shared, since
// their files' names never collide), or none.
std::optional<OutputClash> SharedOutput(std::span<const FileOutput> files, std::span<const FolderOutput> folders);
