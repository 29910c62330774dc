// Menus on the screen: the menu bar of a top-level window (a Qt menu bar above its client
// area), pop-ups that fill themselves when they open, tracked pop-up menus, and the harness's
// ways of working them.
#include "MenuPrivate.h"

#include "HarnessState.h"
#include "Widgets.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <map>

using namespace platform::ui;

namespace {

QString QtText(const CString& s) { return QString::fromUtf8(s.GetString()); }

bool Enabled(const MenuItemRec& it) { return !(it.state & (MF_GRAYED | MF_DISABLED)); }

// What the bar shows of a menu's top level; a rebuild that would show the same is skipped, so an
// open pop-up is not torn down by the state changes of its own items.
QString TopSignature(HMENU h) {
    QString sig;
    HMENU__* m = MenuOf(h);
    // A dead or null handle gives an empty signature.
    if (!m) return sig;
    // The handle is part of the signature because the pop-up handlers capture handles: a different
    // menu with the same titles still has to be built anew.
    sig += QString::number(reinterpret_cast<quintptr>(h), 16);
    // An enabled pop-up "File" with type 16, id 0 and sub-menu handle 5a0 adds "|16:1:0:5a0:File".
    // Check marks and the contents of pop-ups are left out, so changing those alone does not
    // rebuild the bar. The text goes in last, since a later arg() would replace a "%1" inside it.
    for (const MenuItemRec& it : m->items)
        sig += QStringLiteral("|%1:%2:%3:%4:%5")
                   .arg(it.type)
                   .arg(Enabled(it) ? 1 : 0)
                   .arg(it.id)
                   .arg(reinterpret_cast<quintptr>(it.sub), 0, 16)
                   .arg(QtText(it.text));
    return sig;
}

// The signature each window's bar was last built from. Erasing an entry forces the next
// RebuildMenuBar to build.
std::map<HWND, QString>& BuiltSignatures() {
    static std::map<HWND, QString> built;
    return built;
}

// Dispatched at once, not posted, so the program can change the pop-up's items before the caller
// reads them. The high word FALSE says it is not the system menu. Nothing is sent when the owner
// is gone.
void SendInitPopup(HWND owner, HMENU sub, int index) {
    if (WndState* st = StateOf(owner)) Dispatch(st, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(index, FALSE));
}

// Posted so that the command runs from the message loop, after the menu's own signal handling has
// returned. A high word of 0 marks a menu as the source.
void PostCommand(HWND owner, UINT id) { ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// Builds one level only: a sub-menu stays empty until its aboutToShow handler calls Fill for it.
// With postCommands false no action posts WM_COMMAND, at deeper levels too, because the caller
// takes the choice from QMenu::exec.
void Fill(QMenu* qm, HMENU h, HWND owner, bool postCommands) {
    // clear() removes the actions but not the sub-menus, which are children of this menu. They are
    // deleted later, not here, as one of them may still be emitting a signal.
    for (QObject* child : qm->children())
        if (auto* old = qobject_cast<QMenu*>(child)) old->deleteLater();
    qm->clear();
    HMENU__* m = MenuOf(h);
    if (!m) return;
    // The position counts separators too, as WM_INITMENUPOPUP expects.
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItemRec& it = m->items[i];
        if (it.type & MF_SEPARATOR) {
            qm->addSeparator();
        } else if (it.sub) {
            QMenu* sm = qm->addMenu(QtText(it.text));
            sm->setEnabled(Enabled(it));
            HMENU sub = it.sub;
            int index = static_cast<int>(i);
            QPointer<QMenu> guard(sm);
            // The handle and position are captured by value because the item record may move or
            // vanish when the program edits the menu. The guard covers a WM_INITMENUPOPUP handler
            // that gets this pop-up destroyed: it is then not filled.
            QObject::connect(sm, &QMenu::aboutToShow, [guard, sub, index, owner, postCommands] {
                SendInitPopup(owner, sub, index);
                if (guard) Fill(guard, sub, owner, postCommands);
            });
        } else {
            QAction* a = qm->addAction(QtText(it.text));
            // TrackPopupMenu and the harness read the command back from here.
            a->setData(it.id);
            a->setEnabled(Enabled(it));
            // Qt toggles a checkable action when it is triggered. That does not last: the next
            // opening fills the menu again from the item's state.
            if (it.state & MF_CHECKED) {
                a->setCheckable(true);
                a->setChecked(true);
            }
            UINT id = it.id;
            if (postCommands) QObject::connect(a, &QAction::triggered, [owner, id] { PostCommand(owner, id); });
        }
    }
}

// Returns the existing frame, or puts a new one in the place of the window's widget. Null for a
// child window or one without a widget.
BorderFrame* EnsureMenuFrame(WndState* st) {
    if (st->frame) return static_cast<BorderFrame*>(st->frame.data());
    QWidget* w = st->widget;
    if (!w || st->isChild()) return nullptr;
    // The client widget moves into an outer window that also holds the menu bar.
    QRect g = w->geometry();
    // Read before setParent, which hides the widget and makes it an ordinary child without a
    // window state of its own.
    bool visible = w->isVisible();
    bool maximized = w->isMaximized();
    bool minimized = w->isMinimized();
    auto* frame = new BorderFrame(w->parentWidget(), w->windowFlags(), 0);
    frame->hookState = st;
    st->frame = frame;
    frame->setWindowTitle(w->windowTitle());
    frame->setWindowIcon(w->windowIcon());
    frame->setWindowModality(w->windowModality());
    frame->setAcceptDrops(w->acceptDrops());
    frame->setGeometry(g);
    w->setParent(frame);
    // The frame has already copied this setting and takes the drops from now on, so the copy has
    // to come first.
    w->setAcceptDrops(false);
    // setParent hid the widget. Inside a frame that is still hidden this only lets it appear
    // together with the frame.
    w->show();
    if (visible) {
        if (maximized) frame->showMaximized();
        else if (minimized) frame->showMinimized();
        else frame->show();
    }
    return frame;
}

// The widget of each top-level window that last had the keys, menus and menu bars apart.
std::map<QWidget*, QPointer<QWidget>>& KeyHolders() {
    static std::map<QWidget*, QPointer<QWidget>> holders;
    return holders;
}

// Connects once for the whole run. The flag is set only when the application object exists, so a
// call made too early can be repeated.
void WatchKeyHolders() {
    static bool watching = false;
    if (watching || !qApp) return;
    watching = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        // Focus that goes nowhere, to a menu bar or into a menu leaves the entry alone, so it
        // still names the widget that had the keys before the menu opened.
        if (!now || qobject_cast<QMenuBar*>(now) || qobject_cast<QMenu*>(now->window())) return;
        KeyHolders()[now->window()] = now;
    });
}

