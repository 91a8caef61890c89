// The edit control driven through messages and keys, as dialogs use it.
#include "harness.h"

namespace {

using namespace controls_test;

constexpr int kEdit = 11;

int LimitsAndNotifications(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND host = MakeHost(instance);
  HWND edit = MakeControl(host, "EDIT", "", WS_BORDER | ES_AUTOHSCROLL, kEdit, {10, 10, 200, 30});
  EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
  SetFocus(edit);
  EXPECT_EQ(Count(kEdit, EN_SETFOCUS), 1);

  SendMessage(edit, EM_LIMITTEXT, 5, 0);
  Type("abcdefg");
  EXPECT_EQ(Text(edit), "abcde");
  EXPECT_EQ(Count(kEdit, EN_CHANGE), 5) << "one EN_CHANGE for each accepted character";
  EXPECT_EQ(Count(kEdit, EN_MAXTEXT), 2);
  EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  SendMessage(edit, EM_SETMODIFY, FALSE, 0);
  EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));

  // WM_SETTEXT is not limited and is reported like typing.
  Notes().clear();
  SetWindowText(edit, "C:\\MIRASTEL\\A_LONG_DIRECTORY");
  EXPECT_EQ(GetWindowTextLength(edit), 28);
  EXPECT_EQ(Count(kEdit, EN_CHANGE), 1);
  EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));

  // Select all as the dialogs do, then typing replaces the text.
  SendMessage(edit, EM_LIMITTEXT, 65, 0);
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 32767));
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(0, 28));
  Type("D");
  EXPECT_EQ(Text(edit), "D");
  // Backspace empties it; the parent hears of that too.
  Notes().clear();
  Type("\b");
  EXPECT_EQ(GetWindowTextLength(edit), 0);
  EXPECT_EQ(Count(kEdit, EN_CHANGE), 1);
  Type("\b");
  EXPECT_EQ(Count(kEdit, EN_CHANGE), 1) << "nothing left to delete: no change";

  // Shift+arrows select; typing replaces the selection.
  SetWindowText(edit, "C:\\WINDOWS");
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(3, 3));
  KeyWith(VK_SHIFT, VK_END);
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(3, 10));
  Type("APP");
  EXPECT_EQ(Text(edit), "C:\\APP");
  KeyWith(VK_SHIFT, VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(Text(edit), "");

  // EM_SETSEL with -1 as start removes the selection; EM_REPLACESEL is cut
  // to the limit.
  SetWindowText(edit, "abc");
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 2));
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(0xFFFF, 0));
  LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(sel), HIWORD(sel));
  SendMessage(edit, EM_LIMITTEXT, 5, 0);
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(3, 3));
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("xyz"));
  EXPECT_EQ(Text(edit), "abcxy");

  // The focus leaves: EN_KILLFOCUS.
  SetFocus(host);
  EXPECT_EQ(Count(kEdit, EN_KILLFOCUS), 1);
  return Result();
}

TEST(EditControl, LimitsSelectionAndNotifications) { EXPECT_EQ(RunProgram(LimitsAndNotifications), 0); }

// Without ES_AUTOHSCROLL a single-line edit takes what its width shows.
int WidthLimit(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND host = MakeHost(instance);
  HWND edit = MakeControl(host, "EDIT", "", WS_BORDER, kEdit, {10, 10, 80, 30});
  SetFocus(edit);
  Type(std::string(40, 'W'));
  std::string text = Text(edit);
  EXPECT_GT(text.size(), 0u);
  EXPECT_LT(text.size(), 40u);
  RECT area;
  SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  HDC dc = GetDC(edit);
  int width = LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
  int wider = LOWORD(GetTextExtent(dc, (text + "W").c_str(), static_cast<int>(text.size()) + 1));
  ReleaseDC(edit, dc);
  EXPECT_LE(width, area.right - area.left);
  EXPECT_GT(wider, area.right - area.left) << "it stopped before it was full";
  // The program may still set a longer text.
  SetWindowText(edit, std::string(40, 'W').c_str());
  EXPECT_EQ(GetWindowTextLength(edit), 40);
  return Result();
}

TEST(EditControl, WithoutAutoScrollTypingStopsAtTheWidth) { EXPECT_EQ(RunProgram(WidthLimit), 0); }

int MultiLine(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND host = MakeHost(instance);
  constexpr DWORD kStyle = WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
  HWND edit = MakeControl(host, "EDIT", "", kStyle, 206, {5, 5, 300, 100});
  SetFocus(edit);
  SetWindowText(edit, "PATH C:\\DOS\r\nSET TEMP=C:\\TEMP\nLAST");
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 13);
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 2, 0), 30);

  // Ctrl+Enter comes as LF and Enter as CR: both end a line with CR LF.
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(11, 11));
  SendMessage(edit, WM_CHAR, '\n', 0);
  Type("X");
  SendMessage(edit, WM_CHAR, '\r', 0);
  EXPECT_EQ(Text(edit), "PATH C:\\DOS\r\nX\r\n\r\nSET TEMP=C:\\TEMP\nLAST");

  // Down keeps the column; Ctrl+End goes to the end of the text.
  SetWindowText(edit, "abcdef\r\nab\r\nabcdef");
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(4, 4));
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(10, 10)) << "end of the short line";
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(16, 16)) << "back at the column";
  KeyWith(VK_CONTROL, VK_HOME);
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), 0);
  KeyWith(VK_CONTROL, VK_END);
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(18, 18));
  // Backspace at a line start joins the lines.
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(8, 8));
  Type("\b");
  EXPECT_EQ(Text(edit), "abcdefab\r\nabcdef");

  // Texts beyond 32 KB, in and out whole (compared without printing them).
  std::string big;
  for (int i = 0; i < 4000; ++i) big += "line " + std::to_string(i) + "\r\n";
  EXPECT_GT(big.size(), 32768u);
  SetWindowText(edit, big.c_str());
  EXPECT_EQ(static_cast<size_t>(GetWindowTextLength(edit)), big.size());
  EXPECT_TRUE(Text(edit) == big);
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 4001);
  // Longer than the default limit: typing is refused until the limit grows.
  KeyWith(VK_CONTROL, VK_END);
  Type("Z");
  EXPECT_TRUE(Text(edit) == big);
  SendMessage(edit, EM_LIMITTEXT, 0, 0);
  Type("Z");
  EXPECT_TRUE(Text(edit) == big + "Z");
  return Result();
}

TEST(EditControl, MultiLineEditing) { EXPECT_EQ(RunProgram(MultiLine), 0); }

}  // namespace
