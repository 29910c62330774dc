// Combo boxes, list boxes and report list views.
#include "ControlsPrivate.h"
#include "Dc.h"
#include "GdiPrivate.h"

#include <QHeaderView>
#include <QPainter>

#include <algorithm>

namespace platform::ui {

// Runs Win32-style combo boxes, list boxes and report list views on top of Qt widgets.
// CreateListKindWidget builds the Qt widget for a window's kind and connects its signals to parent
// notifications, while ListKindDefault answers raw window messages, largely by calling the control
// classes further down. Those classes look up their widget with WidgetOf, check it for null and
// translate between Win32 indexes, masks and error codes and the Qt calls. State that Qt does not
// hold sits in ComboData and ListViewData, and each item's application value is stored in the item
// under kItemDataRole. Owner-drawn rows take another path: the delegate sends measure and draw
// messages to the parent window, and OnChildNotify hands such messages to the control's own
// virtual methods.
int CompareNoCase(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }

// Finds the insert position in a list that is already sorted without regard to case. Equal texts
// are passed over, so a duplicate lands after the existing ones: adding "pear" to "apple", "Pear",
// "plum" gives 2. The scan stops at the first larger text, so a list that is out of order gives a
// position that depends on where that text happens to be.
int SortedPosition(const QStringList& texts, const QString& text) {
    int i = 0;
    while (i < texts.size() && CompareNoCase(texts[i], text) <= 0) ++i;
    return i;
}

// Circular search shared by the find methods of the combo box and the list box. It looks at the
// item after startAfter first, wraps past the end and tests startAfter itself last. Matching
// ignores case, and exact decides between the whole text and a prefix. Returns -1 when nothing
// matches or the list is empty.
int FindPrefix(const QStringList& texts, int startAfter, const QString& prefix, bool exact) {
    int n = static_cast<int>(texts.size());
    if (n == 0) return -1;
    // A start outside -1 to n-1 is treated as -1, which makes the search begin at item 0.
    int start = (startAfter < -1 || startAfter >= n) ? -1 : startAfter;
    // With n = 3 and start = 1 the loop visits 2, 0, 1. With start = -1 it visits 0, 1, 2.
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        const QString& t = texts[i];
        bool hit = exact ? CompareNoCase(t, prefix) == 0 : t.startsWith(prefix, Qt::CaseInsensitive);
        if (hit) return i;
    }
    return -1;
}

// Copies out the item texts so that searching and sorting need not know which widget they work on.
// A widget of another type, or null, gives an empty list.
QStringList ItemTexts(QWidget* w) {
    QStringList out;
    if (auto* c = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    if (auto* l = qobject_cast<QListWidget*>(w))
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

// The notification goes out before the base call, so items that the parent adds while handling
// CBN_DROPDOWN are already there when the popup opens.
void ComboWidget::showPopup() {
    if (hookState) NotifyParent(hookState, CBN_DROPDOWN);
    QComboBox::showPopup();
}

// Mirrors showPopup: the popup is closed first, and the parent hears of it afterwards.
void ComboWidget::hidePopup() {
    QComboBox::hidePopup();
    if (hookState) NotifyParent(hookState, CBN_CLOSEUP);
}

// Draws one row by letting the parent window paint into an off-screen bitmap, which is then copied
// to the Qt painter. Without a parent state, or for an empty rectangle, the row gets Qt's normal
// drawing.
void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    WndState* st = m_st;
    WndState* parent = st ? StateOf(st->parent) : nullptr;
    if (!parent || option.rect.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    int w = option.rect.width(), h = option.rect.height();
    // The bitmap has the size of the row and starts out in the window colour, so whatever the
    // parent leaves unpainted shows that colour.
    platform::ImageDC dc(w, h, GetSysColor(COLOR_WINDOW));
    UINT state = 0;
    if (option.state & QStyle::State_Selected) state |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
    if (!(option.state & QStyle::State_Enabled)) state |= ODS_DISABLED;
    // The rectangle handed over starts at 0,0 because the DC covers just this row. The row's real
    // position comes back in when the finished image is drawn at option.rect.topLeft().
    DRAWITEMSTRUCT dis{m_type, st->id, static_cast<UINT>(index.row()), ODA_DRAWENTIRE, state, st->handle,
                       dc.GetSafeHdc(), RECT{0, 0, w, h},
                       static_cast<ULONG_PTR>(index.data(kItemDataRole).toULongLong())};
    // The dispatch has to finish before Capture, since dis and the DC live on this stack frame and
    // the pixels are read straight afterwards.
    Dispatch(parent, WM_DRAWITEM, st->id, reinterpret_cast<LPARAM>(&dis));
    platform::Image img = dc.Capture();
    QImage q(img.Width(), img.Height(), QImage::Format_RGB32);
    // Pixels are converted one at a time through ToQRgb, so the cost of a repaint grows with the
    // area of the row.
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) q.setPixel(x, y, ToQRgb(img.Pixel(x, y)));
    painter->drawImage(option.rect.topLeft(), q);
}

// Takes the row height from the parent through WM_MEASUREITEM and the width from Qt. With fixed
// height the parent is asked once and the answer is kept in m_fixedHeight, where a negative value
// means not measured yet. With variable height the question is asked again at every call.
QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    WndState* st = m_st;
    WndState* parent = st ? StateOf(st->parent) : nullptr;
    QSize base = QStyledItemDelegate::sizeHint(option, index);
    if (!parent) return base;
    if (!m_variable && m_fixedHeight >= 0) return QSize(base.width(), m_fixedHeight);
    // The height is preset to the font height plus 2, and that value stands if the parent does not
    // change itemHeight. In fixed mode the item id is sent as 0, because the answer applies to all
    // rows.
    MEASUREITEMSTRUCT mis{m_type, st->id, static_cast<UINT>(m_variable ? index.row() : 0),
                          static_cast<UINT>(option.rect.width()), static_cast<UINT>(option.fontMetrics.height() + 2),
                          static_cast<ULONG_PTR>(index.data(kItemDataRole).toULongLong())};
    Dispatch(parent, WM_MEASUREITEM, st->id, reinterpret_cast<LPARAM>(&mis));
    if (!m_variable) m_fixedHeight = static_cast<int>(mis.itemHeight);
    return QSize(base.width(), static_cast<int>(mis.itemHeight));
}

