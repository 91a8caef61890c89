/*
 * The script runner works as USER's idle hook: OnIdle runs each time the program reads an empty
 * queue. It first reports any disk prompt on screen to the PC, then carries on a pause, then walks
 * the steps from next_. Waits that hold are passed at once, and an action runs through RunStep and
 * ends the turn. When the steps are used up, PressDefault handles unattended mode, keeping a press
 * count per screen in pressed_. Fail reports with the step's script line and the window on screen,
 * then calls Int21Exit(3), so nothing after a Fail call runs.
 */
#include "script/runner.h"

#include <cstdio>

#include "display/display.h"
#include "dos/pc.h"
#include "script/trace.h"
#include "user/compositor.h"
#include "user/dialog.h"
#include "user/input.h"
#include "user/settings.h"
#include "user/task.h"
#include "user/window.h"

namespace win::script {
namespace {

using user::FromHandle;
using user::Window;

// Unattended mode gives up on a screen it has pressed this often: a loop
// that makes no progress (the same prompt over and over) ends the run.
constexpr int kMaxPressesPerScreen = 8;
// The disk prompt is known only by this template id; controls 11 and 12 of it hold the path and
// the label that PromptDrive and NoteDiskPrompt read.
constexpr int kDiskPromptTemplate = 13;
constexpr int kDiskPromptPathControl = 11;
constexpr int kDiskPromptLabelControl = 12;

// GetWindowText keeps to the buffer size, so a longer text comes back cut to 511 bytes and its
// terminator.
std::string WindowText(Window* w) {
  char buffer[512];
  GetWindowText(w->handle, buffer, sizeof buffer);
  return buffer;
}

// Reads w->dialog unchecked; InputWindow returns only windows that have a dialog.
std::string Describe(Window* w) {
  if (!w) return "no dialog";
  if (w->dialog->isMessageBox) return "message " + trace::Quote(w->dialog->boxText);
  return "dialog " + std::to_string(w->dialog->templateId);
}

// A screen as unattended mode sees it: the window and every text in it.
std::string Signature(Window* w) {
  std::string s = Describe(w);
  for (Window* c : w->children) s += "|" + WindowText(c);
  return s;
}

// Only the three waits have a name; Expected falls back to this, so other commands give "".
const char* CommandName(Command c) {
  switch (c) {
    case Command::WaitDialog: return "wait dialog";
    case Command::WaitMessage: return "wait message";
    case Command::WaitBar: return "wait bar";
    default: return "";
  }
}

// texts[0] exists for WaitMessage because the parser always stores exactly one text for it.
std::string Expected(const Step& s) {
  switch (s.command) {
    case Command::WaitDialog: return "dialog " + std::to_string(s.id);
    case Command::WaitMessage: return "a message containing " + trace::Quote(s.texts[0]);
    case Command::WaitBar: return "the bar at " + std::to_string(s.id);
    default: return CommandName(s.command);
  }
}

// Reads bytes 2 and 3 of each live "PRO" window's extra bytes as a little-endian signed 16-bit
// value and returns the largest. For example, 0x03,0x00 gives 3 and 0xFF,0xFF gives -1. *any stays
// false when no such window exists, so a position of 0 is not mistaken for a bar.
int BarPosition(bool* any) {
  int best = 0;
  *any = false;
  for (Window* w : user::WindowTable::Get().All()) {
    if (w->destroying || !w->ClassIs("PRO") || w->extra.size() < 4) continue;
    int pos = static_cast<SHORT>(w->extra[2] | (w->extra[3] << 8));
    if (!*any || pos > best) best = pos;
    *any = true;
  }
  return best;
}

// Ctrl+Enter gives CONTROL down, RETURN down, RETURN up, CONTROL up. Space also injects ' '
// between the downs and the ups.
void Keystroke(const KeyStroke& k) {
  for (int vk : k.keys) user::InjectKey(vk, true);
  if (k.ch >= 0) user::InjectChar(static_cast<unsigned char>(k.ch));
  for (auto it = k.keys.rbegin(); it != k.keys.rend(); ++it) user::InjectKey(*it, false);
}

// The click is posted, not sent, so the button handles it when the program next reads its queue,
// after the hook returns. For a client area of 80x24 it lands at (40,12).
void PostClick(Window* button) {
  RECT r = button->ClientRect();
  LPARAM at = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
  PostMessage(button->handle, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessage(button->handle, WM_LBUTTONUP, 0, at);
}

// A message box is excluded even if its template id matched.
bool IsDiskPrompt(Window* w) {
  return w && !w->dialog->isMessageBox && w->dialog->templateId == kDiskPromptTemplate;
}

// Returns an empty text when the dialog has no such control.
std::string ControlText(Window* dialog, int id) {
  Window* c = FromHandle(GetDlgItem(dialog->handle, id));
  return c ? WindowText(c) : "";
}

// The drive a disk prompt's path names; the first changer serves otherwise.
char PromptDrive(Window* prompt) {
  std::string path = ControlText(prompt, kDiskPromptPathControl);
  char drive = path.size() >= 2 && path[1] == ':' ? static_cast<char>(toupper(static_cast<unsigned char>(path[0]))) : 0;
  dos::Pc& pc = dos::Pc::Get();
  if (drive && pc.DiskCount(drive) >= 2) return drive;
  for (char d = 'A'; d <= 'Z'; ++d) {
    if (pc.DiskCount(d) > 1) return d;
  }
  return 0;
}

// A disk prompt says which disk it wants only through its texts: the label
// in one control, the path (so the drive) in another. The PC learns of it
// here, so that the window can offer that disk in one keystroke; the
// platform needs to know nothing else of the program.
void NoteDiskPrompt(Window* in) {
  dos::Pc& pc = dos::Pc::Get();
  dos::Pc::WantedDisk wanted;
  if (IsDiskPrompt(in)) {
    wanted.drive = PromptDrive(in);
    wanted.label = ControlText(in, kDiskPromptLabelControl);
    // Without a drive no disk can match, so disk stays 0.
    wanted.disk = wanted.drive ? pc.MatchingDisk(wanted.drive, wanted.label) : 0;
  }
  const dos::Pc::WantedDisk& was = pc.Wanted();
  // This runs on every idle turn; the comparison keeps SetWanted and the redraw to real changes.
  if (was.drive == wanted.drive && was.disk == wanted.disk && was.label == wanted.label) return;
  pc.SetWanted(wanted);
  if (!display::IsHeadless()) display::Present(display::Screen());  // the strip shows it
}

}  // namespace

// Passes over windows without a dialog, ended or being destroyed, hidden, or disabled, and takes
// the first that remains in TopLevel's order.
Window* InputWindow() {
  for (Window* w : user::WindowTable::Get().TopLevel()) {
    if (!w->dialog || w->dialog->ended || w->destroying) continue;
    if (w->IsShown() && !(w->style & WS_DISABLED)) return w;
  }
  return nullptr;
}

std::string Runner::DescribeInput() { return Describe(InputWindow()); }

// An empty script leaves only the unattended and headless rules when input is awaited.
Runner::Runner(std::optional<Script> script, bool unattended, bool headless)
    : script_(std::move(script)), unattended_(unattended), headless_(headless) {}

// The "NAME:LINE: " prefix appears only for a step, giving e.g. "run.txt:4: click 1: …; on screen:
// dialog 12" after the program's name.
void Runner::Fail(const std::string& reason, const Step* step) {
  std::string where = step ? script_->name + ":" + std::to_string(step->line) + ": " : "";
  fprintf(stderr, "%s: %s%s; on screen: %s\n", user::RunSettings().name.c_str(), where.c_str(), reason.c_str(),
          DescribeInput().c_str());
  fflush(stderr);
  Int21Exit(3);
}

// WaitBar holds once the highest of all bars has reached s.id, and never while no bar exists;
// other commands always hold.
bool Runner::Holds(const Step& s) const {
  Window* in = InputWindow();
  switch (s.command) {
    case Command::WaitDialog: return in && !in->dialog->isMessageBox && in->dialog->templateId == s.id;
    case Command::WaitMessage:
      return in && in->dialog->isMessageBox && in->dialog->boxText.find(s.texts[0]) != std::string::npos;
    case Command::WaitBar: {
      bool any;
      int pos = BarPosition(&any);
      return any && pos >= s.id;
    }
    default: return true;
  }
}

// The control lambda fails both when no input window is up and when it lacks the id, so c is never
// null after it. Every path returns true, since failures end the run.
bool Runner::RunStep(const Step& s) {
  Window* in = InputWindow();
  auto control = [&](const char* what) {
    Window* c = in ? FromHandle(GetDlgItem(in->handle, s.id)) : nullptr;
    if (!c) Fail(std::string(what) + " " + std::to_string(s.id) + ": no such control", &s);
    return c;
  };
  switch (s.command) {
    case Command::Set:
    case Command::SetLines: {
      Window* c = control(s.command == Command::Set ? "set" : "setlines");
      std::string text;
      // Texts are joined with CR LF: "A" "B" becomes "A\r\nB". A setlines with no texts sets an
      // empty text.
      for (size_t i = 0; i < s.texts.size(); ++i) text += (i ? "\r\n" : "") + s.texts[i];
      SetWindowText(c->handle, text.c_str());
      return true;
    }
    case Command::Click: {
      Window* c = control("click");
      if (!c->IsEnabledDeep() || !c->IsShown()) Fail("click " + std::to_string(s.id) + ": the button is disabled", &s);
      PostClick(c);
      return true;
    }
    case Command::Select: {
      Window* c = control("select");
      // Every item is checked before anything changes, so a bad number leaves the selection as it
      // was.
      int count = static_cast<int>(SendMessage(c->handle, LB_GETCOUNT, 0, 0));
      for (int item : s.numbers) {
        if (item >= count) Fail("select: list box " + std::to_string(s.id) + " has no item " + std::to_string(item), &s);
      }
      if (c->style & LBS_MULTIPLESEL) {
        // Index -1 clears every item first, so afterwards exactly the listed items are selected.
        SendMessage(c->handle, LB_SETSEL, FALSE, -1);
        for (int item : s.numbers) SendMessage(c->handle, LB_SETSEL, TRUE, item);
      } else {
        // A single-selection box takes the last listed item; with none, -1 removes the selection.
        SendMessage(c->handle, LB_SETCURSEL, s.numbers.empty() ? static_cast<WPARAM>(-1) : s.numbers.back(), 0);
      }
      // Setting the selection by message sends no LBN_SELCHANGE, so the parent is told by hand, as
      // for a user's click.
      if ((c->style & LBS_NOTIFY) && c->parent) {
        SendMessage(c->parent->handle, WM_COMMAND, static_cast<WPARAM>(c->id), MAKELONG(c->handle, LBN_SELCHANGE));
      }
      return true;
    }
    case Command::Key: Keystroke(s.key); return true;
    case Command::Type:
      // Only characters are injected, no key downs or ups.
      for (unsigned char ch : s.texts[0]) user::InjectChar(ch);
      return true;
    case Command::Answer: {
      if (!in || !in->dialog->isMessageBox) Fail("answer: no message box is up", &s);
      // s.answer is a button id such as IDYES, looked up as a control of the message box.
      Window* b = FromHandle(GetDlgItem(in->handle, s.answer));
      if (!b) Fail("answer: the message box has no such button", &s);
      user::PressButton(in, b);
      return true;
    }
    case Command::Insert:
      // Disk 0 is passed on as well; InsertDisk's false result ends the run.
      if (!dos::Pc::Get().InsertDisk(s.drive, s.disk)) {
        Fail(std::string("insert: drive ") + s.drive + ": has no disk " + std::to_string(s.disk), &s);
      }
      return true;
    case Command::Screenshot:
      if (!user::SaveScreenshot(s.texts[0])) Fail("screenshot: cannot write " + s.texts[0], &s);
      return true;
    default: return true;
  }
}

// A pause lets time pass with no input; in a headless run the simulated
// clock jumps over it (to the next timer first, if one comes sooner).
bool Runner::Pausing(const user::IdleState& state) {
  user::Clock& clock = user::Clock::Get();
  uint64_t now = clock.Now();
  if (now >= pauseUntil_) {
    pausing_ = false;
    return false;
  }
  if (!state.blocked) return false;
  uint64_t due = 0;
  // pausing_ stays set, so the program handles its timer and a later turn resumes the pause.
  if (state.timerPending && user::NextTimerDue(&due) && due < pauseUntil_) return false;
  if (clock.simulated()) {
    clock.Advance(pauseUntil_ - now);
  } else {
    display::WaitForEvent(static_cast<int>(pauseUntil_ - now));
  }
  return true;
}

// The ninth press on the same screen signature fails the run. A disk prompt gets a disk inserted
// before the default button is pressed.
bool Runner::PressDefault() {
  Window* in = InputWindow();
  if (!in) Fail("--unattended: input is needed but no dialog is up", nullptr);
  int& presses = pressed_[Signature(in)];
  if (++presses > kMaxPressesPerScreen) Fail("--unattended: no progress, the same screen keeps coming back", nullptr);
  if (IsDiskPrompt(in)) {
    // The disk whose label or position fits the prompt's label, unless it
    // is in already (then the files were not on it): else the next one.
    dos::Pc& pc = dos::Pc::Get();
    if (char drive = PromptDrive(in)) {
      int match = pc.MatchingDisk(drive, ControlText(in, kDiskPromptLabelControl));
      int current = pc.CurrentDisk(drive);
      // With 3 disks and no usable match, current 3 becomes 3 % 3 + 1 = 1, current 1 becomes 2,
      // and an empty drive (0) becomes 1.
      pc.InsertDisk(drive, match && match != current ? match : current % pc.DiskCount(drive) + 1);
    }
  }
  LRESULT def = SendMessage(in->handle, DM_GETDEFID, 0, 0);
  Window* button = nullptr;
  for (Window* c : in->children) {
    // When several children claim to be the default push button, the last one wins.
    if (SendMessage(c->handle, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) button = c;
  }
  // The dialog's DM_GETDEFID answer is used only when no child claims the default and its high
  // word says an id is set.
  if (!button && HIWORD(def) == DC_HASDEFID) button = FromHandle(GetDlgItem(in->handle, static_cast<SHORT>(LOWORD(def))));
  if (!button) Fail("--unattended: the window has no default button", nullptr);
  if (!button->IsEnabledDeep()) Fail("--unattended: the default button is disabled", nullptr);
  user::PressButton(in, button);
  return true;
}

// Returns true when this turn acted or waited, false to let the program carry on.
bool Runner::OnIdle(const user::IdleState& state) {
  // This runs before the pause check, so a prompt that appears during a pause is still reported.
  NoteDiskPrompt(InputWindow());
  if (pausing_ && Pausing(state)) return true;
  if (pausing_) return false;
  // An unmet wait fails only in this state: a program that polls, or has a timer pending, still
  // has a chance to reach it.
  bool inputWait = state.blocked && state.waitsForInput && !state.timerPending;
  while (script_ && next_ < script_->steps.size()) {
    const Step& s = script_->steps[next_];
    switch (s.command) {
      case Command::WaitDialog:
      case Command::WaitMessage:
      case Command::WaitBar:
        if (Holds(s)) {
          ++next_;
          continue;
        }
        if (!inputWait) return false;
        // Fail does not return, so control never falls into the Pause case.
        Fail(s.source + ": expected " + Expected(s) + ", but the program waits for input", &s);
      case Command::Pause:
        ++next_;
        pausing_ = true;
        // Seconds are scaled by 1000 and rounded: 1.5 becomes 1500, and 0.0004 gives 0.9, which
        // truncates to 0.
        pauseUntil_ = user::Clock::Get().Now() + static_cast<uint64_t>(s.seconds * 1000 + 0.5);
        // Called at once so that a program that is already blocked starts its pause in this turn;
        // the result is ignored.
        Pausing(state);
        return true;
      default:
        ++next_;
        // One action per turn: the program handles its effects before the next step is read.
        return RunStep(s);
    }
  }
  if (!inputWait) return false;
  if (unattended_) return PressDefault();
  if (headless_) {
    Fail(script_ ? "the script has no step left and the program waits for input"
                 : "the program waits for input; a headless run needs --script or --unattended",
         nullptr);
  }
  return false;
}

}  // namespace win::script
