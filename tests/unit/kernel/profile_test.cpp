// Profile strings: the initialization-file editing rules, and WIN.INI and
// private files on the simulated PC.
#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/config.h"
#include "kernel/inifile.h"
#include "script/trace.h"
#include "support/dos_drives.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;
namespace ini = win::kernel::ini;

// Sample WIN.INI with CR LF line ends, a leading comment, an empty value, spaces around '=' and
// after a value, a header followed by a comment, a commented-out key and a section with no keys;
// most edit and read cases start from it.
const char kWinIni[] =
    "; WIN.INI for the tests\r\n"
    "[windows]\r\n"
    "load=\r\n"
    "Run = clock.exe \r\n"
    "\r\n"
    "[Extensions]  ; associations\r\n"
    "txt=notepad.exe ^.txt\r\n"
    "; bmp=pbrush.exe ^.bmp\r\n"
    "\r\n"
    "[fonts]\r\n";

// One ini::Write case: what names it in failure messages, text is the file before the call,
// section, key and value are the arguments, where a null key or value asks for removal, and want
// is the file after.
struct EditCase {
  const char* what;
  const char* text;
  const char* section;
  const char* key;
  const char* value;
  const char* want;
};

TEST(IniEdit, Rules) {
  // Names match case-insensitively and ignoring surrounding spaces, so " extensions " finds
  // [Extensions]; a replaced line keeps the key and any space before '=', but its old value and
  // the spaces around it are replaced, giving "Run =calc.exe"; a new section follows one blank
  // line; removing a section also removes its comment lines up to the next header.
  const EditCase cases[] = {
      {"existing key keeps its place and spelling", kWinIni, "WINDOWS", "run", "calc.exe",
       "; WIN.INI for the tests\r\n[windows]\r\nload=\r\nRun =calc.exe\r\n\r\n[Extensions]  ; associations\r\n"
       "txt=notepad.exe ^.txt\r\n; bmp=pbrush.exe ^.bmp\r\n\r\n[fonts]\r\n"},
      {"new key after the section's last key, not after its comments", kWinIni, " extensions ", "xyz", "VIEWER.EXE",
       "; WIN.INI for the tests\r\n[windows]\r\nload=\r\nRun = clock.exe \r\n\r\n[Extensions]  ; associations\r\n"
       "txt=notepad.exe ^.txt\r\nxyz=VIEWER.EXE\r\n; bmp=pbrush.exe ^.bmp\r\n\r\n[fonts]\r\n"},
      {"new key in a section without keys", kWinIni, "fonts", "Helv", "HELV.FON",
       "; WIN.INI for the tests\r\n[windows]\r\nload=\r\nRun = clock.exe \r\n\r\n[Extensions]  ; associations\r\n"
       "txt=notepad.exe ^.txt\r\n; bmp=pbrush.exe ^.bmp\r\n\r\n[fonts]\r\nHelv=HELV.FON\r\n"},
      {"new section at the end", kWinIni, "Mirastel", "Filters", "c:\\dest\\filters",
       "; WIN.INI for the tests\r\n[windows]\r\nload=\r\nRun = clock.exe \r\n\r\n[Extensions]  ; associations\r\n"
       "txt=notepad.exe ^.txt\r\n; bmp=pbrush.exe ^.bmp\r\n\r\n[fonts]\r\n\r\n[Mirastel]\r\nFilters=c:\\dest\\filters\r\n"},
      {"empty value keeps key=", "[a]\r\nk=v\r\n", "a", "k", "", "[a]\r\nk=\r\n"},
      {"null value removes the key", "[a]\r\nk=v\r\nj=w\r\n", "A", "K", nullptr, "[a]\r\nj=w\r\n"},
      {"null key removes the section", "[a]\r\nk=v\r\n; c\r\n[b]\r\nx=y\r\n", "a", nullptr, nullptr, "[b]\r\nx=y\r\n"},
      {"removing what is absent changes nothing", "[a]\r\nk=v\r\n", "b", "k", nullptr, "[a]\r\nk=v\r\n"},
      {"empty text", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"a last line without its line end gets one", "[s]\r\nk=v", "s", "j", "w", "[s]\r\nk=v\r\nj=w\r\n"},
      {"a replaced last line stays without one", "[s]\r\nk=v", "s", "k", "w", "[s]\r\nk=w"},
      {"LF files stay LF", "[s]\nk=v\n", "t", "a", "b", "[s]\nk=v\n\n[t]\na=b\n"},
      {"a ';' key line is a comment", "[s]\r\n;k=v\r\n", "s", "k", "w", "[s]\r\nk=w\r\n;k=v\r\n"},
      {"only the first section of a name", "[s]\r\nk=1\r\n[s]\r\nk=2\r\n", "s", "k", "3", "[s]\r\nk=3\r\n[s]\r\nk=2\r\n"},
      {"the value is not parsed", "[s]\r\nk=v\r\n", "s", "k", "a=b;c[d]", "[s]\r\nk=a=b;c[d]\r\n"},
  };
  // Write returns an empty optional only for a refused request; each case here must succeed and
  // match want byte for byte.
  for (const auto& k : cases) {
    auto got = ini::Write(k.text, k.section, k.key, k.value);
    ASSERT_TRUE(got) << k.what;
    EXPECT_EQ(*got, k.want) << k.what;
  }
}

