// The dialog manager: keyboard handling, modal loops, dialog units.
#include <cmath>

#include "gdi/font.h"
#include "user_fixture.h"

namespace {

using namespace user_test;

// Style shared by every control: a visible child of the dialog.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Tab stops in order are the edit 11, Red 21, OK, Help 30 and Cancel. WS_GROUP on Red and on OK
// makes Red, Green and Blue one group, which Tab enters only at Red and the arrows cycle through.
// The static is no tab stop, but its &N mnemonic focuses the control after it, the edit.
const win::rc::ControlTemplate kKeyControls[] = {
    {"STATIC", "&Name:", -1, kChild | SS_LEFT, 5, 5, 30, 8},
    {"EDIT", "", 11, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 4, 80, 12},
    {"BUTTON", "&Red", 21, kChild | BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP, 5, 20, 40, 10},
    {"BUTTON", "&Green", 22, kChild | BS_RADIOBUTTON, 5, 32, 40, 10},
    {"BUTTON", "&Blue", 23, kChild | BS_RADIOBUTTON, 5, 44, 40, 10},
    {"BUTTON", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 5, 60, 40, 14},
    {"BUTTON", "&Help", 30, kChild | BS_PUSHBUTTON | WS_TABSTOP, 50, 60, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, 95, 60, 40, 14},
};

const win::rc::ControlTemplate kSmallControls[] = {
    {"BUTTON", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 23, 40, 14},
};

// Positions and sizes are in dialog units of the named font. Dialog 2 has no caption, only a
// dialog frame, which the dialog-unit test relies on.
const win::rc::DialogTemplate kDialogs[] = {
    {1, nullptr, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 140, 80, "Keys", "Helv", 8, kKeyControls,
     static_cast<int>(std::size(kKeyControls))},
    {2, nullptr, WS_POPUP | WS_DLGFRAME, 3, 5, 61, 41, "", "Helv", 8, kSmallControls, 1},
};

// Holds only the two dialogs; the other four fields are left empty.
const win::rc::ResourceTable kTable = {kDialogs, 2, nullptr, 0, nullptr, 0};

std::vector<std::pair<int, int>> g_commands;  // (id, notification)

// Records each WM_COMMAND as (control id from wParam, notification from the high word of lParam)
// and claims it; other messages except WM_INITDIALOG return FALSE for default handling.
BOOL RecordingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND) {
    // The edit's focus notifications come with every move; leave them out.
    if (HIWORD(lParam) == EN_SETFOCUS || HIWORD(lParam) == EN_KILLFOCUS) return TRUE;
    g_commands.emplace_back(static_cast<int>(wParam), HIWORD(lParam));
    return TRUE;
  }
  return FALSE;
}

class DialogTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    UseResources(&kTable);
    // g_commands is global, so each test starts it empty.
    g_commands.clear();
  }
};

// Keys in a small notation: "Tab", "S-Tab" (Shift), "Down", "Up", "Enter",
// "Esc", "c:x" (the character x), "A-g" (Alt+G).
void Press(const std::string& key) {
  using win::user::InjectChar;
  using win::user::InjectKey;
  // A key goes down and up with no other keys held.
  auto tap = [](int vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
  };
  if (key == "Tab") tap(VK_TAB);
  else if (key == "S-Tab") {
    InjectKey(VK_SHIFT, true);
    tap(VK_TAB);
    InjectKey(VK_SHIFT, false);
  } else if (key == "Down") tap(VK_DOWN);
  else if (key == "Up") tap(VK_UP);
  else if (key == "Enter") tap(VK_RETURN);
  else if (key == "Esc") tap(VK_ESCAPE);
  else if (key.rfind("c:", 0) == 0) InjectChar(static_cast<unsigned char>(key[2]));
  else if (key.rfind("A-", 0) == 0) {
    InjectKey(VK_MENU, true);
    // toupper because letter virtual-key codes are the uppercase letters.
    tap(toupper(key[2]));
    InjectKey(VK_MENU, false);
  } else ADD_FAILURE() << "unknown key " << key;
}