namespace {

// Reports a state change of one row as LVN_ITEMCHANGED. Selection changes and check box changes
// both come through here, so the notifySuppressed test silences both kinds.
void SendListViewChange(WndState* st, int row, UINT oldState, UINT newState) {
    if (st->notifySuppressed) return;
    auto* t = qobject_cast<QTableWidget*>(st->widget.data());
    NMLISTVIEW nm{};
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = row;
    nm.iSubItem = 0;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.uChanged = LVIF_STATE;
    // The row's application value is read from column 0. If the row is out of range or has no cell
    // there, lParam stays 0 from the initialiser.
    if (t && row >= 0 && row < t->rowCount())
        if (QTableWidgetItem* it = t->item(row, 0)) nm.lParam = static_cast<LPARAM>(it->data(kItemDataRole).toLongLong());
    NotifyParentEx(st, &nm.hdr);
}

// Builds the click notifications. The point is taken relative to the viewport, as rowAt and
// columnAt expect, while ptAction is mapped to the whole widget, which includes the header. A
// click below the last row is still reported, with iItem set to -1.
void SendItemActivate(WndState* st, UINT code, QPoint viewportPos) {
    auto* t = qobject_cast<QTableWidget*>(st->widget.data());
    if (!t) return;
    NMITEMACTIVATE nm{};
    nm.hdr.code = code;
    nm.iItem = t->rowAt(viewportPos.y());
    nm.iSubItem = nm.iItem >= 0 ? t->columnAt(viewportPos.x()) : 0;
    QPoint client = t->viewport()->mapTo(t, viewportPos);
    nm.ptAction = POINT{client.x(), client.y()};
    if (nm.iItem >= 0)
        if (QTableWidgetItem* it = t->item(nm.iItem, 0)) nm.lParam = static_cast<LPARAM>(it->data(kItemDataRole).toLongLong());
    NotifyParentEx(st, &nm.hdr);
}

// Fetches a cell and can create it on demand, as a new QTableWidget row has no item objects. With
// create false the result may be null. The table takes ownership of a new item in setItem.
QTableWidgetItem* CellOf(QTableWidget* t, int row, int col, bool create, WndState* st) {
    QTableWidgetItem* it = t->item(row, col);
    if (!it && create) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (col == 0 && st) {
            auto* d = DataOf<ListViewData>(st);
            // Rows that are added after check boxes were switched on get theirs here, which is why
            // exStyle must be up to date before this is called.
            if (d && (d->exStyle & LVS_EX_CHECKBOXES)) {
                it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
                it->setCheckState(Qt::Unchecked);
                // The remembered check state starts equal to the visible one, so the itemChanged
                // signal raised by setItem finds no difference and reports nothing.
                it->setData(kCheckMemoryRole, 0);
            }
        }
        if (col > 0 && st) {
            auto* d = DataOf<ListViewData>(st);
            // Columns without a stored format count as format 0 and come out left-aligned. The
            // format is read when the cell is created.
            int fmt = d && col < static_cast<int>(d->columnFormats.size()) ? d->columnFormats[static_cast<size_t>(col)] : 0;
            Qt::Alignment a = (fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? Qt::AlignRight
                              : (fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? Qt::AlignHCenter
                                                                           : Qt::AlignLeft;
            it->setTextAlignment(a | Qt::AlignVCenter);
        }
        t->setItem(row, col, it);
    }
    return it;
}

}  // namespace

// Creates the Qt widget for a list-type window and turns the Win32 style bits into Qt settings.
// Returns null for any other kind. The lambdas connected here capture st as a raw pointer, so the
// state has to stay valid for as long as the widget can emit signals.
QWidget* CreateListKindWidget(WndState* st, QWidget* parent, const CREATESTRUCT&) {
    DWORD style = st->style;
    switch (st->kind) {
    case Kind::ComboBox: {
        auto* c = new ComboWidget(parent);
        // The two low style bits hold the combo type. CBS_SIMPLE and CBS_DROPDOWN get an edit
        // field; the drop-down list type does not.
        DWORD t = style & 3;
        bool editable = t == CBS_DROPDOWN || t == CBS_SIMPLE;
        c->setEditable(editable);
        // Without this, Qt would add typed text to the item list when Enter is pressed.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setFocusPolicy(Qt::StrongFocus);
        if (editable) {
            // Qt's built-in completer would otherwise extend what the user types.
            c->setCompleter(nullptr);
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, [st, c](const QString&) {
                // Typing leaves Qt's current index where it was. typedAway records that the text
                // has moved away from that item, and GetCurSel then reports no selection.
                if (!c->view()->isVisible()) EnsureData<ComboData>(st)->typedAway = true;
                NotifyParent(st, CBN_EDITUPDATE);
                NotifyParent(st, CBN_EDITCHANGE);
            });
        }
        if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
            c->setItemDelegate(new OwnerDrawDelegate(st, ODT_COMBOBOX, (style & CBS_OWNERDRAWVARIABLE) != 0, c));
        QObject::connect(c, &QComboBox::currentIndexChanged, [st](int) {
            // Cleared before notifying, so a parent that calls GetCurSel in its CBN_SELCHANGE
            // handler already sees the new index.
            EnsureData<ComboData>(st)->typedAway = false;
            NotifyParent(st, CBN_SELCHANGE);
        });
        // activated also fires when the user picks the item that was already current, a case in
        // which currentIndexChanged stays silent. That is why typedAway is cleared here as well.
        QObject::connect(c, &QComboBox::activated, [st](int) {
            EnsureData<ComboData>(st)->typedAway = false;
            NotifyParent(st, CBN_SELENDOK);
        });
        EnsureData<ComboData>(st);
        return c;
    }
    case Kind::ListBox: {
        auto* l = new Hooked<QListWidget>(parent);
        // The order of the tests matters when several bits are set: LBS_NOSEL wins over
        // LBS_EXTENDEDSEL, which wins over LBS_MULTIPLESEL.
        if (style & LBS_NOSEL) l->setSelectionMode(QAbstractItemView::NoSelection);
        else if (style & LBS_EXTENDEDSEL) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        else if (style & LBS_MULTIPLESEL) l->setSelectionMode(QAbstractItemView::MultiSelection);
        else l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        l->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        if (!(style & WS_BORDER) && !(st->exStyle & WS_EX_CLIENTEDGE)) l->setFrameShape(QFrame::NoFrame);
        l->setFocusPolicy(Qt::StrongFocus);
        if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))
            l->setItemDelegate(new OwnerDrawDelegate(st, ODT_LISTBOX, (style & LBS_OWNERDRAWVARIABLE) != 0, l));
        QObject::connect(l, &QListWidget::itemSelectionChanged, [st] {
            // The style is read from st when the event happens, so a later change of LBS_NOTIFY in
            // the state takes effect without recreating the widget.
            if (st->style & LBS_NOTIFY) NotifyParent(st, LBN_SELCHANGE);
        });
        QObject::connect(l, &QListWidget::itemDoubleClicked, [st](QListWidgetItem*) {
            if (st->style & LBS_NOTIFY) NotifyParent(st, LBN_DBLCLK);
        });
        return l;
    }
    case Kind::ListView: {
        auto* t = new Hooked<QTableWidget>(parent);
        auto* d = EnsureData<ListViewData>(st);
        (void)d;
        t->verticalHeader()->hide();
        // This row height is also what GetCountPerPage divides by.
        t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 4);
        t->horizontalHeader()->setStretchLastSection(false);
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        t->horizontalHeader()->setHighlightSections(false);
        if (style & LVS_NOCOLUMNHEADER) t->horizontalHeader()->hide();
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                    : QAbstractItemView::ExtendedSelection);
        t->setShowGrid(false);
        t->setWordWrap(false);
        t->setFocusPolicy(Qt::StrongFocus);
        if (!(style & WS_BORDER) && !(st->exStyle & WS_EX_CLIENTEDGE)) t->setFrameShape(QFrame::NoFrame);
        // Turns Qt's cell-based selection change into one notification per row, with deselected
        // rows sent before newly selected ones.
        QObject::connect(t->selectionModel(), &QItemSelectionModel::selectionChanged,
                         [st, t](const QItemSelection& sel, const QItemSelection& desel) {
                             std::vector<int> off, on;
                             // Row selection delivers one index per column. Leaving row 2 in a
                             // table with three columns yields three indexes, and the search
                             // reduces them to the single entry 2.
                             for (const QModelIndex& i : desel.indexes())
                                 if (std::find(off.begin(), off.end(), i.row()) == off.end()) off.push_back(i.row());
                             for (const QModelIndex& i : sel.indexes())
                                 if (std::find(on.begin(), on.end(), i.row()) == on.end()) on.push_back(i.row());
                             // Qt promises no order for these indexes. Sorting makes the parent
                             // hear of the rows from top to bottom.
                             std::sort(off.begin(), off.end());
                             std::sort(on.begin(), on.end());
                             // The mark is updated before any notification goes out, so a handler
                             // that calls GetSelectionMark gets the new row. Suppressed changes
                             // leave the mark as it was.
                             if (auto* d2 = DataOf<ListViewData>(st); d2 && !on.empty() && !st->notifySuppressed)
                                 d2->selectionMark = t->currentRow() >= 0 ? t->currentRow() : on.front();
                             for (int r : off)
                                 if (!t->selectionModel()->isRowSelected(r, QModelIndex()))
                                     SendListViewChange(st, r, LVIS_SELECTED, 0);
                             for (int r : on) SendListViewChange(st, r, 0, LVIS_SELECTED);
                         });
        // itemChanged fires for any change to a cell, text and application data included.
        // Comparing the check state with the copy kept under kCheckMemoryRole filters out
        // everything except real toggles.
        QObject::connect(t, &QTableWidget::itemChanged, [st](QTableWidgetItem* it) {
            if (it->column() != 0 || !(it->flags() & Qt::ItemIsUserCheckable)) return;
            int now = it->checkState() == Qt::Checked ? 1 : 0;
            int before = it->data(kCheckMemoryRole).toInt();
            if (now == before) return;
            // Stored before notifying, because this setData raises itemChanged again. The nested
            // call then finds both values equal and returns.
            it->setData(kCheckMemoryRole, now);
            // State images count from 1: 1 is unchecked and 2 is checked. Ticking a box therefore
            // reports old state 0x1000 and new state 0x2000.
            SendListViewChange(st, it->row(), INDEXTOSTATEIMAGEMASK(before + 1), INDEXTOSTATEIMAGEMASK(now + 1));
        });
        QObject::connect(t->horizontalHeader(), &QHeaderView::sectionClicked, [st](int col) {
            NMLISTVIEW nm{};
            nm.hdr.code = LVN_COLUMNCLICK;
            // No row is involved in a header click, hence -1; the column travels in iSubItem.
            nm.iItem = -1;
            nm.iSubItem = col;
            NotifyParentEx(st, &nm.hdr);
        });
        return t;
    }
    default:
        return nullptr;
    }
}

