// Controls: kinds and creation, texts, colours, statics, buttons and edits.
#include "ControlsPrivate.h"
#include "DcPrivate.h"
#include "GdiBridge.h"
#include "WindowLink.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::ui {

namespace {

// Changes the bytes a to z and leaves the others as they are, so the result does not depend on a
// locale. KindOfClass relies on it to match "Edit" and "EDIT" against its upper-case names.
std::string UpperOf(const CString& s) {
    std::string u = s.str();
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// Qt's text widgets break lines at a bare "\n", while the text of controls uses "\r\n". Only the
// pair is replaced, so a lone "\r" passes through.
QString ToQtMultiline(const CString& s) {
    QString q = Qs(s);
    q.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return q;
}

// The way back from ToQtMultiline. It expects bare "\n" breaks, as toPlainText gives them; text
// that already held "\r\n" would come out with "\r\r\n".
CString FromQtMultiline(const QString& q) {
    QString t = q;
    t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return Cs(t);
}

// Turns a byte offset in UTF-8 text into an index of the QString, by adding up the UTF-8 length of
// the characters passed. For "aéb", offset 3 gives index 2; offset 2 lies inside the "é" and is
// rounded up to 2 as well. A negative offset or one past the end gives the text's length, which is
// what makes -1 mean "to the end" in CEdit::SetSel.
int IndexFromByte(const QString& text, int byteOffset) {
    if (byteOffset < 0) return static_cast<int>(text.size());
    int bytes = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (bytes >= byteOffset) return i;
        char32_t c = text[i].unicode();
        // A surrogate pair takes two places in a QString but four bytes in UTF-8. Both halves are
        // passed in one step, so an index between them is not returned.
        if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            bytes += 4;
            ++i;
            continue;
        }
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    }
    return static_cast<int>(text.size());
}

// The reverse of IndexFromByte: the UTF-8 length of the text before the index. For "aéb", index 2
// gives 3.
int ByteFromIndex(const QString& text, int index) {
    return static_cast<int>(text.left(index).toUtf8().size());
}

bool IsMultiline(WndState* st) { return (st->style & ES_MULTILINE) != 0; }

// Colours a control's parent chooses for it (WM_CTLCOLORxxx); false when it leaves the defaults.
bool AskCtlColor(WndState* st, UINT message, COLORREF defText, COLORREF defBack, COLORREF* text, COLORREF* back,
                 bool* transparent) {
    *text = defText;
    *back = defBack;
    *transparent = false;
    // A control without a parent asks its owner. The outputs already hold the defaults here, so a
    // caller can use them even when the answer is false.
    WndState* parent = StateOf(st->parent ? st->parent : st->owner);
    if (!parent || !st->wnd) return false;
    // The handler only chooses colours: a small picture of its own serves as its context.
    platform::ImageDC image(1, 1);
    CDC* dc = &image;
    // The context starts with the default colours, so a handler that sets nothing reads back the
    // same values and counts as no change.
    dc->SetTextColor(defText);
    dc->SetBkColor(defBack);
    // The handle is kept because the parent's handler runs arbitrary code and may destroy the
    // control. The comparison with StateOf after the call tells whether this state is still the
    // one behind the handle.
    HWND h = st->handle;
    LRESULT brush = Dispatch(parent, message, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), reinterpret_cast<LPARAM>(h));
    bool changed = false;
    COLORREF t = defText, b = defBack;
    bool opaque = true;
    if (StateOf(h) == st && DcColors(dc, &t, &b, &opaque)) {
        if (t != defText) {
            *text = t;
            changed = true;
        }
    }
    if (brush) {
        // The background is taken from the returned brush, not from the background colour set on
        // the context. A brush that yields no single colour counts as transparent, and the caller
        // then decides what shows behind the text.
        COLORREF c;
        if (ColorOfBrush(reinterpret_cast<HBRUSH>(brush), &c)) {
            *back = c;
            changed = changed || c != defBack;
        } else {
            *transparent = true;
            changed = true;
        }
    }
    return changed;
}

// The background a control without one of its own blends into; the button face colour stands in
// when there is no parent or the parent has set none.
COLORREF ParentBackground(WndState* st) {
    WndState* p = StateOf(st->parent);
    return p && p->hasBackground ? p->background : GetSysColor(COLOR_BTNFACE);
}

