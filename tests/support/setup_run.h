// End-to-end runs of build/setup (SETUP_BIN) on a simulated PC made for the
// test. Header-only; needs only the C++ and POSIX libraries.
//
//   setup_test::SimulatedPc pc;                        // temporary, removed at the end
//   pc.WriteFile("A:\\SETUP.INF", setup_test::Inf({"[dialog]", "caption=Demo"}));
//   setup_test::RunOptions run;
//   run.script = "wait dialog 12\nkey Esc\nanswer yes\n";
//   setup_test::RunResult r = setup_test::RunSetup(pc, run);
//   EXPECT_EQ(r.exitCode, 255);
//   EXPECT_TRUE(r.HasLine("dialog 12 shown"));
//
// Every run is headless, with a trace; drives are passed as --drive X=DIR for
// each drive the test touched (a drive given several disks becomes a changer).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#ifndef SETUP_BIN
#error "SETUP_BIN must name the setup program (tests/CMakeLists.txt defines it)"
#endif

namespace setup_test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "setup-test") {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = buffer.data();
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The lines of an INF joined with CR LF, as DOS editors write them.
inline std::string Inf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

inline std::string ReadHostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteHostFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// One PC: a host folder per drive (and per disk of a changer) below a
// temporary root. DOS paths ("C:\\DIR\\FILE.TXT") name files on disk 1 of
// their drive unless a disk is given.
class SimulatedPc {
 public:
  SimulatedPc() : root_("setup-pc") {}

  const fs::path& root() const { return root_.path(); }

  // Host folder of disk n (from 1) of a drive; made on first use, and the
  // drive is then passed to every run. Disks of one drive must be made in order.
  fs::path Disk(char drive, int n = 1) {
    drive = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
    auto& disks = drives_[drive];
    while (static_cast<int>(disks.size()) < n) {
      fs::path folder = root() / (std::string(1, drive) + std::to_string(disks.size() + 1));
      fs::create_directories(folder);
      disks.push_back(folder);
    }
    return disks[static_cast<size_t>(n - 1)];
  }

  // Host path of a DOS path ("X:\\A\\B" or "X:A\\B"); names are kept as written.
  fs::path HostPath(const std::string& dosPath, int disk = 1) {
    if (dosPath.size() < 2 || dosPath[1] != ':') throw std::invalid_argument("not a DOS path: " + dosPath);
    fs::path path = Disk(dosPath[0], disk);
    std::string rest = dosPath.substr(2);
    std::stringstream parts(rest);
    std::string part;
    while (std::getline(parts, part, '\\'))
      if (!part.empty()) path /= part;
    return path;
  }

  void WriteFile(const std::string& dosPath, const std::string& bytes, int disk = 1) { WriteHostFile(HostPath(dosPath, disk), bytes); }
  std::string ReadFile(const std::string& dosPath, int disk = 1) { return ReadHostFile(HostPath(dosPath, disk)); }
  bool Exists(const std::string& dosPath, int disk = 1) { return fs::exists(HostPath(dosPath, disk)); }

  // --drive X=DIR for every disk made so far, in drive and disk order.
  std::vector<std::string> DriveArgs() const {
    std::vector<std::string> args;
    for (const auto& [letter, disks] : drives_)
      for (const auto& folder : disks) {
        args.push_back("--drive");
        args.push_back(std::string(1, letter) + "=" + folder.string());
      }
    return args;
  }

 private:
  TempDir root_;
  std::map<char, std::vector<fs::path>> drives_;
};

struct RunOptions {
  std::vector<std::string> args;  // further options, e.g. {"--program", "B:\\DISK1\\SETUP.EXE"}
  std::string script;             // script text; empty: no --script
  bool unattended = false;
  std::string screenshotsDir;     // --screenshots DIR when not empty
};

struct RunResult {
  int exitCode = -1;  // -1 when the program did not exit by itself
  std::string trace;
  std::vector<std::string> traceLines;
  std::string stderrText;

  bool HasLine(const std::string& line) const { return Find(line) != npos; }
  // Index of the first trace line equal to line (npos when none).
  size_t Find(const std::string& line, size_t from = 0) const {
    for (size_t i = from; i < traceLines.size(); ++i)
      if (traceLines[i] == line) return i;
    return npos;
  }
  // Trace lines that begin with prefix, in order.
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : traceLines)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  static constexpr size_t npos = static_cast<size_t>(-1);
};

