// Installing from floppy images made by Debian's mkfs.fat and mcopy gives
// what installing from folders gives; unattended mode puts in the disk whose
// volume label the prompt asks for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "support/setup_run.h"

namespace {

using namespace setup_test;

const std::string kInf = Inf({
    "[dialog]", "caption=\"Image Setup\"", "[data]", "defdir=C:\\IMGAPP",
    "[disks]", "1=.,\"Image Test Disk 1\"", "2=.,\"Image Test Disk 2\"",
    "[sections]", "main", "[destinations]", "main,0:",
    "[main]", "1:ONE.TXT", "1:BIG.DAT", "2:TWO.TXT", "2:LAST.TXT",
});

// The two disks as folders under root/disk1 and root/disk2.
void MakeDisks(const fs::path& root) {
  WriteHostFile(root / "disk1" / "SETUP.INF", kInf);
  WriteHostFile(root / "disk1" / "ONE.TXT", "one\r\n");
  std::string big(50000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 13 % 251);
  WriteHostFile(root / "disk1" / "BIG.DAT", big);
  WriteHostFile(root / "disk2" / "TWO.TXT", "two\r\n");
  WriteHostFile(root / "disk2" / "SUB" / "MORE.TXT", "more\r\n");
  WriteHostFile(root / "disk2" / "LAST.TXT", "last\r\n");
  WriteHostFile(root / "other" / "NOTE.TXT", "not part of it\r\n");
}

bool Sh(const std::string& command) { return std::system(command.c_str()) == 0; }

// A 1.44 MB image of folder, with volume label label, made by the tools.
std::string MakeImage(const fs::path& folder, const std::string& label) {
  std::string img = folder.string() + ".img";
  fs::remove(img);
  if (!Sh("mkfs.fat -C -n '" + label + "' " + img + " 1440 >/dev/null")) return "";
  for (const auto& e : fs::directory_iterator(folder)) {
    if (!Sh("mcopy -s -i " + img + " " + e.path().string() + " ::/")) return "";
  }
  return img;
}

// Every file under folder with its bytes, by relative path.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = ReadHostFile(e.path());
  }
  return files;
}

RunResult Install(SimulatedPc& pc, const std::vector<std::string>& disks) {
  pc.Disk('C');
  RunOptions run;
  for (const std::string& d : disks) {
    run.args.push_back("--drive");
    run.args.push_back("A=" + d);
  }
  run.unattended = true;
  return RunSetup(pc, run);
}

TEST(Images, InstallLikeFoldersAndTheLabelPicksTheDisk) {
  if (!Sh("command -v mkfs.fat >/dev/null && command -v mcopy >/dev/null")) {
    GTEST_SKIP() << "mkfs.fat and mcopy (packages dosfstools, mtools) are not installed";
  }
  TempDir source("images-src");
  MakeDisks(source.path());

  SimulatedPc fromFolders;
  RunResult folders = Install(fromFolders, {(source.path() / "disk1").string(), (source.path() / "disk2").string()});
  ASSERT_EQ(folders.exitCode, 0) << folders.stderrText << folders.trace;
  std::map<std::string, std::string> installed = Tree(fromFolders.Disk('C'));
  ASSERT_EQ(installed.count("IMGAPP/TWO.TXT"), 1u) << folders.trace;

  std::string disk1 = MakeImage(source.path() / "disk1", "IMAGE DISK1");
  std::string other = MakeImage(source.path() / "other", "EXTRAS");
  std::string disk2 = MakeImage(source.path() / "disk2", "DISK2");
  ASSERT_FALSE(disk1.empty() || other.empty() || disk2.empty());

  // A disk that is not part of the set sits between the two: the prompt
  // for "Image Test Disk 2" takes DISK2 at once, where the next disk
  // would have been the wrong one.
  SimulatedPc fromImages;
  RunResult images = Install(fromImages, {disk1, other, disk2});
  ASSERT_EQ(images.exitCode, 0) << images.stderrText << images.trace;
  EXPECT_EQ(images.LinesStartingWith("disk A"), std::vector<std::string>{"disk A 3"}) << images.trace;
  EXPECT_EQ(Tree(fromImages.Disk('C')), installed);

  // The same from images without labels: the prompt's number is the position.
  SimulatedPc unlabelled;
  std::string plain1 = MakeImage(source.path() / "disk1", "NO NAME");
  RunResult byPosition = Install(unlabelled, {plain1, (source.path() / "disk2").string()});
  ASSERT_EQ(byPosition.exitCode, 0) << byPosition.stderrText << byPosition.trace;
  EXPECT_EQ(Tree(unlabelled.Disk('C')), installed);
}

// In a scripted run a disk changes only when the script puts one in: OK at
// the prompt without a new disk asks again, and `insert` is the only swap.
TEST(Images, AScriptedRunSwapsOnlyWhenTheScriptInserts) {
  if (!Sh("command -v mkfs.fat >/dev/null && command -v mcopy >/dev/null")) {
    GTEST_SKIP() << "mkfs.fat and mcopy (packages dosfstools, mtools) are not installed";
  }
  TempDir source("images-script");
  MakeDisks(source.path());
  std::string disk1 = MakeImage(source.path() / "disk1", "IMAGE DISK1");
  std::string other = MakeImage(source.path() / "other", "EXTRAS");
  std::string disk2 = MakeImage(source.path() / "disk2", "DISK2");
  ASSERT_FALSE(disk1.empty() || other.empty() || disk2.empty());

  SimulatedPc pc;
  pc.Disk('C');
  RunOptions run;
  for (const std::string& d : {disk1, other, disk2}) {
    run.args.push_back("--drive");
    run.args.push_back("A=" + d);
  }
  run.script =
      "wait dialog 12\n"
      "key Enter\n"
      "wait dialog 13\n"
      "click 1\n"
      "wait dialog 13\n"
      "insert A 3\n"
      "click 1\n";
  RunResult r = RunSetup(pc, run);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText << r.trace;
  EXPECT_EQ(r.LinesStartingWith("disk A"), std::vector<std::string>{"disk A 3"}) << r.trace;
  EXPECT_EQ(r.LinesStartingWith("dialog 13 shown").size(), 2u) << r.trace;
  EXPECT_EQ(ReadHostFile(pc.Disk('C') / "IMGAPP" / "LAST.TXT"), "last\r\n");
}

// A damaged image is no reason to stop with a crash: the program meets DOS
// errors and says that it cannot find its information file.
TEST(Images, AnUnreadableImageEndsCleanly) {
  TempDir source("images-bad");
  WriteHostFile(source.path() / "bad.img", std::string(1474560, '\xF6'));
  SimulatedPc pc;
  RunResult r = Install(pc, {(source.path() / "bad.img").string()});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.trace.find("Cannot find information file A:\\\\SETUP.INF"), std::string::npos) << r.trace;
  EXPECT_FALSE(fs::exists(pc.Disk('C') / "IMGAPP" / "ONE.TXT"));
}

}  // namespace
