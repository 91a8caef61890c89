// The SDL2 window in a real X server: the platform's test program runs once
// headless and once in a window on Xvfb; the window, captured from the X
// screen, must show exactly the pixels of the headless screenshot.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/setup_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRootWidth = 1024;
constexpr int kRootHeight = 768;

// A process the test started; it is ended (by its id) when the object goes.
class Child {
 public:
  // argv[0] is looked up on PATH. env entries ("NAME=value") replace or add
  // to the test's own environment. keepFd stays open in the child.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, int keepFd = -1) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      bool replaced = false;
      for (const std::string& mine : env)
        if (entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0) replaced = true;
      if (!replaced) environment.push_back(entry);
    }
    environment.insert(environment.end(), env.begin(), env.end());
    pid_ = fork();
    if (pid_ == 0) {
      for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
      std::vector<char*> args, envp;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
      envp.push_back(nullptr);
      execvpe(args[0], args.data(), envp.data());
      _exit(127);
    }
  }
  ~Child() { Stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool running() const { return pid_ > 0 && !status_; }

  // The exit status once the process has ended within the deadline.
  std::optional<int> Wait(std::chrono::milliseconds deadline) {
    auto end = Clock::now() + deadline;
    while (running()) {
      int status = 0;
      pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      else if (Clock::now() > end) break;
      else std::this_thread::sleep_for(20ms);
    }
    return status_;
  }

  void Stop() {
    if (!running()) return;
    kill(pid_, SIGTERM);
    if (!Wait(5s)) {
      kill(pid_, SIGKILL);
      Wait(5s);
    }
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// An X server of its own on a display number that it picks itself.
class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    server_ = std::make_unique<Child>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 std::to_string(kRootWidth) + "x" + std::to_string(kRootHeight) + "x24", "-nolisten",
                                 "tcp", "-br", "-nocursor"},
        std::vector<std::string>{}, fds[1]);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 30000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  const std::string& display() const { return display_; }  // empty when it did not start

 private:
  std::unique_ptr<Child> server_;
  std::string display_;
};

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

// Reads any picture through ImageMagick as 8-bit RGB.
std::optional<Image> ReadImage(const fs::path& file) {
  Image image;
  std::string size;
  if (FILE* p = popen(("identify -format '%w %h' '" + file.string() + "' 2>/dev/null").c_str(), "r")) {
    char buffer[64] = {};
    if (fgets(buffer, sizeof buffer, p)) size = buffer;
    pclose(p);
  }
  if (std::sscanf(size.c_str(), "%d %d", &image.width, &image.height) != 2) return std::nullopt;
  fs::path raw = file.string() + ".rgb";
  std::string cmd = "convert '" + file.string() + "' -depth 8 'rgb:" + raw.string() + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return std::nullopt;
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  std::ifstream in(raw, std::ios::binary);
  in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  if (!in) return std::nullopt;
  return image;
}

// Where needle appears pixel for pixel in haystack.
std::optional<std::pair<int, int>> Find(const Image& haystack, const Image& needle) {
  size_t row = static_cast<size_t>(needle.width) * 3;
  for (int oy = 0; oy + needle.height <= haystack.height; ++oy)
    for (int ox = 0; ox + needle.width <= haystack.width; ++ox) {
      bool match = true;
      for (int y = 0; y < needle.height && match; ++y)
        match = std::memcmp(&haystack.rgb[(static_cast<size_t>(oy + y) * haystack.width + ox) * 3],
                            &needle.rgb[static_cast<size_t>(y) * row], row) == 0;
      if (match) return std::make_pair(ox, oy);
    }
  return std::nullopt;
}

// The script: a screenshot once the program waits for input, then time for
// the window to be captured, then unattended mode ends the run.
void WriteScript(const fs::path& script, const fs::path& shot) {
  std::ofstream(script) << "screenshot " << shot.string() << "\npause 4\n";
}

std::vector<std::string> Args(const fs::path& dir, const fs::path& script, const std::string& ui) {
  return {TESTPROG_BIN, "--ui", ui, "--scale", "1", "--drive", "C=" + (dir / "c").string(),
          "--script", script.string(), "--unattended"};
}

TEST(SdlWindow, ShowsThePixelsOfTheHeadlessScreen) {
  if (!fs::exists(TESTPROG_BIN)) GTEST_SKIP() << "the platform's test program is not built: " << TESTPROG_BIN;
  setup_test::TempDir dir("sdl-xvfb");
  fs::create_directories(dir.path() / "c");

  const fs::path headlessShot = dir.path() / "headless.png";
  WriteScript(dir.path() / "headless.txt", headlessShot);
  {
    Child run(Args(dir.path(), dir.path() / "headless.txt", "headless"), {});
    run.Wait(120s);
  }
  std::optional<Image> expected = ReadImage(headlessShot);
  ASSERT_TRUE(expected) << "the headless run made no screenshot";

  Xvfb x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (package xvfb)";
  const fs::path windowShot = dir.path() / "window.png";
  WriteScript(dir.path() / "sdl.txt", windowShot);
  Child run(Args(dir.path(), dir.path() / "sdl.txt", "sdl"),
            {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "WAYLAND_DISPLAY="});

  // The program has painted and presented by the time its screenshot step
  // runs; wait for that file, then take the X screen.
  std::optional<Image> own;
  auto deadline = Clock::now() + 120s;
  while (!(own = ReadImage(windowShot)) && run.running() && Clock::now() < deadline) {
    run.Wait(100ms);
  }
  ASSERT_TRUE(own) << "the run in the window made no screenshot";
  EXPECT_EQ(own->rgb, expected->rgb) << "the SDL run painted other pixels than the headless run";

  std::optional<std::pair<int, int>> where;
  const fs::path root = dir.path() / "root.png";
  for (int attempt = 0; attempt < 20 && !where; ++attempt) {
    std::string cmd = "import -display " + x.display() + " -window root '" + root.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "cannot capture the X screen (package imagemagick)";
    std::optional<Image> screen = ReadImage(root);
    ASSERT_TRUE(screen);
    where = Find(*screen, *expected);
    if (!where) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(where) << "the window's pixels differ from the headless screenshot";
}

}  // namespace
