// What the window code needs of the drawing objects, reached through their public interface.
#pragma once

#include "Handles.h"

#include <QFont>

class CFont;
class CDC;
class CWnd;

namespace platform::ui {
HFONT FontHandleOf(CFont* font);
// The Qt font a font handle stands for; false for a handle that names no font.
bool QFontOfHandle(HFONT font, QFont* out);
// The colour of a solid brush; system-colour brushes ((HBRUSH)(COLOR_x + 1)) included.
bool ColorOfBrush(HBRUSH brush, COLORREF* out);
// A device context on the window's backing image for the messages that carry one; null while
// drawing is not available. Released with ReleaseMessageDc.
CDC* AcquireMessageDc(CWnd* wnd);
void ReleaseMessageDc(CWnd* wnd, CDC* dc);
HDC HandleOfDc(CDC* dc);
// Text colour, background colour and mode a WM_CTLCOLOR handler left in the device context.
bool DcColors(CDC* dc, COLORREF* text, COLORREF* back, bool* opaque);
}  // namespace platform::ui
