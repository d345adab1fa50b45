// Files in an output folder: a link, a FIFO or a file where a new one must be
// ends the program (status 2, a message naming it), the file it leads to
// untouched; a regular file of an earlier run is written over from its start.
#include "platform/outputs/folder_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/output_paths.h"
#include "platform/settings.h"
#include "test_support.h"

namespace {

TEST(FolderFile, RefusesAnythingButTheFoldersOwnFile) {
  struct Case {
    const char* what;
    // Puts the obstacle at path; victim is a file outside the output folder that links can lead
    // to.
    void (*plant)(const std::string& victim, const std::string& path);
    bool madeThisRun;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a symbolic link", [](const std::string& v, const std::string& p) { ASSERT_EQ(symlink(v.c_str(), p.c_str()), 0); },
       false, "a symbolic link"},
      {"a dangling link", [](const std::string& v, const std::string& p) {
         // The target does not exist, so an open that followed the link and created files would
         // make it; the check for "-missing" below would then fail.
         ASSERT_EQ(symlink((v + "-missing").c_str(), p.c_str()), 0);
       }, false, "a symbolic link"},
      {"a link in a folder made by the run",
       [](const std::string& v, const std::string& p) { ASSERT_EQ(symlink(v.c_str(), p.c_str()), 0); }, true,
       "a symbolic link"},
      {"a hard link", [](const std::string& v, const std::string& p) { ASSERT_EQ(link(v.c_str(), p.c_str()), 0); },
       false, "a hard link"},
      {"a FIFO", [](const std::string&, const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false,
       "not a regular file"},
      {"a file in a folder made by the run", [](const std::string&, const std::string& p) { WriteFile(p, "x"); },
       true, "already there"},
  };
  for (const Case& c : cases) {
    const std::string dir = MakeTempDir();
    const std::string victim = dir + "/victim", folder = dir + "/out", path = folder + "/frame-00001.png";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    WriteFile(victim, "kept");
    c.plant(victim, path);
    // The list is shared by the whole process, so each case starts it empty and enters its own
    // folder only if the run is to count as its maker. FileIdentity is taken after mkdir, when the
    // folder exists.
    gSettings.madeFolders.clear();
    if (c.madeThisRun) gSettings.madeFolders.push_back(FileIdentity(folder));
    // The exit happens in a child process of the death test, so the loop goes on and the victim is
    // checked from the parent. The message is matched as a regular expression, from its start.
    EXPECT_EXIT(OpenFolderFile(path), testing::ExitedWithCode(2),
                "^slidercrank: cannot write " + path + ": .*" + c.message)
        << c.what;
    EXPECT_EQ(ReadFile(victim), "kept") << c.what;
    EXPECT_FALSE(FileExists(victim + "-missing")) << c.what;
  }
  // Leaves no folder marked as made by the run for the tests that follow.
  gSettings.madeFolders.clear();
}

// With madeFolders empty, the folder counts as one from before the run, so the existing "old" is
// accepted, not refused as "already there". Its text is longer than the three bytes written, so
// reading back exactly "png" shows that no tail of the earlier content stays.
TEST(FolderFile, WritesOverAnEarlierRunsFileAndCreatesNewOnes) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/old", "an earlier run's frame");
  for (const std::string name : {"old", "new"}) {
    const int fd = OpenFolderFile(dir + "/" + name);
    ASSERT_GE(fd, 0) << name;
    ASSERT_EQ(write(fd, "png", 3), 3);
    close(fd);
    EXPECT_EQ(ReadFile(dir + "/" + name), "png") << name;
  }
}

}  // namespace
