// Disk-prefixed names and the copy engine, driven by a recording callback
// over disks made of temporary folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/pc.h"
#include "recorder.h"
#include "setupdlg/setupdlg.h"
#include "support/dos_drives.h"

namespace {

using transfer_test::Events;
using Lines = std::vector<std::string>;
using win::dos::Fault;
using win::dos::FileOp;
using win::dos::Pc;

// Disk 1 and a are A:\SETUP (the setup directory), disk 2 is B: (its
// current directory), disk 3 the parent of the setup directory; the destination is C:\APP, and missing files are looked for in
// C:\SPARE.
class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    a_ = drives_.AddDisk('A');
    b_ = drives_.AddDisk('B');
    c_ = drives_.AddDisk('C');
    dos_test::fs::create_directories(a_ / "SETUP");
    dos_test::fs::create_directories(c_ / "SPARE");
    UseImage({"[disks]", "1=.,Disk 1", "2=B:\\SRC,Disk 2", "3=..,Disk 3", "4=.\\DISK4,Disk 4", "a=.,Disk A", "", "[files]", "2:B1.TXT", "1:A1.TXT", "2:B2.TXT", "1:A2.TXT", "", "[empty]", "",
              "[one]", "1:A1.TXT"});
    lstrcpyn(SourceDir, "A:\\SETUP\\");
    lstrcpyn(DestDir, "C:\\APP");
    lstrcpyn(InfDir, "C:\\SPARE");
    for (const char* name : {"A1.TXT", "A2.TXT"}) dos_test::Write(a_ / "SETUP" / name, name);
    for (const char* name : {"B1.TXT", "B2.TXT"}) dos_test::Write(b_ / name, name);
    transfer_test::ResetRecorder();
  }
  void TearDown() override {
    CurrentImage = nullptr;
    Pc::Get().ClearFaults();
    transfer_test::ResetRecorder();
  }

  void UseImage(std::initializer_list<const char*> lines) {
    image_ = transfer_test::Image(lines);
    CurrentImage = image_.data();
  }
  WORD Copy(const char* source, const char* destination = "0:") {
    return CopyFileList(source, destination, transfer_test::Record);
  }
  std::string Copied(const char* name) { return dos_test::Read(c_ / "APP" / name); }
  static Lines Only(const char* name) {
    Lines picked;
    for (const auto& e : Events)
      if (e.rfind(name, 0) == 0) picked.push_back(e);
    return picked;
  }

  dos_test::Drives drives_;
  dos_test::fs::path a_, b_, c_;
  std::string image_;
};

TEST_F(Engine, ResolvesDiskPrefixedSpecs) {
  struct Case {
    const char* filespec;
    const char* path;
  } cases[] = {
      {"1:X.DLL", "A:\\SETUP\\.\\X.DLL"},
      {"2:X.DLL", "B:X.DLL"},  // only the first two characters of B:\SRC
      {"3:X.DLL", "A:\\SETUP\\..\\X.DLL"},
      {"4:X.DLL", "A:\\SETUP\\.\\X.DLL"},  // .\ is the setup directory itself
      {"0:README.TXT", "C:\\APP\\README.TXT"},
      {"a:X.DLL", "A:\\SETUP\\.\\X.DLL"},
      {"A:X.DLL", "A:\\SETUP\\.\\X.DLL"},  // a drive letter with a [disks] line is a disk
      {"2:", "B:"},
      {"9:X.DLL", "9:X.DLL"},  // no [disks] line: as written
      {"B:\\X.DLL", "B:\\X.DLL"},
      {"X.DLL", "X.DLL"},
      {"", ""},
  };
  for (const auto& c : cases) {
    char path[kPathBytes] = "garbage";
    EXPECT_TRUE(ResolveDiskPath(c.filespec, path, kPathBytes)) << c.filespec;
    EXPECT_STREQ(path, c.path) << c.filespec;
  }
  lstrcpyn(DestDir, "C:\\APP\\");
  char path[kPathBytes];
  ResolveDiskPath("0:README.TXT", path, kPathBytes);
  EXPECT_STREQ(path, "C:\\APP\\README.TXT");

  // A result that does not fit is cut and reported.
  char small[8];
  EXPECT_FALSE(ResolveDiskPath("1:X.DLL", small, sizeof small));
  EXPECT_STREQ(small, "A:\\SETU");

  // With a line for c, a destination written C:\APP is disk 12 too.
  UseImage({"[disks]", "c=..,Disk 12"});
  ResolveDiskPath("C:\\APP", path, kPathBytes);
  EXPECT_STREQ(path, "A:\\SETUP\\..\\\\APP");
  EXPECT_FALSE(DiskDirectory('1', path, kPathBytes));

}

