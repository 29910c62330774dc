// The test harness's driver of open dialogs, and pictures of windows.
#include "TestHarness.h"

#include "ControlsPrivate.h"
#include "GdiPrivate.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QTableView>
#include <QToolButton>

#include <functional>

using namespace platform::ui;

namespace platform::test {

namespace {

WndState* ItemState(const DialogDriver& d, int id) {
    CWnd* w = d.Item(id);
    return w ? w->m_pState : nullptr;
}

// Needs a state whose widget is not null. The result is a screen point: an 80 by 24 widget at
// 100,200 spans 0 to 79 and 0 to 23, so its centre is 39,11 and the point 139,211.
POINT CenterOf(WndState* st) {
    QWidget* w = st->widget;
    QPoint c = w->mapToGlobal(w->rect().center());
    return POINT{c.x(), c.y()};
}

}  // namespace

CWnd* DialogDriver::Item(int id) const {
    if (!m_dialog) return nullptr;
    if (CWnd* w = m_dialog->GetDlgItem(id)) return w;
    // Controls of a sheet's pages and of child dialogs: the visible one first.
    std::function<CWnd*(CWnd*, bool)> find = [&](CWnd* parent, bool visibleOnly) -> CWnd* {
        if (!parent || !parent->m_pState) return nullptr;
        for (HWND h : parent->m_pState->children) {
            CWnd* c = CWnd::FromHandle(h);
            // In the first pass a hidden window is skipped with everything below it. When two
            // pages use the same id, the control on the shown page is thus found before its twin
            // on a hidden one.
            if (!c || (visibleOnly && !c->IsWindowVisible())) continue;
            if (c->GetDlgCtrlID() == id) return c;
            if (CWnd* deeper = find(c, visibleOnly)) return deeper;
        }
        return nullptr;
    };
    if (CWnd* w = find(m_dialog, true)) return w;
    return find(m_dialog, false);
}

CString DialogDriver::Text(int id) const {
    CString s;
    if (CWnd* w = Item(id)) w->GetWindowText(s);
    return s;
}

void DialogDriver::Focus(int id) {
    if (CWnd* w = Item(id)) w->SetFocus();
}

// The text goes in as key presses, so the control's own key handling runs as it does for typing.
// Everything is selected first, since typing replaces a selection: with "old" selected, "ab"
// leaves "ab" and not "oldab".
void DialogDriver::SetText(int id, const char* text) {
    WndState* st = ItemState(*this, id);
    if (!st || !st->widget) return;
    Focus(id);
    if (auto* e = qobject_cast<QLineEdit*>(st->widget.data())) e->selectAll();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(st->widget.data())) m->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(st->widget.data()); c && c->lineEdit()) c->lineEdit()->selectAll();
    if (text && *text) TypeText(text);
    else KeyPress(VK_BACK);
}

void DialogDriver::Type(int id, const char* text) {
    WndState* st = ItemState(*this, id);
    if (st && st->widget && !st->widget->hasFocus()) Focus(id);
    TypeText(text);
}

void DialogDriver::PressKey(int id, UINT vk) {
    WndState* st = ItemState(*this, id);
    if (st && st->widget && !st->widget->hasFocus()) Focus(id);
    KeyPress(vk);
}

// The press is aimed at a screen point, not at the widget: MouseClick finds its target there, so a
// window lying over the centre, or one that holds the capture, gets the click.
void DialogDriver::Click(int id) {
    WndState* st = ItemState(*this, id);
    if (!st || !st->widget) {
        // A button the template does not have: the command as the platform would send it.
        if (m_dialog && (id == IDOK || id == IDCANCEL)) m_dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        return;
    }
    MouseClick(CenterOf(st));
}