// A text as the trace quotes it (ASCII texts): '"' doubled, '\' doubled,
// line ends written \n, in double quotes. For building expected trace lines.
inline std::string TraceQuote(const std::string& text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') out += "\"\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') { out += "\\n"; ++i; }
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out + "\"";
}

// The trace line of a message box: message "CAPTION" "TEXT" 0xFLAGS -> ANSWER.
inline std::string MessageLine(const std::string& caption, const std::string& text, unsigned flags, int answer) {
  char hex[8];
  snprintf(hex, sizeof hex, "%04x", flags);
  return "message " + TraceQuote(caption) + " " + TraceQuote(text) + " 0x" + hex + " -> " + std::to_string(answer);
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The options of a headless run on pc with a trace in folder files (and the
// script, when there is one, written there too); the program's name is not
// among them.
inline std::vector<std::string> RunArgs(const SimulatedPc& pc, const RunOptions& options, const fs::path& files) {
  std::vector<std::string> args = {"--ui", "headless", "--trace", (files / "trace.txt").string()};
  for (const auto& arg : pc.DriveArgs()) args.push_back(arg);
  if (!options.script.empty()) {
    fs::path script = files / "script.txt";
    WriteHostFile(script, options.script);
    args.insert(args.end(), {"--script", script.string()});
  }
  if (options.unattended) args.push_back("--unattended");
  if (!options.screenshotsDir.empty()) args.insert(args.end(), {"--screenshots", options.screenshotsDir});
  args.insert(args.end(), options.args.begin(), options.args.end());
  return args;
}

// A started build/setup. The destructor kills a run that is still going, so
// a failing test never leaves one behind.
class SetupProcess {
 public:
  SetupProcess(SimulatedPc& pc, const RunOptions& options) : files_("setup-run") {
    tracePath_ = files_.path() / "trace.txt";
    stderrPath_ = files_.path() / "stderr.txt";
    std::vector<std::string> args = {SETUP_BIN};
    for (const auto& arg : RunArgs(pc, options, files_.path())) args.push_back(arg);
    Start(args);
  }
  ~SetupProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  SetupProcess(const SetupProcess&) = delete;
  SetupProcess& operator=(const SetupProcess&) = delete;

  // Waits until the trace holds line; false when the program ended first or
  // nothing came within the limit (a hang, not a measure of speed).
  bool WaitForTraceLine(const std::string& line, std::chrono::seconds limit = std::chrono::seconds(120)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      auto lines = SplitLines(ReadHostFile(tracePath_));
      if (std::find(lines.begin(), lines.end(), line) != lines.end()) return true;
      if (pid_ <= 0 || waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = 0;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // True while the program has not ended.
  bool Running() {
    if (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) pid_ = 0;
    return pid_ > 0;
  }

  // Waits for the end (killing a run that hangs past the limit) and collects it.
  RunResult Finish(std::chrono::seconds limit = std::chrono::seconds(300)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0) {
      if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = 0;
        break;
      }
      if (std::chrono::steady_clock::now() >= end) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        pid_ = 0;
        status_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    RunResult result;
    if (status_ != -1 && WIFEXITED(status_)) result.exitCode = WEXITSTATUS(status_);
    result.trace = ReadHostFile(tracePath_);
    result.traceLines = SplitLines(result.trace);
    result.stderrText = ReadHostFile(stderrPath_);
    return result;
  }

  // Ends the run now (SIGKILL) and collects what it left.
  RunResult Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
    return Finish();
  }

 private:
  void Start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      int devnull = open("/dev/null", O_RDONLY);
      int err = open(stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (devnull >= 0) dup2(devnull, 0);
      if (err >= 0) dup2(err, 2);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }

  TempDir files_;
  fs::path tracePath_;
  fs::path stderrPath_;
  pid_t pid_ = 0;
  int status_ = -1;
};

// Runs build/setup to its end and returns its exit code, trace and stderr.
inline RunResult RunSetup(SimulatedPc& pc, const RunOptions& options = {}) {
  SetupProcess process(pc, options);
  return process.Finish();
}

}  // namespace setup_test