// Default handling for messages sent to these controls. Returns true when the message was dealt
// with here and false to leave it to the caller. The casts of st->wnd rely on st->kind matching
// the class of the attached object.
bool ListKindDefault(WndState* st, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    CWnd* w = st->wnd;
    switch (st->kind) {
    case Kind::ComboBox: {
        auto* c = static_cast<CComboBox*>(w);
        switch (message) {
        case CB_GETCURSEL: *result = c->GetCurSel(); return true;
        case CB_SETCURSEL: *result = c->SetCurSel(static_cast<int>(wParam)); return true;
        case CB_GETCOUNT: *result = c->GetCount(); return true;
        case CB_ADDSTRING: *result = c->AddString(reinterpret_cast<LPCTSTR>(lParam)); return true;
        case CB_RESETCONTENT: c->ResetContent(); *result = 0; return true;
        case CB_SELECTSTRING: *result = c->SelectString(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam)); return true;
        case CB_FINDSTRINGEXACT: *result = c->FindStringExact(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam)); return true;
        // Tells dialog keyboard handling that the control wants arrow keys and characters for
        // itself.
        case WM_GETDLGCODE: *result = DLGC_WANTCHARS | DLGC_WANTARROWS; return true;
        default: return false;
        }
    }
    case Kind::ListBox: {
        auto* l = static_cast<CListBox*>(w);
        switch (message) {
        case LB_GETCURSEL: *result = l->GetCurSel(); return true;
        case LB_SETCURSEL: *result = l->SetCurSel(static_cast<int>(wParam)); return true;
        case LB_GETCOUNT: *result = l->GetCount(); return true;
        case LB_ADDSTRING: *result = l->AddString(reinterpret_cast<LPCTSTR>(lParam)); return true;
        case LB_RESETCONTENT: l->ResetContent(); *result = 0; return true;
        case LB_SELECTSTRING: *result = l->SelectString(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam)); return true;
        case LB_FINDSTRINGEXACT: *result = l->FindStringExact(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam)); return true;
        case WM_GETDLGCODE: *result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
        default: return false;
        }
    }
    case Kind::ListView: {
        // The handle is copied first because a notification handler may destroy the window.
        // Looking h up again afterwards shows whether st still belongs to it, without touching st.
        HWND h = st->handle;
        switch (message) {
        case WM_KEYDOWN: {
            NMLVKEYDOWN nm{};
            nm.hdr.code = LVN_KEYDOWN;
            nm.wVKey = static_cast<WORD>(wParam);
            // The parent hears of the key before Qt acts on it, so in its handler the selection is
            // still the one from before the key press.
            NotifyParentEx(st, &nm.hdr);
            if (StateOf(h) != st) return true;
            RunQtDefault(h, message);
            *result = 0;
            return true;
        }
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONUP: {
            // Mouse messages go the other way round from WM_KEYDOWN: Qt updates selection and
            // check state first, and the click notification then finds the list in its new state.
            RunQtDefault(h, message);
            if (StateOf(h) != st) return true;
            UINT code = message == WM_LBUTTONUP ? NM_CLICK : message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RCLICK;
            SendItemActivate(st, code, QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            *result = 0;
            return true;
        }
        case WM_GETDLGCODE: *result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
        default: return false;
        }
    }
    default:
        return false;
    }
}

}  // namespace platform::ui

using namespace platform::ui;

// ------------------------------------------------------------------ CComboBox

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetCount() const {
    auto* c = WidgetOf<QComboBox>(this);
    return c ? c->count() : CB_ERR;
}

// Reports CB_ERR while typedAway is set, even though Qt still has a current index, because the
// edit text no longer stands for that item.
int CComboBox::GetCurSel() const {
    auto* c = WidgetOf<QComboBox>(this);
    if (auto* d = DataOf<ComboData>(m_pState); d && d->typedAway) return CB_ERR;
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}

// Selects an item, or clears the selection for any index out of range. Clearing returns CB_ERR
// even when -1 was passed on purpose, so the result does not tell the two cases apart.
int CComboBox::SetCurSel(int nSelect) {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c) return CB_ERR;
    Quiet q(m_pState);
    // Reset in both branches: from here on the index alone says what is selected.
    if (auto* d = DataOf<ComboData>(m_pState)) d->typedAway = false;
    if (nSelect < 0 || nSelect >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(QString());
        return CB_ERR;
    }
    c->setCurrentIndex(nSelect);
    return nSelect;
}