bool DialogDriver::IsChecked(int id) const {
    CWnd* w = Item(id);
    // An indeterminate three-state box is not BST_CHECKED, so it reads as unchecked, and so does a
    // missing control.
    return w && w->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

bool DialogDriver::IsEnabled(int id) const {
    CWnd* w = Item(id);
    return w && w->IsWindowEnabled();
}

bool DialogDriver::IsVisible(int id) const {
    CWnd* w = Item(id);
    return w && w->IsWindowVisible();
}

void DialogDriver::SelectComboIndex(int id, int index) {
    WndState* st = ItemState(*this, id);
    auto* c = st ? qobject_cast<QComboBox*>(st->widget.data()) : nullptr;
    if (!c || index < 0 || index >= c->count()) return;
    Focus(id);
    NotifyParent(st, CBN_DROPDOWN);
    c->setCurrentIndex(index);
    NotifyParent(st, CBN_CLOSEUP);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user. It is
    // emitted here even if index was already current, as picking the same entry by hand does.
    emit c->activated(index);
}

void DialogDriver::SelectComboString(int id, const char* text) {
    WndState* st = ItemState(*this, id);
    auto* c = st ? qobject_cast<QComboBox*>(st->widget.data()) : nullptr;
    if (!c) return;
    // MatchFixedString compares the whole entry without regard to case, and the first match wins:
    // "red" finds "Red" but not "Dark red".
    int i = c->findText(Qs(text), Qt::MatchFixedString);
    if (i >= 0) SelectComboIndex(id, i);
}

int DialogDriver::ComboIndex(int id) const {
    WndState* st = ItemState(*this, id);
    auto* c = st ? qobject_cast<QComboBox*>(st->widget.data()) : nullptr;
    return c ? c->currentIndex() : -1;
}

std::vector<CString> DialogDriver::ComboItems(int id) const {
    std::vector<CString> out;
    WndState* st = ItemState(*this, id);
    if (st && st->widget)
        for (const QString& t : ItemTexts(st->widget)) out.push_back(Cs(t));
    return out;
}

void DialogDriver::SelectListIndex(int id, int index) {
    WndState* st = ItemState(*this, id);
    if (!st || !st->widget) return;
    if (auto* l = qobject_cast<QListWidget*>(st->widget.data())) {
        if (index < 0 || index >= l->count()) return;
        QRect r = l->visualItemRect(l->item(index));
        QPoint g = l->viewport()->mapToGlobal(r.center());
        MouseClick(POINT{g.x(), g.y()});
    } else if (auto* t = qobject_cast<QTableWidget*>(st->widget.data())) {
        if (index < 0 || index >= t->rowCount()) return;
        // Scrolling comes first because visualRect depends on how far the view is scrolled; a
        // rectangle taken earlier could point at another row or outside the view.
        t->scrollTo(t->model()->index(index, 0));
        // The click goes to the last column, index 2 of 3. With two or more columns it thus stays
        // off column 0, the one that SetListViewCheck checks; with none the index is held at 0.
        QRect r = t->visualRect(t->model()->index(index, std::max(0, t->columnCount() - 1)));
        QPoint g = t->viewport()->mapToGlobal(r.center());
        MouseClick(POINT{g.x(), g.y()});
    }
}

int DialogDriver::ListIndex(int id) const {
    WndState* st = ItemState(*this, id);
    if (!st || !st->widget) return -1;
    if (st->kind == Kind::ListBox) return static_cast<CListBox*>(st->wnd)->GetCurSel();
    if (st->kind == Kind::ListView) return static_cast<CListCtrl*>(st->wnd)->GetNextItem(-1, LVNI_SELECTED);
    return -1;
}

std::vector<CString> DialogDriver::ListItems(int id) const {
    std::vector<CString> out;
    WndState* st = ItemState(*this, id);
    if (!st || !st->widget) return out;
    if (auto* t = qobject_cast<QTableWidget*>(st->widget.data())) {
        // A cell without an item still adds an empty string, so that an index in the result stays
        // equal to the row number.
        for (int r = 0; r < t->rowCount(); ++r) out.push_back(t->item(r, 0) ? Cs(t->item(r, 0)->text()) : CString());
        return out;
    }
    for (const QString& s : ItemTexts(st->widget)) out.push_back(Cs(s));
    return out;
}

void DialogDriver::SetListViewCheck(int id, int row, bool checked) {
    WndState* st = ItemState(*this, id);
    auto* t = st ? qobject_cast<QTableWidget*>(st->widget.data()) : nullptr;
    if (!t || row < 0 || row >= t->rowCount() || !t->item(row, 0)) return;
    t->item(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void DialogDriver::SelectTab(int id, int index) {
    WndState* st = ItemState(*this, id);
    auto* t = st ? dynamic_cast<TabWidget*>(st->widget.data()) : nullptr;
    if (!t || index < 0 || index >= t->bar->count()) return;
    QPoint g = t->bar->mapToGlobal(t->bar->tabRect(index).center());
    MouseClick(POINT{g.x(), g.y()});
}

void DialogDriver::SetSpinPos(int id, int pos) {
    WndState* st = ItemState(*this, id);
    auto* s = st ? dynamic_cast<SpinWidget*>(st->widget.data()) : nullptr;
    if (!s) return;
    auto* spin = static_cast<CSpinButtonCtrl*>(st->wnd);
    int lo = 0, hi = 0;
    spin->GetRange(lo, hi);
    // The limit ends the loop when the owner moves in steps that jump over pos: in steps of 5 from
    // 0, a pos of 3 would give 5, 0, 5 without end.
    for (int guard = 0; guard < 100000; ++guard) {
        int now = spin->GetPos32();
        if (now == pos) return;
        // A range may run backwards. From 3 to 5 in 0 to 10 both comparisons are true, so up is
        // clicked; with lo 10 and hi 0 the second is false, the two differ, and down is clicked.
        bool towardUpper = (pos > now) == (hi >= lo);
        (towardUpper ? s->up : s->down)->click();
        if (spin->GetPos32() == now) return;  // the owner refused, or the end of the range
    }
}

void DialogDriver::SetSliderPos(int id, int pos) {
    WndState* st = ItemState(*this, id);
    auto* s = st ? qobject_cast<QSlider*>(st->widget.data()) : nullptr;
    if (!s) return;
    // Plays a drag: with the slider down, setSliderPosition also emits sliderMoved, and letting go
    // emits sliderReleased. Qt holds pos within the slider's range.
    s->setSliderDown(true);
    s->triggerAction(QAbstractSlider::SliderMove);
    s->setSliderPosition(pos);
    s->setSliderDown(false);
}

void DialogDriver::SetDateTime(int id, const SYSTEMTIME& t) {
    WndState* st = ItemState(*this, id);
    auto* d = st ? qobject_cast<QDateTimeEdit*>(st->widget.data()) : nullptr;
    if (!d) return;
    d->setDateTime(QDateTime(QDate(t.wYear, t.wMonth, t.wDay), QTime(t.wHour, t.wMinute, t.wSecond)));
}

CString DialogDriver::CalendarTexts(int id) {
    WndState* st = ItemState(*this, id);
    auto* d = st ? qobject_cast<QDateTimeEdit*>(st->widget.data()) : nullptr;
    if (!d || !d->calendarPopup()) return CString();
    // A press on the drop-down arrow at the right end opens it.
    const QPoint arrow = d->mapToGlobal(QPoint(d->width() - 6, d->height() / 2));
    MouseDown(POINT{arrow.x(), arrow.y()});
    QCalendarWidget* calendar = d->calendarWidget();
    // A calendar widget can exist without having been opened, so only its visibility tells that
    // the press worked. This is noted before hide, which would make it false.
    const bool open = calendar && calendar->isVisible();
    if (open) calendar->window()->hide();
    MouseUp(POINT{arrow.x(), arrow.y()});
    if (!open) return CString();
    QString month, year;
    if (auto* b = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))) month = b->text();
    if (auto* b = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"))) year = b->text();
    QStringList days;
    if (auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        // The first row of the grid holds the day names.
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QString day = view->model()->index(0, c).data().toString();
            if (!day.isEmpty()) days << day;
        }
    }
    // Month, year and day names in one string, such as "May 2024|Mon Tue Wed" for three days; a
    // part whose widget is not found stays empty.
    return (month + QStringLiteral(" ") + year + QStringLiteral("|") + days.join(QLatin1Char(' '))).toUtf8().constData();
}

void DialogDriver::Cancel() {
    if (!m_dialog) return;
    CWnd* f = CWnd::GetFocus();
    // Escape goes to whatever has the focus, so it is used only when that is the dialog or
    // something inside it. Otherwise another window would get the key, and the dialog is sent the
    // IDCANCEL command directly.
    if (f && (f == m_dialog || m_dialog->IsChild(f))) KeyPress(VK_ESCAPE);
    else m_dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

platform::Image CaptureWindow(CWnd* wnd) {
    WndState* st = StateOf(wnd);
    if (!st || !st->widget) return platform::Image();
    // RGB32 drops the alpha channel. The size is taken from the image and not the widget: at a
    // device pixel ratio of 2, a widget 100 wide gives 200 pixels.
    QImage img = st->widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    platform::Image out(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) out.SetPixel(x, y, FromQRgb(img.pixel(x, y)));
    return out;
}

}  // namespace platform::test