struct KeyCase {
  const char* name;
  std::vector<std::string> keys;
  int focusId;  // control with the focus afterwards
  std::vector<std::pair<int, int>> commands;
  int defaultId;  // the push button drawn as the default one afterwards
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class DialogKeys : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeys, FocusCommandsAndDefaultButton) {
  const KeyCase& c = GetParam();
  HWND dlg = CreateDialog(Instance(), MAKEINTRESOURCE(1), 0, RecordingProc);
  ASSERT_NE(dlg, 0);
  ShowWindow(dlg, SW_SHOWNORMAL);
  Pump(dlg);
  // The static has no WS_TABSTOP, so the edit is the first tab stop and takes the initial focus.
  ASSERT_EQ(GetDlgCtrlID(GetFocus()), 11) << "the first tab stop has the focus";
  for (const std::string& k : c.keys) {
    Press(k);
    Pump(dlg);
  }
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focusId);
  EXPECT_EQ(g_commands, c.commands);
  // WM_GETDLGCODE answers DLGC_DEFPUSHBUTTON for the button drawn as default; exactly the expected
  // one of the three push buttons must say so.
  for (int id : {IDOK, 30, IDCANCEL}) {
    bool isDefault = SendDlgItemMessage(dlg, id, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON;
    EXPECT_EQ(isDefault, id == c.defaultId) << "button " << id;
  }
}

const int kClick = BN_CLICKED;

// Traced by the tab order above: three Tabs go 11, 21, OK, 30, so Help gets the focus and becomes
// default; Up from Red wraps to Blue and clicks it; with Red focused, 'h' clicks Help by its
// mnemonic while the focus stays on Red, and 'n' moves the focus to the edit without any command.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogKeys,
    ::testing::Values(
        KeyCase{"TabVisitsTabStopsInOrder", {"Tab"}, 21, {}, IDOK},
        KeyCase{"TabSkipsTheRestOfAGroup", {"Tab", "Tab"}, IDOK, {}, IDOK},
        KeyCase{"TabWrapsAround", {"Tab", "Tab", "Tab", "Tab", "Tab"}, 11, {}, IDOK},
        KeyCase{"ShiftTabGoesBackAndWraps", {"S-Tab"}, IDCANCEL, {}, IDCANCEL},
        KeyCase{"DefaultFollowsTheFocusedButton", {"Tab", "Tab", "Tab"}, 30, {}, 30},
        KeyCase{"DefaultComesBackWhenFocusLeavesButtons", {"S-Tab", "Tab"}, 11, {}, IDOK},
        KeyCase{"ArrowOntoARadioButtonClicksIt", {"Tab", "Down"}, 22, {{22, kClick}}, IDOK},
        KeyCase{"ArrowsWrapWithinTheGroup", {"Tab", "Up"}, 23, {{23, kClick}}, IDOK},
        KeyCase{"ArrowsStayInTheGroup", {"Tab", "Down", "Down", "Down"}, 21, {{22, kClick}, {23, kClick}, {21, kClick}},
                IDOK},
        KeyCase{"EnterPressesTheDefaultButton", {"Enter"}, 11, {{IDOK, kClick}}, IDOK},
        KeyCase{"EnterPressesTheFocusedButton", {"Tab", "Tab", "Tab", "Enter"}, 30, {{30, kClick}}, 30},
        KeyCase{"EscIsCancel", {"Esc"}, 11, {{IDCANCEL, kClick}}, IDOK},
        KeyCase{"LetterInAnEditIsTyped", {"c:h"}, 11, {{11, EN_CHANGE}}, IDOK},
        KeyCase{"LetterOnAButtonIsAMnemonic", {"Tab", "c:h"}, 21, {{30, kClick}}, IDOK},
        KeyCase{"AltLetterWorksFromAnEdit", {"A-g"}, 22, {{22, kClick}}, IDOK},
        KeyCase{"LabelMnemonicFocusesTheNextControl", {"Tab", "c:n"}, 11, {}, IDOK}),
    [](const auto& info) { return std::string(info.param.name); });

// The caret sits at 2 with nothing selected; leaving with Shift+Tab and coming back with Tab must
// select all six characters, 0..6.
TEST_F(DialogTest, TabIntoAnEditSelectsItsText) {
  HWND dlg = CreateDialog(Instance(), MAKEINTRESOURCE(1), 0, RecordingProc);
  ShowWindow(dlg, SW_SHOWNORMAL);
  SetDlgItemText(dlg, 11, "abcdef");
  SendDlgItemMessage(dlg, 11, EM_SETSEL, 0, MAKELONG(2, 2));
  Press("S-Tab");
  Press("Tab");
  Pump(dlg);
  ASSERT_EQ(GetDlgCtrlID(GetFocus()), 11);
  LRESULT sel = SendDlgItemMessage(dlg, 11, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(sel), 0);
  EXPECT_EQ(HIWORD(sel), 6);
}