// Adds an item at the end or, with CBS_SORT, at its sorted place, and returns the index it got.
// The application value starts at 0.
int CComboBox::AddString(LPCTSTR lpszString) {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c) return CB_ERR;
    Quiet q(m_pState);
    int at = c->count();
    if (m_pState->style & CBS_SORT) at = SortedPosition(ItemTexts(c), Qs(lpszString));
    c->insertItem(at, Qs(lpszString));
    c->setItemData(at, QVariant::fromValue<qulonglong>(0), kItemDataRole);
    if (!c->isEditable() && c->currentIndex() >= 0 && at <= c->currentIndex()) {
        // Inserting before the selection keeps the same item selected, as the platform does.
    }
    // Qt makes the first item inserted into an empty combo box current by itself. Win32 leaves a
    // filled combo box unselected until told otherwise, so that choice is undone.
    if (c->count() == 1) c->setCurrentIndex(-1);
    return at;
}

// Inserts at the given index and does not look at CBS_SORT. A negative index or one beyond the end
// appends.
int CComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c) return CB_ERR;
    Quiet q(m_pState);
    int at = nIndex < 0 || nIndex > c->count() ? c->count() : nIndex;
    int cur = c->currentIndex();
    c->insertItem(at, Qs(lpszString));
    c->setItemData(at, QVariant::fromValue<qulonglong>(0), kItemDataRole);
    // The same correction as in AddString, but tied to the state before the insert: if nothing was
    // selected, nothing is selected afterwards.
    if (cur < 0) c->setCurrentIndex(-1);
    return at;
}

// Returns the number of items left, so deleting one of three gives 2.
int CComboBox::DeleteString(UINT nIndex) {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c || static_cast<int>(nIndex) >= c->count()) return CB_ERR;
    Quiet q(m_pState);
    c->removeItem(static_cast<int>(nIndex));
    return c->count();
}

void CComboBox::ResetContent() {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c) return;
    Quiet q(m_pState);
    c->clear();
    if (c->isEditable()) c->setEditText(QString());
}

// Copies the text with its terminator and returns the length without it. The buffer must therefore
// hold GetLBTextLen plus 1 characters. A null buffer just yields the length.
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c || nIndex < 0 || nIndex >= c->count()) return CB_ERR;
    CString s = Cs(c->itemText(nIndex));
    if (lpszText) std::memcpy(lpszText, s.GetString(), static_cast<size_t>(s.GetLength()) + 1);
    return s.GetLength();
}

// Has no error result: an index out of range leaves rString empty, which looks the same as an item
// with empty text.
void CComboBox::GetLBText(int nIndex, CString& rString) const {
    auto* c = WidgetOf<QComboBox>(this);
    rString = c && nIndex >= 0 && nIndex < c->count() ? Cs(c->itemText(nIndex)) : CString();
}

// Measures the text after conversion by Cs, the same form that GetLBText copies, since its length
// can differ from the number of QString characters.
int CComboBox::GetLBTextLen(int nIndex) const {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c || nIndex < 0 || nIndex >= c->count()) return CB_ERR;
    return Cs(c->itemText(nIndex)).GetLength();
}

// Prefix search that ignores case and wraps around. Pass -1 to start at the first item, or the
// last hit to move on to the next one.
int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c) return CB_ERR;
    int i = FindPrefix(ItemTexts(c), nStartAfter, Qs(lpszString), false);
    return i < 0 ? CB_ERR : i;
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c) return CB_ERR;
    int i = FindPrefix(ItemTexts(c), nIndexStart, Qs(lpszFind), true);
    return i < 0 ? CB_ERR : i;
}

// The match is by prefix, as in FindString. When nothing is found the selection stays as it was
// and CB_ERR is returned.
int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
    int i = FindString(nStartAfter, lpszString);
    if (i >= 0) SetCurSel(i);
    return i;
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c || nIndex < 0 || nIndex >= c->count()) return CB_ERR;
    c->setItemData(nIndex, QVariant::fromValue<qulonglong>(dwItemData), kItemDataRole);
    return 0;
}

// The error value is CB_ERR cast to DWORD_PTR, so an item that stores that very value cannot be
// told from a bad index.
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c || nIndex < 0 || nIndex >= c->count()) return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(c->itemData(nIndex, kItemDataRole).toULongLong());
}

int CComboBox::SetItemHeight(int, UINT) { return 0; }
// Font height plus 2, the same figure that the owner-draw delegate offers the parent as a default.
int CComboBox::GetItemHeight(int) const {
    auto* c = WidgetOf<QComboBox>(this);
    return c ? c->fontMetrics().height() + 2 : CB_ERR;
}

// The width is set as a minimum on the popup view and also remembered, because GetDroppedWidth
// reads it from ComboData.
int CComboBox::SetDroppedWidth(UINT nWidth) {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c) return CB_ERR;
    EnsureData<ComboData>(m_pState)->droppedWidth = static_cast<int>(nWidth);
    c->view()->setMinimumWidth(static_cast<int>(nWidth));
    return static_cast<int>(nWidth);
}

// The list is never reported narrower than the control: a stored 200 on a box 120 wide gives 200,
// a stored 80 gives 120.
int CComboBox::GetDroppedWidth() const {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c) return CB_ERR;
    auto* d = DataOf<ComboData>(m_pState);
    return d && d->droppedWidth > c->width() ? d->droppedWidth : c->width();
}

void CComboBox::ShowDropDown(BOOL bShowIt) {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c) return;
    if (bShowIt) c->showPopup();
    else c->hidePopup();
}

BOOL CComboBox::GetDroppedState() const {
    auto* c = WidgetOf<QComboBox>(this);
    return c && c->view() && c->view()->isVisible();
}

// Starts from the window rectangle and replaces the bottom edge when a positive droppedHeight is
// stored. The top edge stays at the control's own top.
void CComboBox::GetDroppedControlRect(LPRECT lprect) const {
    if (!lprect) return;
    GetWindowRect(lprect);
    if (auto* d = DataOf<ComboData>(m_pState); d && d->droppedHeight > 0) lprect->bottom = lprect->top + d->droppedHeight;
}

// Works for editable boxes alone, as the others have no line edit. Zero or a negative limit
// restores 32767, Qt's default maximum length.
BOOL CComboBox::LimitText(int nMaxChars) {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c || !c->lineEdit()) return FALSE;
    c->lineEdit()->setMaxLength(nMaxChars > 0 ? nMaxChars : 32767);
    return TRUE;
}

// Win32 passes start and end, Qt wants start and length. With the text "hello", the range 1 to -1
// becomes setSelection(1, 4). A negative start removes the selection.
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c || !c->lineEdit()) return FALSE;
    if (nStartChar < 0) {
        c->lineEdit()->deselect();
        return TRUE;
    }
    int len = static_cast<int>(c->lineEdit()->text().size());
    int end = nEndChar < 0 ? len : std::min(nEndChar, len);
    c->lineEdit()->setSelection(nStartChar, end - nStartChar);
    return TRUE;
}

// Packs the start into the low word and the end into the high word, so characters 1 to 4 give
// 0x00040001. Without a selection both halves hold the cursor position.
DWORD CComboBox::GetEditSel() const {
    auto* c = WidgetOf<QComboBox>(this);
    if (!c || !c->lineEdit()) return static_cast<DWORD>(CB_ERR);
    QLineEdit* e = c->lineEdit();
    int a = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    int b = e->hasSelectedText() ? a + static_cast<int>(e->selectedText().size()) : a;
    return static_cast<DWORD>(MAKELONG(a, b));
}

