// File services: handles, reading and writing, times, attributes, find,
// delete and rename, and the fault plan.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "dos/pc.h"
#include "script/trace.h"
#include "support/dos_drives.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;
using win::dos::Fault;
using win::dos::FileOp;
using win::dos::Pc;

// The fixture adds C and D. Find collects names from FindFirst and FindNext until either replies
// nonzero, keeping them in the order given. The cases below expect that order to be alphabetical,
// with "." and ".." first.
class Files : public ::testing::Test {
 protected:
  dos_test::Drives drives;
  fs::path c = drives.AddDisk('C');
  fs::path d = drives.AddDisk('D');

  std::vector<std::string> Find(const char* pattern, UINT attributes) {
    std::vector<std::string> names;
    DOSFINDREC rec;
    for (UINT err = Int21FindFirst(&rec, pattern, attributes); err == 0; err = Int21FindNext(&rec)) {
      names.push_back(rec.name);
    }
    return names;
  }
};

TEST_F(Files, ReadWriteSeekRoundTrip) {
  HFILE h;
  ASSERT_EQ(Int21Create("C:\\DATA.BIN", 0, &h), 0u);
  UINT moved;
  ASSERT_EQ(Int21Write(h, "hello world", 11, &moved), 0u);
  EXPECT_EQ(moved, 11u);
  DWORD pos;
  // Method 2 counts from the end: 11 - 5 = 6.
  ASSERT_EQ(Int21Seek(h, -5, 2, &pos), 0u);
  EXPECT_EQ(pos, 6u);
  char buffer[16] = {};
  // Only the 5 bytes left are read, and the zeroed buffer terminates them.
  ASSERT_EQ(Int21Read(h, buffer, sizeof buffer, &moved), 0u);
  EXPECT_EQ(moved, 5u);
  EXPECT_STREQ(buffer, "world");
  // Method 0 counts from the start. -1 lies before it, giving 25 from the DOS call and -1 from
  // _llseek.
  EXPECT_EQ(Int21Seek(h, -1, 0, &pos), 25u);  // before the start
  EXPECT_EQ(_llseek(h, -100, 1), -1);
  EXPECT_EQ(_llseek(h, 0, 0), 0);
  EXPECT_EQ(Int21Close(h), 0u);
  // A handle that is already closed is invalid.
  EXPECT_EQ(Int21Close(h), static_cast<UINT>(DOSERR_INVALID_HANDLE));
  EXPECT_EQ(dos_test::Read(c / "DATA.BIN"), "hello world");
  EXPECT_EQ(Pc::Get().OpenFileCount(), 0);
}

TEST_F(Files, AccessModesAreEnforced) {
  dos_test::Write(c / "F.TXT", "abc");
  HFILE r, w;
  // Access mode 0 is reading and 1 is writing. Each handle refuses the other direction with 5, and
  // _lread reports that as -1.
  ASSERT_EQ(Int21Open("C:\\F.TXT", 0, &r), 0u);
  ASSERT_EQ(Int21Open("C:\\F.TXT", 1, &w), 0u);
  UINT moved;
  char b[4];
  EXPECT_EQ(Int21Write(r, "x", 1, &moved), 5u);
  EXPECT_EQ(Int21Read(w, b, 1, &moved), 5u);
  EXPECT_EQ(_lread(w, b, 1), static_cast<UINT>(-1));
  HFILE bad;
  // Mode 3 is not an access mode, giving 12. A directory cannot be opened, giving 5.
  EXPECT_EQ(Int21Open("C:\\F.TXT", 3, &bad), 12u);
  EXPECT_EQ(Int21Open("C:\\", 0, &bad), 5u);
  EXPECT_EQ(Int21Read(99, b, 1, &moved), static_cast<UINT>(DOSERR_INVALID_HANDLE));
  Int21Close(r);
  Int21Close(w);
}

