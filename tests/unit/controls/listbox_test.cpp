// The list box driven through messages, keys and clicks.
#include "harness.h"

namespace {

using namespace controls_test;

// Control id of the list under test. Count and the note records match notifications by this id.
constexpr int kList = 19;

// The clicks and pixel reads below assume that each item row is exactly this tall: the height of
// the font in the list's device context. Item n therefore starts at n times this value from the
// top of the client area.
int ItemHeight(HWND list) {
  HDC dc = GetDC(list);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  ReleaseDC(list, dc);
  return tm.tmHeight;
}

// The buffer gets one slot past room, pre-filled with -7. If that guard changes, the control wrote
// more indexes than it was allowed. A negative reply such as LB_ERR gives an empty vector. With
// items 1 and 3 selected, a room of 1 returns just {1}.
std::vector<int> SelItems(HWND list, int room) {
  std::vector<int> out(static_cast<size_t>(room) + 1, -7);
  int n = static_cast<int>(SendMessage(list, LB_GETSELITEMS, static_cast<WPARAM>(room), reinterpret_cast<LPARAM>(out.data())));
  EXPECT_EQ(out[static_cast<size_t>(room)], -7) << "wrote past the room given";
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

// Runs as a program through RunProgram and returns Result(), which the test expects to be 0. Every
// check here uses a list made with LBS_MULTIPLESEL.
int MultipleSelection(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND host = MakeHost(instance);
  HWND list = MakeControl(host, "LISTBOX", "", LBS_NOTIFY | LBS_MULTIPLESEL | WS_BORDER | WS_VSCROLL, kList,
                          {30, 20, 200, 120});
  for (const char* s : {"Program files", "Fonts", "Tutorial", "Samples", "Drivers"})
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 5);
  char text[32];
  // The reply is the length without the terminator: 8 for "Tutorial".
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)), 8);
  EXPECT_STREQ(text, "Tutorial") << "unsorted: in the order added";
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 4, 0), 7);
  // Index 5 is one past the last of the five items.
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 5, 0), LB_ERR);

  // LB_SETSEL takes the flag in wParam and the index in lParam.
  SendMessage(list, LB_SETSEL, TRUE, 3);
  SendMessage(list, LB_SETSEL, TRUE, 1);
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
  EXPECT_EQ(SelItems(list, 10), (std::vector<int>{1, 3}));
  // With room 1, only the lowest selected index comes back.
  EXPECT_EQ(SelItems(list, 1), (std::vector<int>{1}));
  EXPECT_GT(SendMessage(list, LB_GETSEL, 3, 0), 0);
  EXPECT_EQ(SendMessage(list, LB_GETSEL, 2, 0), 0);
  EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, 9), LB_ERR);
  EXPECT_EQ(Count(kList, LBN_SELCHANGE), 0) << "the program's own changes are not notified";

  // A click toggles the item under it.
  const int ih = ItemHeight(list);
  // The first click selects item 4. The second lands on item 1, which is already selected, and
  // clears it. That leaves {3, 4} and one LBN_SELCHANGE per click.
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 4 * ih + 2));
  SendMessage(list, WM_LBUTTONUP, 0, At(10, 4 * ih + 2));
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 1 * ih + 2));
  SendMessage(list, WM_LBUTTONUP, 0, At(10, 1 * ih + 2));
  EXPECT_EQ(SelItems(list, 10), (std::vector<int>{3, 4}));
  EXPECT_EQ(Count(kList, LBN_SELCHANGE), 2);

  // Keys: arrows move the focus item only, Space toggles it.
  Key(VK_HOME);
  // Home moves the focus to item 0 and the two Downs move it to item 2, without changing which
  // items are selected.
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
  Key(VK_SPACE);
  EXPECT_EQ(SelItems(list, 10), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(Count(kList, LBN_SELCHANGE), 3);

  // Selected items are drawn in the highlight colour.
  UpdateWindow(list);
  // UpdateWindow paints before the pixels are read. x 100, one pixel below each row's top, falls
  // inside items 2 and 1.
  HDC dc = GetDC(list);
  EXPECT_EQ(GetPixel(dc, 100, 2 * ih + 1), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(GetPixel(dc, 100, 1 * ih + 1), GetSysColor(COLOR_WINDOW));
  ReleaseDC(list, dc);

  // Index -1 applies the flag to every item.
  SendMessage(list, LB_SETSEL, FALSE, -1);
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0);
  // Single-selection messages do not apply.
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), LB_ERR);

  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
  // -1 appends, and the reply is the new item's index, 5. Deleting then replies with the count
  // left, 5 again, so index 5 is out of range afterwards.
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Last")), 5);
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 5);
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 5, 0), LB_ERR);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
  return Result();
}