TEST_F(Engine, CopiesDiskByDiskInSectionOrder) {
  EXPECT_EQ(Copy("#files"), 0);
  EXPECT_EQ(Events, (Lines{"BEGIN 0 -",
                           "QUERY 1 1:A1.TXT", "PROGRESS 0 1:A1.TXT", "PROGRESS 100 1:A1.TXT",
                           "QUERY 3 1:A2.TXT", "PROGRESS 0 1:A2.TXT", "PROGRESS 100 1:A2.TXT",
                           "QUERY 0 2:B1.TXT", "PROGRESS 0 2:B1.TXT", "PROGRESS 100 2:B1.TXT",
                           "QUERY 2 2:B2.TXT", "PROGRESS 0 2:B2.TXT", "PROGRESS 100 2:B2.TXT",
                           "END 0 -"}));
  for (const char* name : {"A1.TXT", "A2.TXT", "B1.TXT", "B2.TXT"}) EXPECT_EQ(Copied(name), name);
}

TEST_F(Engine, PassesForLettersUnprefixedLinesAndOddCharacters) {
  dos_test::Write(a_ / "SETUP" / "LA.TXT", "la");
  dos_test::Write(a_ / "SETUP" / "LB.TXT", "lb");
  dos_test::Write(a_ / "SETUP" / "PLAIN.TXT", "plain");
  dos_test::Write(a_ / "Q.TXT", "q");  // only ".." of "..\ODD" is read
  UseImage({"[disks]", "1=.", "2=B:", "a=.", "?=..\\ODD", "", "[mixed]", "a:LA.TXT", "2:B1.TXT", "PLAIN.TXT",
            "A:LB.TXT", "?:Q.TXT", "1:A1.TXT"});
  Int21SelectDisk(0);
  ASSERT_EQ(Int21ChangeDir("A:\\SETUP"), 0u);
  EXPECT_EQ(Copy("#mixed", "C:\\APP"), 0);
  // Pass 1 takes the line without a prefix, pass 10 both spellings of disk
  // a, and the odd character its own pass, after which the digits do not
  // come round again.
  EXPECT_EQ(Only("QUERY"), (Lines{"QUERY 2 PLAIN.TXT", "QUERY 5 1:A1.TXT", "QUERY 1 2:B1.TXT", "QUERY 0 a:LA.TXT",
                                  "QUERY 3 A:LB.TXT", "QUERY 4 ?:Q.TXT"}));
  EXPECT_EQ(Copied("Q.TXT"), "q");
  EXPECT_EQ(Events.back(), "END 0 -");
}

TEST_F(Engine, MissingFileIsFoundInInfDirWithoutAPrompt) {
  dos_test::fs::remove(b_ / "B2.TXT");
  dos_test::Write(c_ / "SPARE" / "B2.TXT", "from spare");
  dos_test::Write(c_ / "SPARE" / "N.TXT", "no disk line");
  EXPECT_EQ(Copy("#files"), 0);
  EXPECT_EQ(Copy("9:N.TXT"), 0);
  EXPECT_TRUE(Only("NEEDDISK").empty());
  EXPECT_TRUE(Only("ERROR").empty());
  EXPECT_EQ(Copied("B2.TXT"), "from spare");
  EXPECT_EQ(Copied("N.TXT"), "no disk line");
}

