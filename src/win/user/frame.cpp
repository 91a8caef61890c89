/*
 * Draws the non-client frame and caption of a window into its top-level window's surface, deferred
 * through a dirty flag. InvalidateFrame marks the window and the screen. DrawFrameIfDirty later
 * clears the mark and paints outline rings, whose count comes from NonClientInsets, then the
 * caption bar with its system-menu box and centred title. Each fill is intersected with a clip
 * rectangle built from the ancestors' client areas, so a child window's frame never spills outside
 * them.
 */
#include "user/frame.h"

#include "gdi/font.h"
#include "gdi/surface.h"
#include "user/compositor.h"
#include "user/input.h"
#include "user/metrics.h"
#include "user/window.h"

namespace win::user {
namespace {

gdi::Pixel Sys(int index) { return gdi::ToPixel(GetSysColor(index)); }

// Draws a rectangle's outline one pixel wide, clipped to clip.
void Outline(gdi::Surface& s, RECT r, gdi::Pixel p, const RECT& clip) {
  // Each edge is a one-pixel strip filled separately, so the corners are covered twice.
  auto fill = [&](RECT part) { s.Fill(gdi::Intersect(part, clip), p); };
  fill({r.left, r.top, r.right, r.top + 1});
  fill({r.left, r.bottom - 1, r.right, r.bottom});
  fill({r.left, r.top, r.left + 1, r.bottom});
  fill({r.right - 1, r.top, r.right, r.bottom});
}

// The system-menu box: a grey square with the bar of the Alt+Space menu.
void DrawSystemBox(gdi::Surface& s, RECT box, const RECT& clip) {
  s.Fill(gdi::Intersect(box, clip), Sys(COLOR_BTNFACE));
  s.Fill(gdi::Intersect({box.right - 1, box.top, box.right, box.bottom}, clip), Sys(COLOR_WINDOWFRAME));
  int midY = (box.top + box.bottom) / 2;
  // The bar sits 4 pixels in from the left and 5 from the right, three pixels tall around the
  // middle. Its shadow is the same strip shifted one pixel right and down, drawn first so the
  // highlight covers all but its edge.
  RECT bar{box.left + 4, midY - 2, box.right - 5, midY + 1};
  s.Fill(gdi::Intersect({bar.left + 1, bar.top + 1, bar.right + 1, bar.bottom + 1}, clip), Sys(COLOR_BTNSHADOW));
  s.Fill(gdi::Intersect(bar, clip), Sys(COLOR_BTNHIGHLIGHT));
  Outline(s, bar, Sys(COLOR_WINDOWFRAME), clip);
}

void DrawCaption(gdi::Surface& s, const Window* w, RECT bar, bool active, const RECT& clip) {
  s.Fill(gdi::Intersect(bar, clip), Sys(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  s.Fill(gdi::Intersect({bar.left, bar.bottom, bar.right, bar.bottom + 1}, clip), Sys(COLOR_WINDOWFRAME));
  RECT textArea = bar;
  if (w->style & WS_SYSMENU) {
    // The box is a square one pixel wider than the bar is tall, and the title area begins after
    // it.
    RECT box{bar.left, bar.top, bar.left + (bar.bottom - bar.top) + 1, bar.bottom};
    DrawSystemBox(s, box, clip);
    textArea.left = box.right;
  }
  const gdi::Font* font = gdi::FontFromHandle(gdi::SystemFont());
  if (!font || w->text.empty()) return;
  int width = font->TextWidth(w->text);
  int x = textArea.left + ((textArea.right - textArea.left) - width) / 2;
  // A title wider than its area centres to an offset left of the area: with an area 100 wide and a
  // title 120 wide, x is left - 10. The clamp moves it to left + 2, and textClip cuts off the
  // right end.
  if (x < textArea.left + 2) x = textArea.left + 2;
  int y = bar.top + ((bar.bottom - bar.top) - font->metrics().tmHeight) / 2;
  RECT textClip = gdi::Intersect(textArea, clip);
  font->Draw(s, x, y, w->text, Sys(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT), textClip);
}

}  // namespace

void InvalidateFrame(Window* w) {
  if (!w) return;
  w->frameDirty = true;
  MarkScreenDirty();
}

void DrawFrameIfDirty(Window* w) {
  if (!w || !w->frameDirty) return;
  // The mark is cleared before the checks, so a hidden window or one without a surface drops its
  // pending redraw.
  w->frameDirty = false;
  Window* top = w->TopLevel();
  if (!top->surface || !w->IsShown()) return;
  gdi::Surface& s = *top->surface;
  POINT o = w->OriginInTop();
  RECT outer{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
  // A child's frame is clipped to its parent's client area.
  RECT clip = s.bounds();
  for (Window* p = w->parent; p; p = p->parent) {
    POINT po = p->OriginInTop();
    RECT pc = p->ClientInWindow();
    clip = gdi::Intersect(clip, {po.x + pc.left, po.y + pc.top, po.x + pc.right, po.y + pc.bottom});
  }
  bool dialogFrame = w->dialog && (w->style & DS_MODALFRAME);
  RECT insets = NonClientInsets(w->style, dialogFrame);
  bool active = w->IsTopLevel() && ActiveWindow() == w;
  gdi::Pixel black = Sys(COLOR_WINDOWFRAME);
  int frame = insets.left;
  // A frame of kBorderWidth is a single outline. A thicker frame is black outside and inside, with
  // rings of fill between: a width of 4 draws rings 1 and 2 in the fill colour.
  if (frame == kBorderWidth) {
    Outline(s, outer, black, clip);
  } else if (frame > 0) {
    // A sizing frame uses the border colours; any other thick frame, such as a dialog frame, uses
    // the caption colours.
    gdi::Pixel fill = (w->style & WS_THICKFRAME) ? Sys(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                                 : Sys(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    RECT r = outer;
    Outline(s, r, black, clip);
    for (int i = 1; i < frame - 1; ++i) {
      InflateRect(&r, -1, -1);
      Outline(s, r, fill, clip);
    }
    InflateRect(&r, -1, -1);
    Outline(s, r, black, clip);
  }
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    // The bar is one pixel shorter than kCaptionHeight because DrawCaption draws the dividing line
    // just below it.
    RECT bar{outer.left + frame, outer.top + frame, outer.right - frame, outer.top + frame + kCaptionHeight - 1};
    DrawCaption(s, w, bar, active, clip);
  }
  MarkScreenDirty();
}

}  // namespace win::user