// A line break in a value, '=' in a key, ']' in a section, an empty section or a blank key would
// change the file's structure, so each request yields an empty optional.
TEST(IniEdit, RequestsThatWouldBreakTheFileAreRefused) {
  EXPECT_FALSE(ini::Write(kWinIni, "windows", "run", "a\r\n[evil]"));
  EXPECT_FALSE(ini::Write(kWinIni, "windows", "k=j", "v"));
  EXPECT_FALSE(ini::Write(kWinIni, "win]dows", "k", "v"));
  EXPECT_FALSE(ini::Write(kWinIni, "", "k", "v"));
  EXPECT_FALSE(ini::Write(kWinIni, "windows", "  ", "v"));
  EXPECT_FALSE(ini::Write(kWinIni, "windows", " ;k", "v"));     // would be a comment
  EXPECT_FALSE(ini::Write(kWinIni, "windows", "[k", "v]"));     // would be a header
}

TEST(IniRead, ValuesAndLists) {
  // Read trims spaces around a value and removes one pair of enclosing quotes, keeping spaces
  // inside them; an empty value is an empty string, distinct from nullopt for a missing key.
  EXPECT_EQ(ini::Read(kWinIni, "Windows", "RUN"), std::optional<std::string>("clock.exe"));
  EXPECT_EQ(ini::Read(kWinIni, "windows", "load"), std::optional<std::string>(""));
  EXPECT_EQ(ini::Read(kWinIni, "extensions", "bmp"), std::nullopt);  // commented out
  EXPECT_EQ(ini::Read(kWinIni, "fonts", "txt"), std::nullopt);
  EXPECT_EQ(ini::Read("[s]\r\nk= \"quoted \" \r\n", "s", "k"), std::optional<std::string>("quoted "));
  // Sections and Keys keep the file's spelling and order, and a commented-out key is not listed.
  EXPECT_EQ(ini::Sections(kWinIni), (std::vector<std::string>{"windows", "Extensions", "fonts"}));
  EXPECT_EQ(ini::Keys(kWinIni, "WINDOWS"), (std::vector<std::string>{"load", "Run"}));
}

// Each test gets a new simulated C: disk with a Windows directory prepared on it and a trace file
// beside the disk's host directory, named after the process id; members start in declaration
// order, so drives must come before c and c before trace.
class Profile : public ::testing::Test {
 protected:
  dos_test::Drives drives;
  fs::path c = drives.AddDisk('C');
  fs::path trace = c.parent_path() / ("profile-trace-" + std::to_string(getpid()));

  void SetUp() override {
    // PrepareWindowsDirectory reports success with 0.
    ASSERT_EQ(win::kernel::PrepareWindowsDirectory(), 0u);
    ASSERT_TRUE(win::trace::Open(trace.string()));
  }
  void TearDown() override {
    // Reopening the trace on /dev/null lets go of the per-test file before it is removed.
    win::trace::Open("/dev/null");
    fs::remove(trace);
  }
  fs::path WinIni() const { return c / "WINDOWS" / "WIN.INI"; }
};

TEST_F(Profile, WritesWinIniInPlaceAndTraces) {
  dos_test::Write(WinIni(), kWinIni);
  EXPECT_TRUE(WriteProfileString("Extensions", "xyz", "VIEWER.EXE"));
  EXPECT_TRUE(WriteProfileString("Mirastel", "Dir", "C:\\MIR \"1\""));
  // The expected file is kWinIni with the new key placed before the "; bmp" comment, after the
  // section's last key, plus the new section appended after a blank line.
  EXPECT_EQ(dos_test::Read(WinIni()),
            std::string(kWinIni).insert(std::string(kWinIni).find("; bmp"), "xyz=VIEWER.EXE\r\n") +
                "\r\n[Mirastel]\r\nDir=C:\\MIR \"1\"\r\n");
  // Each WIN.INI write adds one profile trace line with section, key and value in quotes, where a
  // backslash and a quote are each doubled: the value C:\MIR "1" becomes "C:\\MIR ""1""" (apart
  // from the C++ escapes in the literal).
  EXPECT_EQ(dos_test::Read(trace),
            "profile \"Extensions\" \"xyz\" \"VIEWER.EXE\"\n"
            "profile \"Mirastel\" \"Dir\" \"C:\\\\MIR \"\"1\"\"\"\n");
  char b[32];
  // Names are looked up case-insensitively; 10 is the length of the value without its zero.
  EXPECT_EQ(GetProfileString("mirastel", "DIR", "def", b, sizeof b), 10);
  EXPECT_STREQ(b, "C:\\MIR \"1\"");
  // A missing key gives the default, cut to the buffer: 3 bytes hold "de" and its zero, and 2 is
  // returned.
  EXPECT_EQ(GetProfileString("mirastel", "none", "def", b, 3), 2);
  EXPECT_STREQ(b, "de");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(c / "WINDOWS"), fs::directory_iterator()), 1);
}