// Enter goes to the default OK button, which gives no click while disabled and a single BN_CLICKED
// once enabled again.
TEST_F(DialogTest, DisabledDefaultButtonIsNotPressed) {
  HWND dlg = CreateDialog(Instance(), MAKEINTRESOURCE(1), 0, RecordingProc);
  ShowWindow(dlg, SW_SHOWNORMAL);
  EnableWindow(GetDlgItem(dlg, IDOK), FALSE);
  Press("Enter");
  Pump(dlg);
  EXPECT_TRUE(g_commands.empty());
  EnableWindow(GetDlgItem(dlg, IDOK), TRUE);
  Press("Enter");
  Pump(dlg);
  EXPECT_EQ(g_commands, (std::vector<std::pair<int, int>>{{IDOK, BN_CLICKED}}));
}

void Click(int x, int y) {
  win::user::InjectMouse(win::user::MouseAction::LeftDown, x, y);
  win::user::InjectMouse(win::user::MouseAction::LeftUp, x, y);
}

TEST_F(DialogTest, MouseClicksButtonsNotDisabledWindowsAndDragsByTheCaption) {
  HWND dlg = CreateDialog(Instance(), MAKEINTRESOURCE(1), 0, RecordingProc);
  ShowWindow(dlg, SW_SHOWNORMAL);
  RECT help, frame, moved;
  GetWindowRect(GetDlgItem(dlg, 30), &help);
  // Four pixels inside the Help button's top-left corner, in screen coordinates.
  Click(help.left + 4, help.top + 4);
  Pump(dlg);
  EXPECT_EQ(g_commands, (std::vector<std::pair<int, int>>{{30, BN_CLICKED}}));
  // The dialog itself is disabled, so the same click must not reach its still-enabled Help button.
  EnableWindow(dlg, FALSE);
  Click(help.left + 4, help.top + 4);
  Pump(dlg);
  EXPECT_EQ(g_commands.size(), 1u) << "a disabled dialog takes no clicks";
  EnableWindow(dlg, TRUE);

  GetWindowRect(dlg, &frame);
  // Dialog 1 has a caption: pressing 8 pixels below the window top and 60 right of its left edge
  // grabs it. The release point decides where the window lands: (80 - 60, 28 - 8) moves it 20
  // across and 20 down, the move through (75, 30) only passing on the way.
  win::user::InjectMouse(win::user::MouseAction::LeftDown, frame.left + 60, frame.top + 8);
  win::user::InjectMouse(win::user::MouseAction::Move, frame.left + 75, frame.top + 30);
  win::user::InjectMouse(win::user::MouseAction::LeftUp, frame.left + 80, frame.top + 28);
  Pump(dlg);
  GetWindowRect(dlg, &moved);
  EXPECT_EQ(moved.left - frame.left, 20);
  EXPECT_EQ(moved.top - frame.top, 20);
  EXPECT_EQ(g_commands.size(), 1u);
}

TEST_F(DialogTest, CloseRequestBecomesCancel) {
  HWND dlg = CreateDialog(Instance(), MAKEINTRESOURCE(1), 0, RecordingProc);
  // WM_CLOSE is turned into an IDCANCEL command; the dialog stays, since RecordingProc records the
  // command and never calls EndDialog.
  PostMessage(dlg, WM_CLOSE, 0, 0);
  Pump(dlg);
  EXPECT_TRUE(IsWindow(dlg));
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0].first, IDCANCEL);
}

// --- modal loops --------------------------------------------------------------

struct ModalSeen {
  // What EndsAtOnceProc sees inside the modal loop, read after DialogBox returns.
  BOOL ownerEnabled = TRUE;
  HWND active = 0;
  HWND dialog = 0;
};
ModalSeen g_seen;
HWND g_owner;

BOOL EndsAtOnceProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // Posted rather than handled here, so the command arrives through DialogBox's own loop, once
    // the owner is disabled and the dialog active.
    PostMessage(hwnd, WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  if (message == WM_COMMAND && wParam == IDOK) {
    g_seen.ownerEnabled = IsWindowEnabled(g_owner);
    g_seen.active = GetActiveWindow();
    g_seen.dialog = hwnd;
    // 42 becomes DialogBox's return value.
    EndDialog(hwnd, 42);
    return TRUE;
  }
  return FALSE;
}