// Draws a static into the state's backing picture in layers: the background over the whole area,
// then the content its SS_ type asks for, then border and edge on top. The colours are asked for
// before the picture is locked, because that question runs the parent's handler.
void PaintStatic(WndState* st) {
    QWidget* w = st->widget;
    if (!w) return;
    EnsureBacking(st);
    DWORD type = st->style & SS_TYPEMASK;
    COLORREF text, back;
    bool transparent;
    AskCtlColor(st, WM_CTLCOLORSTATIC, GetSysColor(COLOR_BTNTEXT), ParentBackground(st), &text, &back, &transparent);
    if (!StateOf(st->handle)) return;
    // The whole rectangle is filled below, so transparency is imitated by filling with the
    // parent's colour.
    if (transparent) back = ParentBackground(st);
    // Set after the parent was asked, so a disabled static is grey whatever text colour the parent
    // chose.
    if (!st->wnd->IsWindowEnabled()) text = GetSysColor(COLOR_GRAYTEXT);
    DeviceLock lock(&st->backing);
    // Qt allows one active painter on a picture at a time, so painters still open on the backing
    // must be let go before the next line opens its own.
    ReleaseDevicePainters(&st->backing);
    QPainter p(&st->backing);
    QRect r = st->backing.rect();
    p.fillRect(r, QtColorOf(back));
    switch (type) {
    case SS_BLACKRECT: p.fillRect(r, Qt::black); break;
    case SS_GRAYRECT: p.fillRect(r, SysQColor(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: p.fillRect(r, Qt::white); break;
    // drawRect with a one pixel pen covers one pixel more than the rectangle's width and height.
    // For a 100 by 20 static the rectangle is cut to 99 by 19, and the frame lands on columns 0
    // and 99 and rows 0 and 19.
    case SS_BLACKFRAME: p.setPen(Qt::black); p.drawRect(r.adjusted(0, 0, -1, -1)); break;
    case SS_GRAYFRAME: p.setPen(SysQColor(COLOR_BTNSHADOW)); p.drawRect(r.adjusted(0, 0, -1, -1)); break;
    case SS_WHITEFRAME: p.setPen(Qt::white); p.drawRect(r.adjusted(0, 0, -1, -1)); break;
    // The etched look is a shadow line with a white line directly beside it; here both run along
    // the top edge.
    case SS_ETCHEDHORZ:
        p.setPen(SysQColor(COLOR_BTNSHADOW));
        p.drawLine(0, 0, r.width() - 1, 0);
        p.setPen(Qt::white);
        p.drawLine(0, 1, r.width() - 1, 1);
        break;
    case SS_ETCHEDVERT:
        p.setPen(SysQColor(COLOR_BTNSHADOW));
        p.drawLine(0, 0, 0, r.height() - 1);
        p.setPen(Qt::white);
        p.drawLine(1, 0, 1, r.height() - 1);
        break;
    // Two frames shifted by one pixel: for width w the shadow one covers columns 0 to w-2 and the
    // white one 1 to w-1, so together they just fill the area.
    case SS_ETCHEDFRAME:
        p.setPen(SysQColor(COLOR_BTNSHADOW));
        p.drawRect(r.adjusted(0, 0, -2, -2));
        p.setPen(Qt::white);
        p.drawRect(r.adjusted(1, 1, -1, -1));
        break;
    case SS_ICON: {
        auto* d = DataOf<StaticData>(st);
        if (d && d->icon) {
            QIcon icon = IconOf(d->icon);
            QPixmap pm = icon.pixmap(32, 32);
            // Lines up the two centres. In a 100 by 40 static the centre is (49, 19) and that of a
            // 32 by 32 picture (15, 15), so it is drawn at (34, 4). A picture larger than the
            // static gets a negative origin and is clipped on both sides.
            if (st->style & SS_CENTERIMAGE) p.drawPixmap(r.center() - pm.rect().center(), pm);
            else p.drawPixmap(0, 0, pm);
        }
        break;
    }
    case SS_BITMAP: {
        auto* d = DataOf<StaticData>(st);
        if (d && d->bitmap) {
            platform::Image img = platform::ImageFromBitmap(d->bitmap);
            // The bitmap is carried over pixel by pixel into Qt's own image type. The format has
            // no alpha, so the bitmap covers the background completely.
            QImage q(img.Width(), img.Height(), QImage::Format_RGB32);
            for (int y = 0; y < img.Height(); ++y)
                for (int x = 0; x < img.Width(); ++x) q.setPixel(x, y, ToQRgb(img.Pixel(x, y)));
            if (st->style & SS_CENTERIMAGE) p.drawImage(r.center() - q.rect().center(), q);
            else p.drawImage(0, 0, q);
        }
        break;
    }
    // The text types and any type not handled above end here.
    default: {
        p.setFont(w->font());
        p.setPen(QtColorOf(text));
        int flags = 0;
        if (type == SS_CENTER) flags |= Qt::AlignHCenter;
        else if (type == SS_RIGHT) flags |= Qt::AlignRight;
        else flags |= Qt::AlignLeft;
        flags |= (st->style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
        // Only these three types wrap at word ends; the others, such as SS_SIMPLE, break just
        // where the text has a line break.
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) flags |= Qt::TextWordWrap;
        QString t = Qs(st->text);
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // Unless SS_NOPREFIX is set, "&" marks the mnemonic letter and is not drawn itself:
        // "&Name" appears as "Name".
        if (!(st->style & SS_NOPREFIX)) flags |= Qt::TextShowMnemonic;
        p.drawText(r, flags, t);
        break;
    }
    }
    if (st->style & WS_BORDER) {
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // Shadow at the top and left with white at the bottom and right looks sunken. It comes after
    // WS_BORDER and uses the same outermost pixels, so it covers that border when both are set.
    if ((st->style & SS_SUNKEN) || (st->exStyle & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE))) {
        p.setPen(SysQColor(COLOR_BTNSHADOW));
        p.drawLine(0, 0, r.width() - 1, 0);
        p.drawLine(0, 0, 0, r.height() - 1);
        p.setPen(Qt::white);
        p.drawLine(0, r.height() - 1, r.width() - 1, r.height() - 1);
        p.drawLine(r.width() - 1, 0, r.width() - 1, r.height() - 1);
    }
}

// The parent draws owner-drawn buttons and statics.
void SendDrawItem(WndState* st, UINT ctlType) {
    WndState* parent = StateOf(st->parent);
    if (!parent || !st->wnd) return;
    auto* bd = DataOf<ButtonData>(st);
    // The state bits add up: a button held down that has the focus sends ODS_SELECTED | ODS_FOCUS.
    UINT state = 0;
    if (bd && bd->pressed) state |= ODS_SELECTED;
    if (st->widget && st->widget->hasFocus()) state |= ODS_FOCUS;
    if (!st->wnd->IsWindowEnabled()) state |= ODS_DISABLED;
    CDC* dc = AcquireMessageDc(st->wnd);
    // The action is ODA_DRAWENTIRE with the full widget rectangle, so the parent has to draw
    // everything, whatever made the repaint necessary.
    DRAWITEMSTRUCT dis{ctlType, st->id, 0, ODA_DRAWENTIRE, state, st->handle, dc ? dc->GetSafeHdc() : nullptr,
                       RECT{0, 0, st->widget ? st->widget->width() : 0, st->widget ? st->widget->height() : 0}, 0};
    // The parent's drawing code may destroy the control. If the state is still there, the context
    // goes back through ReleaseMessageDc; if not, st must not be touched any more and the context
    // is deleted directly.
    HWND h = st->handle;
    Dispatch(parent, WM_DRAWITEM, st->id, reinterpret_cast<LPARAM>(&dis));
    if (StateOf(h) == st) ReleaseMessageDc(st->wnd, dc);
    else delete dc;
}

// Radio buttons of the same group as the given one (from the WS_GROUP control before it to the next).
std::vector<WndState*> RadioGroup(WndState* st) {
    // Works on the parent's children in their list order. With the children A (WS_GROUP), R1
    // (WS_GROUP), R2, R3 and OK (WS_GROUP), a call for R3 walks back to R1, then forward until OK,
    // and returns R1, R2 and R3. An empty list comes back when there is no parent or the control
    // is not among its children.
    std::vector<WndState*> group;
    WndState* parent = StateOf(st->parent);
    if (!parent) return group;
    const auto& kids = parent->children;
    auto it = std::find(kids.begin(), kids.end(), st->handle);
    if (it == kids.end()) return group;
    size_t idx = static_cast<size_t>(it - kids.begin());
    size_t first = idx;
    // Stops at the nearest WS_GROUP control, which may be the given one itself, or at the first
    // child when none has the style.
    while (first > 0) {
        WndState* s = StateOf(kids[first]);
        if (s && (s->style & WS_GROUP)) break;
        --first;
    }
    for (size_t i = first; i < kids.size(); ++i) {
        WndState* s = StateOf(kids[i]);
        if (!s) continue;
        // The test skips the first control, because its own WS_GROUP opens the group and must not
        // end it at once.
        if (i > first && (s->style & WS_GROUP)) break;
        // Other kinds of control between the radio buttons are left out but do not end the group.
        // The given radio button is part of the result, so callers have to exclude it themselves.
        if (s->kind == Kind::RadioButton) group.push_back(s);
    }
    return group;
}

// The widget holds the check state; nothing is cached in the window state. Widgets that are
// neither check box nor radio button report BST_UNCHECKED.
int CheckOf(WndState* st) {
    if (auto* c = qobject_cast<QCheckBox*>(st->widget.data())) {
        switch (c->checkState()) {
        case Qt::Checked: return BST_CHECKED;
        case Qt::PartiallyChecked: return BST_INDETERMINATE;
        default: return BST_UNCHECKED;
        }
    }
    if (auto* r = qobject_cast<QRadioButton*>(st->widget.data())) return r->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

void SetCheckOf(WndState* st, int check) {
    // The guard covers the whole change, so that a check set by the program is not reported to the
    // parent as if the user had clicked.
    Quiet q(st);
    if (auto* c = qobject_cast<QCheckBox*>(st->widget.data())) {
        // Lets a box created with two states show the third one when the program asks for it. The
        // setting is not taken back afterwards.
        if (check == BST_INDETERMINATE) c->setTristate(true);
        c->setCheckState(check == BST_CHECKED ? Qt::Checked : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                                                          : Qt::Unchecked);
    } else if (auto* r = qobject_cast<QRadioButton*>(st->widget.data())) {
        r->setChecked(check == BST_CHECKED);
    }
}

// Works in two stages. The first switch answers the BM_ messages for all button kinds; after it,
// ordinary buttons return false because their Qt widget handles mouse, keys and painting.
// Owner-drawn buttons have a plain widget, so the second switch plays the push button for them,
// using the pressed and tracking flags in ButtonData.
bool ButtonDefault(WndState* st, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case BM_GETCHECK: *result = CheckOf(st); return true;
    case BM_SETCHECK: SetCheckOf(st, static_cast<int>(wParam)); *result = 0; return true;
    case BM_CLICK:
        // click() raises the widget's clicked signal, so the handler connected in
        // CreateControlWidget updates the check and notifies the parent. An owner-drawn button has
        // no such signal and notifies directly.
        if (auto* b = qobject_cast<QAbstractButton*>(st->widget.data())) b->click();
        else if (st->kind == Kind::OwnerDrawButton) NotifyParent(st, BN_CLICKED);
        *result = 0;
        return true;
    case BM_GETSTATE: {
        // The check value sits in the low bits and the other flags are added to it: a checked box
        // with the focus gives BST_CHECKED | BST_FOCUS, that is 1 | 8 = 9.
        UINT s = static_cast<UINT>(CheckOf(st));
        if (auto* bd = DataOf<ButtonData>(st); bd && bd->pressed) s |= BST_PUSHED;
        if (auto* b = qobject_cast<QAbstractButton*>(st->widget.data()); b && b->isDown()) s |= BST_PUSHED;
        if (st->widget && st->widget->hasFocus()) s |= BST_FOCUS;
        *result = s;
        return true;
    }
    // Changes the look alone; no click is reported. For an owner-drawn button the flag is stored
    // and a repaint requested, so that SendDrawItem passes ODS_SELECTED to the parent.
    case BM_SETSTATE:
        if (auto* b = qobject_cast<QAbstractButton*>(st->widget.data())) b->setDown(wParam != 0);
        if (st->kind == Kind::OwnerDrawButton) {
            EnsureData<ButtonData>(st)->pressed = wParam != 0;
            InvalidateState(st, QRect(), true);
        }
        *result = 0;
        return true;
    case BM_SETSTYLE: {
        DWORD old = st->style;
        // Replaces the type bits and keeps the rest, such as WS_TABSTOP. The kind and the widget
        // stay as they were created; of the widget's settings only the default mark of a push
        // button follows the new type.
        st->style = (st->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        if (auto* pb = qobject_cast<QPushButton*>(st->widget.data())) pb->setDefault((st->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        (void)old;
        if (lParam && st->widget) st->widget->update();
        *result = 0;
        return true;
    }
    default: break;
    }
    // What follows depends on the widget being a plain one. For a real Qt button it would produce
    // a second click beside the widget's own.
    if (st->kind != Kind::OwnerDrawButton) return false;
    // Owner-drawn buttons: the press, capture and click of a push button.
    auto* bd = EnsureData<ButtonData>(st);
    QWidget* w = st->widget;
    QPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_LBUTTONDBLCLK:
        // The second press of a quick pair arrives as a double click. It is reported and then
        // handled as a normal press, so fast clicking does not lose a click.
        NotifyParent(st, BN_DOUBLECLICKED);
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        // The two flags differ: tracking says the mouse went down here and has not been let go,
        // pressed says the button looks pushed in right now.
        bd->pressed = true;
        bd->tracking = true;
        if (st->wnd) {
            if (st->style & WS_TABSTOP) st->wnd->SetFocus();
            // With the capture, moves and the release reach the button even when the mouse has
            // left it.
            st->wnd->SetCapture();
        }
        InvalidateState(st, QRect(), true);
        *result = 0;
        return true;
    case WM_MOUSEMOVE:
        // Dragging out of the button lifts it and dragging back pushes it in again. The repaint is
        // requested only when the look changes, not for each move.
        if (bd->tracking && w) {
            bool inside = w->rect().contains(pt);
            if (inside != bd->pressed) {
                bd->pressed = inside;
                InvalidateState(st, QRect(), true);
            }
        }
        *result = 0;
        return true;
    case WM_LBUTTONUP: {
        // Worked out before the flags are cleared. It takes a press that began here and a release
        // inside the button, so dragging out and letting go cancels the click.
        bool click = bd->tracking && bd->pressed && w && w->rect().contains(pt);
        // Both flags go down before the capture is released, because the release brings
        // WM_CAPTURECHANGED, which would otherwise treat this as an interrupted press.
        bd->tracking = false;
        bd->pressed = false;
        HWND h = st->handle;
        if (::GetCapture() == h) ReleaseCapture();
        // Giving up the capture can run other handlers; if the control is gone after that, nothing
        // more of it may be used.
        if (StateOf(h) != st) return true;
        InvalidateState(st, QRect(), true);
        // The notification comes last, since the parent may destroy the button in response; st is
        // not used after it.
        if (click) NotifyParent(st, BN_CLICKED);
        *result = 0;
        return true;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture in mid-press, for instance to a window that opens, lifts the button
        // without a click.
        if (bd->tracking || bd->pressed) {
            bd->tracking = false;
            bd->pressed = false;
            InvalidateState(st, QRect(), true);
        }
        *result = 0;
        return true;
    case WM_KEYDOWN:
        // The space bar sets pressed but not tracking, so mouse moves do not disturb a press made
        // with the keyboard.
        if (wParam == VK_SPACE) {
            bd->pressed = true;
            InvalidateState(st, QRect(), true);
        }
        *result = 0;
        return true;
    case WM_KEYUP:
        // The click comes with the release of the key, and only if the press was seen here. A
        // space bar pressed elsewhere and released on this button does nothing.
        if (wParam == VK_SPACE && bd->pressed) {
            bd->pressed = false;
            InvalidateState(st, QRect(), true);
            NotifyParent(st, BN_CLICKED);
        }
        *result = 0;
        return true;
    // Claims the background as done, because the drawing in WM_DRAWITEM covers the whole button;
    // erasing first would only flicker.
    case WM_ERASEBKGND:
        *result = 1;
        return true;
    case WM_PAINT:
        SendDrawItem(st, ODT_BUTTON);
        *result = 0;
        return true;
    default:
        return false;
    }
}

// True means the message is used up; false leaves it to the widget, which does the typing itself.
bool EditDefault(WndState* st, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    switch (message) {
    case WM_CHAR: {
        UINT c = static_cast<UINT>(wParam);
        // Values below 0x20 pass, so Backspace and Enter still work in a number field. A letter
        // beeps and is dropped. The check is on typed characters alone, not on text that is set or
        // pasted.
        if ((st->style & ES_NUMBER) && c >= 0x20 && (c < '0' || c > '9')) {
            MessageBeep(0);
            *result = 0;
            return true;
        }
        if (c == VK_RETURN && IsMultiline(st) && !(st->style & ES_WANTRETURN)) {
            // Without ES_WANTRETURN the Return key belongs to the dialog's default button.
            if (WndState* p = StateOf(st->parent)) {
                LRESULT def = Dispatch(p, DM_GETDEFID, 0, 0);
                // The reply carries DC_HASDEFID in its high word and the button's id in the low
                // word. A parent that names no default button gets IDOK.
                UINT id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
                CWnd* btn = p->wnd ? p->wnd->GetDlgItem(static_cast<int>(id)) : nullptr;
                // Sent as if the button had been clicked. The command goes out even when no
                // control has that id; its handle is then null.
                Dispatch(p, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(btn ? btn->m_hWnd : nullptr));
            }
            *result = 0;
            return true;
        }
        return false;
    }
    // A multi-line edit claims all keys, so that Return reaches WM_CHAR above instead of being
    // taken by the dialog's key handling.
    case WM_GETDLGCODE:
        *result = DLGC_WANTCHARS | DLGC_WANTARROWS | (IsMultiline(st) ? DLGC_WANTALLKEYS : 0);
        return true;
    case EM_SETSEL:
        if (st->wnd) static_cast<CEdit*>(st->wnd)->SetSel(static_cast<int>(wParam), static_cast<int>(static_cast<LONG_PTR>(0)));
        return false;
    case EM_LIMITTEXT:
        // Going through CEdit keeps one rule for both ways in: a limit of zero restores the usual
        // maximum.
        if (st->wnd) static_cast<CEdit*>(st->wnd)->LimitText(static_cast<int>(wParam));
        *result = 0;
        return true;
    case EM_SETREADONLY:
        // SetReadOnly changes the style bit and the widget together, so the message must not set
        // just one of them.
        if (st->wnd) static_cast<CEdit*>(st->wnd)->SetReadOnly(static_cast<BOOL>(wParam));
        *result = TRUE;
        return true;
    default:
        return false;
    }
}

}  // namespace

Kind KindOfClass(const CString& className, DWORD style) {
    std::string c = UpperOf(className);
    if (c == "BUTTON") {
        switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return Kind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return Kind::RadioButton;
        case BS_GROUPBOX: return Kind::GroupBox;
        case BS_OWNERDRAW: return Kind::OwnerDrawButton;
        // BS_PUSHBUTTON, BS_DEFPUSHBUTTON and button types not listed above all become push
        // buttons.
        default: return Kind::PushButton;
        }
    }
    if (c == "STATIC") return Kind::Static;
    if (c == "EDIT") return Kind::Edit;
    if (c == "COMBOBOX") return Kind::ComboBox;
    if (c == "LISTBOX") return Kind::ListBox;
    if (c == "SCROLLBAR") return Kind::ScrollBar;
    if (c == "SYSLISTVIEW32") return Kind::ListView;
    if (c == "SYSTABCONTROL32") return Kind::Tab;
    if (c == "MSCTLS_UPDOWN32") return Kind::Spin;
    if (c == "MSCTLS_TRACKBAR32") return Kind::Slider;
    if (c == "MSCTLS_PROGRESS32") return Kind::Progress;
    if (c == "SYSDATETIMEPICK32") return Kind::DateTime;
    return Kind::Generic;
}

// Each call allocates a new object and hands it out as a bare pointer. The five button kinds share
// CButton; a kind without a case here gets a plain CWnd, on which the functions of a control class
// cannot be used.
CWnd* NewStandIn(Kind kind) {
    switch (kind) {
    case Kind::PushButton:
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::GroupBox:
    case Kind::OwnerDrawButton: return new CButton;
    case Kind::Static: return new CStatic;
    case Kind::Edit: return new CEdit;
    case Kind::ComboBox: return new CComboBox;
    case Kind::ListBox: return new CListBox;
    case Kind::ScrollBar: return new CScrollBar;
    case Kind::ListView: return new CListCtrl;
    case Kind::Tab: return new CTabCtrl;
    case Kind::Spin: return new CSpinButtonCtrl;
    case Kind::Slider: return new CSliderCtrl;
    case Kind::Progress: return new CProgressCtrl;
    case Kind::DateTime: return new CDateTimeCtrl;
    default: return new CWnd;
    }
}

// Statics and owner-drawn buttons get a plain widget that is painted through WM_PAINT; the other
// kinds handled here get a Qt widget that paints itself. The signal handlers turn Qt's events into
// notifications to the parent. They hold the bare state pointer, so the state must live as long as
// the widget can send signals.
QWidget* CreateControlWidget(WndState* st, QWidget* parent, const CREATESTRUCT& cs) {
    DWORD style = st->style;
    QWidget* w = nullptr;
    switch (st->kind) {
    case Kind::Static: {
        auto* g = new GenericWidget(parent);
        // Tells Qt that the widget fills all its pixels, so Qt does not clear it before painting.
        // PaintStatic keeps this promise by filling the whole rectangle first.
        g->setAttribute(Qt::WA_OpaquePaintEvent);
        g->setFocusPolicy(Qt::NoFocus);
        w = g;
        break;
    }
    case Kind::OwnerDrawButton: {
        auto* g = new GenericWidget(parent);
        g->setAttribute(Qt::WA_OpaquePaintEvent);
        g->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
        EnsureData<ButtonData>(st);
        w = g;
        break;
    }
    case Kind::PushButton: {
        auto* b = new Hooked<QPushButton>(parent);
        // In a dialog Qt would otherwise let buttons become the default one as the focus moves.
        // Here the default follows BS_DEFPUSHBUTTON alone.
        b->setAutoDefault(false);
        b->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        // Without WS_TABSTOP the button is skipped by the Tab key but still takes the focus when
        // clicked.
        b->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        QObject::connect(b, &QPushButton::clicked, [st] { NotifyParent(st, BN_CLICKED); });
        w = b;
        break;
    }
    case Kind::CheckBox: {
        auto* c = new CheckWidget(parent);
        DWORD t = style & BS_TYPEMASK;
        c->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
        c->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        QObject::connect(c, &QCheckBox::clicked, [st, c, t](bool) {
            if (t == BS_CHECKBOX || t == BS_3STATE) {
                // A check box that is not automatic keeps its state; the owner sets it.
                Quiet q(st);
                // Qt has already flipped the box when this runs, so it is flipped back. An
                // unchecked BS_CHECKBOX that is clicked is unchecked again when the parent hears
                // of it, and changes only if the parent sends BM_SETCHECK.
                c->setCheckState(c->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            }
            NotifyParent(st, BN_CLICKED);
        });
        w = c;
        break;
    }
    case Kind::RadioButton: {
        auto* r = new RadioWidget(parent);
        // Qt would treat all radio buttons with the same parent as one group. Here WS_GROUP sets
        // the limits, so the exclusion is done by hand with RadioGroup.
        r->setAutoExclusive(false);
        r->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        bool automatic = (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
        QObject::connect(r, &QRadioButton::clicked, [st, r, automatic](bool) {
            {
                // The guard ends with the inner block, before NotifyParent. If it lasted longer,
                // it would cover the click that the parent has to hear about.
                Quiet q(st);
                if (automatic) {
                    for (WndState* other : RadioGroup(st))
                        if (other != st) SetCheckOf(other, BST_UNCHECKED);
                    // Without Qt's exclusion a click on a checked radio button would uncheck it;
                    // this keeps it checked.
                    r->setChecked(true);
                } else {
                    // Undoes Qt's own toggle, as for the check box: a radio button that is not
                    // automatic waits for its owner.
                    r->setChecked(!r->isChecked());
                }
            }
            NotifyParent(st, BN_CLICKED);
        });
        w = r;
        break;
    }
    case Kind::GroupBox: {
        auto* g = new Hooked<QGroupBox>(parent);
        // The box lies over the area of other controls that are its siblings, not its children, so
        // mouse events have to pass through it.
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        g->setFocusPolicy(Qt::NoFocus);
        w = g;
        break;
    }
    case Kind::Edit: {
        if (style & ES_MULTILINE) {
            auto* e = new Hooked<QPlainTextEdit>(parent);
            e->setReadOnly(style & ES_READONLY);
            // A style for sideways scrolling means that long lines run on; otherwise they wrap at
            // the widget's edge.
            e->setLineWrapMode((style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap
                                                                        : QPlainTextEdit::WidgetWidth);
            e->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            e->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            // Tab moves on to the next control instead of typing a tab character.
            e->setTabChangesFocus(true);
            if (!(style & WS_BORDER) && !(st->exStyle & WS_EX_CLIENTEDGE)) e->setFrameShape(QFrame::NoFrame);
            QObject::connect(e, &QPlainTextEdit::textChanged, [st] {
                // The platform's order: EN_UPDATE comes before EN_CHANGE, and handlers may count
                // on it.
                NotifyParent(st, EN_UPDATE);
                NotifyParent(st, EN_CHANGE);
            });
            w = e;
        } else {
            auto* e = new Hooked<QLineEdit>(parent);
            e->setReadOnly(style & ES_READONLY);
            e->setFrame((style & WS_BORDER) || (st->exStyle & WS_EX_CLIENTEDGE));
            // The same number LimitText goes back to when it is given zero.
            e->setMaxLength(32767);
            if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
            if (style & ES_CENTER) e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            else if (style & ES_RIGHT) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QObject::connect(e, &QLineEdit::textChanged, [st](const QString&) {
                NotifyParent(st, EN_UPDATE);
                NotifyParent(st, EN_CHANGE);
            });
            w = e;
        }
        // Edits take the focus by click and by Tab, whether or not they have WS_TABSTOP.
        w->setFocusPolicy(Qt::StrongFocus);
        break;
    }
    default:
        // The list kinds are tried first, then the rest. Generic ends up here too and keeps the
        // null result when neither has a widget for it.
        w = CreateListKindWidget(st, parent, cs);
        if (!w) w = CreateOtherKindWidget(st, parent, cs);
        break;
    }
    return w;
}

void SetControlText(WndState* st, const CString& text) {
    // Stored before anything else, so the text is kept even when there is no widget yet, and
    // GetControlText can fall back on it.
    st->text = text;
    QWidget* w = st->widget;
    if (!st->isChild() && st->top()) st->top()->setWindowTitle(Qs(text));
    if (!st->isChild()) TopLevelTitleChanged(st->handle, text);  // other programs find it by title
    if (!w) return;
    switch (st->kind) {
    case Kind::PushButton:
    case Kind::CheckBox:
    case Kind::RadioButton:
        static_cast<QAbstractButton*>(w)->setText(Qs(text));
        break;
    case Kind::GroupBox:
        static_cast<QGroupBox*>(w)->setTitle(Qs(text));
        break;
    case Kind::Static:
    case Kind::OwnerDrawButton:
        InvalidateState(st, QRect(), true);
        break;
    case Kind::Edit:
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // A different text makes the widget emit textChanged, and the handler connected at
            // creation notifies the parent. With equal text Qt stays silent, so the two
            // notifications are sent by hand, except while the control is being created or
            // notifications are held back.
            if (e->text() != Qs(text)) e->setText(Qs(text));
            else if (!st->creating && !st->notifySuppressed) {
                // The platform notifies a change even when the same text is set again.
                NotifyParent(st, EN_UPDATE);
                NotifyParent(st, EN_CHANGE);
            }
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            Quiet q(st);  // a multi-line edit does not notify text set by its owner
            m->setPlainText(ToQtMultiline(text));
        }
        break;
    case Kind::ComboBox: {
        auto* c = static_cast<QComboBox*>(w);
        Quiet q(st);
        if (c->isEditable()) {
            c->setEditText(Qs(text));
        } else {
            // A list without an edit part can only show one of its entries. The whole text has to
            // match, ignoring case; without a match the current selection stays.
            int i = c->findText(Qs(text), Qt::MatchFixedString);
            if (i >= 0) c->setCurrentIndex(i);
        }
        break;
    }
    // For these kinds the text is kept in the state and the widget is left unchanged.
    case Kind::DateTime:
    case Kind::ListBox:
    case Kind::ListView:
    case Kind::Tab:
    case Kind::Spin:
    case Kind::Slider:
    case Kind::Progress:
    case Kind::ScrollBar:
    case Kind::Generic:
        break;
    }
}

// Asks the widget where the user can change the text, because typing does not update st->text. The
// other kinds give back what SetControlText stored.
CString GetControlText(WndState* st) {
    QWidget* w = st->widget;
    if (!w) return st->text;
    switch (st->kind) {
    case Kind::Edit:
        if (auto* e = qobject_cast<QLineEdit*>(w)) return Cs(e->text());
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return FromQtMultiline(m->toPlainText());
        return st->text;
    case Kind::ComboBox: {
        auto* c = static_cast<QComboBox*>(w);
        // A list without an edit part and with nothing selected gives an empty text.
        return Cs(c->isEditable() ? c->currentText() : (c->currentIndex() >= 0 ? c->itemText(c->currentIndex()) : QString()));
    }
    case Kind::DateTime:
        return Cs(static_cast<QDateTimeEdit*>(w)->text());
    default:
        return st->text;
    }
}

// Sorts messages by kind to the function that knows them. Statics are answered right here, Generic
// claims nothing, and kinds not named go to OtherKindDefault.
bool ControlDefault(WndState* st, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (st->kind) {
    case Kind::Static:
        if (message == WM_PAINT) {
            // The drawing is either left to the parent or done by PaintStatic, never both.
            if ((st->style & SS_TYPEMASK) == SS_OWNERDRAW) SendDrawItem(st, ODT_STATIC);
            else PaintStatic(st);
            *result = 0;
            return true;
        }
        if (message == WM_ERASEBKGND) {
            *result = 1;
            return true;
        }
        if ((message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK) && (st->style & SS_NOTIFY)) {
            NotifyParent(st, message == WM_LBUTTONUP ? STN_CLICKED : STN_DBLCLK);
            *result = 0;
            return true;
        }
        // Without SS_NOTIFY the static lets the mouse through to the window beneath it, so a label
        // does not swallow clicks. With the style it takes them and reports them through the case
        // above.
        if (message == WM_NCHITTEST) {
            *result = (st->style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
            return true;
        }
        return false;
    case Kind::PushButton:
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::OwnerDrawButton:
    case Kind::GroupBox:
        if (message == WM_GETDLGCODE) {
            *result = DLGC_WANTCHARS;
            return true;
        }
        return ButtonDefault(st, message, wParam, lParam, result);
    case Kind::Edit:
        return EditDefault(st, message, wParam, lParam, result);
    case Kind::ComboBox:
    case Kind::ListBox:
    case Kind::ListView:
        return ListKindDefault(st, message, wParam, lParam, result);
    case Kind::Generic:
        return false;
    default:
        return OtherKindDefault(st, message, wParam, lParam, result);
    }
}

// The new style must already be in the state; the old one is passed only to find the bits that
// differ. Of these, the read-only bit of an edit is carried over to the widget, and any other
// change leads just to a repaint.
void ControlStyleChanged(WndState* st, DWORD oldStyle) {
    QWidget* w = st->widget;
    if (!w) return;
    DWORD changed = oldStyle ^ st->style;
    if (st->kind == Kind::Edit && (changed & ES_READONLY)) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(st->style & ES_READONLY);
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setReadOnly(st->style & ES_READONLY);
    }
    // Controls painted through WM_PAINT need their backing drawn anew; for a self-painting widget
    // an ordinary update is enough.
    if (WantsOwnPainting(st)) InvalidateState(st, QRect(), true);
    else w->update();
}

// Turns the parent's answer into a palette for widgets that Qt paints. Statics are not handled
// here, since PaintStatic asks for its colours itself.
void ApplyCtlColor(WndState* st) {
    QWidget* w = st->widget;
    if (!w) return;
    UINT message = 0;
    COLORREF defText = GetSysColor(COLOR_WINDOWTEXT), defBack = GetSysColor(COLOR_WINDOW);
    switch (st->kind) {
    case Kind::Edit:
        // The platform treats a read-only or disabled edit like a static: it asks with the
        // static's message and has the button face as background.
        message = (st->style & ES_READONLY) || !w->isEnabled() ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
        if (message == WM_CTLCOLORSTATIC) defBack = GetSysColor(COLOR_BTNFACE);
        break;
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::GroupBox:
        message = WM_CTLCOLORSTATIC;
        defText = GetSysColor(COLOR_BTNTEXT);
        defBack = ParentBackground(st);
        break;
    case Kind::ListBox: message = WM_CTLCOLORLISTBOX; break;
    case Kind::ComboBox: message = WM_CTLCOLOREDIT; break;
    default: return;
    }
    COLORREF text, back;
    bool transparent;
    bool changed = AskCtlColor(st, message, defText, defBack, &text, &back, &transparent);
    if (!StateOf(st->handle)) return;
    QPalette pal = w->palette();
    QPalette want = pal;
    if (changed) {
        // Only the active and inactive groups are set, so a disabled control keeps the grey text
        // of the style.
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            want.setColor(QPalette::Active, role, QtColorOf(text)), want.setColor(QPalette::Inactive, role, QtColorOf(text));
        // With a transparent answer the background roles stay as they are and only the text colour
        // is applied.
        if (!transparent) {
            want.setColor(QPalette::Active, QPalette::Base, QtColorOf(back));
            want.setColor(QPalette::Inactive, QPalette::Base, QtColorOf(back));
            want.setColor(QPalette::Active, QPalette::Window, QtColorOf(back));
            want.setColor(QPalette::Inactive, QPalette::Window, QtColorOf(back));
        }
    } else {
        // The parent left the defaults, so an empty palette removes colours that an earlier answer
        // had set.
        want = QPalette();
    }
    // Setting a palette makes the widget repaint, and this function runs before painting. Skipping
    // an equal palette keeps one from setting off the other without end.
    if (!(want == pal)) w->setPalette(want);
}

void ControlCreated(WndState* st) {
    if (st->kind == Kind::Spin && (st->style & UDS_AUTOBUDDY)) {
        WndState* parent = StateOf(st->parent);
        if (!parent) return;
        auto& kids = parent->children;
        auto it = std::find(kids.begin(), kids.end(), st->handle);
        // The buddy is the child directly before the spin control in the parent's list, so the
        // order of creation matters: in edit, spin the edit becomes the buddy. A spin control that
        // is the first child gets none.
        if (it != kids.end() && it != kids.begin()) SpinAttachBuddy(st, *(it - 1));
    }
    // The controls inside a group box are its siblings, so it goes to the bottom of the stack to
    // avoid covering them.
    if (st->kind == Kind::GroupBox && st->widget) st->widget->lower();
}

void AdjustControlSize(WndState* st, int* width, int* height) {
    (void)width;
    if (st->kind == Kind::ComboBox && st->widget) {
        auto* d = EnsureData<ComboData>(st);
        // A combo box is created with a height that includes its open list. Asked for 120 with an
        // edit part of 22, it stores 120 for the list and becomes 22 high. A request of 15 stays
        // 15 and leaves the stored height alone; zero or less becomes 22.
        int edit = st->widget->sizeHint().height();
        if (*height > edit) d->droppedHeight = *height;
        *height = std::min(*height, edit);
        if (*height <= 0) *height = edit;
    }
}

}  // namespace platform::ui

using namespace platform::ui;

// ------------------------------------------------------------------ CStatic

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The class name is what selects the control: KindOfClass maps "STATIC" to Kind::Static.
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

// Stores the handle and returns the one it replaces, or null without a window. PaintStatic draws
// the icon only for the type SS_ICON; with another type it is just remembered.
HICON CStatic::SetIcon(HICON hIcon) {
    WndState* st = m_pState;
    if (!st) return nullptr;
    auto* d = EnsureData<StaticData>(st);
    HICON old = d->icon;
    d->icon = hIcon;
    InvalidateState(st, QRect(), true);
    return old;
}

HICON CStatic::GetIcon() const {
    auto* d = DataOf<StaticData>(m_pState);
    return d ? d->icon : nullptr;
}

// Works like SetIcon, with SS_BITMAP as the type that shows the picture.
HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
    WndState* st = m_pState;
    if (!st) return nullptr;
    auto* d = EnsureData<StaticData>(st);
    HBITMAP old = d->bitmap;
    d->bitmap = hBitmap;
    InvalidateState(st, QRect(), true);
    return old;
}

HBITMAP CStatic::GetBitmap() const {
    auto* d = DataOf<StaticData>(m_pState);
    return d ? d->bitmap : nullptr;
}

// Draws nothing; an owner-drawn static gets its picture from a derived class that overrides this.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

// The last step of owner drawing: SendDrawItem sends WM_DRAWITEM to the parent, and when the
// parent passes it back, the control draws itself. TRUE reports the message as handled.
BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (pResult) *pResult = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ------------------------------------------------------------------ CButton

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// State and check are read and set through messages, so a derived class or window procedure can
// step in before ButtonDefault answers. The const_cast is needed because SendMessage is not const.
UINT CButton::GetState() const { return static_cast<UINT>(const_cast<CButton*>(this)->SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, bHighlight); }
int CButton::GetCheck() const { return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int nCheck) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
// Button styles live in the low 16 bits; window styles such as WS_TABSTOP are cut off.
UINT CButton::GetButtonStyle() const { return m_pState ? (m_pState->style & 0xFFFF) : 0; }
// bRedraw travels as lParam, which BM_SETSTYLE reads to decide whether to repaint.
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }

HICON CButton::SetIcon(HICON hIcon) {
    if (!m_pState) return nullptr;
    auto* d = EnsureData<ButtonData>(m_pState);
    HICON old = d->icon;
    d->icon = hIcon;
    // An owner-drawn button has no Qt button to show the icon; there it is only stored for GetIcon
    // and the drawing code.
    if (auto* b = qobject_cast<QAbstractButton*>(m_pState->widget.data())) b->setIcon(IconOf(hIcon));
    return old;
}
HICON CButton::GetIcon() const {
    auto* d = DataOf<ButtonData>(m_pState);
    return d ? d->icon : nullptr;
}
HBITMAP CButton::SetBitmap(HBITMAP hBitmap) {
    if (!m_pState) return nullptr;
    auto* d = EnsureData<ButtonData>(m_pState);
    HBITMAP old = d->bitmap;
    d->bitmap = hBitmap;
    if (auto* b = qobject_cast<QAbstractButton*>(m_pState->widget.data())) {
        platform::Image img = platform::ImageFromBitmap(hBitmap);
        QImage q(img.Width(), img.Height(), QImage::Format_RGB32);
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x) q.setPixel(x, y, ToQRgb(img.Pixel(x, y)));
        b->setIcon(QIcon(QPixmap::fromImage(q)));
        // Without this Qt would shrink the picture to its usual icon size. Icon and bitmap share
        // the one picture of the Qt button, so the one set last is shown.
        b->setIconSize(q.size());
    }
    return old;
}
HBITMAP CButton::GetBitmap() const {
    auto* d = DataOf<ButtonData>(m_pState);
    return d ? d->bitmap : nullptr;
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (pResult) *pResult = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ------------------------------------------------------------------ CEdit

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Both positions are byte offsets, turned into widget positions by IndexFromByte. SetSel(0, -1)
// selects everything, because a negative end gives the text's length; a start of -1 drops the
// selection.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
    if (auto* e = WidgetOf<QLineEdit>(this)) {
        QString t = e->text();
        if (nStartChar == -1) {
            e->deselect();
            return;
        }
        int a = IndexFromByte(t, nStartChar), b = IndexFromByte(t, nEndChar);
        e->setSelection(a, b - a);
        // A selection of length zero selects nothing, so the caret is placed explicitly.
        if (a == b) e->setCursorPosition(a);
    } else if (auto* m = WidgetOf<QPlainTextEdit>(this)) {
        QString t = m->toPlainText();
        // This is a copy of the widget's cursor; the change shows only after setTextCursor at the
        // end.
        QTextCursor c = m->textCursor();
        if (nStartChar == -1) {
            c.clearSelection();
        } else {
            // Offsets count "\r\n" as two bytes; the widget keeps "\n".
            CString full = FromQtMultiline(t);
            QString fq = Qs(full);
            // Finds the index in the "\r\n" text, then takes off one for each pair before it. In
            // "ab\r\ncd" offset 4 is index 4; one pair lies before it, so the widget position is
            // 3, the "c" of "ab\ncd".
            auto toPlain = [&](int byteOff) {
                int idx = IndexFromByte(fq, byteOff);
                return idx - static_cast<int>(fq.left(idx).count(QLatin1String("\r\n")));
            };
            c.setPosition(toPlain(nStartChar));
            // KeepAnchor leaves the start where it was set and moves the caret to the end, which
            // makes the selection.
            c.setPosition(toPlain(nEndChar), QTextCursor::KeepAnchor);
        }
        m->setTextCursor(c);
    }
}

// The halves are read as signed 16-bit numbers, so 0xFFFF arrives as -1 with its special meaning.
// Offsets above 32767 do not fit and need the other overload.
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
    SetSel(static_cast<int>(static_cast<short>(LOWORD(dwSelection))), static_cast<int>(static_cast<short>(HIWORD(dwSelection))),
           bNoScroll);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    nStartChar = nEndChar = 0;
    if (auto* e = WidgetOf<QLineEdit>(this)) {
        QString t = e->text();
        // selectionStart gives -1 when nothing is selected, so the caret position serves as both
        // start and end.
        int a = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        int b = e->hasSelectedText() ? a + static_cast<int>(e->selectedText().size()) : a;
        nStartChar = ByteFromIndex(t, a);
        nEndChar = ByteFromIndex(t, b);
    } else if (auto* m = WidgetOf<QPlainTextEdit>(this)) {
        QTextCursor c = m->textCursor();
        QString t = m->toPlainText();
        // Measures the text before the position with its line breaks widened to "\r\n". In
        // "ab\ncd" position 3 gives "ab\r\n", so 4 bytes.
        auto toBytes = [&](int pos) { return static_cast<int>(FromQtMultiline(t.left(pos)).GetLength()); };
        nStartChar = toBytes(c.selectionStart());
        nEndChar = toBytes(c.selectionEnd());
    }
}