// A menu of the bar closed. Once no other menu opened in its place and nothing else took the
// keys, they go back to where they were before it opened: the toolkit leaves them with the bar
// after Escape or a second click on the title, where the program's keys (F1, Space) are lost.
void GiveKeysBack(QPointer<QMenuBar> bar, HWND owner) {
    // The zero timer waits until the current event is done: when the user moves from one title to
    // the next, the new pop-up is then already open and the check below stops.
    QTimer::singleShot(0, qApp, [bar, owner] {
        if (!bar || QApplication::activePopupWidget() || QApplication::activeModalWidget()) return;
        QWidget* top = bar->window();
        // The window system may leave the keys with the closed menu's own window.
        QWindow* keys = QGuiApplication::focusWindow();
        bool menuWindow = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (keys && w->windowHandle() == keys && qobject_cast<QMenu*>(w)) menuWindow = true;
        if (keys && keys != top->windowHandle() && !menuWindow) return;  // another window took them
        // Also reached when no window has the keys at all.
        if (keys != top->windowHandle()) top->activateWindow();
        QWidget* focus = QApplication::focusWidget();
        // The keys are already on some other widget of this window, perhaps set by a command:
        // leave them there.
        if (focus && focus != bar.data() && focus->window() == top) return;
        auto held = KeyHolders().find(top);
        // Null when nothing was recorded or the widget has since been deleted; the owner window
        // then takes the focus instead.
        QWidget* before = held != KeyHolders().end() ? held->second.data() : nullptr;
        if (before && before->window() == top && before->isVisible() && before->isEnabled())
            before->setFocus(Qt::OtherFocusReason);
        else if (WndState* st = StateOf(owner); st && st->wnd)
            st->wnd->SetFocus();
    });
}