TEST_F(Engine, NeedDiskAnswers) {
  dos_test::fs::remove(b_ / "B1.TXT");
  dos_test::Write(c_ / "DISK2" / "B1.TXT", "found at last");
  struct Case {
    WORD answer;
    WORD result;
    Lines tail;  // the events after NEEDDISK
  } cases[] = {
      {0, 2, {"END 2 -"}},
      {1, 0, {"ERROR 2 C:\\SPARE\\B1.TXT", "PROGRESS 100 2:B1.TXT", "END 0 -"}},
      {7, 0, {"ERROR 2 C:\\SPARE\\", "PROGRESS 100 2:B1.TXT", "END 0 -"}},
      {2, 0, {"PROGRESS 100 2:B1.TXT", "END 0 -"}},  // the user pointed at C:\DISK2
  };
  for (const auto& c : cases) {
    transfer_test::ResetRecorder();
    dos_test::fs::remove(c_ / "APP" / "B1.TXT");
    transfer_test::Answer = [&c](WORD code, WORD, LPSTR text) -> WORD {
      if (code != COPY_NEEDDISK) return 1;
      if (c.answer == 2) lstrcpyn(text, "C:\\DISK2", kPathBytes);
      return c.answer;
    };
    EXPECT_EQ(Copy("2:B1.TXT"), c.result) << c.answer;
    Lines expected = {"BEGIN 0 -", "QUERY 0 2:B1.TXT", "PROGRESS 0 2:B1.TXT", "NEEDDISK 50 C:\\SPARE\\"};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(Events, expected) << c.answer;
  }
  EXPECT_EQ(Copied("B1.TXT"), "found at last");
}

TEST_F(Engine, ErrorAnswers) {
  struct Case {
    WORD answer;
    WORD result;
    bool secondCopied;
  } cases[] = {{0, kWriteError, false}, {1, 0, true}, {2, 0, true}};
  for (const auto& c : cases) {
    transfer_test::ResetRecorder();
    dos_test::fs::remove_all(c_ / "APP");
    Pc::Get().ClearFaults();
    Pc::Get().AddFault({FileOp::Write, 1, 0});  // the first file's disk is full, once
    transfer_test::Answer = [&c](WORD code, WORD, LPSTR) -> WORD { return code == COPY_ERROR ? c.answer : 1; };
    EXPECT_EQ(Copy("#files"), c.result) << c.answer;
    EXPECT_EQ(Only("ERROR"), (Lines{"ERROR 29 A:\\SETUP\\.\\A1.TXT"})) << c.answer;
    EXPECT_EQ(dos_test::fs::exists(c_ / "APP" / "A2.TXT"), c.secondCopied) << c.answer;
    if (c.answer == 2) {
      EXPECT_EQ(Copied("A1.TXT"), "A1.TXT");
    }
  }
}

TEST_F(Engine, QueryAndProgressAnswers) {
  transfer_test::Answer = [](WORD code, WORD, LPSTR) -> WORD { return code == COPY_QUERY ? 0 : 1; };
  EXPECT_EQ(Copy("#files"), 0);
  EXPECT_TRUE(Only("PROGRESS").empty());
  EXPECT_EQ(Only("QUERY").size(), 4u);
  EXPECT_FALSE(dos_test::fs::exists(c_ / "APP" / "A1.TXT"));

  transfer_test::ResetRecorder();
  transfer_test::Answer = [](WORD code, WORD value, LPSTR) -> WORD { return code == COPY_PROGRESS && value == 0 ? 0 : 1; };
  EXPECT_EQ(Copy("#files"), kStopped);
  EXPECT_EQ(Events, (Lines{"BEGIN 0 -", "QUERY 1 1:A1.TXT", "PROGRESS 0 1:A1.TXT", "END 18 -"}));

  transfer_test::ResetRecorder();
  transfer_test::Answer = [](WORD code, WORD value, LPSTR) -> WORD { return code == COPY_PROGRESS && value == 100 ? 0 : 1; };
  EXPECT_EQ(Copy("#files"), 0);
  EXPECT_EQ(Events.size(), 5u);  // the run ends after the first file
  EXPECT_EQ(Events.back(), "END 0 -");
  EXPECT_EQ(Copied("A1.TXT"), "A1.TXT");
  EXPECT_FALSE(dos_test::fs::exists(c_ / "APP" / "A2.TXT"));
}