DWORD CEdit::GetSel() const {
    int a, b;
    GetSel(a, b);
    // Each offset has 16 bits here; 70000 would come back as 4464. Long texts need the overload
    // with two references.
    return static_cast<DWORD>(MAKELONG(a, b));
}

// Replaces the selection or, without one, inserts at the caret. Unlike SetControlText on a
// multi-line edit there is no Quiet guard, so the change is notified to the parent.
void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL) {
    if (auto* e = WidgetOf<QLineEdit>(this)) e->insert(Qs(lpszNewText));
    else if (auto* m = WidgetOf<QPlainTextEdit>(this)) m->insertPlainText(ToQtMultiline(lpszNewText ? lpszNewText : ""));
}

void CEdit::Clear() {
    if (auto* e = WidgetOf<QLineEdit>(this)) e->del();
    else if (auto* m = WidgetOf<QPlainTextEdit>(this)) m->textCursor().removeSelectedText();
}
void CEdit::Copy() {
    if (auto* e = WidgetOf<QLineEdit>(this)) e->copy();
    else if (auto* m = WidgetOf<QPlainTextEdit>(this)) m->copy();
}
void CEdit::Cut() {
    if (auto* e = WidgetOf<QLineEdit>(this)) e->cut();
    else if (auto* m = WidgetOf<QPlainTextEdit>(this)) m->cut();
}
void CEdit::Paste() {
    if (auto* e = WidgetOf<QLineEdit>(this)) e->paste();
    else if (auto* m = WidgetOf<QPlainTextEdit>(this)) m->paste();
}
BOOL CEdit::Undo() {
    if (auto* e = WidgetOf<QLineEdit>(this)) {
        // Read before the call, since undoing can use up the last step and change the answer.
        bool can = e->isUndoAvailable();
        e->undo();
        return can;
    }
    if (auto* m = WidgetOf<QPlainTextEdit>(this)) {
        m->undo();
        return TRUE;
    }
    return FALSE;
}
BOOL CEdit::CanUndo() const {
    if (auto* e = WidgetOf<QLineEdit>(this)) return e->isUndoAvailable();
    if (auto* m = WidgetOf<QPlainTextEdit>(this)) return m->document()->isUndoAvailable();
    return FALSE;
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    if (!m_pState) return FALSE;
    DWORD old = m_pState->style;
    if (bReadOnly) m_pState->style |= ES_READONLY;
    else m_pState->style &= ~ES_READONLY;
    // Called after the bit has changed, because ControlStyleChanged compares the old style with
    // the one now in the state.
    ControlStyleChanged(m_pState, old);
    return TRUE;
}

