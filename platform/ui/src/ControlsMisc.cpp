// Scroll bars, spin buttons, sliders, progress bars, date-time pickers and tab controls.
#include "ControlsPrivate.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

namespace platform::ui {

namespace {

// Turns a move of a scroll bar, slider or spin button into WM_VSCROLL or WM_HSCROLL for the
// parent, with the control's handle in lParam. It does nothing while notifySuppressed is set or
// when the parent has no state. Each kind has its own orientation bit, and a spin button is
// vertical unless UDS_HORZ is given.
void SendScroll(WndState* st, UINT code, int pos) {
    if (st->notifySuppressed) return;
    WndState* parent = StateOf(st->parent);
    if (!parent) return;
    bool vertical = false;
    if (st->kind == Kind::ScrollBar) vertical = (st->style & SBS_VERT) != 0;
    else if (st->kind == Kind::Slider) vertical = (st->style & TBS_VERT) != 0;
    else if (st->kind == Kind::Spin) vertical = !(st->style & UDS_HORZ);
    // The position shares wParam with the code, so it is cut to 16 bits: 70000 arrives as 4464. An
    // owner with a larger range has to ask the control for its position.
    Dispatch(parent, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
             reinterpret_cast<LPARAM>(st->handle));
}

// Gives the text written into the buddy. Base 16 yields at least four hex digits after 0x, so 31
// becomes 0x001F; otherwise it is decimal, grouped by thousands unless UDS_NOTHOUSANDS is set.
CString SpinText(WndState* st, int pos) {
    auto* d = DataOf<SpinData>(st);
    CString s;
    if (d && d->base == 16) {
        s.Format("0x%04X", static_cast<unsigned>(pos));
        return s;
    }
    s.Format("%d", pos);
    if (!(st->style & UDS_NOTHOUSANDS) && (pos >= 1000 || pos <= -1000)) {
        // The platform groups thousands in the buddy's text.
        std::string digits = s.str();
        // The sign is taken off before grouping so that it isn't counted as a digit, and put back
        // at the end.
        bool neg = digits[0] == '-';
        if (neg) digits.erase(0, 1);
        std::string out;
        int n = static_cast<int>(digits.size());
        for (int i = 0; i < n; ++i) {
            out += digits[static_cast<size_t>(i)];
            // A comma follows a digit when the number of digits left is a multiple of three, but
            // not after the last one. For 1234567, n is 7, so commas follow i = 0 and i = 3,
            // giving 1,234,567.
            if ((n - i - 1) % 3 == 0 && i != n - 1) out += ',';
        }
        s = CString((neg ? "-" : "") + out);
    }
    return s;
}

// Reads back what SpinText writes: commas and spaces are dropped, and base 0 lets strtol accept
// the 0x prefix. Empty text or a trailing character that isn't part of the number returns false
// and leaves *value untouched.
bool ParseSpinText(const CString& text, int* value) {
    std::string s = text.str();
    std::string digits;
    for (char c : s)
        if (c != ',' && c != ' ') digits += c;
    if (digits.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(digits.c_str(), &end, 0);
    if (!end || *end) return false;
    *value = static_cast<int>(v);
    return true;
}

// Carries out one click or arrow key: take over the buddy's number, work out the next position,
// ask the owner, store it, rewrite the buddy, then send the scroll messages. The calls that leave
// this function may run owner code that destroys the control, hence the repeated StateOf(h) checks
// before st or d is used again.
void SpinStep(WndState* st, int direction) {
    auto* d = EnsureData<SpinData>(st);
    HWND h = st->handle;
    // A buddy holding a number that was typed is the starting point.
    if ((st->style & UDS_SETBUDDYINT) && d->buddy)
        if (WndState* b = StateOf(d->buddy)) {
            int v;
            if (ParseSpinText(GetControlText(b), &v)) d->pos = v;
        }
    int lo = std::min(d->lower, d->upper), hi = std::max(d->lower, d->upper);
    // A range may run backwards. With lower 100 and upper 0, "up" means towards upper, so +1
    // becomes -1 and 50 steps to 49.
    int delta = d->lower <= d->upper ? direction : -direction;
    int next = d->pos + delta;
    if (next > hi || next < lo) {
        if (!(st->style & UDS_WRAP)) {
            // At the end of the range without UDS_WRAP the step is dropped and nobody is notified.
            // A typed number outside the range still moves: 50 in a range of 0 to 10 is brought to
            // 10.
            next = std::clamp(next, lo, hi);
            if (next == d->pos) return;
        } else {
            // With UDS_WRAP, stepping up from 10 in a range of 0 to 10 gives 0, and stepping down
            // from 0 gives 10.
            next = next > hi ? lo : hi;
        }
    }
    NMUPDOWN nm{};
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = d->pos;
    // The owner is told the real difference, so a wrap from 10 to 0 is reported as -10 and not as
    // +1.
    nm.iDelta = next - d->pos;
    if (NotifyParentEx(st, &nm.hdr)) return;  // the owner refused the change
    if (StateOf(h) != st) return;
    // iDelta is read again because the owner may have changed it in its handler. The clamp keeps
    // an altered delta from leaving the range.
    d->pos = std::clamp(d->pos + nm.iDelta, lo, hi);
    if ((st->style & UDS_SETBUDDYINT) && d->buddy)
        if (WndState* b = StateOf(d->buddy); b && b->wnd) b->wnd->SetWindowText(SpinText(st, d->pos));
    if (StateOf(h) != st) return;
    SendScroll(st, SB_THUMBPOSITION, d->pos);
    if (StateOf(h) != st) return;
    SendScroll(st, SB_ENDSCROLL, d->pos);
}

// Fits the spin button inside the buddy's own rectangle and narrows the buddy by the same width,
// so the pair fills the space the buddy had. Without an alignment style both windows stay where
// they are; if both styles are set, right wins.
void PlaceSpinBesideBuddy(WndState* st) {
    auto* d = DataOf<SpinData>(st);
    if (!d || !d->buddy || !(st->style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    WndState* b = StateOf(d->buddy);
    if (!b || !b->top() || !st->top() || !st->wnd || !b->wnd) return;
    QRect br = b->top()->geometry();
    int w = std::max(12, st->top()->width());
    // A spin button as wide as its buddy would leave no room for text, so its width is taken from
    // the height instead: a buddy 24 high gives 16, and 12 is the minimum.
    if (w >= br.width()) w = std::max(12, br.height() * 2 / 3);
    if (st->style & UDS_ALIGNRIGHT) {
        b->wnd->MoveWindow(br.left(), br.top(), std::max(0, br.width() - w), br.height());
        // QRect::right() is the last pixel inside, hence the + 1. A buddy at 10 with width 100 has
        // right() 109, so a spin button 16 wide starts at 94, just where the narrowed buddy ends.
        st->wnd->MoveWindow(br.right() + 1 - w, br.top(), w, br.height());
    } else {
        b->wnd->MoveWindow(br.left() + w, br.top(), std::max(0, br.width() - w), br.height());
        st->wnd->MoveWindow(br.left(), br.top(), w, br.height());
    }
}

}  // namespace

void SpinAttachBuddy(WndState* st, HWND buddy) {
    auto* d = EnsureData<SpinData>(st);
    // The buddy has to be stored first, because PlaceSpinBesideBuddy reads it from the data. A
    // null handle detaches: nothing is moved and no text is written.
    d->buddy = buddy;
    PlaceSpinBesideBuddy(st);
    if ((st->style & UDS_SETBUDDYINT) && buddy)
        if (WndState* b = StateOf(buddy); b && b->wnd) b->wnd->SetWindowText(SpinText(st, d->pos));
}

SpinWidget::SpinWidget(QWidget* parent, bool horizontal) : Hooked<QWidget>(parent), m_horizontal(horizontal) {
    up = new QToolButton(this);
    down = new QToolButton(this);
    up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        // Auto-repeat makes a held button emit clicked again and again, and each one runs a full
        // SpinStep.
        b->setAutoRepeat(true);
        // Without focus of their own, the buttons don't take the keyboard away from the field
        // being edited when they are clicked.
        b->setFocusPolicy(Qt::NoFocus);
    }
}

void SpinWidget::resizeEvent(QResizeEvent* e) {
    Hooked<QWidget>::resizeEvent(e);
    if (m_horizontal) {
        int half = width() / 2;
        down->setGeometry(0, 0, half, height());
        // The second button takes the odd pixel, so no gap is left: a width of 17 gives 8 to down
        // and 9 to up.
        up->setGeometry(half, 0, width() - half, height());
    } else {
        int half = height() / 2;
        up->setGeometry(0, 0, width(), half);
        down->setGeometry(0, half, width(), height() - half);
    }
}

TabWidget::TabWidget(QWidget* parent, bool atBottom) : Hooked<QWidget>(parent), bottom(atBottom) {
    bar = new QTabBar(this);
    // The bar's base line is turned off because paintEvent draws the frame of the page area
    // itself.
    bar->setDrawBase(false);
    bar->setExpanding(false);
    bar->setShape(atBottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    // The filter sees a mouse press before the bar does, which is what lets eventFilter stop a tab
    // change.
    bar->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
}

// The font's height sets a lower limit, so the strip keeps a sensible height while there are no
// tabs. Layout, painting and AdjustRect all use this value and must agree on it.
int TabWidget::BarHeight() const { return std::max(bar->sizeHint().height(), fontMetrics().height() + 8); }

void TabWidget::resizeEvent(QResizeEvent* e) {
    Hooked<QWidget>::resizeEvent(e);
    int h = BarHeight();
    bar->setGeometry(0, bottom ? height() - h : 0, width(), h);
}

void TabWidget::paintEvent(QPaintEvent* e) {
    Hooked<QWidget>::paintEvent(e);
    QPainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    int h = BarHeight();
    // The frame reaches 2 pixels under the bar so that the selected tab joins the page. With a
    // height of 200 and a bar of 24, it covers 22 to 200 for tabs on top and 0 to 178 for tabs at
    // the bottom.
    opt.rect = bottom ? QRect(0, 0, width(), height() - h + 2) : QRect(0, h - 2, width(), height() - h + 2);
    opt.shape = bar->shape();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}

bool TabWidget::eventFilter(QObject* o, QEvent* e) {
    // The owner may refuse a change of tab (TCN_SELCHANGING) before it happens.
    if (o == bar && e->type() == QEvent::MouseButtonPress && hookState) {
        auto* me = static_cast<QMouseEvent*>(e);
        int at = bar->tabAt(me->position().toPoint());
        // Only a press on a tab other than the current one asks the owner; a press beside the tabs
        // or on the selected one goes straight on.
        if (at >= 0 && at != bar->currentIndex() && !hookState->notifySuppressed) {
            NMHDR hdr{};
            hdr.code = TCN_SELCHANGING;
            // Handle and state are copied to locals because the handler may destroy this widget,
            // after which hookState can't be read.
            HWND h = hookState->handle;
            WndState* st = hookState;
            // Returning true swallows the press, so the bar never switches and no TCN_SELCHANGE
            // follows.
            if (NotifyParentEx(st, &hdr)) return true;
            if (StateOf(h) != st) return true;
        }
    }
    return Hooked<QWidget>::eventFilter(o, e);
}

// Builds the Qt widget for the kinds handled here and connects its signals to messages for the
// parent; other kinds give nullptr. The lambdas hold st as a bare pointer, so the state must live
// as long as the widget can emit.
QWidget* CreateOtherKindWidget(WndState* st, QWidget* parent, const CREATESTRUCT&) {
    DWORD style = st->style;
    switch (st->kind) {
    case Kind::ScrollBar: {
        auto* s = new Hooked<QScrollBar>((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        EnsureData<ScrollData>(st);
        s->setRange(0, 100);
        s->setPageStep(0);
        s->setFocusPolicy(Qt::NoFocus);
        s->setTracking(true);
        // Qt emits actionTriggered after moving sliderPosition but before setting the value, so
        // the move can still be undone here. Except while dragging, the bar is put back and the
        // owner decides: at position 10 an arrow click sends SB_LINEDOWN with 10, and the bar
        // moves only if the owner calls SetScrollPos.
        QObject::connect(s, &QAbstractSlider::actionTriggered, [st, s](int action) {
            auto* d = EnsureData<ScrollData>(st);
            UINT code = SB_ENDSCROLL;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            default: return;
            }
            int track = s->sliderPosition();
            if (code != SB_THUMBTRACK) s->setSliderPosition(d->pos);  // the owner moves the bar itself
            // While dragging, the owner gets the thumb's live position, whereas d->pos keeps the
            // last position that was set through SetScrollPos and its relatives.
            SendScroll(st, code, code == SB_THUMBTRACK ? track : d->pos);
            if (code != SB_THUMBTRACK) SendScroll(st, SB_ENDSCROLL, d->pos);
        });
        QObject::connect(s, &QAbstractSlider::sliderReleased, [st, s] {
            auto* d = EnsureData<ScrollData>(st);
            // Read before the bar is put back, since this is where the user let go. The thumb
            // returns to d->pos, and it is for the owner to accept the new place when
            // SB_THUMBPOSITION arrives.
            int at = s->sliderPosition();
            {
                Quiet q(nullptr);
                s->setSliderPosition(d->pos);
            }
            SendScroll(st, SB_THUMBPOSITION, at);
            SendScroll(st, SB_ENDSCROLL, d->pos);
        });
        return s;
    }
    case Kind::Spin: {
        auto* s = new SpinWidget(parent, (style & UDS_HORZ) != 0);
        EnsureData<SpinData>(st);
        // +1 means towards upper, whichever way the range runs; SpinStep works out the sign.
        QObject::connect(s->up, &QToolButton::clicked, [st] { SpinStep(st, +1); });
        QObject::connect(s->down, &QToolButton::clicked, [st] { SpinStep(st, -1); });
        return s;
    }
    case Kind::Slider: {
        auto* s = new Hooked<QSlider>((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        auto* d = EnsureData<SliderData>(st);
        (void)d;
        s->setRange(0, 100);
        s->setSingleStep(1);
        s->setPageStep(20);
        s->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        if (style & TBS_NOTICKS) s->setTickPosition(QSlider::NoTicks);
        else if (style & TBS_BOTH) s->setTickPosition(QSlider::TicksBothSides);
        else if (style & TBS_TOP) s->setTickPosition(QSlider::TicksAbove);
        else s->setTickPosition(QSlider::TicksBelow);
        // With TBS_AUTOTICKS there is a tick at each unit. An interval of 0 leaves the spacing to
        // Qt, which derives it from the line and page steps.
        s->setTickInterval((style & TBS_AUTOTICKS) ? 1 : 0);
        // Unlike the scroll bar, a slider moves by itself and the owner is told afterwards. This
        // signal comes before valueChanged and only notes the cause, which valueChanged then sends
        // along with the new value.
        QObject::connect(s, &QAbstractSlider::actionTriggered, [st](int action) {
            auto* d2 = EnsureData<SliderData>(st);
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: d2->pendingCode = TB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: d2->pendingCode = TB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: d2->pendingCode = TB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: d2->pendingCode = TB_PAGEUP; break;
            case QAbstractSlider::SliderToMinimum: d2->pendingCode = TB_TOP; break;
            case QAbstractSlider::SliderToMaximum: d2->pendingCode = TB_BOTTOM; break;
            case QAbstractSlider::SliderMove: d2->pendingCode = TB_THUMBTRACK; break;
            default: break;
            }
        });
        QObject::connect(s, &QAbstractSlider::valueChanged, [st](int v) {
            auto* d2 = EnsureData<SliderData>(st);
            // A page step from 20 to 40 arrives here with TB_PAGEDOWN pending: the parent gets
            // TB_PAGEDOWN with 40, then TB_ENDTRACK. The code then falls back to TB_THUMBPOSITION
            // for changes that no action announced.
            UINT code = d2->pendingCode;
            SendScroll(st, code, v);
            if (code != TB_THUMBTRACK) SendScroll(st, TB_ENDTRACK, v);
            d2->pendingCode = TB_THUMBPOSITION;
        });
        // Tracking sends no TB_ENDTRACK for each move, so the end of a drag is reported here, once
        // the thumb is released.
        QObject::connect(s, &QAbstractSlider::sliderReleased, [st, s] {
            SendScroll(st, TB_THUMBPOSITION, s->value());
            SendScroll(st, TB_ENDTRACK, s->value());
        });
        return s;
    }
    case Kind::Progress: {
        auto* p = new Hooked<QProgressBar>(parent);
        EnsureData<ProgressData>(st);
        p->setRange(0, 100);
        p->setValue(0);
        p->setTextVisible(false);
        p->setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        p->setFocusPolicy(Qt::NoFocus);
        return p;
    }
    case Kind::DateTime: {
        auto* d = new Hooked<QDateTimeEdit>(parent);
        // DTS_TIMEFORMAT consists of several bits and shares one with DTS_UPDOWN, so all of them
        // are compared. A plain bit test would take a date picker with up and down buttons for a
        // time picker.
        bool time = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
        d->setDisplayFormat(time ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(!time && !(style & DTS_UPDOWN));
        // Set before the signal is connected, so the starting value sends no DTN_DATETIMECHANGE.
        d->setDateTime(QDateTime::currentDateTime());
        d->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(d, &QDateTimeEdit::dateTimeChanged, [st](const QDateTime& dt) {
            NMDATETIMECHANGE nm{};
            nm.nmhdr.code = DTN_DATETIMECHANGE;
            nm.dwFlags = GDT_VALID;
            QDate date = dt.date();
            QTime t = dt.time();
            // Qt counts Monday as 1 up to Sunday as 7, while SYSTEMTIME starts with Sunday as 0.
            // The remainder by 7 turns Sunday into 0 and leaves the other days as they are.
            nm.st = SYSTEMTIME{static_cast<WORD>(date.year()), static_cast<WORD>(date.month()),
                               static_cast<WORD>(date.dayOfWeek() % 7), static_cast<WORD>(date.day()),
                               static_cast<WORD>(t.hour()), static_cast<WORD>(t.minute()),
                               static_cast<WORD>(t.second()), static_cast<WORD>(t.msec())};
            NotifyParentEx(st, &nm.nmhdr);
        });
        return d;
    }
    case Kind::Tab: {
        auto* t = new TabWidget(parent, (style & TCS_BOTTOM) != 0);
        // This arrives after the change, when GetCurSel already gives the new tab. The question
        // beforehand is asked in TabWidget::eventFilter.
        QObject::connect(t->bar, &QTabBar::currentChanged, [st](int) {
            NMHDR hdr{};
            hdr.code = TCN_SELCHANGE;
            NotifyParentEx(st, &hdr);
        });
        return t;
    }
    default:
        return nullptr;
    }
}

// Default handling for messages to these kinds. True means the message is dealt with and *result
// is set; false leaves *result untouched.
bool OtherKindDefault(WndState* st, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (st->kind == Kind::Spin && message == WM_SIZE) {
        return false;
    }
    // Claims the arrow keys for the control; otherwise a dialog would use them to move the focus.
    if (message == WM_GETDLGCODE && (st->kind == Kind::Slider || st->kind == Kind::DateTime || st->kind == Kind::Tab)) {
        *result = DLGC_WANTARROWS;
        return true;
    }
    if (st->kind == Kind::Spin && message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        // The keys take the same path as the buttons, so range, wrapping and the owner's refusal
        // apply here too.
        SpinStep(st, wParam == VK_UP ? 1 : -1);
        *result = 0;
        return true;
    }
    return false;
}

}  // namespace platform::ui

using namespace platform::ui;

// ------------------------------------------------------------------ CScrollBar

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Gives the stored position and not the widget's value, because the two differ while the thumb is
// being dragged.
int CScrollBar::GetScrollPos() const {
    auto* d = DataOf<ScrollData>(m_pState);
    return d ? d->pos : 0;
}

int CScrollBar::SetScrollPos(int nPos, BOOL) {
    auto* s = WidgetOf<QScrollBar>(this);
    if (!s) return 0;
    auto* d = EnsureData<ScrollData>(m_pState);
    int old = d->pos;
    // The widget's maximum already has the page taken off, so the position can't go beyond the
    // last full page.
    d->pos = std::clamp(nPos, s->minimum(), s->maximum());
    Quiet q(m_pState);
    s->setValue(d->pos);
    return old;
}

void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const {
    auto* s = WidgetOf<QScrollBar>(this);
    if (lpMinPos) *lpMinPos = s ? s->minimum() : 0;
    if (lpMaxPos) *lpMaxPos = s ? s->maximum() + s->pageStep() : 0;
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL) {
    auto* s = WidgetOf<QScrollBar>(this);
    if (!s) return;
    Quiet q(m_pState);
    s->setRange(nMinPos, std::max(nMinPos, nMaxPos - s->pageStep()));
    auto* d = EnsureData<ScrollData>(m_pState);
    // The stored position is fitted to the new range before it goes to the widget, so the two stay
    // equal.
    d->pos = std::clamp(d->pos, s->minimum(), s->maximum());
    s->setValue(d->pos);
}

// Parts not named in fMask are taken from the widget, so a caller may change the page or the
// position alone.
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    auto* s = WidgetOf<QScrollBar>(this);
    if (!s || !lpScrollInfo) return FALSE;
    Quiet q(m_pState);
    int lo = s->minimum(), hi = s->maximum() + s->pageStep();
    if (lpScrollInfo->fMask & SIF_RANGE) {
        lo = lpScrollInfo->nMin;
        hi = lpScrollInfo->nMax;
    }
    int page = (lpScrollInfo->fMask & SIF_PAGE) ? static_cast<int>(lpScrollInfo->nPage) : s->pageStep();
    // With a range of 0 to 100 and a page of 10 the widget's maximum becomes 91; with a page of 0
    // it stays 100. A page larger than the range leaves the minimum as the only position.
    s->setPageStep(page);
    // With a page the highest position is max - page + 1, as the platform counts it.
    s->setRange(lo, std::max(lo, page > 0 ? hi - page + 1 : hi));
    // The position comes last because SetScrollPos clamps to the widget's range. If none is given,
    // the old one is set again so that it fits the new range.
    if (lpScrollInfo->fMask & SIF_POS) SetScrollPos(lpScrollInfo->nPos, bRedraw);
    else SetScrollPos(GetScrollPos(), bRedraw);
    return TRUE;
}

// The parts to fill in are chosen by nMask; the structure's own fMask isn't read.
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
    auto* s = WidgetOf<QScrollBar>(this);
    if (!s || !lpScrollInfo) return FALSE;
    if (nMask & SIF_RANGE) {
        lpScrollInfo->nMin = s->minimum();
        // Undoes the page arithmetic of SetScrollInfo: 91 + 10 - 1 gives back 100.
        lpScrollInfo->nMax = s->pageStep() > 0 ? s->maximum() + s->pageStep() - 1 : s->maximum();
    }
    if (nMask & SIF_PAGE) lpScrollInfo->nPage = static_cast<UINT>(s->pageStep());
    if (nMask & SIF_POS) lpScrollInfo->nPos = GetScrollPos();
    // The thumb's live position as a full int, useful during SB_THUMBTRACK when the message's 16
    // bits aren't enough.
    if (nMask & SIF_TRACKPOS) lpScrollInfo->nTrackPos = s->sliderPosition();
    return TRUE;
}

int CScrollBar::GetScrollLimit() {
    auto* s = WidgetOf<QScrollBar>(this);
    return s ? s->maximum() : 0;
}

void CScrollBar::ShowScrollBar(BOOL bShow) { ShowWindow(bShow ? SW_SHOW : SW_HIDE); }
BOOL CScrollBar::EnableScrollBar(UINT nArrowFlags) {
    // Only 3 disables the control. Any other value enables the whole of it, as no state is kept
    // for a single arrow.
    EnableWindow(nArrowFlags != 3);
    return TRUE;
}

// ------------------------------------------------------------------ CSpinButtonCtrl

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("msctls_updown32", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CSpinButtonCtrl::SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
    if (!m_pState) return;
    auto* d = EnsureData<SpinData>(m_pState);
    d->lower = nLower;
    d->upper = nUpper;
    // Lower above upper is allowed and kept as given, since it reverses the direction in SpinStep;
    // only the clamp needs them sorted. The buddy's text isn't rewritten here.
    d->pos = std::clamp(d->pos, std::min(nLower, nUpper), std::max(nLower, nUpper));
}

DWORD CSpinButtonCtrl::GetRange() const {
    int lo = 0, hi = 0;
    GetRange(lo, hi);
    // The low word holds the upper limit and the high word the lower one, each cut to 16 bits: 1
    // to 100 gives 0x00010064.
    return static_cast<DWORD>(MAKELONG(hi, lo));
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    auto* d = DataOf<SpinData>(m_pState);
    lower = d ? d->lower : 100;
    upper = d ? d->upper : 0;
}

int CSpinButtonCtrl::SetPos(int nPos) {
    if (!m_pState) return 0;
    auto* d = EnsureData<SpinData>(m_pState);
    // Must run before the position is overwritten: GetPos32 first takes in a number typed into the
    // buddy, so the returned old position matches what the user saw.
    int old = GetPos32();
    d->pos = std::clamp(nPos, std::min(d->lower, d->upper), std::max(d->lower, d->upper));
    if ((m_pState->style & UDS_SETBUDDYINT) && d->buddy)
        if (CWnd* b = CWnd::FromHandle(d->buddy)) b->SetWindowText(SpinText(m_pState, d->pos));
    return old;
}

int CSpinButtonCtrl::GetPos() const {
    BOOL err = FALSE;
    int p = GetPos32(&err);
    // The high word is 1 when the buddy's text was unusable or out of range. The position itself
    // is cut to 16 bits; GetPos32 gives it in full.
    return static_cast<int>(MAKELONG(static_cast<WORD>(p), err ? 1 : 0));
}

// With UDS_SETBUDDYINT the buddy's text has priority, and the stored position is updated from it
// although the method is const. A typed 150 in a range of 0 to 100 returns 100 with the error set;
// unreadable text returns the last stored position with the error set.
int CSpinButtonCtrl::GetPos32(LPBOOL lpbError) const {
    if (lpbError) *lpbError = FALSE;
    auto* d = DataOf<SpinData>(m_pState);
    if (!d) return 0;
    if ((m_pState->style & UDS_SETBUDDYINT) && d->buddy)
        if (WndState* b = StateOf(d->buddy)) {
            int v;
            if (ParseSpinText(GetControlText(b), &v)) {
                d->pos = std::clamp(v, std::min(d->lower, d->upper), std::max(d->lower, d->upper));
                if (lpbError && v != d->pos) *lpbError = TRUE;
            } else if (lpbError) {
                *lpbError = TRUE;
            }
        }
    return d->pos;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
    if (!m_pState) return nullptr;
    // Fetched before SpinAttachBuddy replaces it. Passing null detaches the current buddy.
    CWnd* old = GetBuddy();
    SpinAttachBuddy(m_pState, pWndBuddy ? pWndBuddy->m_hWnd : nullptr);
    return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
    auto* d = DataOf<SpinData>(m_pState);
    return d ? CWnd::FromHandle(d->buddy) : nullptr;
}

int CSpinButtonCtrl::SetBase(int nBase) {
    // 0 reports a refused base and is never a previous one set here. A new base shows in the buddy
    // the next time its text is written.
    if (!m_pState || (nBase != 10 && nBase != 16)) return 0;
    auto* d = EnsureData<SpinData>(m_pState);
    int old = d->base;
    d->base = nBase;
    return old;
}

UINT CSpinButtonCtrl::GetBase() const {
    auto* d = DataOf<SpinData>(m_pState);
    return d ? static_cast<UINT>(d->base) : 10;
}

// ------------------------------------------------------------------ CSliderCtrl

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("msctls_trackbar32", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL) {
    if (auto* s = WidgetOf<QSlider>(this)) {
        // Qt pulls the value into the new range and then emits valueChanged, which leads to
        // SendScroll, so Quiet has to be in place before the call.
        Quiet q(m_pState);
        s->setRange(nMin, nMax);
    }
}
void CSliderCtrl::SetRangeMin(int nMin, BOOL) {
    if (auto* s = WidgetOf<QSlider>(this)) {
        Quiet q(m_pState);
        // Qt keeps the limits in order: a minimum above the maximum raises the maximum with it,
        // and setMaximum lowers the minimum likewise.
        s->setMinimum(nMin);
    }
}
void CSliderCtrl::SetRangeMax(int nMax, BOOL) {
    if (auto* s = WidgetOf<QSlider>(this)) {
        Quiet q(m_pState);
        s->setMaximum(nMax);
    }
}
void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
    auto* s = WidgetOf<QSlider>(this);
    nMin = s ? s->minimum() : 0;
    nMax = s ? s->maximum() : 0;
}
int CSliderCtrl::GetRangeMin() const {
    auto* s = WidgetOf<QSlider>(this);
    return s ? s->minimum() : 0;
}
int CSliderCtrl::GetRangeMax() const {
    auto* s = WidgetOf<QSlider>(this);
    return s ? s->maximum() : 0;
}
void CSliderCtrl::SetPos(int nPos) {
    if (auto* s = WidgetOf<QSlider>(this)) {
        Quiet q(m_pState);
        s->setValue(nPos);
    }
}
int CSliderCtrl::GetPos() const {
    auto* s = WidgetOf<QSlider>(this);
    return s ? s->value() : 0;
}
void CSliderCtrl::SetTicFreq(int nFreq) {
    if (auto* s = WidgetOf<QSlider>(this)) {
        s->setTickInterval(nFreq);
        // A slider created with TBS_NOTICKS keeps its ticks hidden and only stores the interval.
        if (s->tickPosition() == QSlider::NoTicks && !(m_pState->style & TBS_NOTICKS)) s->setTickPosition(QSlider::TicksBelow);
    }
}
BOOL CSliderCtrl::SetTic(int) { return WidgetOf<QSlider>(this) != nullptr; }
void CSliderCtrl::ClearTics(BOOL) {
    if (auto* s = WidgetOf<QSlider>(this)) s->setTickInterval(0);
}
int CSliderCtrl::GetNumTics() const {
    auto* s = WidgetOf<QSlider>(this);
    if (!s) return 0;
    int f = s->tickInterval();
    // Both ends count, so 0 to 100 with an interval of 10 gives 11. Without an interval only the
    // two end ticks are counted.
    return f > 0 ? (s->maximum() - s->minimum()) / f + 1 : 2;
}
int CSliderCtrl::SetLineSize(int nSize) {
    auto* s = WidgetOf<QSlider>(this);
    if (!s) return 0;
    int old = s->singleStep();
    s->setSingleStep(nSize);
    return old;
}
int CSliderCtrl::GetLineSize() const {
    auto* s = WidgetOf<QSlider>(this);
    return s ? s->singleStep() : 0;
}
int CSliderCtrl::SetPageSize(int nSize) {
    auto* s = WidgetOf<QSlider>(this);
    if (!s) return 0;
    int old = s->pageStep();
    s->setPageStep(nSize);
    return old;
}
int CSliderCtrl::GetPageSize() const {
    auto* s = WidgetOf<QSlider>(this);
    return s ? s->pageStep() : 0;
}

// ------------------------------------------------------------------ CProgressCtrl

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("msctls_progress32", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
void CProgressCtrl::SetRange32(int nLower, int nUpper) {
    // An upper limit below the lower one is raised to it. If both limits are 0, Qt shows a busy
    // indicator instead of a share.
    if (auto* p = WidgetOf<QProgressBar>(this)) p->setRange(nLower, std::max(nLower, nUpper));
}
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
    auto* p = WidgetOf<QProgressBar>(this);
    nLower = p ? p->minimum() : 0;
    nUpper = p ? p->maximum() : 0;
}
int CProgressCtrl::SetPos(int nPos) {
    auto* p = WidgetOf<QProgressBar>(this);
    if (!p) return 0;
    // After a reset Qt holds a value just below the minimum; callers get the minimum instead.
    int old = p->value() < p->minimum() ? p->minimum() : p->value();
    // QProgressBar ignores values outside its range, so without the clamp a position past the end
    // would leave the bar where it was.
    p->setValue(std::clamp(nPos, p->minimum(), p->maximum()));
    return old;
}
int CProgressCtrl::GetPos() const {
    auto* p = WidgetOf<QProgressBar>(this);
    return p ? std::max(p->value(), p->minimum()) : 0;
}
int CProgressCtrl::OffsetPos(int nPos) { return SetPos(GetPos() + nPos); }
int CProgressCtrl::SetStep(int nStep) {
    if (!m_pState) return 0;
    auto* d = EnsureData<ProgressData>(m_pState);
    int old = d->step;
    d->step = nStep;
    return old;
}
int CProgressCtrl::StepIt() {
    auto* p = WidgetOf<QProgressBar>(this);
    if (!p) return 0;
    auto* d = EnsureData<ProgressData>(m_pState);
    int old = GetPos();
    // With 0 to 100, position 95 and step 10, next is 105 and becomes 5. Landing exactly on 100
    // stays there, and a negative step stops at the minimum through the final clamp.
    int next = old + d->step;
    // Stepping past the end starts again at the beginning, as the platform's bar does.
    if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
    p->setValue(std::clamp(next, p->minimum(), p->maximum()));
    return old;
}
COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar) {
    if (auto* p = WidgetOf<QProgressBar>(this)) {
        // A copy of the palette is changed and set back, which keeps the colours of the other
        // roles.
        QPalette pal = p->palette();
        pal.setColor(QPalette::Highlight, QtColorOf(clrBar));
        p->setPalette(pal);
    }
    return clrBar;
}
COLORREF CProgressCtrl::SetBkColor(COLORREF clrNew) {
    if (auto* p = WidgetOf<QProgressBar>(this)) {
        QPalette pal = p->palette();
        // Styles differ in which of the two roles they use for the empty part of the bar, so both
        // are set.
        pal.setColor(QPalette::Base, QtColorOf(clrNew));
        pal.setColor(QPalette::Window, QtColorOf(clrNew));
        p->setPalette(pal);
    }
    return clrNew;
}

// ------------------------------------------------------------------ CDateTimeCtrl

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysDateTimePick32", nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const {
    SYSTEMTIME st{};
    DWORD r = GetTime(&st);
    // timeDest keeps its old value unless the time could be read.
    if (r == GDT_VALID) timeDest = CTime(st);
    return r;
}

DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME pTimeDest) const {
    auto* d = WidgetOf<QDateTimeEdit>(this);
    // GDT_ERROR stands for a missing widget or a null pointer; otherwise the control always holds
    // a date and time.
    if (!d || !pTimeDest) return GDT_ERROR;
    QDateTime dt = d->dateTime();
    QDate date = dt.date();
    QTime t = dt.time();
    *pTimeDest = SYSTEMTIME{static_cast<WORD>(date.year()), static_cast<WORD>(date.month()),
                            static_cast<WORD>(date.dayOfWeek() % 7), static_cast<WORD>(date.day()),
                            static_cast<WORD>(t.hour()), static_cast<WORD>(t.minute()), static_cast<WORD>(t.second()),
                            static_cast<WORD>(t.msec())};
    return GDT_VALID;
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew) {
    if (!pTimeNew) return FALSE;
    SYSTEMTIME st{};
    if (!pTimeNew->GetAsSystemTime(st)) return FALSE;
    return SetTime(&st);
}