int CComboBox::GetTopIndex() const { return 0; }
int CComboBox::SetTopIndex(int) { return 0; }
void CComboBox::Clear() {
    if (auto* c = WidgetOf<QComboBox>(this); c && c->lineEdit()) c->lineEdit()->del();
}
void CComboBox::Copy() {
    if (auto* c = WidgetOf<QComboBox>(this); c && c->lineEdit()) c->lineEdit()->copy();
}
void CComboBox::Cut() {
    if (auto* c = WidgetOf<QComboBox>(this); c && c->lineEdit()) c->lineEdit()->cut();
}
void CComboBox::Paste() {
    if (auto* c = WidgetOf<QComboBox>(this); c && c->lineEdit()) c->lineEdit()->paste();
}
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Passes owner-draw messages on to the DrawItem and MeasureItem virtuals, which derived classes
// override. TRUE marks the message as handled.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ------------------------------------------------------------------ CListBox

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetCount() const {
    auto* l = WidgetOf<QListWidget>(this);
    return l ? l->count() : LB_ERR;
}

// In single selection mode the selected item is asked for, not the current row, because Qt can
// have a current row that is not selected. The other modes report the caret row instead.
int CListBox::GetCurSel() const {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l) return LB_ERR;
    if (l->selectionMode() == QAbstractItemView::SingleSelection) {
        QList<QListWidgetItem*> sel = l->selectedItems();
        return sel.isEmpty() ? LB_ERR : l->row(sel.front());
    }
    return l->currentRow();
}

// Valid in single selection mode only. Any index out of range clears the selection, but just -1
// counts as success and returns 0.
int CListBox::SetCurSel(int nSelect) {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l || l->selectionMode() != QAbstractItemView::SingleSelection) return LB_ERR;
    Quiet q(m_pState);
    if (nSelect < 0 || nSelect >= l->count()) {
        l->clearSelection();
        return nSelect == -1 ? 0 : LB_ERR;
    }
    // ClearAndSelect moves the caret and the selection together.
    l->setCurrentRow(nSelect, QItemSelectionModel::ClearAndSelect);
    return nSelect;
}

int CListBox::GetSel(int nIndex) const {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    return l->item(nIndex)->isSelected() ? 1 : 0;
}

// The counterpart of SetCurSel for lists that are not in single selection mode. Index -1 applies
// the change to every item.
int CListBox::SetSel(int nIndex, BOOL bSelect) {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l || l->selectionMode() == QAbstractItemView::SingleSelection) return LB_ERR;
    Quiet q(m_pState);
    if (nIndex == -1) {
        for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(bSelect != FALSE);
        return 0;
    }
    if (nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    l->item(nIndex)->setSelected(bSelect != FALSE);
    return 0;
}

int CListBox::GetSelCount() const {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l || l->selectionMode() == QAbstractItemView::SingleSelection) return LB_ERR;
    return static_cast<int>(l->selectedItems().size());
}

// Writes the selected indexes in ascending order, at most nMaxItems of them, and returns how many
// were written. rgIndex must have room for that many.
int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l || l->selectionMode() == QAbstractItemView::SingleSelection) return LB_ERR;
    int n = 0;
    for (int i = 0; i < l->count() && n < nMaxItems; ++i)
        if (l->item(i)->isSelected()) rgIndex[n++] = i;
    return n;
}

// The range is inclusive and is cut to the items that exist: -3 to 20 on ten items covers 0 to 9.
// If the first index is above the last, nothing changes and the result is still 0.
int CListBox::SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem) {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l || l->selectionMode() == QAbstractItemView::SingleSelection) return LB_ERR;
    Quiet q(m_pState);
    for (int i = std::max(0, nFirstItem); i <= nLastItem && i < l->count(); ++i) l->item(i)->setSelected(bSelect != FALSE);
    return 0;
}

int CListBox::GetCaretIndex() const {
    auto* l = WidgetOf<QListWidget>(this);
    return l ? l->currentRow() : LB_ERR;
}

int CListBox::SetCaretIndex(int nIndex, BOOL) {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    Quiet q(m_pState);
    // NoUpdate moves the caret without touching the selection.
    l->setCurrentRow(nIndex, QItemSelectionModel::NoUpdate);
    return 0;
}

// Unlike the combo box version this sets no item data. GetItemData still returns 0 for such an
// item, because an unset QVariant converts to 0.
int CListBox::AddString(LPCTSTR lpszItem) {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l) return LB_ERR;
    Quiet q(m_pState);
    int at = l->count();
    if (m_pState->style & LBS_SORT) at = SortedPosition(ItemTexts(l), Qs(lpszItem));
    l->insertItem(at, Qs(lpszItem));
    return at;
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem) {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l) return LB_ERR;
    Quiet q(m_pState);
    int at = nIndex < 0 || nIndex > l->count() ? l->count() : nIndex;
    l->insertItem(at, Qs(lpszItem));
    return at;
}

int CListBox::DeleteString(UINT nIndex) {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l || static_cast<int>(nIndex) >= l->count()) return LB_ERR;
    Quiet q(m_pState);
    // takeItem hands ownership to the caller, so the item would leak without the delete.
    delete l->takeItem(static_cast<int>(nIndex));
    return l->count();
}

void CListBox::ResetContent() {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l) return;
    Quiet q(m_pState);
    l->clear();
}

// Same contract as the combo box's GetLBText: the buffer needs GetTextLen plus 1 characters, and
// null asks for the length alone.
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    CString s = Cs(l->item(nIndex)->text());
    if (lpszBuffer) std::memcpy(lpszBuffer, s.GetString(), static_cast<size_t>(s.GetLength()) + 1);
    return s.GetLength();
}

void CListBox::GetText(int nIndex, CString& rString) const {
    auto* l = WidgetOf<QListWidget>(this);
    rString = l && nIndex >= 0 && nIndex < l->count() ? Cs(l->item(nIndex)->text()) : CString();
}

int CListBox::GetTextLen(int nIndex) const {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    return Cs(l->item(nIndex)->text()).GetLength();
}

int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l) return LB_ERR;
    int i = FindPrefix(ItemTexts(l), nStartAfter, Qs(lpszItem), false);
    return i < 0 ? LB_ERR : i;
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l) return LB_ERR;
    int i = FindPrefix(ItemTexts(l), nIndexStart, Qs(lpszFind), true);
    return i < 0 ? LB_ERR : i;
}

// Selects through SetCurSel, which does nothing outside single selection mode; the index found is
// returned all the same.
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem) {
    int i = FindString(nStartAfter, lpszItem);
    if (i >= 0) SetCurSel(i);
    return i;
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    l->item(nIndex)->setData(kItemDataRole, QVariant::fromValue<qulonglong>(dwItemData));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return static_cast<DWORD_PTR>(LB_ERR);
    return static_cast<DWORD_PTR>(l->item(nIndex)->data(kItemDataRole).toULongLong());
}

int CListBox::GetTopIndex() const {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l) return LB_ERR;
    // Probes two pixels inside the viewport, so the item drawn at the top left corner is the one
    // found. An empty list has none there and gives 0.
    QListWidgetItem* it = l->itemAt(2, 2);
    return it ? l->row(it) : 0;
}

int CListBox::SetTopIndex(int nIndex) {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    l->scrollToItem(l->item(nIndex), QAbstractItemView::PositionAtTop);
    return 0;
}

// The height of the first item stands for all rows. An empty list has nothing to measure and uses
// the font height plus 2.
int CListBox::GetItemHeight(int) const {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l) return LB_ERR;
    return l->count() > 0 ? l->visualItemRect(l->item(0)).height() : l->fontMetrics().height() + 2;
}