// Applies to single-line edits. A multi-line edit ignores it, and GetLimitText gives a fixed large
// number for it.
void CEdit::LimitText(int nChars) {
    if (auto* e = WidgetOf<QLineEdit>(this)) e->setMaxLength(nChars > 0 ? nChars : 32767);
}

UINT CEdit::GetLimitText() const {
    if (auto* e = WidgetOf<QLineEdit>(this)) return static_cast<UINT>(e->maxLength());
    return 0x7FFFFFFE;
}

int CEdit::GetLineCount() const {
    // Counts the lines between real line breaks; a line wrapped on screen counts once. An empty
    // text has one line.
    if (auto* m = WidgetOf<QPlainTextEdit>(this)) return m->document()->blockCount();
    return 1;
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
    CString line;
    if (auto* m = WidgetOf<QPlainTextEdit>(this)) {
        QTextBlock b = m->document()->findBlockByNumber(nIndex);
        if (!b.isValid()) return 0;
        line = Cs(b.text());
    } else if (auto* e = WidgetOf<QLineEdit>(this)) {
        if (nIndex != 0) return 0;
        line = Cs(e->text());
    }
    // Copies at most nMaxLength bytes and writes no closing zero, so the caller has to use the
    // returned length. With a null buffer nothing is copied and the length is still returned.
    int n = std::min(line.GetLength(), nMaxLength);
    if (lpszBuffer && n > 0) std::memcpy(lpszBuffer, line.GetString(), static_cast<size_t>(n));
    return n;
}