TEST_F(Files, HandleTableHasDosSize) {
  dos_test::Write(c / "F.TXT", "abc");
  std::vector<HFILE> open;
  HFILE h;
  while (Int21Open("C:\\F.TXT", 0, &h) == 0) open.push_back(h);
  EXPECT_EQ(open.size(), 15u);  // 20 handles, 5 for the standard devices
  EXPECT_EQ(Int21Open("C:\\F.TXT", 0, &h), static_cast<UINT>(DOSERR_TOO_MANY_FILES));
  // A create that finds no free handle fails before the file appears.
  EXPECT_EQ(Int21Create("C:\\G.TXT", 0, &h), static_cast<UINT>(DOSERR_TOO_MANY_FILES));
  EXPECT_FALSE(fs::exists(c / "G.TXT"));
  for (HFILE x : open) Int21Close(x);
}

TEST_F(Files, CreateNewAndAppend) {
  HFILE h;
  ASSERT_EQ(Int21CreateNew("C:\\A.TXT", 0, &h), 0u);
  _lwrite(h, "one", 3);
  _lclose(h);
  // The name is matched without regard to case.
  EXPECT_EQ(Int21CreateNew("C:\\a.txt", 0, &h), static_cast<UINT>(DOSERR_FILE_EXISTS));
  EXPECT_EQ(_open_append("C:\\MISSING.TXT"), HFILE_ERROR);
  h = _open_append("C:\\A.TXT");
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_llseek(h, 0, 0), 0);
  EXPECT_EQ(_lwrite(h, "two", 3), 3u);  // at the end, wherever the pointer was
  _lclose(h);
  EXPECT_EQ(dos_test::Read(c / "A.TXT"), "onetwo");
  // _lcreat on an existing file empties it.
  h = _lcreat("C:\\A.TXT", 0);  // truncates
  ASSERT_NE(h, HFILE_ERROR);
  _lclose(h);
  EXPECT_EQ(fs::file_size(c / "A.TXT"), 0u);
}