int CListBox::SetItemHeight(int, UINT) { return 0; }

int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
    auto* l = WidgetOf<QListWidget>(this);
    if (!l || nIndex < 0 || nIndex >= l->count() || !lpRect) return LB_ERR;
    QRect r = l->visualItemRect(l->item(nIndex));
    // visualItemRect is relative to the viewport. Adding the viewport's position makes the result
    // relative to the control, which ItemFromPoint reverses with mapFrom.
    r.translate(l->viewport()->pos());
    *lpRect = ToRect(r);
    return 0;
}

// Always gives an index and reports through bOutside whether the point really hit that item. A
// miss returns the last item, or 0 for an empty list.
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    auto* l = WidgetOf<QListWidget>(this);
    bOutside = TRUE;
    if (!l) return 0;
    QPoint vp = l->viewport()->mapFrom(l, QPoint(pt.x, pt.y));
    QListWidgetItem* it = l->itemAt(vp);
    if (it) {
        bOutside = FALSE;
        return static_cast<UINT>(l->row(it));
    }
    return l->count() > 0 ? static_cast<UINT>(l->count() - 1) : 0;
}

void CListBox::SetHorizontalExtent(int) {}
int CListBox::GetHorizontalExtent() const { return 0; }
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ------------------------------------------------------------------ CListCtrl

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

CListCtrl::CListCtrl() = default;
CListCtrl::~CListCtrl() = default;

// The header has no widget of its own here and asks the list it belongs to. Returns -1 when there
// is no list or no widget.
int CHeaderCtrl::GetItemCount() const {
    auto* t = m_list ? WidgetOf<QTableWidget>(m_list) : nullptr;
    return t ? t->columnCount() : -1;
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SysListView32", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Replaces the whole set of extended styles and returns the previous one. To change a single bit,
// callers have to combine it with GetExtendedStyle themselves.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t) return 0;
    auto* d = EnsureData<ListViewData>(m_pState);
    DWORD old = d->exStyle;
    // Must be stored before the loop below, because CellOf reads exStyle when it has to create a
    // missing cell.
    d->exStyle = dwNewStyle;
    t->setShowGrid((dwNewStyle & LVS_EX_GRIDLINES) != 0);
    // The XOR is non-zero only if the check box bit really changed. Setting the style again with
    // the bit still on keeps the existing check marks.
    if ((dwNewStyle ^ old) & LVS_EX_CHECKBOXES) {
        Quiet q(m_pState);
        for (int r = 0; r < t->rowCount(); ++r)
            if (QTableWidgetItem* it = CellOf(t, r, 0, true, m_pState)) {
                if (dwNewStyle & LVS_EX_CHECKBOXES) {
                    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
                    it->setCheckState(Qt::Unchecked);
                    it->setData(kCheckMemoryRole, 0);
                } else {
                    // The flag goes first, so the itemChanged handler ignores the removal of the
                    // check state on the next line. Emptying the role is what makes the box
                    // disappear, since Qt draws one as long as a state is stored.
                    it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
                    it->setData(Qt::CheckStateRole, QVariant());
                }
            }
    }
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const {
    auto* d = DataOf<ListViewData>(m_pState);
    return d ? d->exStyle : 0;
}

COLORREF CListCtrl::SetBkColor(COLORREF cr) {
    if (auto* t = WidgetOf<QTableWidget>(this)) {
        QPalette p = t->palette();
        p.setColor(QPalette::Base, QtColorOf(cr));
        t->setPalette(p);
    }
    return cr;
}

BOOL CListCtrl::SetTextColor(COLORREF cr) {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t) return FALSE;
    QPalette p = t->palette();
    p.setColor(QPalette::Text, QtColorOf(cr));
    t->setPalette(p);
    return TRUE;
}

BOOL CListCtrl::SetTextBkColor(COLORREF) { return WidgetOf<QTableWidget>(this) != nullptr; }

// Packs the arguments into an LVCOLUMN. For width and subitem, -1 means not given: the mask bit
// stays off and the other overload applies its defaults.
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN col{};
    col.mask = LVCF_FMT | LVCF_TEXT;
    col.fmt = nFormat;
    col.pszText = const_cast<LPSTR>(lpszColumnHeading);
    if (nWidth != -1) {
        col.mask |= LVCF_WIDTH;
        col.cx = nWidth;
    }
    if (nSubItem != -1) {
        col.mask |= LVCF_SUBITEM;
        col.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &col);
}

// Inserts a column and returns its real position, which is the end if nCol lies beyond it. Without
// LVCF_WIDTH the column is 50 pixels wide; negative widths become 0.
int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || !pColumn || nCol < 0) return -1;
    Quiet q(m_pState);
    auto* d = EnsureData<ListViewData>(m_pState);
    int at = std::min(nCol, t->columnCount());
    t->insertColumn(at);
    int fmt = (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT;
    if (at == 0) fmt = LVCFMT_LEFT;  // the first column is always left-aligned
    // columnFormats runs parallel to the table's columns, so it shifts together with them. The
    // position is capped at the vector's size to keep the iterator valid if the vector is shorter.
    d->columnFormats.insert(d->columnFormats.begin() + std::min<size_t>(static_cast<size_t>(at), d->columnFormats.size()), fmt);
    auto* head = new QTableWidgetItem((pColumn->mask & LVCF_TEXT) ? Qs(pColumn->pszText) : QString());
    Qt::Alignment a = (fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? Qt::AlignRight
                      : (fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft;
    head->setTextAlignment(a | Qt::AlignVCenter);
    t->setHorizontalHeaderItem(at, head);
    t->setColumnWidth(at, (pColumn->mask & LVCF_WIDTH) ? std::max(0, pColumn->cx) : 50);
    return at;
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    Quiet q(m_pState);
    t->removeColumn(nCol);
    auto* d = EnsureData<ListViewData>(m_pState);
    // Keeps the formats lined up with the remaining columns; otherwise new cells would take the
    // alignment of a neighbour.
    if (nCol < static_cast<int>(d->columnFormats.size())) d->columnFormats.erase(d->columnFormats.begin() + nCol);
    return TRUE;
}

// Fills in the fields that the caller selected in mask and leaves the others alone.
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || !pColumn || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    auto* d = DataOf<ListViewData>(m_pState);
    if (pColumn->mask & LVCF_FMT)
        pColumn->fmt = d && nCol < static_cast<int>(d->columnFormats.size()) ? d->columnFormats[static_cast<size_t>(nCol)] : 0;
    if (pColumn->mask & LVCF_WIDTH) pColumn->cx = t->columnWidth(nCol);
    if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText && pColumn->cchTextMax > 0) {
        QTableWidgetItem* h = t->horizontalHeaderItem(nCol);
        CString s = h ? Cs(h->text()) : CString();
        // One place is kept for the terminator: with cchTextMax 4, "Name" comes back as "Nam".
        int n = std::min(s.GetLength(), pColumn->cchTextMax - 1);
        std::memcpy(pColumn->pszText, s.GetString(), static_cast<size_t>(n));
        pColumn->pszText[n] = 0;
    }
    if (pColumn->mask & LVCF_SUBITEM) pColumn->iSubItem = nCol;
    return TRUE;
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || !pColumn || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    if (pColumn->mask & LVCF_TEXT) {
        QTableWidgetItem* h = t->horizontalHeaderItem(nCol);
        // A column may exist without a header item, so one is created when needed, and the table
        // takes ownership of it.
        if (!h) t->setHorizontalHeaderItem(nCol, h = new QTableWidgetItem);
        h->setText(Qs(pColumn->pszText));
    }
    if (pColumn->mask & LVCF_WIDTH) t->setColumnWidth(nCol, pColumn->cx);
    return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const {
    auto* t = WidgetOf<QTableWidget>(this);
    return t && nCol >= 0 && nCol < t->columnCount() ? t->columnWidth(nCol) : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    // Both constants are negative markers and not widths, so they are sorted out first. Qt's
    // resize considers the header as well as the cells, and one call serves both.
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) t->resizeColumnToContents(nCol);
    else t->setColumnWidth(nCol, cx);
    return TRUE;
}