int CEdit::LineIndex(int nLine) const {
    auto* m = WidgetOf<QPlainTextEdit>(this);
    if (!m) return 0;
    if (nLine < 0) nLine = m->textCursor().blockNumber();
    QTextBlock b = m->document()->findBlockByNumber(nLine);
    if (!b.isValid()) return -1;
    return FromQtMultiline(m->toPlainText().left(b.position())).GetLength();
}

int CEdit::LineLength(int nLine) const {
    if (auto* e = WidgetOf<QLineEdit>(this)) return Cs(e->text()).GetLength();
    auto* m = WidgetOf<QPlainTextEdit>(this);
    if (!m) return 0;
    // A negative index means the line with the caret. The first block is only a placeholder that
    // the branch below replaces.
    QTextBlock b = nLine < 0 ? m->textCursor().block() : m->document()->findBlock(0);
    if (nLine >= 0) {
        // nLine is a character index here, as the platform defines it.
        QString full = Qs(FromQtMultiline(m->toPlainText()));
        int idx = IndexFromByte(full, nLine);
        // The same step as in SetSel: one is taken off for each "\r\n" before the place, because
        // the widget counts a break as one character.
        int plain = idx - static_cast<int>(full.left(idx).count(QLatin1String("\r\n")));
        b = m->document()->findBlock(plain);
    }
    return b.isValid() ? Cs(b.text()).GetLength() : 0;
}