std::deque<std::pair<bool, UINT>> g_popupAnswers;  // (cancel, id)
std::vector<platform::test::PopupMenuRecord> g_popupRecords;

}  // namespace

namespace platform::ui {

void FillQtMenu(QMenu* menu, HMENU h, HWND owner) { Fill(menu, h, owner, true); }

void RebuildMenuBar(WndState* st) {
    if (!st) return;
    HMENU h = st->menu;
    auto* frame = st->frame ? static_cast<BorderFrame*>(st->frame.data()) : nullptr;
    // Without a live menu the bar is hidden, not deleted, and is used again later. Its signature
    // goes too, so that the same menu coming back is built again.
    if (!MenuOf(h)) {
        BuiltSignatures().erase(st->handle);
        if (frame && frame->MenuBar()) {
            frame->MenuBar()->hide();
            frame->Relayout();
        }
        return;
    }
    QString sig = TopSignature(h);
    auto found = BuiltSignatures().find(st->handle);
    if (found != BuiltSignatures().end() && found->second == sig && frame && frame->MenuBar() &&
        !frame->MenuBar()->isHidden())
        return;
    // Has to be read before EnsureMenuFrame, which sets st->frame.
    const bool freshFrame = !st->frame;
    WatchKeyHolders();
    frame = EnsureMenuFrame(st);
    if (!frame) return;
    auto* bar = qobject_cast<QMenuBar*>(frame->MenuBar());
    if (!bar) {
        bar = new QMenuBar(frame);
        // Keeps the bar inside the frame, where its height is part of the layout, even on
        // platforms with a global menu bar.
        bar->setNativeMenuBar(false);
    }
    for (QObject* child : bar->children())
        if (auto* old = qobject_cast<QMenu*>(child)) old->deleteLater();
    bar->clear();
    HWND owner = st->handle;
    HMENU__* m = MenuOf(h);
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItemRec& it = m->items[i];
        // Skipped on the bar, yet still counted in i: with File, a separator and Help, the index
        // of Help is 2 although it is the second title shown.
        if (it.type & MF_SEPARATOR) continue;
        if (it.sub) {
            QMenu* pm = bar->addMenu(QtText(it.text));
            pm->setEnabled(Enabled(it));
            // BarPopup finds the pop-up by this menu position.
            pm->setProperty("suiteMenuIndex", static_cast<int>(i));
            HMENU sub = it.sub;
            int index = static_cast<int>(i);
            QPointer<QMenu> guard(pm);
            QObject::connect(pm, &QMenu::aboutToShow, [guard, sub, index, owner] {
                SendInitPopup(owner, sub, index);
                if (guard) Fill(guard, sub, owner, true);
            });
            QObject::connect(pm, &QMenu::aboutToHide, [bar = QPointer<QMenuBar>(bar), owner] { GiveKeysBack(bar, owner); });
        } else {
            QAction* a = bar->addAction(QtText(it.text));
            a->setData(it.id);
            a->setEnabled(Enabled(it));
            UINT id = it.id;
            QObject::connect(a, &QAction::triggered, [owner, id] { PostCommand(owner, id); });
        }
    }
    bar->show();
    frame->SetMenuBar(bar);
    // A dialog keeps its template's client size: the window grows by the menu bar.
    // A hidden window gets its resize event only when shown: the client is laid out now, so that
    // bars placed in OnInitDialog see the final client area.
    if (freshFrame && st->className == "#32770" && !frame->isMaximized()) {
        // A dialog frame 200 high with a bar of 22 becomes 222 high. Only a new frame grows;
        // otherwise each rebuild would add the bar's height again.
        frame->resize(frame->width(), frame->height() + bar->sizeHint().height());
        frame->Relayout();
    }
    BuiltSignatures()[st->handle] = sig;
}

