// What the grid's source files share: child ids, the cells' default format and the look.
#pragma once

#include "GridCtrl.h"

namespace platform::ui::grid {

constexpr UINT kVScrollId = 0xE901;
constexpr UINT kHScrollId = 0xE902;
constexpr UINT kEditId = 0xE903;

// Cells not given a format: one line, left, vertically centred, cut with an ellipsis.
constexpr UINT kDefaultFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

constexpr COLORREF kGridLineColor = RGB(192, 192, 192);
constexpr int kVerticalMargin = 1;

// Whether Shift / Control is held with the key being handled.
bool ShiftHeld();
bool ControlHeld();

// The UTF-8 text of one character code (WM_CHAR).
CString TextOfChar(UINT ch);

}  // namespace platform::ui::grid