// The reverse of LineIndex: a byte offset anywhere in a line gives its number. A negative offset
// means the caret's line; one past the end gives the last line, since IndexFromByte stops at the
// text's length.
int CEdit::LineFromChar(int nIndex) const {
    auto* m = WidgetOf<QPlainTextEdit>(this);
    if (!m) return 0;
    if (nIndex < 0) return m->textCursor().blockNumber();
    QString full = Qs(FromQtMultiline(m->toPlainText()));
    int idx = IndexFromByte(full, nIndex);
    int plain = idx - static_cast<int>(full.left(idx).count(QLatin1String("\r\n")));
    return m->document()->findBlock(plain).blockNumber();
}

void CEdit::LineScroll(int nLines, int nChars) {
    if (auto* m = WidgetOf<QPlainTextEdit>(this)) {
        // The vertical bar of this widget counts in lines, so the number can be added directly.
        // The bar holds the value within its range, so scrolling too far stops at the end.
        m->verticalScrollBar()->setValue(m->verticalScrollBar()->value() + nLines);
        m->horizontalScrollBar()->setValue(m->horizontalScrollBar()->value() + nChars);
    }
}

int CEdit::GetFirstVisibleLine() const {
    // The bar's value is the number of the top line, in the same unit LineScroll moves by.
    if (auto* m = WidgetOf<QPlainTextEdit>(this)) return m->verticalScrollBar()->value();
    return 0;
}

BOOL CEdit::GetModify() const {
    // Qt keeps the flag: typing sets it, and replacing the whole text through setText clears it.
    if (auto* e = WidgetOf<QLineEdit>(this)) return e->isModified();
    if (auto* m = WidgetOf<QPlainTextEdit>(this)) return m->document()->isModified();
    return FALSE;
}

void CEdit::SetModify(BOOL bModified) {
    if (auto* e = WidgetOf<QLineEdit>(this)) e->setModified(bModified);
    else if (auto* m = WidgetOf<QPlainTextEdit>(this)) m->document()->setModified(bModified);
}

void CEdit::SetPasswordChar(TCHAR ch) {
    // Only whether the character is zero matters: zero shows the text, anything else hides it
    // behind the mask character of the Qt style.
    if (auto* e = WidgetOf<QLineEdit>(this)) e->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
}

void CEdit::SetMargins(UINT nLeft, UINT nRight) {
    // Sets the left and right margins in pixels and puts the top and bottom ones to zero;
    // multi-line edits are left unchanged.
    if (auto* e = WidgetOf<QLineEdit>(this)) e->setTextMargins(static_cast<int>(nLeft), 0, static_cast<int>(nRight), 0);
}