// The handle is not used: one deferred pass offers a rebuild to each top-level window with a menu,
// and the signature check skips those that look the same. Many changes in a row cost a single
// pass.
void MenuChanged(HMENU) {
    static bool pending = false;
    if (pending || !qApp) return;
    pending = true;
    QTimer::singleShot(0, qApp, [] {
        // Cleared before the rebuilds, so that a menu change made during them schedules another
        // pass.
        pending = false;
        for (WndState* st : AllWindows())
            if (st->menu && !st->isChild()) RebuildMenuBar(st);
    });
}

// Takes the oldest queued answer. On false the output values are left untouched.
bool TakePopupAnswer(UINT* id, bool* cancel) {
    if (g_popupAnswers.empty()) return false;
    *cancel = g_popupAnswers.front().first;
    *id = g_popupAnswers.front().second;
    g_popupAnswers.pop_front();
    return true;
}

void RecordPopupMenu(const platform::test::PopupMenuRecord& rec) { g_popupRecords.push_back(rec); }

void ResetMenuHarness() {
    g_popupAnswers.clear();
    g_popupRecords.clear();
}

}  // namespace platform::ui

// ------------------------------------------------------------------ menu bars

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
    WndState* st = StateOf(hWnd);
    if (!st || st->isChild()) return FALSE;
    // A null menu is accepted and takes the bar away; a dead handle is refused.
    if (hMenu && !MenuOf(hMenu)) return FALSE;
    st->menu = hMenu;
    // Forces a build even when the same menu is set again. DrawMenuBar keeps the signature and so
    // may do nothing.
    BuiltSignatures().erase(hWnd);
    RebuildMenuBar(st);
    return TRUE;
}

HMENU GetMenu(HWND hWnd) {
    WndState* st = StateOf(hWnd);
    if (!st || !MenuOf(st->menu)) return nullptr;
    return st->menu;
}

BOOL DrawMenuBar(HWND hWnd) {
    WndState* st = StateOf(hWnd);
    if (!st || st->isChild()) return FALSE;
    RebuildMenuBar(st);
    return TRUE;
}

// ------------------------------------------------------------------ tracked pop-ups

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*) {
    if (!MenuOf(hMenu) || !StateOf(hWnd)) return FALSE;
    if (!(uFlags & TPM_NONOTIFY)) SendInitPopup(hWnd, hMenu, 0);
    // The WM_INITMENUPOPUP handler may have destroyed the menu. The items are recorded only after
    // it, so they include its changes.
    if (!MenuOf(hMenu)) return FALSE;
    platform::test::PopupMenuRecord rec;
    rec.items = DescribeMenu(hMenu);
    UINT chosen = 0;
    UINT answerId = 0;
    bool cancel = true;
    // A queued answer wins over a real menu. With no answer and nobody to ask, nothing is shown,
    // chosen stays 0 and the record stays unanswered.
    if (TakePopupAnswer(&answerId, &cancel)) {
        rec.answered = true;
        if (!cancel) {
            HMENU owner = nullptr;
            int index = 0;
            // An answer naming a missing or disabled item counts as choosing nothing.
            if (FindMenuItem(hMenu, answerId, MF_BYCOMMAND, &owner, &index) &&
                Enabled(MenuOf(owner)->items[static_cast<size_t>(index)]))
                chosen = answerId;
        }
    } else if (!NonInteractive()) {
        rec.answered = true;
        QMenu menu;
        Fill(&menu, hMenu, hWnd, false);
        QAction* a = menu.exec(QPoint(x, y));
        if (a && a->isEnabled()) chosen = a->data().toUInt();
    }
    rec.chosen = chosen;
    RecordPopupMenu(rec);
    // If 1005 is chosen, TPM_RETURNCMD returns 1005 and posts nothing; otherwise WM_COMMAND 1005
    // is posted and TRUE returned. A cancelled menu gives 0 in the first case and still TRUE in
    // the second.
    if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen) PostCommand(hWnd, chosen);
    return TRUE;
}

// ------------------------------------------------------------------ harness