TEST(ListBox, MultipleSelection) { EXPECT_EQ(RunProgram(MultipleSelection), 0); }

// A throwaway list measures the row height first, so the real list can be made exactly five rows
// tall. With 20 items, the highest top index is then 15.
int SingleSelectionAndScrolling(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND host = MakeHost(instance);
  HWND probe = MakeControl(host, "LISTBOX", "", 0, 1, {0, 0, 10, 10});
  const int ih = ItemHeight(probe);
  DestroyWindow(probe);
  HWND list = MakeControl(host, "LISTBOX", "", LBS_NOTIFY | WS_VSCROLL, kList, {10, 10, 150, 10 + 5 * ih});
  for (int i = 0; i < 20; ++i) {
    std::string s = "item " + std::to_string(i);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
  // On a single-selection list the multiple-selection messages reply LB_ERR.
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, 1), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 2, 0), 2);
  SendMessage(list, LB_SETCURSEL, 4, 0);
  // Selecting item 4 clears item 2.
  EXPECT_EQ(SendMessage(list, LB_GETSEL, 2, 0), 0);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 4);

  // Key goes to the focused window, so the list needs the focus.
  SetFocus(list);
  // Down from item 4 makes item 5 current. With five rows, item 5 is in view with top index 1,
  // showing rows 1 to 5.
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 5);
  EXPECT_EQ(Count(kList, LBN_SELCHANGE), 1);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1) << "scrolled to show the new item";
  // End reaches item 19, with top index 15 = 20 - 5.
  Key(VK_END);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 19);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 15);

  // The scroll bar at the right: its top arrow scrolls one line.
  RECT client;
  GetClientRect(list, &client);
  // A click five pixels from the right edge of the client rectangle lands on the scroll bar, so
  // this list draws its bar inside its client area. y 3 hits the top arrow.
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, At(client.right - 5, 3));
  SendMessage(list, WM_LBUTTONUP, 0, At(client.right - 5, 3));
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 14);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 19) << "scrolling leaves the selection";
  SendMessage(list, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
  // Below the thumb pages down (one item stays in view).
  const int arrow = GetSystemMetrics(SM_CXVSCROLL);
  // While the top is 0, a point just above the bottom arrow lies below the thumb. A page here is
  // four items, so the top goes from 0 to 4.
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, At(client.right - 5, client.bottom - arrow - 2));
  SendMessage(list, WM_LBUTTONUP, 0, At(client.right - 5, client.bottom - arrow - 2));
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 4);
  // The thumb dragged to the bottom of its track shows the last items, and
  // follows the pointer while it moves.
  SendMessage(list, WM_VSCROLL, SB_TOP, 0);
  // arrow + 3 is on the thumb while the top is 0. Moves with the button held keep dragging it even
  // outside the window, clamping the top to 15 below and to 0 above. The release keeps the place
  // where it ends.
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, At(client.right - 5, arrow + 3));
  SendMessage(list, WM_MOUSEMOVE, MK_LBUTTON, At(client.right - 5, client.bottom + 40));
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 15);
  SendMessage(list, WM_MOUSEMOVE, MK_LBUTTON, At(client.right - 5, -40));
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
  SendMessage(list, WM_LBUTTONUP, 0, At(client.right - 5, client.bottom + 40));
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 15);
  SendMessage(list, WM_VSCROLL, SB_TOP, 0);

  // A click selects; a double click also tells the parent.
  Notes().clear();
  // The second click, on the already current item 2, adds only LBN_DBLCLK, so the notes hold a
  // single LBN_SELCHANGE.
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 2 * ih + 1));
  SendMessage(list, WM_LBUTTONUP, 0, At(10, 2 * ih + 1));
  SendMessage(list, WM_LBUTTONDBLCLK, MK_LBUTTON, At(10, 2 * ih + 1));
  SendMessage(list, WM_LBUTTONUP, 0, At(10, 2 * ih + 1));
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Notes(), (std::vector<Note>{{kList, LBN_SELCHANGE}, {kList, LBN_DBLCLK}}));

  // -1 clears the selection and still replies LB_ERR.
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);

  // A sorted list orders without regard to case.
  HWND sorted = MakeControl(host, "LISTBOX", "", LBS_SORT, 20, {200, 10, 300, 100});
  for (const char* s : {"beta", "Alpha", "gamma"}) SendMessage(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  char first[16];
  SendMessage(sorted, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_STREQ(first, "Alpha");
  return Result();
}

TEST(ListBox, SingleSelectionAndScrolling) { EXPECT_EQ(RunProgram(SingleSelectionAndScrolling), 0); }

}  // namespace
