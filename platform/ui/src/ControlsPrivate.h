// Inside the controls: the widget classes, per-control data and shared helpers.
#pragma once

#include "ControlHooks.h"
#include "Controls.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

namespace platform::ui {

inline QString Qs(const char* s) { return QString::fromUtf8(s ? s : ""); }
inline QString Qs(const CString& s) { return QString::fromUtf8(s.GetString(), s.GetLength()); }
inline CString Cs(const QString& s) { return CString(s.toUtf8().toStdString()); }

// Changes the layer makes itself do not notify the parent.
class Quiet {
public:
    explicit Quiet(WndState* st) : m_st(st) {
        if (m_st) ++m_st->notifySuppressed;
    }
    ~Quiet() {
        if (m_st) --m_st->notifySuppressed;
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    WndState* m_st;
};

template <class W>
W* WidgetOf(const CWnd* wnd) {
    WndState* st = StateOf(wnd);
    return st ? dynamic_cast<W*>(st->widget.data()) : nullptr;
}

template <class D>
D* DataOf(WndState* st) {
    return st ? static_cast<D*>(st->controlData) : nullptr;
}

template <class D>
D* EnsureData(WndState* st) {
    if (!st->controlData) {
        st->controlData = new D;
        st->freeControlData = [st] {
            delete static_cast<D*>(st->controlData);
            st->controlData = nullptr;
        };
    }
    return static_cast<D*>(st->controlData);
}

struct ButtonData {
    bool pressed = false;
    bool tracking = false;
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
};

struct StaticData {
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
};

struct ComboData {
    int droppedHeight = 0;
    int droppedWidth = 0;
    // Typing into the edit of a closed list leaves no item selected until one is chosen again.
    bool typedAway = false;
};

struct SpinData {
    int lower = 100;
    int upper = 0;
    int pos = 0;
    int base = 10;
    HWND buddy = nullptr;
};

struct ScrollData {
    int pos = 0;
};

struct SliderData {
    UINT pendingCode = TB_THUMBPOSITION;
    int lineSize = 1;
};

struct ProgressData {
    int step = 10;
};

struct ListViewData {
    DWORD exStyle = 0;
    int selectionMark = -1;
    std::vector<int> columnFormats;
};

// Widgets with behaviour of their own beyond Hooked<>.
// The platform's check boxes and radio buttons take a click anywhere in their rectangle.
class CheckWidget : public Hooked<QCheckBox> {
public:
    using Hooked<QCheckBox>::Hooked;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class RadioWidget : public Hooked<QRadioButton> {
public:
    using Hooked<QRadioButton>::Hooked;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class ComboWidget : public Hooked<QComboBox> {
public:
    using Hooked<QComboBox>::Hooked;
    void showPopup() override;
    void hidePopup() override;
};

class SpinWidget : public Hooked<QWidget> {
public:
    SpinWidget(QWidget* parent, bool horizontal);
    QToolButton* up;
    QToolButton* down;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    bool m_horizontal;
};

class TabWidget : public Hooked<QWidget> {
public:
    explicit TabWidget(QWidget* parent, bool bottom);
    QTabBar* bar;
    bool bottom;
    int BarHeight() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Items of owner-drawn combo and list boxes drawn by the parent (WM_DRAWITEM / WM_MEASUREITEM).
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(WndState* st, UINT ctlType, bool variable, QObject* parent)
        : QStyledItemDelegate(parent), m_st(st), m_type(ctlType), m_variable(variable) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void Detach() { m_st = nullptr; }

private:
    WndState* m_st;
    UINT m_type;
    bool m_variable;
    mutable int m_fixedHeight = -1;
};

constexpr int kItemDataRole = Qt::UserRole + 1;
constexpr int kCheckMemoryRole = Qt::UserRole + 2;

// Case-insensitive order of the platform's sorted lists.
int CompareNoCase(const QString& a, const QString& b);
// Index where a sorted list puts a new text.
int SortedPosition(const QStringList& texts, const QString& text);
int FindPrefix(const QStringList& texts, int startAfter, const QString& prefix, bool exact);

// Per-kind creation, defined beside each kind's methods.
QWidget* CreateListKindWidget(WndState* st, QWidget* parent, const CREATESTRUCT& cs);
QWidget* CreateOtherKindWidget(WndState* st, QWidget* parent, const CREATESTRUCT& cs);
bool ListKindDefault(WndState* st, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
bool OtherKindDefault(WndState* st, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
void SpinAttachBuddy(WndState* st, HWND buddy);
QStringList ItemTexts(QWidget* w);

}  // namespace platform::ui