BOOL CDateTimeCtrl::SetTime(LPSYSTEMTIME pTimeNew) {
    auto* d = WidgetOf<QDateTimeEdit>(this);
    if (!d || !pTimeNew) return FALSE;
    QDate date(pTimeNew->wYear, pTimeNew->wMonth, pTimeNew->wDay);
    QTime t(pTimeNew->wHour, pTimeNew->wMinute, pTimeNew->wSecond, pTimeNew->wMilliseconds);
    // A date such as 30 February returns FALSE and leaves the control as it was. The weekday in
    // the structure isn't looked at.
    if (!date.isValid() || !t.isValid()) return FALSE;
    // setDateTime emits dateTimeChanged, which is connected to the parent's notification.
    Quiet q(m_pState);
    d->setDateTime(QDateTime(date, t));
    return TRUE;
}

BOOL CDateTimeCtrl::SetFormat(LPCTSTR pstrFormat) {
    auto* d = WidgetOf<QDateTimeEdit>(this);
    if (!d || !pstrFormat) return FALSE;
    // The platform's pictures are the toolkit's, except "tt" (AM/PM) and the single quotes.
    QString f = Qs(pstrFormat);
    // The pair has to be replaced before the single letter, or "tt" would turn into "AA". "hh:mm
    // tt" becomes "hh:mm AP".
    f.replace(QLatin1String("tt"), QLatin1String("AP"));
    f.replace(QLatin1String("t"), QLatin1String("A"));
    d->setDisplayFormat(f);
    return TRUE;
}

