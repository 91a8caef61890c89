// build/szdd as a user runs it, side by side with Debian's mscompress and
// msexpand (installed for the tests).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Fixed paths to the Debian tools; the round-trip test refuses to run without them.
constexpr const char* kMscompress = "/usr/bin/mscompress";
constexpr const char* kMsexpand = "/usr/bin/msexpand";

// Reads the whole file as raw bytes; a file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const fs::path& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// exitCode stays -1 when the command did not exit normally.
struct Result {
  int exitCode = -1;
  std::string err;
};

// Runs a shell command with stderr captured.
Result RunShell(const std::string& command, const fs::path& errFile) {
  // On POSIX, system returns a wait status, hence the WIFEXITED and WEXITSTATUS decoding. stderr
  // goes to errFile through the shell, so the file is read back afterwards.
  int status = std::system((command + " 2> '" + errFile.string() + "'").c_str());
  Result r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = ReadFile(errFile);
  return r;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

int LineCount(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// Each test gets its own temporary directory, made in SetUp and removed in TearDown, so fixed
// names such as sample.dat never collide between tests.
class SzddCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable NUL-terminated buffer
    // rather than the std::string.
    std::string pattern = (fs::temp_directory_path() / "szdd-e2e-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    dir_ = buffer.data();
  }
  void TearDown() override {
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // args is pasted into a shell command line, so it may carry quoting and redirections, as "--help
  // > /dev/null" does.
  Result Szdd(const std::string& args) { return RunShell(Quote(SZDD_BIN) + " " + args, dir_ / "stderr"); }

  fs::path dir_;
};

// The fixed seed 11 gives every kind the same bytes on every run. "empty", or any unknown kind,
// falls through all branches and returns an empty string.
std::string Samples(const std::string& kind) {
  std::mt19937 rng(11);
  std::string data;
  if (kind == "one byte") return "x";
  if (kind == "text") {
    const char* words[] = {"Setup ", "copies ", "files ", "from ", "the ", "disks, ", "expands ", "them.\r\n"};
    while (data.size() < 150000) data += words[rng() % 8];
  } else if (kind == "binary") {
    // Up to the first 1 MiB of the szdd binary itself, as real machine code.
    data = ReadFile(SZDD_BIN).substr(0, 1 << 20);  // a real executable
  } else if (kind == "random") {
    for (int i = 0; i < 100000; ++i) data.push_back(static_cast<char>(rng()));
  } else if (kind == "runs") {
    // 60 runs of 1000 to 3999 equal bytes, each byte 0, 1 or 2.
    for (int i = 0; i < 60; ++i) data += std::string(1000 + rng() % 3000, static_cast<char>(rng() % 3));
  } else if (kind == "spaces and tables") {
    for (int i = 0; i < 20000; ++i) data += "        " + std::to_string(i * 37 % 1000) + "\t|\n";
  }
  return data;
}

TEST_F(SzddCommand, CompressThenExpandGivesBackEveryByte) {
  ASSERT_TRUE(fs::exists(kMscompress) && fs::exists(kMsexpand)) << "mscompress is in the test packages";
  for (const char* kind : {"empty", "one byte", "text", "binary", "random", "runs", "spaces and tables"}) {
    std::string original = Samples(kind);
    fs::path in = dir_ / "sample.dat", packed = dir_ / "sample.da_", back = dir_ / "back.dat";
    WriteFile(in, original);
    ASSERT_EQ(Szdd("compress " + Quote(in) + " " + Quote(packed)).exitCode, 0) << kind;
    ASSERT_EQ(Szdd("expand " + Quote(packed) + " " + Quote(back)).exitCode, 0) << kind;
    // == inside EXPECT_TRUE keeps a failure from printing up to a megabyte of data.
    EXPECT_TRUE(ReadFile(back) == original) << kind;
    if (original.empty()) {
      // Nothing more is checked for an empty input, since it has no header to inspect.
      EXPECT_EQ(fs::file_size(packed), 0u) << "an empty input gives an empty file";
      continue;
    }
    std::string ours = ReadFile(packed);
    // In the SZDD header, byte 9 holds the input name's last character; "sample.dat" gives 't'.
    EXPECT_EQ(ours[9], 't') << "the last character of the input's name";

    // Debian's expander reads our files too (and would show a reference to
    // window positions that the format leaves undefined).
    fs::path viaMs = dir_ / "viams.dat";
    // msexpand reads the compressed file on stdin and writes the expanded bytes on stdout.
    ASSERT_EQ(RunShell(std::string(kMsexpand) + " < " + Quote(packed) + " > " + Quote(viaMs), dir_ / "err").exitCode, 0);
    EXPECT_TRUE(ReadFile(viaMs) == original) << kind << ": msexpand";

    // Files made by mscompress expand to the original, and ours are no larger.
    // (mscompress itself mangles inputs shorter than 16 bytes.)
    if (original.size() < 16) continue;
    fs::path msIn = dir_ / "ms.dat";
    WriteFile(msIn, original);
    // mscompress writes its result beside the input with "_" appended, hence ms.dat_.
    ASSERT_EQ(RunShell(std::string(kMscompress) + " " + Quote(msIn), dir_ / "err").exitCode, 0) << kind;
    fs::path msPacked = dir_ / "ms.dat_";
    ASSERT_EQ(Szdd("expand " + Quote(msPacked) + " " + Quote(back)).exitCode, 0) << kind;
    EXPECT_TRUE(ReadFile(back) == original) << kind << ": from mscompress";
    EXPECT_LE(ours.size(), fs::file_size(msPacked)) << kind;
    // Removing it leaves the next kind's mscompress run a clean directory.
    fs::remove(msPacked);
  }
}

TEST_F(SzddCommand, OtherFilesAreCopiedAndKeepTheirTime) {
  fs::path in = dir_ / "plain.txt", out = dir_ / "copy.txt";
  WriteFile(in, "not compressed\n");
  // DOS keeps times to two seconds: an even second, long ago.
  auto then = fs::file_time_type::clock::now() - std::chrono::hours(24 * 3000);
  // Subtracts the remainder modulo two seconds; a time at second 17.3 becomes second 16. Only then
  // can the exact comparison below hold.
  then -= std::chrono::duration_cast<fs::file_time_type::duration>(then.time_since_epoch()) % std::chrono::seconds(2);
  fs::last_write_time(in, then);
  ASSERT_EQ(Szdd("expand " + Quote(in) + " " + Quote(out)).exitCode, 0);
  EXPECT_EQ(ReadFile(out), "not compressed\n");
  EXPECT_EQ(fs::last_write_time(out), then);
}

TEST_F(SzddCommand, FailuresSayWhyOnOneLine) {
  fs::path good = dir_ / "good.txt", packed = dir_ / "good.tx_";
  // A long run of one byte makes the compressed data consist mostly of references.
  WriteFile(good, std::string(5000, 'g') + "end");
  ASSERT_EQ(Szdd("compress " + Quote(good) + " " + Quote(packed)).exitCode, 0);
  std::string whole = ReadFile(packed);
  fs::path damaged = dir_ / "damaged.tx_";
  // Cut inside a reference: a flag byte of references, then one byte.
  WriteFile(damaged, whole.substr(0, 14) + std::string("\x00\xF0", 2));
  fs::create_directories(dir_ / "adir");
  fs::path out = dir_ / "out.txt";
  // Exit code 1 marks file and data problems, and 2 marks bad usage.
  struct Case {
    const char* what;
    std::string args;
    int exitCode;
  } cases[] = {
      {"missing input", "compress " + Quote(dir_ / "none") + " " + Quote(out), 1},
      {"missing input to expand", "expand " + Quote(dir_ / "none") + " " + Quote(out), 1},
      {"output is a folder", "compress " + Quote(good) + " " + Quote(dir_ / "adir"), 1},
      {"expanded output is a folder", "expand " + Quote(packed) + " " + Quote(dir_ / "adir"), 1},
      {"output in a missing folder", "expand " + Quote(packed) + " " + Quote(dir_ / "no" / "out"), 1},
      {"damaged data", "expand " + Quote(damaged) + " " + Quote(out), 1},
      {"no command", "", 2},
      {"unknown command", "squeeze a b", 2},
      {"missing OUT", "compress " + Quote(good), 2},
  };
  for (const auto& c : cases) {
    Result r = Szdd(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(LineCount(r.err), 1) << c.what << ": " << r.err;
    // No case targets out.txt as a valid result, so it must not exist after any of them, including
    // the damaged expansion.
    EXPECT_FALSE(fs::exists(out)) << c.what << ": no output is left behind";
  }
  // Nothing of the work is left beside the output either.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().rfind(".szdd", 0), std::string::npos) << entry.path();
  // --help goes to stdout and must succeed; stderr is still captured but not counted here.
  Result help = Szdd("--help > /dev/null");
  EXPECT_EQ(help.exitCode, 0);
}

}  // namespace