// Null until the control has its window state. The object returned is a member of the list, so
// callers must not delete it.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() { return m_pState ? &m_header : nullptr; }

int CListCtrl::GetItemCount() const {
    auto* t = WidgetOf<QTableWidget>(this);
    return t ? t->rowCount() : 0;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    LVITEM it{};
    it.mask = LVIF_TEXT;
    it.iItem = nItem;
    it.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(&it);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    LVITEM it{};
    it.mask = LVIF_TEXT | LVIF_IMAGE;
    it.iItem = nItem;
    it.pszText = const_cast<LPSTR>(lpszItem);
    it.iImage = nImage;
    return InsertItem(&it);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
    LVITEM it{};
    it.mask = nMask;
    it.iItem = nItem;
    it.pszText = const_cast<LPSTR>(lpszItem);
    it.state = nState;
    it.stateMask = nStateMask;
    it.iImage = nImage;
    it.lParam = lParam;
    return InsertItem(&it);
}

// Inserts a row and returns its real index, as a position beyond the end becomes an append. The
// other overloads all end up here.
int CListCtrl::InsertItem(const LVITEM* pItem) {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || !pItem || pItem->iItem < 0) return -1;
    int at = std::min(pItem->iItem, t->rowCount());
    {
        Quiet q(m_pState);
        t->insertRow(at);
        QTableWidgetItem* cell = CellOf(t, at, 0, true, m_pState);
        if (pItem->mask & LVIF_TEXT) cell->setText(Qs(pItem->pszText));
        // Written even without LVIF_PARAM, so each new row has a defined value of 0.
        cell->setData(kItemDataRole, QVariant::fromValue<qlonglong>((pItem->mask & LVIF_PARAM) ? pItem->lParam : 0));
    }
    // Runs after the inner block has ended and q is gone, so the selection or check change is not
    // covered by that Quiet object. The row has to exist by then, because SetItemState checks the
    // index.
    if (pItem->mask & LVIF_STATE) SetItemState(at, pItem->state, pItem->stateMask);
    return at;
}

BOOL CListCtrl::DeleteItem(int nItem) {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || nItem < 0 || nItem >= t->rowCount()) return FALSE;
    Quiet q(m_pState);
    t->removeRow(nItem);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t) return FALSE;
    Quiet q(m_pState);
    // Drops the rows but keeps the columns and their headers, which must survive a refill.
    t->setRowCount(0);
    // The mark is a row index and would point at nothing once the list is empty.
    if (auto* d = DataOf<ListViewData>(m_pState)) d->selectionMark = -1;
    return TRUE;
}

// The column must already exist, otherwise the result is FALSE. A missing cell in a valid column
// is created.
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || nItem < 0 || nItem >= t->rowCount() || nSubItem < 0 || nSubItem >= t->columnCount()) return FALSE;
    Quiet q(m_pState);
    CellOf(t, nItem, nSubItem, true, m_pState)->setText(Qs(lpszText));
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || nItem < 0 || nItem >= t->rowCount()) return CString();
    QTableWidgetItem* it = t->item(nItem, nSubItem);
    return it ? Cs(it->text()) : CString();
}

// Cuts the text to nLen - 1 characters, adds the terminator and returns the number copied without
// it. A null buffer or a length of zero or less returns 0 and writes nothing.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
    CString s = GetItemText(nItem, nSubItem);
    if (!lpszText || nLen <= 0) return 0;
    int n = std::min(s.GetLength(), nLen - 1);
    std::memcpy(lpszText, s.GetString(), static_cast<size_t>(n));
    lpszText[n] = 0;
    return n;
}

// Applies the parts named in mask through the single-purpose setters and ignores their results, so
// TRUE says no more than that the row exists. Data and state belong to the whole row; iSubItem
// matters for the text alone.
BOOL CListCtrl::SetItem(const LVITEM* pItem) {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || !pItem || pItem->iItem < 0 || pItem->iItem >= t->rowCount()) return FALSE;
    if (pItem->mask & LVIF_TEXT) SetItemText(pItem->iItem, pItem->iSubItem, pItem->pszText);
    if (pItem->mask & LVIF_PARAM) SetItemData(pItem->iItem, static_cast<DWORD_PTR>(pItem->lParam));
    if (pItem->mask & LVIF_STATE) SetItemState(pItem->iItem, pItem->state, pItem->stateMask);
    return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM* pItem) const {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || !pItem || pItem->iItem < 0 || pItem->iItem >= t->rowCount()) return FALSE;
    if ((pItem->mask & LVIF_TEXT) && pItem->pszText) GetItemText(pItem->iItem, pItem->iSubItem, pItem->pszText, pItem->cchTextMax);
    if (pItem->mask & LVIF_PARAM) pItem->lParam = static_cast<LPARAM>(GetItemData(pItem->iItem));
    if (pItem->mask & LVIF_STATE) pItem->state = GetItemState(pItem->iItem, pItem->stateMask);
    return TRUE;
}

// The value is kept in the column 0 cell, so it moves with the row when SortItems rearranges the
// cells.
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || nItem < 0 || nItem >= t->rowCount()) return FALSE;
    Quiet q(m_pState);
    CellOf(t, nItem, 0, true, m_pState)->setData(kItemDataRole, QVariant::fromValue<qlonglong>(static_cast<qlonglong>(dwData)));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || nItem < 0 || nItem >= t->rowCount()) return 0;
    QTableWidgetItem* it = t->item(nItem, 0);
    return it ? static_cast<DWORD_PTR>(it->data(kItemDataRole).toLongLong()) : 0;
}

// Changes the state bits named in nMask to their values in nState. There is no Quiet object here,
// so the resulting signals reach the handlers set up in CreateListKindWidget just as after user
// input. Index -1 applies the change to every row.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t) return FALSE;
    if (nItem == -1) {
        for (int r = 0; r < t->rowCount(); ++r) SetItemState(r, nState, nMask);
        return TRUE;
    }
    if (nItem < 0 || nItem >= t->rowCount()) return FALSE;
    QItemSelectionModel* sm = t->selectionModel();
    QModelIndex idx = t->model()->index(nItem, 0);
    if (nMask & LVIS_SELECTED) {
        auto flags = QItemSelectionModel::Rows | ((nState & LVIS_SELECTED) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
        // The selection model does not know the view's single selection mode, so the old row has
        // to be cleared explicitly or two rows would be selected.
        if ((nState & LVIS_SELECTED) && t->selectionMode() == QAbstractItemView::SingleSelection)
            flags = QItemSelectionModel::Rows | QItemSelectionModel::ClearAndSelect;
        sm->select(idx, flags);
    }
    // Focus can be given but not taken away: with the bit off in nState nothing happens. NoUpdate
    // keeps the selection as it is.
    if ((nMask & LVIS_FOCUSED) && (nState & LVIS_FOCUSED)) sm->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    if (nMask & LVIS_STATEIMAGEMASK) {
        // The state image index sits from bit 12 upwards: 0x2000 gives 2, which means checked, and
        // anything else unchecks the box.
        UINT image = (nState & LVIS_STATEIMAGEMASK) >> 12;
        if (QTableWidgetItem* it = CellOf(t, nItem, 0, true, m_pState); it && (it->flags() & Qt::ItemIsUserCheckable))
            it->setCheckState(image == 2 ? Qt::Checked : Qt::Unchecked);
    }
    return TRUE;
}