TEST_F(DialogTest, ModalLoopDisablesItsOwnerAndGivesItBackAfterwards) {
  TraceFile trace;
  g_owner = CreateDialog(Instance(), MAKEINTRESOURCE(1), 0, RecordingProc);
  ShowWindow(g_owner, SW_SHOWNORMAL);
  // The owner passed is the edit inside g_owner, yet g_owner is the window found disabled, so the
  // child handle is taken up to its top-level window.
  EXPECT_EQ(DialogBox(Instance(), MAKEINTRESOURCE(2), GetDlgItem(g_owner, 11), EndsAtOnceProc), 42);
  EXPECT_FALSE(g_seen.ownerEnabled);
  EXPECT_EQ(g_seen.active, g_seen.dialog);
  EXPECT_FALSE(IsWindow(g_seen.dialog));
  EXPECT_TRUE(IsWindowEnabled(g_owner));
  EXPECT_EQ(GetActiveWindow(), g_owner);
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"dialog 1 shown", "dialog 2 shown", "dialog 2 ended 42"}));
}

TEST_F(DialogTest, ModalLoopLeavesAnOwnerDisabledBeforeItDisabled) {
  g_owner = CreateDialog(Instance(), MAKEINTRESOURCE(1), 0, RecordingProc);
  ShowWindow(g_owner, SW_SHOWNORMAL);
  EnableWindow(g_owner, FALSE);
  EXPECT_EQ(DialogBox(Instance(), MAKEINTRESOURCE(2), g_owner, EndsAtOnceProc), 42);
  // An owner that was disabled before DialogBox stays disabled after it.
  EXPECT_FALSE(IsWindowEnabled(g_owner));
}

TEST_F(DialogTest, MissingTemplateGivesMinusOne) {
  // Template 77 is not in kTable: DialogBox gives -1 and CreateDialog a null handle.
  EXPECT_EQ(DialogBox(Instance(), MAKEINTRESOURCE(77), 0, EndsAtOnceProc), -1);
  EXPECT_EQ(CreateDialog(Instance(), MAKEINTRESOURCE(77), 0, RecordingProc), 0);
}

// --- dialog units -------------------------------------------------------------

TEST_F(DialogTest, DialogUnitsComeFromTheDialogFont) {
  win::gdi::BaseUnits u = win::gdi::DialogBaseUnits(win::gdi::GetFont("Helv", 8));
  // Converts dialog units to pixels as units x base / div, rounded to nearest with halves away
  // from zero: horizontal units are quarters of u.x, vertical ones eighths of u.y; with u.x = 6,
  // 61 units give 91.5 and so 92.
  auto px = [](int units, int base, int div) { return static_cast<int>(std::lround(units * base / double(div))); };
  HWND dlg = CreateDialog(Instance(), MAKEINTRESOURCE(2), 0, RecordingProc);
  ASSERT_NE(dlg, 0);
  RECT client;
  GetClientRect(dlg, &client);
  EXPECT_EQ(client.right, px(61, u.x, 4));
  EXPECT_EQ(client.bottom, px(41, u.y, 8));
  RECT button, frame;
  GetWindowRect(GetDlgItem(dlg, IDOK), &button);
  POINT origin{0, 0};
  ClientToScreen(dlg, &origin);
  // Control positions are relative to the client origin, found through ClientToScreen.
  EXPECT_EQ(button.left - origin.x, px(7, u.x, 4));
  EXPECT_EQ(button.top - origin.y, px(23, u.y, 8));
  EXPECT_EQ(button.right - button.left, px(40, u.x, 4));
  EXPECT_EQ(button.bottom - button.top, px(14, u.y, 8));
  // A frame without a caption: the window is the client plus the frame.
  GetWindowRect(dlg, &frame);
  EXPECT_EQ(frame.right - frame.left, client.right + 2 * GetSystemMetrics(SM_CXDLGFRAME));
  // Dialog 2 has no parent, so its x of 3 units is a screen position.
  EXPECT_EQ(frame.left, px(3, u.x, 4));
  // The OK button's rectangle in dialog units: left 7, top 23, right 7 + 40, bottom 23 + 14.
  RECT mapped{7, 23, 47, 37};
  MapDialogRect(dlg, &mapped);
  EXPECT_EQ(mapped.left, button.left - origin.x);
  EXPECT_EQ(mapped.bottom, px(37, u.y, 8));
}

}  // namespace
