// The SDL2 window: the screen scaled by a whole factor, the disk strip under
// it, and host input translated to Windows input.
#include <SDL.h>

#include <algorithm>
#include <deque>

#include "display/backend.h"
#include "display/diskstrip.h"
#include "display/keymap.h"

namespace win::display {
namespace {

constexpr const char* kTitle = "Simulated PC";

class SdlBackend final : public Backend {
 public:
  SdlBackend(int width, int height, int scale) : width_(width), height_(height), scale_(scale) {}

  ~SdlBackend() override {
    if (frame_) SDL_FreeSurface(frame_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(std::string* error) {
    // Ctrl+C must stop the run as it stops any other command.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      *error = SDL_GetError();
      return false;
    }
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_ * scale_,
                               height_ * scale_, SDL_WINDOW_SHOWN);
    if (!window_) {
      *error = SDL_GetError();
      return false;
    }
    SDL_StartTextInput();
    return Resize(0);
  }

  void Present(const gdi::Surface& screen) override {
    RefreshStrip();
    Compose(screen);
    Show();
  }

  bool Poll(InputEvent& event) override {
    SDL_Event e;
    while (pending_.empty() && SDL_PollEvent(&e)) Translate(e);
    if (pending_.empty()) return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
  }

  void WaitForEvent(int timeoutMs) override {
    if (!pending_.empty()) return;
    if (timeoutMs < 0)
      SDL_WaitEvent(nullptr);
    else
      SDL_WaitEventTimeout(nullptr, timeoutMs);
  }

 private:
  int WindowHeight() const { return (height_ + stripHeight_) * scale_; }

  // Makes the frame fit a strip of the given height; the window follows.
  bool Resize(int stripHeight) {
    stripHeight_ = stripHeight;
    if (frame_) SDL_FreeSurface(frame_);
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, width_ * scale_, WindowHeight(), 32, SDL_PIXELFORMAT_RGB888);
    if (!frame_) return false;
    SDL_FillRect(frame_, nullptr, 0);
    SDL_SetWindowSize(window_, width_ * scale_, WindowHeight());
    if (last_.width()) Scale(last_, 0);
    return true;
  }

  void RefreshStrip() {
    strip_.Update(ListDiskChangers(), width_);
    int wanted = strip_.empty() ? 0 : DiskStrip::kHeight;
    if (wanted != stripHeight_) Resize(wanted);
    if (!stripHeight_) return;
    gdi::Surface s(width_, DiskStrip::kHeight);
    strip_.Paint(s);
    Scale(s, height_);
  }

  void Compose(const gdi::Surface& screen) {
    if (screen.width() != width_ || screen.height() != height_) return;
    last_ = screen;
    Scale(screen, 0);
  }

  // Copies src into the frame from unscaled row `top` on, each pixel
  // becoming a scale x scale block.
  void Scale(const gdi::Surface& src, int top) {
    if (!frame_) return;
    SDL_LockSurface(frame_);
    auto* base = static_cast<uint8_t*>(frame_->pixels);
    for (int y = 0; y < src.height(); ++y) {
      const gdi::Pixel* in = src.Row(y);
      for (int sy = 0; sy < scale_; ++sy) {
        int fy = (top + y) * scale_ + sy;
        if (fy >= frame_->h) break;
        auto* out = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(fy) * frame_->pitch);
        for (int x = 0; x < src.width() && x < width_; ++x)
          for (int sx = 0; sx < scale_; ++sx) out[x * scale_ + sx] = in[x] & 0x00FFFFFF;
      }
    }
    SDL_UnlockSurface(frame_);
  }

  void Show() {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target || !frame_) return;
    SDL_BlitSurface(frame_, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(window_);
  }

  // The strip's own keys and clicks change disks and are not passed on.
  bool ChangeFromStrip(char drive) {
    if (!drive) return false;
    ChangeDisk(drive, strip_.NextDisk(drive));
    RefreshStrip();
    Show();
    return true;
  }

  void Push(InputEvent event) { pending_.push_back(event); }

  void Translate(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: {
        InputEvent q;
        q.kind = InputKind::Quit;
        Push(q);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Show();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        int vk = VirtualKey(e.key.keysym.sym);
        if (!vk) break;
        if (strip_.DriveForKey(vk)) {
          if (e.type == SDL_KEYDOWN) ChangeFromStrip(strip_.DriveForKey(vk));
          break;
        }
        InputEvent k;
        k.kind = e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp;
        k.vk = vk;
        k.repeat = e.key.repeat != 0;
        Push(k);
        break;
      }
      case SDL_TEXTINPUT:
        for (char c : Utf8ToAnsi(e.text.text)) {
          auto ch = static_cast<unsigned char>(c);
          if (ch < 0x20 || ch == 0x7F) continue;
          InputEvent t;
          t.kind = InputKind::Char;
          t.ch = ch;
          Push(t);
        }
        break;
      case SDL_MOUSEMOTION: Mouse(InputKind::MouseMove, e.motion.x, e.motion.y, MouseButton::Left); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
        MouseButton b = e.button.button == SDL_BUTTON_LEFT ? MouseButton::Left : MouseButton::Right;
        int y = e.button.y / scale_;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (down && y >= height_) {
          if (b == MouseButton::Left) ChangeFromStrip(strip_.DriveAt(e.button.x / scale_, y - height_));
          break;
        }
        // A release belongs to the screen when the press was there, even if
        // the pointer was dragged onto the strip.
        int bit = b == MouseButton::Left ? 1 : 2;
        if (!down && !(pressedOnScreen_ & bit)) break;
        pressedOnScreen_ = down ? pressedOnScreen_ | bit : pressedOnScreen_ & ~bit;
        Mouse(down ? InputKind::MouseDown : InputKind::MouseUp, e.button.x, e.button.y, b);
        break;
      }
      default: break;
    }
  }

  // Mouse positions in window pixels become screen pixels, kept on the
  // screen so that a drag that leaves it still ends there.
  void Mouse(InputKind kind, int wx, int wy, MouseButton button) {
    InputEvent m;
    m.kind = kind;
    m.x = std::clamp(wx / scale_, 0, width_ - 1);
    m.y = std::clamp(wy / scale_, 0, height_ - 1);
    m.button = button;
    Push(m);
  }

  int width_, height_, scale_;
  int stripHeight_ = 0;
  int pressedOnScreen_ = 0;  // bit 1 left, bit 2 right
  SDL_Window* window_ = nullptr;
  SDL_Surface* frame_ = nullptr;  // the whole window's picture, scaled
  DiskStrip strip_;
  gdi::Surface last_;  // the screen last presented, for a frame made anew
  std::deque<InputEvent> pending_;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(int width, int height, int scale, std::string* error) {
  auto backend = std::make_unique<SdlBackend>(width, height, scale);
  if (!backend->Open(error)) return nullptr;
  return backend;
}

}  // namespace win::display