// Builds the full state and returns just the bits in nMask. A row without a check box reports no
// state image at all, which differs from an unchecked one, whose image is 1.
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || nItem < 0 || nItem >= t->rowCount()) return 0;
    UINT s = 0;
    if (t->selectionModel()->isRowSelected(nItem, QModelIndex())) s |= LVIS_SELECTED;
    if (t->currentRow() == nItem) s |= LVIS_FOCUSED;
    if (QTableWidgetItem* it = t->item(nItem, 0); it && (it->flags() & Qt::ItemIsUserCheckable))
        s |= INDEXTOSTATEIMAGEMASK(it->checkState() == Qt::Checked ? 2 : 1);
    return s & nMask;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

BOOL CListCtrl::GetCheck(int nItem) const {
    // Checked is image 2, and 2 - 1 equals 1. Unchecked gives 0. With no check box the unsigned
    // subtraction wraps to a huge number, which also compares as false.
    return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
}

// Looks for the next row after nItem that has every requested property. Pass -1 to begin at row 0;
// with neither flag set it simply returns the following row. It does not wrap around.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t) return -1;
    for (int r = nItem + 1; r < t->rowCount(); ++r) {
        UINT s = GetItemState(r, LVIS_SELECTED | LVIS_FOCUSED);
        if ((nFlags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
        if ((nFlags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
        return r;
    }
    return -1;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    int r = GetNextItem(-1, LVNI_SELECTED);
    // The position is the row plus 1, because row 0 would otherwise equal the null that means no
    // selection.
    return r < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(r + 1));
}

// Returns the row that pos stands for and moves pos to the next selected one; call it only while
// pos is not null. With rows 0 and 3 selected, pos starts at 1, the first call returns 0 and sets
// 4, the second returns 3 and sets null. The search reads the live selection, so changing it
// inside the loop changes what follows.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    int r = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    int next = GetNextItem(r, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(next + 1));
    return r;
}

UINT CListCtrl::GetSelectedCount() const {
    auto* t = WidgetOf<QTableWidget>(this);
    return t ? static_cast<UINT>(t->selectionModel()->selectedRows().size()) : 0;
}

int CListCtrl::GetSelectionMark() const {
    auto* d = DataOf<ListViewData>(m_pState);
    return d ? d->selectionMark : -1;
}

// Stores the index without a range check and returns the previous mark. The selection itself is
// not touched.
int CListCtrl::SetSelectionMark(int iIndex) {
    auto* d = EnsureData<ListViewData>(m_pState);
    int old = d->selectionMark;
    d->selectionMark = iIndex;
    return old;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || nItem < 0 || nItem >= t->rowCount()) return FALSE;
    // scrollToItem needs an item object, so a row that has no cell in column 0 yet gets one.
    t->scrollToItem(CellOf(t, nItem, 0, true, m_pState));
    return TRUE;
}

int CListCtrl::GetTopIndex() const {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t) return 0;
    int r = t->rowAt(0);
    return r < 0 ? 0 : r;
}

int CListCtrl::GetCountPerPage() const {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t) return 0;
    int h = t->verticalHeader()->defaultSectionSize();
    // Integer division counts whole rows: a viewport of 210 pixels with rows of 20 gives 10.
    return h > 0 ? t->viewport()->height() / h : 0;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT) const {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || !lpRect || nItem < 0 || nItem >= t->rowCount()) return FALSE;
    QRect r;
    // Unites the rectangles of all cells, starting from a null rectangle that adds nothing to the
    // result. The translation after it turns viewport coordinates into control coordinates.
    for (int c = 0; c < std::max(1, t->columnCount()); ++c) r = r.united(t->visualRect(t->model()->index(nItem, c)));
    r.translate(t->viewport()->pos());
    *lpRect = ToRect(r);
    return TRUE;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO info{};
    info.pt = pt;
    int r = HitTest(&info);
    if (pFlags) *pFlags = info.flags;
    return r;
}

// Takes a point relative to the control, fills in row, column and flags, and returns the row or
// -1. A point to the right of the last column still counts as a hit on its row, with column 0.
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || !pHitTestInfo) return -1;
    QPoint vp = t->viewport()->mapFrom(t, QPoint(pHitTestInfo->pt.x, pHitTestInfo->pt.y));
    int r = t->rowAt(vp.y());
    pHitTestInfo->iItem = r;
    pHitTestInfo->iSubItem = r >= 0 ? std::max(0, t->columnAt(vp.x())) : 0;
    pHitTestInfo->flags = r >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
    return r;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* pInfo) { return HitTest(pInfo); }

// Sorts the rows with the caller's compare function, which receives the application values of two
// rows and not their indexes. Selection travels with the rows, and rows that compare equal keep
// their order.
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    auto* t = WidgetOf<QTableWidget>(this);
    if (!t || !pfnCompare) return FALSE;
    struct Row {
        std::vector<QTableWidgetItem*> cells;
        LPARAM data;
        bool selected;
    };
    Quiet q(m_pState);
    std::vector<Row> rows;
    for (int r = 0; r < t->rowCount(); ++r) {
        Row row;
        // The selection is recorded per row before anything moves, as the selection model goes by
        // position and not by item.
        row.selected = t->selectionModel()->isRowSelected(r, QModelIndex());
        // takeItem removes the cell and passes ownership to this function until setItem gives it
        // back. The table's cells are therefore empty while pfnCompare runs, and a compare
        // function that reads item text from this list gets empty strings.
        for (int c = 0; c < t->columnCount(); ++c) row.cells.push_back(t->takeItem(r, c));
        row.data = row.cells.empty() || !row.cells[0] ? 0 : static_cast<LPARAM>(row.cells[0]->data(kItemDataRole).toLongLong());
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        return pfnCompare(a.data, b.data, static_cast<LPARAM>(dwData)) < 0;
    });
    // Selection still marks the old positions at this point. It is cleared before the loop selects
    // each remembered row at its new place.
    t->clearSelection();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].cells.size()); ++c)
            if (rows[static_cast<size_t>(r)].cells[static_cast<size_t>(c)]) t->setItem(r, c, rows[static_cast<size_t>(r)].cells[static_cast<size_t>(c)]);
        if (rows[static_cast<size_t>(r)].selected)
            t->selectionModel()->select(t->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return TRUE;
}

BOOL CListCtrl::Update(int) {
    if (auto* t = WidgetOf<QTableWidget>(this)) t->viewport()->update();
    return TRUE;
}

BOOL CListCtrl::RedrawItems(int, int) { return Update(0); }