// Writing into a missing WIN.INI creates it with just the one section and key.
TEST_F(Profile, MissingFileIsCreated) {
  EXPECT_TRUE(WriteProfileString("windows", "load", ""));
  EXPECT_EQ(dos_test::Read(WinIni()), "[windows]\r\nload=\r\n");
  fs::remove(WinIni());
  EXPECT_TRUE(WriteProfileString("windows", "load", nullptr));  // nothing to remove
  // A removal that finds nothing does not create the file.
  EXPECT_FALSE(fs::exists(WinIni()));
}

// Three failures: the quota is too small for the new file, an injected rename fault, and a
// read-only disk; each write returns false, leaves WIN.INI as it was and leaves no extra file.
TEST_F(Profile, FailureLeavesTheOldFileWhole) {
  dos_test::Write(WinIni(), kWinIni);
  win::dos::Pc::Get().SetQuota('C', 512);
  // A 2000-character value cannot fit under the 512-byte quota.
  std::string big(2000, 'v');
  EXPECT_FALSE(WriteProfileString("windows", "big", big.c_str()));
  EXPECT_EQ(dos_test::Read(WinIni()), kWinIni);
  win::dos::Pc::Get().SetQuota('C', 1 << 20);
  // With the quota raised back to 1 MiB, an injected access-denied fault on a rename is what makes
  // the write fail instead.
  win::dos::Pc::Get().AddFault({win::dos::FileOp::Rename, 1, DOSERR_ACCESS_DENIED});
  EXPECT_FALSE(WriteProfileString("windows", "run", "x"));
  EXPECT_EQ(dos_test::Read(WinIni()), kWinIni);
  win::dos::Pc::Get().SetReadOnly('C', true);
  EXPECT_FALSE(WriteProfileString("windows", "run", "x"));
  EXPECT_EQ(dos_test::Read(WinIni()), kWinIni);
  EXPECT_EQ(std::distance(fs::directory_iterator(c / "WINDOWS"), fs::directory_iterator()), 1);
}

TEST_F(Profile, PrivateFilesLiveInTheWindowsDirectory) {
  // A bare file name resolves to the Windows directory, and names on the DOS disk match
  // case-insensitively, so progman.ini and PROGMAN.INI are one file.
  EXPECT_TRUE(WritePrivateProfileString("Groups", "Group1", "C:\\WINDOWS\\MIRASTEL.GRP", "progman.ini"));
  // A leading space in a value is written as given, giving "Order= 1".
  EXPECT_TRUE(WritePrivateProfileString("Settings", "Order", " 1", "PROGMAN.INI"));
  EXPECT_EQ(dos_test::Read(c / "WINDOWS" / "PROGMAN.INI"),
            "[Groups]\r\nGroup1=C:\\WINDOWS\\MIRASTEL.GRP\r\n\r\n[Settings]\r\nOrder= 1\r\n");
  // A name with a drive and path is used as given instead of being put into the Windows directory.
  EXPECT_TRUE(WritePrivateProfileString("X", "k", "v", "C:\\OTHER.INI"));
  EXPECT_TRUE(fs::exists(c / "OTHER.INI"));
  char b[64];
  // 23 is the length of C:\WINDOWS\MIRASTEL.GRP.
  EXPECT_EQ(GetPrivateProfileString("groups", "group1", "", b, sizeof b, "PROGMAN.INI"), 23);
  // Lists: every name followed by its zero, one more zero at the end.
  int n = GetPrivateProfileString(nullptr, nullptr, "", b, sizeof b, "PROGMAN.INI");
  // n is 16, both names with their zeros but not the closing extra zero, so n + 1 bytes cover the
  // whole list.
  EXPECT_EQ(std::string(b, n + 1), std::string("Groups\0Settings\0\0", 17));
  n = GetPrivateProfileString(nullptr, nullptr, "", b, 10, "PROGMAN.INI");
  EXPECT_EQ(n, 8);
  // With 10 bytes the list is cut to "Groups\0S" and closed with two zeros, and n is 8, the bytes
  // before them.
  EXPECT_EQ(std::string(b, 10), std::string("Groups\0S\0\0", 10));
  EXPECT_TRUE(dos_test::Read(trace).empty());  // only WIN.INI is traced
}

}  // namespace
