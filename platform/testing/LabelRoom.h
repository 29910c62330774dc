// Whether each label of a dialog has room for its text in the dialog's font: the template's static
// texts, buttons, check boxes, radio buttons and group boxes against their mapped rectangles.
#pragma once

#include "PlatformUi.h"
#include "ResourceData.h"

#include <sstream>
#include <string>

namespace testing_support {

// Room a text needs beside it: the radio or check indicator with its gap, a push button's and a
// group box's margins (pixels).
constexpr int kIndicatorRoom = 21;
constexpr int kButtonMargins = 12;
constexpr int kGroupMargins = 16;

// The labels of a dialog's template whose text is wider than its control leaves room for ("" when
// every one fits).
inline std::string ClippedLabels(CDialog* dialog, const platform::res::DialogTemplate& t) {
    std::ostringstream out;
    CClientDC dc(dialog);
    CFont* old = dc.SelectObject(dialog->GetFont());
    for (const auto& item : t.items) {
        CString text = item.text;
        text.Remove('&');
        if (text.IsEmpty() || !(item.style & WS_VISIBLE)) continue;  // hidden controls never show
        int room = 0;
        if (item.className.CompareNoCase("STATIC") == 0) {
            if ((item.style & SS_TYPEMASK) > SS_RIGHT) continue;  // pictures, frames
            room = 0;
        } else if (item.className.CompareNoCase("BUTTON") == 0) {
            switch (item.style & BS_TYPEMASK) {
            case BS_PUSHBUTTON:
            case BS_DEFPUSHBUTTON: room = kButtonMargins; break;
            case BS_GROUPBOX: room = kGroupMargins; break;
            default: room = kIndicatorRoom; break;
            }
        } else {
            continue;
        }
        CRect r(item.x, item.y, item.x + item.cx, item.y + item.cy);
        dialog->MapDialogRect(&r);
        const int needed = dc.GetTextExtent(text).cx + room;
        if (needed > r.Width()) out << " \"" << text.GetString() << "\" needs " << needed << " of " << r.Width() << ";";
    }
    dc.SelectObject(old);
    return out.str();
}

}  // namespace testing_support