BOOL CDateTimeCtrl::SetRange(const CTime* pMinRange, const CTime* pMaxRange) {
    auto* d = WidgetOf<QDateTimeEdit>(this);
    if (!d) return FALSE;
    // A null bound leaves that limit as it is. The seconds since the epoch are turned into local
    // time.
    if (pMinRange) d->setMinimumDateTime(QDateTime::fromSecsSinceEpoch(pMinRange->GetTime()));
    if (pMaxRange) d->setMaximumDateTime(QDateTime::fromSecsSinceEpoch(pMaxRange->GetTime()));
    return TRUE;
}

// ------------------------------------------------------------------ CTabCtrl

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysTabControl32", nullptr, dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    TCITEM it{};
    it.mask = TCIF_TEXT;
    // The cast drops const only to fit TCITEM; inserting reads the text and doesn't write to it.
    it.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(nItem, &it);
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam) {
    TCITEM it{};
    it.mask = nMask;
    it.pszText = const_cast<LPSTR>(lpszItem);
    it.iImage = nImage;
    it.lParam = lParam;
    return InsertItem(nItem, &it);
}

LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem) {
    auto* t = WidgetOf<TabWidget>(this);
    if (!t || !pTabCtrlItem || nItem < 0) return -1;
    Quiet q(m_pState);
    // An index past the end appends: 10 with three tabs gives 3, which is also what the caller
    // gets back.
    int at = std::min(nItem, t->bar->count());
    // Noted before the insertion shifts the tabs. With tab 1 selected, inserting at 0 moves it to
    // 2, so cur + 1 keeps the same tab selected.
    int cur = t->bar->currentIndex();
    t->bar->insertTab(at, (pTabCtrlItem->mask & TCIF_TEXT) ? Qs(pTabCtrlItem->pszText) : QString());
    // The caller's lParam travels with the tab as its data, so it stays with it when others are
    // inserted or removed. Without TCIF_PARAM it is 0.
    t->bar->setTabData(at, QVariant::fromValue<qlonglong>((pTabCtrlItem->mask & TCIF_PARAM) ? pTabCtrlItem->lParam : 0));
    // The first tab is selected; later ones leave the selection where it was.
    if (cur >= 0 && at <= cur) t->bar->setCurrentIndex(cur + 1);
    return at;
}

