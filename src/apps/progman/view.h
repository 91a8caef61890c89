// What Program Manager's window shows: each group as a group window inside
// it, placed as its group file says, with a caption holding the group's
// name and its items' icons and titles; minimized groups as icons.
#pragma once

#include <vector>

#include "apps/progman/grp_file.h"
#include "windows.h"

namespace apps::progman {

// Paints the groups, back to front, into a client area of Program Manager's
// window. The last group is the front one, its caption active. Items whose
// icon falls outside their group window are not drawn (there is no
// scrolling).
void PaintGroups(HDC hdc, const RECT& client, const std::vector<const Group*>& groups, HICON icon);

}  // namespace apps::progman
