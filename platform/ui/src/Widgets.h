// Widgets of the layer: every window's widget is a Qt widget class wrapped by Hooked<>, which
// turns its input, focus, geometry and paint events into window messages before (or instead of)
// the widget's own handling.
#pragma once

#include "WndState.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWheelEvent>

namespace platform::ui {

void RouteMouse(QWidget* w, WndState* st, QMouseEvent* e, const Fn& base);
void RouteWheel(QWidget* w, WndState* st, QWheelEvent* e, const Fn& base);
void RouteKey(QWidget* w, WndState* st, QKeyEvent* e, bool press, const Fn& base);
void RouteFocus(QWidget* w, WndState* st, QFocusEvent* e, bool in, const Fn& base);
void RouteResize(QWidget* w, WndState* st, QResizeEvent* e, const Fn& base);
void RouteMove(QWidget* w, WndState* st, QMoveEvent* e, const Fn& base);
void RouteClose(QWidget* w, WndState* st, QCloseEvent* e);
void RoutePaint(QWidget* w, WndState* st, QPaintEvent* e, const Fn& base);
void RouteContextMenu(QWidget* w, WndState* st, QContextMenuEvent* e, const Fn& base);
void RouteLeave(QWidget* w, WndState* st);
// Shows the window's tool tip at the event's point; false when the window has none there.
bool RouteToolTip(QWidget* w, WndState* st, QHelpEvent* e);
// The tip of the tool under a client point of a window (a tool bar with tool tips) and the
// tool's area; false when there is none.
bool ToolTipOf(CWnd* wnd, CPoint point, CString* tip, CRect* area);
void WidgetGone(WidgetHook* hook);

template <class Base>
class Hooked : public Base, public WidgetHook {
public:
    using Base::Base;
    ~Hooked() override { WidgetGone(this); }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (hookState) RouteMouse(this, hookState, e, [&] { Base::mousePressEvent(e); });
        else Base::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (hookState) RouteMouse(this, hookState, e, [&] { Base::mouseReleaseEvent(e); });
        else Base::mouseReleaseEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (hookState) RouteMouse(this, hookState, e, [&] { Base::mouseDoubleClickEvent(e); });
        else Base::mouseDoubleClickEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (hookState) RouteMouse(this, hookState, e, [&] { Base::mouseMoveEvent(e); });
        else Base::mouseMoveEvent(e);
    }
    void wheelEvent(QWheelEvent* e) override {
        if (hookState) RouteWheel(this, hookState, e, [&] { Base::wheelEvent(e); });
        else Base::wheelEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (hookState) RouteKey(this, hookState, e, true, [&] { Base::keyPressEvent(e); });
        else Base::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        if (hookState) RouteKey(this, hookState, e, false, [&] { Base::keyReleaseEvent(e); });
        else Base::keyReleaseEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        if (hookState) RouteFocus(this, hookState, e, true, [&] { Base::focusInEvent(e); });
        else Base::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        if (hookState) RouteFocus(this, hookState, e, false, [&] { Base::focusOutEvent(e); });
        else Base::focusOutEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        if (hookState) RouteResize(this, hookState, e, [&] { Base::resizeEvent(e); });
        else Base::resizeEvent(e);
    }
    void moveEvent(QMoveEvent* e) override {
        if (hookState) RouteMove(this, hookState, e, [&] { Base::moveEvent(e); });
        else Base::moveEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (hookState) RouteClose(this, hookState, e);
        else Base::closeEvent(e);
    }
    void paintEvent(QPaintEvent* e) override {
        if (hookState) RoutePaint(this, hookState, e, [&] { Base::paintEvent(e); });
        else Base::paintEvent(e);
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        if (hookState) RouteContextMenu(this, hookState, e, [&] { Base::contextMenuEvent(e); });
        else Base::contextMenuEvent(e);
    }
    void leaveEvent(QEvent* e) override {
        Base::leaveEvent(e);
        if (hookState) RouteLeave(this, hookState);
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip && hookState && RouteToolTip(this, hookState, static_cast<QHelpEvent*>(e)))
            return true;
        return Base::event(e);
    }
};

// The widget of windows that draw themselves.
class GenericWidget : public Hooked<QWidget> {
public:
    explicit GenericWidget(QWidget* parent = nullptr, Qt::WindowFlags f = {}) : Hooked<QWidget>(parent, f) {}
};

// Outer widget of a window with a border the layer draws (the client widget sits inside it).
// A top-level window with a menu has one too: the menu bar sits above the client widget.
class BorderFrame : public QWidget, public WidgetHook {
public:
    BorderFrame(QWidget* parent, Qt::WindowFlags f, int border);
    int border() const { return m_border; }
    // Space around the client widget: the border on every side and the menu bar on top.
    QMargins margins() const;
    void SetMenuBar(QWidget* bar);
    QWidget* MenuBar() const { return m_menuBar; }
    void Relayout();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int m_border;
    QPointer<QWidget> m_menuBar;
};

}  // namespace platform::ui