namespace platform::test {

namespace {
QMenuBar* BarOf(CWnd* wnd) {
    WndState* st = wnd ? wnd->m_pState : nullptr;
    if (!st || !st->frame) return nullptr;
    return qobject_cast<QMenuBar*>(static_cast<BorderFrame*>(st->frame.data())->MenuBar());
}

QMenu* BarPopup(QMenuBar* bar, int index) {
    for (QAction* a : bar->actions())
        if (QMenu* m = a->menu(); m && m->property("suiteMenuIndex").toInt() == index) return m;
    return nullptr;
}

std::vector<ShownMenuItem> Shown(QMenu* m) {
    std::vector<ShownMenuItem> out;
    for (QAction* a : m->actions()) {
        ShownMenuItem s;
        s.text = a->text().toUtf8().constData();
        s.separator = a->isSeparator();
        s.popup = a->menu() != nullptr;
        s.id = s.popup || s.separator ? 0 : a->data().toUInt();
        s.enabled = a->isEnabled();
        s.checked = a->isChecked();
        out.push_back(s);
    }
    return out;
}

// Opens the pop-ups down to the item with the command; the action when found.
QAction* Reach(QMenu* m, UINT id, int depth) {
    // The depth limit ends the search in a menu that contains itself. A disabled pop-up is not
    // opened, so its commands are not found.
    if (!m || depth > 16 || !m->isEnabled()) return nullptr;
    // Emitting the signal runs the filling handler without showing anything. The actions must be
    // read after it, since filling replaces them.
    emit m->aboutToShow();
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) continue;
        if (a->menu()) {
            if (QAction* found = Reach(a->menu(), id, depth + 1)) return found;
        } else if (a->data().toUInt() == id) {
            return a;
        }
    }
    return nullptr;
}
}  // namespace

std::vector<ShownMenuItem> OpenMenuBarPopup(CWnd* wnd, int index) { return OpenMenuBarPath(wnd, {index}); }

// The first number is a position in the menu, the later ones are positions in the opened pop-up,
// separators included. {1, 3} opens the pop-up at position 1, then the one under its fourth entry,
// and returns what that shows.
std::vector<ShownMenuItem> OpenMenuBarPath(CWnd* wnd, const std::vector<int>& path) {
    // Lets a rebuild scheduled by MenuChanged happen first.
    Pump();
    QMenuBar* bar = BarOf(wnd);
    QMenu* m = bar && !path.empty() ? BarPopup(bar, path[0]) : nullptr;
    for (size_t level = 1; m; ++level) {
        // Each pop-up fills itself as it opens; the next one is taken from what it shows then.
        emit m->aboutToShow();
        if (level == path.size()) return Shown(m);
        const QList<QAction*> actions = m->actions();
        const int at = path[level];
        // A position out of range, or an entry without a pop-up, ends the loop and gives an empty
        // list.
        m = at >= 0 && at < actions.size() ? actions[at]->menu() : nullptr;
    }
    return {};
}

bool ChooseMenuItem(CWnd* wnd, UINT id) {
    Pump();
    QMenuBar* bar = BarOf(wnd);
    if (!bar) return false;
    // Pop-ups are opened in bar order until the command turns up, so their owner gets
    // WM_INITMENUPOPUP on the way; those after the match stay closed.
    for (QAction* top : bar->actions()) {
        QAction* target = nullptr;
        if (top->menu()) target = Reach(top->menu(), id, 0);
        else if (top->data().toUInt() == id) target = top;
        if (!target) continue;
        // The first match decides: if it is disabled, the search does not go on to another item
        // with the same command.
        if (!target->isEnabled()) return false;
        target->trigger();
        // Triggering only posts WM_COMMAND; pumping here lets the program handle it before the
        // call returns.
        Pump();
        return true;
    }
    return false;
}

void QueuePopupMenuAnswer(UINT id) { g_popupAnswers.emplace_back(false, id); }
void QueuePopupMenuCancel() { g_popupAnswers.emplace_back(true, 0); }
const std::vector<PopupMenuRecord>& PopupMenus() { return g_popupRecords; }

}  // namespace platform::test
