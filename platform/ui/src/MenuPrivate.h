// Inside menus: the record behind a menu handle and the parts of the windows half that show
// menus (the menu bar of a top-level window, pop-ups) and answer them in tests.
#pragma once

#include "Menu.h"
#include "TestHarness.h"
#include "WndState.h"

#include <cstdint>
#include <vector>

class QMenu;

namespace platform::ui {

struct MenuItemRec {
    UINT type = 0;   // MF_SEPARATOR, MF_POPUP, MF_OWNERDRAW, MF_BITMAP, breaks, MF_HELP, MFT_RADIOCHECK
    UINT state = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HILITE, MF_DEFAULT
    UINT id = 0;
    HMENU sub = nullptr;
    CString text;
    ULONG_PTR data = 0;
};

// The menu of a handle when it is alive; null otherwise.
HMENU__* MenuOf(HMENU h);
// Finds an item by command (searching the pop-ups too) or by position.
bool FindMenuItem(HMENU h, UINT item, UINT flags, HMENU* owner, int* index);
// Rebuilds the menu bar of a window from its menu (after SetMenu, DrawMenuBar or a change).
void RebuildMenuBar(WndState* st);
// Schedules the rebuild of every bar that shows the menu or one of its pop-ups.
void MenuChanged(HMENU h);
// Items as the harness reports them.
std::vector<platform::test::ShownMenuItem> DescribeMenu(HMENU h);
// Fills a Qt menu from a menu handle; its pop-ups fill themselves when they open, after their
// owner window got WM_INITMENUPOPUP.
void FillQtMenu(QMenu* menu, HMENU h, HWND owner);
// Modifier keys of the key message being handled (Qt::KeyboardModifiers bits).
int CurrentKeyModifiers();
void InstallKeyStateFilter();

// Harness queues of pop-up menus.
bool TakePopupAnswer(UINT* id, bool* cancel);
void RecordPopupMenu(const platform::test::PopupMenuRecord& rec);

}  // namespace platform::ui

struct HMENU__ {
    static constexpr std::uint32_t kAlive = 0x554E454Du;
    std::uint32_t magic = kAlive;
    bool popup = false;
    std::vector<platform::ui::MenuItemRec> items;
    CMenu* permanent = nullptr;
    CMenu* temporary = nullptr;
};