TEST_F(Files, FileTimesRoundTrip) {
  struct {
    WORD date, time;
  } cases[] = {
      {(1 << 5) | 1, 0},                                  // 1980-01-01 00:00:00
      {(11 << 9) | (3 << 5) | 15, (13 << 11) | (45 << 5) | 29},  // 1991-03-15 13:45:58
      {(20 << 9) | (2 << 5) | 29, (23 << 11) | (59 << 5) | 29},  // leap day 2000
      {(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
  };
  // The date packs year - 1980 in bits 9-15, the month in 5-8 and the day in 0-4. The time packs
  // the hour in 11-15, the minute in 5-10 and the seconds halved in 0-4, so 29 stands for 58
  // seconds. The last case is year 1980 + 127 = 2107.
  for (auto k : cases) {
    HFILE h;
    ASSERT_EQ(Int21Create("C:\\T.TXT", 0, &h), 0u);
    _lwrite(h, "x", 1);
    // The time is set after the write so that the write does not replace it.
    ASSERT_EQ(Int21SetFileTime(h, k.date, k.time), 0u);
    Int21Close(h);  // closing must not stamp the time of the close
    ASSERT_EQ(Int21Open("C:\\T.TXT", 0, &h), 0u);
    WORD date = 0, time = 0;
    ASSERT_EQ(Int21GetFileTime(h, &date, &time), 0u);
    Int21Close(h);
    EXPECT_EQ(date, k.date);
    EXPECT_EQ(time, k.time);
  }
  // The host sees the same instant (taken as UTC).
  struct stat st;
  // After the loop, T.TXT holds the last case's time.
  ASSERT_EQ(stat((c / "T.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 4354819198);  // 2107-12-31 23:59:58 UTC
}

TEST_F(Files, WriteAfterSetTimeKeepsTheWriteTime) {
  HFILE h;
  ASSERT_EQ(Int21Create("C:\\T.TXT", 0, &h), 0u);
  ASSERT_EQ(Int21SetFileTime(h, (1 << 5) | 1, 0), 0u);
  _lwrite(h, "x", 1);
  Int21Close(h);
  ASSERT_EQ(Int21Open("C:\\T.TXT", 0, &h), 0u);
  WORD date, time;
  Int21GetFileTime(h, &date, &time);
  Int21Close(h);
  // Year bits above 40 mean after 2020: the write that followed the set replaced 1980 with the
  // time of writing.
  EXPECT_GT(date >> 9, 40);  // now, not 1980
}

TEST_F(Files, FindFollowsTheAttributeMask) {
  HFILE h;
  // Each file is created with the given attributes and closed at once.
  auto make = [&](const char* path, UINT attributes) {
    ASSERT_EQ(Int21Create(path, attributes, &h), 0u);
    Int21Close(h);
  };
  make("C:\\NORMAL.TXT", 0);
  make("C:\\RDONLY.TXT", _A_RDONLY);
  make("C:\\HIDDEN.TXT", _A_HIDDEN);
  make("C:\\SYSTEM.TXT", _A_SYSTEM);
  ASSERT_EQ(Int21MakeDir("C:\\SUBDIR"), 0u);
  using V = std::vector<std::string>;
  // Mask 0 finds only files with neither the hidden nor the system bit, and no directory. 5 adds
  // the system bit, _A_HIDDEN adds the hidden files and _A_SUBDIR adds directories. The
  // volume-label bit matches nothing here.
  EXPECT_EQ(Find("C:\\*.*", 0), (V{"NORMAL.TXT", "RDONLY.TXT"}));
  EXPECT_EQ(Find("C:\\*.*", 5), (V{"NORMAL.TXT", "RDONLY.TXT", "SYSTEM.TXT"}));
  EXPECT_EQ(Find("C:\\*.*", _A_HIDDEN), (V{"HIDDEN.TXT", "NORMAL.TXT", "RDONLY.TXT"}));
  EXPECT_EQ(Find("C:\\*.*", _A_SUBDIR), (V{"NORMAL.TXT", "RDONLY.TXT", "SUBDIR"}));
  EXPECT_EQ(Find("C:\\*.*", _A_VOLID), V{});
  UINT a;
  ASSERT_EQ(Int21GetAttributes("C:\\HIDDEN.TXT", &a), 0u);
  // The mask drops other bits such as archive. A directory reports _A_SUBDIR alone.
  EXPECT_EQ(a & (_A_HIDDEN | _A_SYSTEM | _A_RDONLY), static_cast<UINT>(_A_HIDDEN));
  ASSERT_EQ(Int21GetAttributes("C:\\SUBDIR", &a), 0u);
  EXPECT_EQ(a, static_cast<UINT>(_A_SUBDIR));
  // A read-only file can be read but not changed or removed.
  EXPECT_EQ(Int21Open("C:\\RDONLY.TXT", 2, &h), 5u);
  EXPECT_EQ(Int21Delete("C:\\RDONLY.TXT"), 5u);
  EXPECT_EQ(Int21Delete("C:\\HIDDEN.TXT"), 0u);
  // Creating it with 0 gives it no hidden bit, so mask 0 finds it.
  make("C:\\HIDDEN.TXT", 0);  // created again: plain
  EXPECT_EQ(Find("C:\\HIDDEN.TXT", 0), V{"HIDDEN.TXT"});
}

TEST_F(Files, FindPatternsMatchAsDosDoes) {
  for (const char* name : {"SETUP.EXE", "SETUP.INF", "README", "A.B", "AB.BAT", "Mixed.Txt"}) dos_test::Write(c / name, "x");
  fs::create_directories(c / "SUB");
  dos_test::Write(c / "SUB" / "X.TXT", "x");
  // The host holds X.TXT and x.txt, which differ only in case, yet the listing reports one X.TXT.
  dos_test::Write(c / "SUB" / "x.txt", "x");
  using V = std::vector<std::string>;
  struct {
    const char* pattern;
    UINT attributes;
    V names;
  } cases[] = {
      {"C:\\SETUP.*", 0, {"SETUP.EXE", "SETUP.INF"}},
      {"C:\\*", 0, {"README"}},  // "*" leaves the extension blank
      {"C:\\?.B*", 0, {"A.B"}},
      {"C:\\A?.*", 0, {"A.B", "AB.BAT"}},  // '?' also matches the padding
      {"c:\\setup.inf", 0, {"SETUP.INF"}},
      {"C:\\SUB\\*.*", _A_SUBDIR, {".", "..", "X.TXT"}},
      {"C:\\NONE.*", 0, {}},
      {"C:\\NODIR\\*.*", 0, {}},
      // Names without wildcards: one entry at most, found as the listing finds it.
      {"C:\\README", 0, {"README"}},
      {"C:\\mixed.txt", 0, {"MIXED.TXT"}},
      {"C:\\SUB\\X.TXT", 0, {"X.TXT"}},
      {"C:\\SUB", 0, {}},
      {"C:\\SUB", _A_SUBDIR, {"SUB"}},
      {"C:\\SETUP.EX", 0, {}},
      {"C:\\SETUPXYZW.EXE", 0, {}},
      {"C:\\SETUP.EXEC", 0, {"SETUP.EXE"}},
  };
  // A name part longer than eight characters finds nothing. An extension longer than three is cut,
  // so "SETUP.EXEC" finds SETUP.EXE, while the short "EX" matches nothing.
  for (const auto& k : cases) EXPECT_EQ(Find(k.pattern, k.attributes), k.names) << k.pattern;
  DOSFINDREC rec;
  // No match in an existing directory gives DOSERR_NO_MORE_FILES; a missing directory gives
  // DOSERR_PATH_NOT_FOUND.
  EXPECT_EQ(Int21FindFirst(&rec, "C:\\NONE.*", 0), static_cast<UINT>(DOSERR_NO_MORE_FILES));
  EXPECT_EQ(Int21FindFirst(&rec, "C:\\NODIR\\*.*", 0), static_cast<UINT>(DOSERR_PATH_NOT_FOUND));
  ASSERT_EQ(Int21FindFirst(&rec, "C:\\SETUP.EXE", 0), 0u);
  // A file written on the host reports its size, here 1 byte, and the archive bit alone.
  EXPECT_EQ(rec.size, 1u);
  EXPECT_EQ(rec.attrib, _A_ARCH);
}

TEST_F(Files, DeleteRenameAndFolders) {
  dos_test::Write(c / "A.TXT", "a");
  fs::create_directories(c / "DIR");
  EXPECT_EQ(Int21Rename("C:\\A.TXT", "C:\\DIR\\B.TXT"), 0u);  // may move within the drive
  EXPECT_EQ(dos_test::Read(c / "DIR" / "B.TXT"), "a");
  dos_test::Write(c / "C.TXT", "c");
  // An existing target is refused with 5. A target on another drive, or on a missing one, gives
  // 17.
  EXPECT_EQ(Int21Rename("C:\\C.TXT", "C:\\DIR\\B.TXT"), 5u);  // no overwriting
  EXPECT_EQ(Int21Rename("C:\\C.TXT", "D:\\C.TXT"), 17u);
  EXPECT_EQ(Int21Rename("C:\\C.TXT", "Q:\\C.TXT"), 17u);
  EXPECT_EQ(Int21Rename("C:\\NONE.TXT", "C:\\X.TXT"), 2u);
  // Delete refuses a directory with 5 and takes no wildcard: C.TXT still exists, yet "*.TXT" gives
  // 2.
  EXPECT_EQ(Int21Delete("C:\\DIR"), 5u);
  EXPECT_EQ(Int21Delete("C:\\*.TXT"), 2u);
  EXPECT_EQ(Int21RemoveDir("C:\\DIR"), 5u);  // not empty
  EXPECT_EQ(Int21Delete("C:\\DIR\\B.TXT"), 0u);
  EXPECT_EQ(Int21ChangeDir("C:\\DIR"), 0u);
  // C's current directory cannot be removed (16) until C changes away from it.
  EXPECT_EQ(Int21RemoveDir("C:\\DIR"), 16u);  // the current directory
  EXPECT_EQ(Int21ChangeDir("C:\\"), 0u);
  EXPECT_EQ(Int21RemoveDir("C:\\DIR"), 0u);
  // MakeDir needs the parent to exist, giving 3 otherwise. A name that already exists in any case
  // gives 5.
  EXPECT_EQ(Int21MakeDir("C:\\A\\B"), 3u);
  EXPECT_EQ(Int21MakeDir("C:\\A"), 0u);
  EXPECT_EQ(Int21MakeDir("C:\\a"), 5u);
  EXPECT_EQ(Int21MakeDir("C:\\A\\B"), 0u);
  EXPECT_TRUE(fs::is_directory(c / "A" / "B"));
}

TEST_F(Files, FaultPlanFailsTheNthOperation) {
  dos_test::Write(c / "SRC.TXT", "0123456789");
  // Each fault fails the nth operation of its kind, counted from 1. Error 0 on Write stands for
  // success with nothing moved, as on a full disk.
  Pc::Get().AddFault({FileOp::Read, 2, DOSERR_READ_FAULT});
  Pc::Get().AddFault({FileOp::Write, 2, 0});  // disk full at the second write
  Pc::Get().AddFault({FileOp::Create, 2, DOSERR_ACCESS_DENIED});
  HFILE in, out, other;
  ASSERT_EQ(Int21Open("C:\\SRC.TXT", 0, &in), 0u);
  ASSERT_EQ(Int21Create("C:\\DST.TXT", 0, &out), 0u);
  // DST.TXT was create 1, so this is create 2: refused with 5, and no file is made.
  EXPECT_EQ(Int21Create("C:\\OTHER.TXT", 0, &other), 5u);
  EXPECT_FALSE(fs::exists(c / "OTHER.TXT"));
  char b[4];
  UINT moved;
  EXPECT_EQ(Int21Read(in, b, 4, &moved), 0u);
  // Read 2 gives 30.
  EXPECT_EQ(Int21Read(in, b, 4, &moved), 30u);
  EXPECT_EQ(Int21Read(in, b, 4, &moved), 0u);  // only the nth fails
  EXPECT_EQ(Int21Write(out, b, 4, &moved), 0u);
  EXPECT_EQ(moved, 4u);
  EXPECT_EQ(Int21Write(out, b, 4, &moved), 0u);
  EXPECT_EQ(moved, 0u);
  // The counts include failed attempts.
  EXPECT_EQ(Pc::Get().OperationCount(FileOp::Read), 3);
  EXPECT_EQ(Pc::Get().OperationCount(FileOp::Write), 2);

  // The fourth field makes the fault sticky: each delete from the first one on fails with 32.
  Pc::Get().AddFault({FileOp::Delete, 1, DOSERR_SHARING, true});
  EXPECT_EQ(Int21Delete("C:\\SRC.TXT"), 32u);
  EXPECT_EQ(Int21Delete("C:\\SRC.TXT"), 32u);  // sticky
  Pc::Get().ClearFaults();
  // ClearFaults also resets the counts.
  EXPECT_EQ(Pc::Get().OperationCount(FileOp::Delete), 0);
  Int21Close(in);
  Int21Close(out);
  EXPECT_EQ(Int21Delete("C:\\SRC.TXT"), 0u);
}

TEST(DosExit, TracesTheCodeAndEndsTheProcess) {
  // The pid keeps the trace name apart from that of other runs.
  std::string trace = "/tmp/exit-trace-" + std::to_string(getpid());
  pid_t pid = fork();
  if (pid == 0) {
    // Only the child opens the trace and calls Int21Exit, which writes "exit 200" to the trace and
    // ends the child with code 200. The parent waits and checks both.
    win::trace::Open(trace);
    Int21Exit(200);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 200);
  EXPECT_EQ(dos_test::Read(trace), "exit 200\n");
  unlink(trace.c_str());
}

}  // namespace