TEST_F(Engine, EmptyAndMissingLists) {
  EXPECT_EQ(Copy("#empty"), 0);
  EXPECT_EQ(Copy("#nosuchsection"), 0);
  EXPECT_EQ(Events, (Lines{"END 0 -", "END 0 -"}));
  Events.clear();
  EXPECT_EQ(Copy(""), 0);
  EXPECT_EQ(Copy("#files", ""), 0);
  EXPECT_EQ(CopyFileList(nullptr, "0:", transfer_test::Record), 0);
  EXPECT_TRUE(Events.empty());
}

TEST_F(Engine, Destinations) {
  EXPECT_EQ(Copy("#one", "C:\\NOPE\\DEST"), DOSERR_PATH_NOT_FOUND);
  EXPECT_EQ(Events, (Lines{"ERROR 3 C:\\NOPE\\DEST", "END 3 -"}));

  Events.clear();
  EXPECT_EQ(Copy("#one", "C:\\NEW"), 0);  // one level is made
  EXPECT_EQ(dos_test::Read(c_ / "NEW" / "A1.TXT"), "A1.TXT");

  Events.clear();
  Pc::Get().SetReadOnly('C', true);
  EXPECT_EQ(Copy("#one", "C:\\LOCKED"), DOSERR_ACCESS_DENIED);
  EXPECT_EQ(Events, (Lines{"ERROR 5 C:\\LOCKED", "END 5 -"}));
}

TEST_F(Engine, PathsLongerThan65CharactersAreNeverHandedToDos) {
  // A destination whose path does not fit: refused as DOS refuses a path too
  // long, with the text cut for the report.
  std::string longDir = "C:\\APP";
  while (longDir.size() <= 65) longDir += "\\DIRNAME1";
  ASSERT_GT(longDir.size(), 65u);
  EXPECT_EQ(Copy("#one", longDir.c_str()), DOSERR_PATH_NOT_FOUND);
  EXPECT_EQ(Events, (Lines{"ERROR 3 " + longDir.substr(0, 65), "END 3 -"}));

  // A source whose resolved path does not fit is not tried; the file's name
  // is then looked for in InfDir.
  Events.clear();
  std::string rest = "SUBDIR01\\SUBDIR02\\SUBDIR03\\SUBDIR04\\SUBDIR05\\SUBDIR06\\DEEP.TXT";
  auto deep = a_ / "SETUP" / "SUBDIR01" / "SUBDIR02" / "SUBDIR03" / "SUBDIR04" / "SUBDIR05" / "SUBDIR06";
  dos_test::Write(deep / "DEEP.TXT", "deep");
  dos_test::Write(c_ / "SPARE" / "DEEP.TXT", "spare");
  std::string filespec = "1:" + rest;
  ASSERT_LE(filespec.size(), 65u);
  EXPECT_EQ(Copy(filespec.c_str()), 0);
  EXPECT_EQ(Copied("DEEP.TXT"), "spare");
  EXPECT_TRUE(Only("NEEDDISK").empty());

  // A file field longer than 65 characters is not cut either: cut, this one
  // would name B:SUBDIR01\...\SUBDIR06\ABCDEFGH. , which is ABCDEFGH.
  std::string dirs = "SUBDIR01\\SUBDIR02\\SUBDIR03\\SUBDIR04\\SUBDIR05\\SUBDIR06\\";
  auto under = b_ / "SUBDIR01" / "SUBDIR02" / "SUBDIR03" / "SUBDIR04" / "SUBDIR05" / "SUBDIR06";
  dos_test::Write(under / "ABCDEFGH", "decoy");
  dos_test::Write(under / "ABCDEFGH.TXT", "too deep");
  dos_test::Write(c_ / "SPARE" / "ABCDEFGH.TXT", "spare");
  std::string longSpec = "2:" + dirs + "ABCDEFGH.TXT";
  ASSERT_EQ(longSpec.size(), 68u);
  EXPECT_EQ(Copy(longSpec.c_str()), 0);
  EXPECT_EQ(Copied("ABCDEFGH.TXT"), "spare");
  EXPECT_FALSE(dos_test::fs::exists(c_ / "APP" / "ABCDEFGH"));
}

}  // namespace