BOOL CTabCtrl::DeleteItem(int nItem) {
    auto* t = WidgetOf<TabWidget>(this);
    if (!t || nItem < 0 || nItem >= t->bar->count()) return FALSE;
    // Removing the selected tab makes Qt select another and emit currentChanged.
    Quiet q(m_pState);
    t->bar->removeTab(nItem);
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
    auto* t = WidgetOf<TabWidget>(this);
    if (!t) return FALSE;
    Quiet q(m_pState);
    while (t->bar->count() > 0) t->bar->removeTab(0);
    return TRUE;
}

int CTabCtrl::GetItemCount() const {
    auto* t = WidgetOf<TabWidget>(this);
    return t ? t->bar->count() : 0;
}

BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const {
    auto* t = WidgetOf<TabWidget>(this);
    if (!t || !pTabCtrlItem || nItem < 0 || nItem >= t->bar->count()) return FALSE;
    if ((pTabCtrlItem->mask & TCIF_TEXT) && pTabCtrlItem->pszText && pTabCtrlItem->cchTextMax > 0) {
        CString s = Cs(t->bar->tabText(nItem));
        // One place is kept for the closing zero, so cchTextMax 5 turns "General" into "Gene".
        // With no buffer or no room the text is skipped and the call still succeeds.
        int n = std::min(s.GetLength(), pTabCtrlItem->cchTextMax - 1);
        std::memcpy(pTabCtrlItem->pszText, s.GetString(), static_cast<size_t>(n));
        pTabCtrlItem->pszText[n] = 0;
    }
    if (pTabCtrlItem->mask & TCIF_PARAM) pTabCtrlItem->lParam = static_cast<LPARAM>(t->bar->tabData(nItem).toLongLong());
    return TRUE;
}

BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem) {
    auto* t = WidgetOf<TabWidget>(this);
    if (!t || !pTabCtrlItem || nItem < 0 || nItem >= t->bar->count()) return FALSE;
    if (pTabCtrlItem->mask & TCIF_TEXT) t->bar->setTabText(nItem, Qs(pTabCtrlItem->pszText));
    if (pTabCtrlItem->mask & TCIF_PARAM) t->bar->setTabData(nItem, QVariant::fromValue<qlonglong>(pTabCtrlItem->lParam));
    return TRUE;
}

int CTabCtrl::GetCurSel() const {
    auto* t = WidgetOf<TabWidget>(this);
    return t ? t->bar->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int nItem) {
    auto* t = WidgetOf<TabWidget>(this);
    // -1 is returned for a bad index, and also when no tab was selected before.
    if (!t || nItem < 0 || nItem >= t->bar->count()) return -1;
    int old = t->bar->currentIndex();
    Quiet q(m_pState);
    t->bar->setCurrentIndex(nItem);
    return old;
}

int CTabCtrl::GetCurFocus() const { return GetCurSel(); }
void CTabCtrl::SetCurFocus(int nItem) { SetCurSel(nItem); }

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const {
    auto* t = WidgetOf<TabWidget>(this);
    if (!t || !lpRect || nItem < 0 || nItem >= t->bar->count()) return FALSE;
    // tabRect is relative to the bar, so it is moved by the bar's place in the control. This
    // matters for tabs at the bottom, where the bar starts well below 0.
    QRect r = t->bar->tabRect(nItem).translated(t->bar->pos());
    *lpRect = ToRect(r);
    return TRUE;
}

void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) {
    auto* t = WidgetOf<TabWidget>(this);
    if (!t || !lpRect) return;
    int h = t->BarHeight();
    // The side with the tabs loses the bar's height plus a 2 pixel border, the other sides just
    // the border. With a bar of 24 on top, the window 0, 0, 300, 200 gives the page 2, 26, 298,
    // 198; bLarger applies the same amounts in reverse.
    int top = t->bottom ? 2 : h + 2;
    int bottom = t->bottom ? h + 2 : 2;
    if (bLarger) {
        lpRect->left -= 2;
        lpRect->right += 2;
        lpRect->top -= top;
        lpRect->bottom += bottom;
    } else {
        lpRect->left += 2;
        lpRect->right -= 2;
        lpRect->top += top;
        lpRect->bottom -= bottom;
    }
}

// The tabs stand in a single row, so the count is 1 as soon as there is a tab.
int CTabCtrl::GetRowCount() const { return GetItemCount() > 0 ? 1 : 0; }
