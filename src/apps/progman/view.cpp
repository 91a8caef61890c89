/*
 * Draws Program Manager's client area from the group list. PaintGroups first picks the last group
 * that is not minimized as the front one, then paints in list order, so later groups cover earlier
 * ones. Minimized groups become a titled icon at their minimized point; the rest become framed
 * windows with a caption, a body and the items' icons.
 */
#include "apps/progman/view.h"

namespace apps::progman {
namespace {

constexpr int kIconSide = 32;
constexpr int kTitleWidth = 72;
constexpr int kTitleGap = 2;
constexpr int kTitleLines = 2;
constexpr int kCaptionPadding = 2;

// The show commands that leave a window minimized: SW_SHOWMINIMIZED,
// SW_MINIMIZE and SW_SHOWMINNOACTIVE.
constexpr WORD kMinimize = 6;
constexpr WORD kShowMinNoActive = 7;

// Show commands 2, 6 and 7 count as minimized; any other value paints a group window.
bool IsMinimized(WORD show) { return show == SW_SHOWMINIMIZED || show == kMinimize || show == kShowMinNoActive; }

void Fill(HDC hdc, const RECT& r, int colour) {
  HBRUSH brush = CreateSolidBrush(GetSysColor(colour));
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
}

int LineHeight(HDC hdc) {
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  return tm.tmHeight;
}

// An icon with its title centred under it; the title wraps to two lines.
void PaintIcon(HDC hdc, int x, int y, HICON icon, const std::string& title, int textColour) {
  DrawIcon(hdc, x, y, icon);
  // The title box is kTitleWidth wide and centred on the icon: for x = 100 it spans 80 to 152,
  // from two pixels below the icon, two text lines tall.
  RECT text = {x + kIconSide / 2 - kTitleWidth / 2, y + kIconSide + kTitleGap, x + kIconSide / 2 + kTitleWidth / 2,
               y + kIconSide + kTitleGap + kTitleLines * LineHeight(hdc)};
  SetTextColor(hdc, GetSysColor(textColour));
  DrawText(hdc, title.c_str(), static_cast<int>(title.size()), &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
}

void PaintGroupWindow(HDC hdc, const RECT& client, const Group& group, bool front, HICON icon) {
  RECT frame = group.normal;
  // A group's rectangle is relative to the client area, so it is shifted by the client area's
  // origin.
  OffsetRect(&frame, client.left, client.top);
  FrameRect(hdc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The caption sits inside the one-pixel frame and is one text line tall plus padding above and
  // below.
  RECT caption = {frame.left + 1, frame.top + 1, frame.right - 1, frame.top + 1 + LineHeight(hdc) + 2 * kCaptionPadding};
  Fill(hdc, caption, front ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  SetTextColor(hdc, GetSysColor(front ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawText(hdc, group.name.c_str(), static_cast<int>(group.name.size()), &caption,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  RECT body = {frame.left + 1, caption.bottom, frame.right - 1, frame.bottom - 1};
  Fill(hdc, body, COLOR_WINDOW);
  for (const GroupItem& item : group.items) {
    const int x = body.left + item.pt.x;
    const int y = body.top + item.pt.y;
    // An item is skipped unless its whole icon square lies inside the body; its title is not
    // checked and may spill past the body.
    if (x < body.left || y < body.top || x + kIconSide > body.right || y + kIconSide > body.bottom) continue;
    PaintIcon(hdc, x, y, icon, item.title, COLOR_WINDOWTEXT);
  }
}

}  // namespace

void PaintGroups(HDC hdc, const RECT& client, const std::vector<const Group*>& groups, HICON icon) {
  SetBkMode(hdc, TRANSPARENT);
  const Group* front = nullptr;
  for (const Group* g : groups) {
    // A later group in the list wins, and when every group is minimized no caption is active.
    if (!IsMinimized(g->showCommand)) front = g;
  }
  for (const Group* g : groups) {
    if (IsMinimized(g->showCommand)) {
      PaintIcon(hdc, client.left + g->minimized.x, client.top + g->minimized.y, icon, g->name, COLOR_WINDOWTEXT);
    } else {
      PaintGroupWindow(hdc, client, *g, g == front, icon);
    }
  }
}

}  // namespace apps::progman
