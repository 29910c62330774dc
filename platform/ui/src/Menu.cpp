// Menu handles and their items, CMenu, and menus loaded from the resource module.
#include "MenuPrivate.h"

#include "ResourceData.h"
#include "Resources.h"

#include <algorithm>
#include <cstring>
#include <set>

using namespace platform::ui;

namespace {

// Each live menu is listed here, which lets MenuOf test a handle before it reads memory that may
// be freed. As a function static the set exists from the first call, even if that comes from a
// global's initialiser.
std::set<HMENU>& AliveMenus() {
    static std::set<HMENU> alive;
    return alive;
}

HMENU NewMenu(bool popup) {
    auto* m = new HMENU__;
    m->popup = popup;
    AliveMenus().insert(m);
    return m;
}

// Callers pass type, state and search bits in one word; these two helpers split it and drop the
// rest. MF_BYPOSITION | MF_POPUP | MF_GRAYED gives the type MF_POPUP and the state MF_GRAYED.
UINT TypeBits(UINT flags) {
    return flags & (MF_SEPARATOR | MF_POPUP | MF_OWNERDRAW | MF_BITMAP | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP |
                    MFT_RADIOCHECK);
}
UINT StateBits(UINT flags) { return flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT); }

// Returns false for a pop-up handle that is not alive. The record is partly overwritten by then,
// so callers fill a local one and store it only on success. data is written only for owner-drawn
// items.
bool FillItem(MenuItemRec* item, UINT flags, UINT_PTR idNew, LPCSTR text) {
    item->type = TypeBits(flags);
    item->state = StateBits(flags);
    item->sub = nullptr;
    item->id = 0;
    if (flags & MF_POPUP) {
        HMENU sub = reinterpret_cast<HMENU>(idNew);
        if (!MenuOf(sub)) return false;
        item->sub = sub;
        MenuOf(sub)->popup = true;
    } else if (!(flags & MF_SEPARATOR)) {
        item->id = static_cast<UINT>(idNew);
    }
    if (flags & MF_OWNERDRAW) {
        item->data = reinterpret_cast<ULONG_PTR>(text);
        item->text.Empty();
    } else if (!(flags & (MF_SEPARATOR | MF_BITMAP))) {
        item->text = text ? text : "";
    } else {
        item->text.Empty();
    }
    return true;
}

HMENU BuildFromResource(const std::vector<platform::res::MenuItem>& items, bool popup) {
    HMENU h = NewMenu(popup);
    for (const auto& it : items) {
        MenuItemRec rec;
        rec.text = it.text;
        rec.type = TypeBits(it.flags) & ~MF_POPUP;
        rec.state = StateBits(it.flags);
        if (it.flags & platform::res::kMenuPopup) {
            rec.type |= MF_POPUP;
            rec.sub = BuildFromResource(it.children, true);
        } else if (it.flags & platform::res::kMenuSeparator) {
            rec.type |= MF_SEPARATOR;
            rec.text.Empty();
        } else {
            rec.id = it.id;
        }
        h->items.push_back(rec);
    }
    return h;
}

// Looks through this level before any sub-menu, so with the same id at both the outer item wins.
// Pop-ups and separators do not match, so a search for id 0 does not land on one.
bool FindByCommand(HMENU h, UINT id, HMENU* owner, int* index, int depth) {
    HMENU__* m = MenuOf(h);
    // The depth limit stops the recursion if a menu contains itself by some path.
    if (!m || depth > 32) return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItemRec& it = m->items[i];
        if (!(it.type & (MF_POPUP | MF_SEPARATOR)) && it.id == id) {
            *owner = h;
            *index = static_cast<int>(i);
            return true;
        }
    }
    for (const MenuItemRec& it : m->items)
        if (it.sub && FindByCommand(it.sub, id, owner, index, depth + 1)) return true;
    return false;
}

void DestroyRec(HMENU h, int depth) {
    HMENU__* m = MenuOf(h);
    if (!m || depth > 32) return;
    // Taken off the list before the sub-menus are visited, so a sub-menu that leads back here
    // finds the handle dead and stops instead of deleting it twice.
    AliveMenus().erase(h);
    for (const MenuItemRec& it : m->items)
        if (it.sub) DestroyRec(it.sub, depth + 1);
    // Windows that show it lose their menu bar.
    for (WndState* st : AllWindows())
        if (st->menu == h) {
            st->menu = nullptr;
            RebuildMenuBar(st);
        }
    // An attached CMenu is not deleted, only told that its menu is gone; otherwise its destructor
    // would try to destroy the menu again.
    if (m->permanent) m->permanent->m_hMenu = nullptr;
    if (m->temporary) {
        // The handle is cleared before the delete because ~CMenu calls DestroyMenu for an object
        // that still has one.
        m->temporary->m_hMenu = nullptr;
        delete m->temporary;
    }
    m->magic = 0;
    delete m;
}

bool IsEnabledState(UINT state) { return !(state & (MF_GRAYED | MF_DISABLED)); }

}  // namespace

namespace platform::ui {

HMENU__* MenuOf(HMENU h) {
    if (!h || !AliveMenus().count(h)) return nullptr;
    return h->magic == HMENU__::kAlive ? h : nullptr;
}

// A position counts only within h, while a command id is also searched for in sub-menus. owner is
// the menu that holds the item, and callers must use index on that one, not on h.
bool FindMenuItem(HMENU h, UINT item, UINT flags, HMENU* owner, int* index) {
    HMENU__* m = MenuOf(h);
    if (!m) return false;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return false;
        *owner = h;
        *index = static_cast<int>(item);
        return true;
    }
    return FindByCommand(h, item, owner, index, 0);
}

std::vector<platform::test::ShownMenuItem> DescribeMenu(HMENU h) {
    std::vector<platform::test::ShownMenuItem> out;
    HMENU__* m = MenuOf(h);
    if (!m) return out;
    for (const MenuItemRec& it : m->items) {
        platform::test::ShownMenuItem s;
        s.text = it.text;
        s.id = it.sub ? 0 : it.id;
        s.separator = (it.type & MF_SEPARATOR) != 0;
        s.popup = it.sub != nullptr;
        s.enabled = IsEnabledState(it.state);
        s.checked = (it.state & MF_CHECKED) != 0;
        out.push_back(s);
    }
    return out;
}

}  // namespace platform::ui

// ------------------------------------------------------------------ handles

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

HMENU LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName) {
    const auto* items = platform::res::FindMenu(hInstance, lpMenuName);
    if (!items) return nullptr;
    return BuildFromResource(*items, false);
}

BOOL DestroyMenu(HMENU hMenu) {
    if (!MenuOf(hMenu)) return FALSE;
    DestroyRec(hMenu, 0);
    return TRUE;
}

BOOL IsMenu(HMENU hMenu) { return MenuOf(hMenu) != nullptr; }

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    return InsertMenu(hMenu, static_cast<UINT>(-1), uFlags | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    HMENU__* m = MenuOf(hMenu);
    if (!m) return FALSE;
    MenuItemRec rec;
    if (!FillItem(&rec, uFlags, uIDNewItem, lpNewItem)) return FALSE;
    HMENU owner = hMenu;
    int index = 0;
    if (uFlags & MF_BYPOSITION) {
        // A position past the end appends: 7 in a menu of 3 items gives index 3, and so does the
        // -1 from AppendMenu. By command, the new item goes in front of the one found, which may
        // be in a sub-menu.
        index = uPosition >= m->items.size() ? static_cast<int>(m->items.size()) : static_cast<int>(uPosition);
    } else if (!FindByCommand(hMenu, uPosition, &owner, &index, 0)) {
        return FALSE;
    }
    auto& items = MenuOf(owner)->items;
    items.insert(items.begin() + index, rec);
    MenuChanged(hMenu);
    return TRUE;
}

BOOL ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    HMENU owner = nullptr;
    int index = 0;
    if (!FindMenuItem(hMenu, uPosition, uFlags, &owner, &index)) return FALSE;
    MenuItemRec& item = MenuOf(owner)->items[static_cast<size_t>(index)];
    // The copy keeps the item's old data when the new flags are not owner-drawn, and leaves the
    // item as it was if FillItem fails.
    MenuItemRec rec = item;
    if (!FillItem(&rec, uFlags, uIDNewItem, lpNewItem)) return FALSE;
    // The pop-up the item opened is destroyed when the item no longer opens it.
    HMENU oldSub = item.sub;
    item = rec;
    // The new record is stored first, so the item no longer refers to the pop-up being destroyed.
    // Passing the same sub-menu again, to change only the text, keeps it alive.
    if (oldSub && oldSub != rec.sub) DestroyMenu(oldSub);
    MenuChanged(hMenu);
    return TRUE;
}

// A sub-menu opened by the item stays alive and is then the caller's to destroy; DeleteMenu
// destroys it too.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    HMENU owner = nullptr;
    int index = 0;
    if (!FindMenuItem(hMenu, uPosition, uFlags, &owner, &index)) return FALSE;
    auto& items = MenuOf(owner)->items;
    items.erase(items.begin() + index);
    MenuChanged(hMenu);
    return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    HMENU owner = nullptr;
    int index = 0;
    if (!FindMenuItem(hMenu, uPosition, uFlags, &owner, &index)) return FALSE;
    // Read before RemoveMenu, which erases the record that holds it.
    HMENU sub = MenuOf(owner)->items[static_cast<size_t>(index)].sub;
    RemoveMenu(hMenu, uPosition, uFlags);
    if (sub) DestroyMenu(sub);
    return TRUE;
}

// uCheck carries both how to find the item and the new state. The result is the old state,
// MF_CHECKED or 0, or -1 as a DWORD when there is no such item.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    HMENU owner = nullptr;
    int index = 0;
    if (!FindMenuItem(hMenu, uIDCheckItem, uCheck, &owner, &index)) return static_cast<DWORD>(-1);
    MenuItemRec& item = MenuOf(owner)->items[static_cast<size_t>(index)];
    DWORD old = item.state & MF_CHECKED;
    item.state = (item.state & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    if (old != (item.state & MF_CHECKED)) MenuChanged(hMenu);
    return old;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    HMENU owner = nullptr;
    int index = 0;
    if (!FindMenuItem(hMenu, uIDEnableItem, uEnable, &owner, &index)) return -1;
    MenuItemRec& item = MenuOf(owner)->items[static_cast<size_t>(index)];
    UINT old = item.state & (MF_GRAYED | MF_DISABLED);
    // MF_ENABLED is 0, so both bits are cleared first and enabling needs no bit of its own.
    item.state = (item.state & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    if (old != (item.state & (MF_GRAYED | MF_DISABLED))) MenuChanged(hMenu);
    return static_cast<BOOL>(old);
}

// Unchecks the items found in the range except idCheck: for 10 to 12 with 11, items 10 and 12 lose
// their mark. If idCheck is not among them, all end unchecked and the result is FALSE.
BOOL CheckMenuRadioItem(HMENU hMenu, UINT idFirst, UINT idLast, UINT idCheck, UINT uFlags) {
    HMENU__* m = MenuOf(hMenu);
    if (!m) return FALSE;
    bool found = false;
    if (uFlags & MF_BYPOSITION) {
        for (UINT i = idFirst; i <= idLast && i < m->items.size(); ++i) {
            MenuItemRec& it = m->items[i];
            bool on = i == idCheck;
            found = found || on;
            it.state = on ? (it.state | MF_CHECKED) : (it.state & ~MF_CHECKED);
            if (on) it.type |= MFT_RADIOCHECK;
        }
    } else {
        for (UINT id = idFirst; id <= idLast; ++id) {
            HMENU owner = nullptr;
            int index = 0;
            if (!FindByCommand(hMenu, id, &owner, &index, 0)) continue;
            MenuItemRec& it = MenuOf(owner)->items[static_cast<size_t>(index)];
            bool on = id == idCheck;
            found = found || on;
            it.state = on ? (it.state | MF_CHECKED) : (it.state & ~MF_CHECKED);
            if (on) it.type |= MFT_RADIOCHECK;
        }
    }
    MenuChanged(hMenu);
    return found ? TRUE : FALSE;
}

int GetMenuItemCount(HMENU hMenu) {
    HMENU__* m = MenuOf(hMenu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
    HMENU__* m = MenuOf(hMenu);
    if (!m || nPos < 0 || static_cast<size_t>(nPos) >= m->items.size()) return static_cast<UINT>(-1);
    const MenuItemRec& it = m->items[static_cast<size_t>(nPos)];
    if (it.sub) return static_cast<UINT>(-1);
    return it.id;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    HMENU owner = nullptr;
    int index = 0;
    if (!FindMenuItem(hMenu, uId, uFlags, &owner, &index)) return static_cast<UINT>(-1);
    const MenuItemRec& it = MenuOf(owner)->items[static_cast<size_t>(index)];
    UINT flags = it.type | it.state;
    if (it.sub) {
        HMENU__* sub = MenuOf(it.sub);
        UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
        // A pop-up's count goes into the second byte, capped at 255, and the flags are cut to the
        // low byte to leave it free: 3 items with MF_POPUP and MF_CHECKED give 0x318.
        return (std::min<UINT>(count, 0xFF) << 8) | (flags & 0xFF) | MF_POPUP;
    }
    return flags;
}

int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
    HMENU owner = nullptr;
    int index = 0;
    if (!FindMenuItem(hMenu, uIDItem, flags, &owner, &index)) {
        if (lpString && cchMax > 0) lpString[0] = 0;
        return 0;
    }
    const CString& text = MenuOf(owner)->items[static_cast<size_t>(index)].text;
    if (!lpString || cchMax <= 0) return text.GetLength();
    // One place is kept for the ending zero: "Open" with cchMax 4 gives "Ope" and returns 3.
    int n = std::min(text.GetLength(), cchMax - 1);
    std::memcpy(lpString, text.GetString(), static_cast<size_t>(n));
    lpString[n] = 0;
    return n;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
    HMENU__* m = MenuOf(hMenu);
    if (!m || nPos < 0 || static_cast<size_t>(nPos) >= m->items.size()) return nullptr;
    HMENU sub = m->items[static_cast<size_t>(nPos)].sub;
    // A sub-menu destroyed by its own handle may still be named in the item; MenuOf turns it into
    // null.
    return MenuOf(sub) ? sub : nullptr;
}

ULONG_PTR GetMenuItemData(HMENU hMenu, UINT uItem, BOOL fByPosition) {
    HMENU owner = nullptr;
    int index = 0;
    if (!FindMenuItem(hMenu, uItem, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND, &owner, &index)) return 0;
    return MenuOf(owner)->items[static_cast<size_t>(index)].data;
}

// ------------------------------------------------------------------ CMenu

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() {
    if (m_hMenu) DestroyMenu();
}

// A menu has at most one temporary object, made on the first call that needs it and used again
// after. The menu owns it and DestroyRec deletes it, so callers must not delete it or keep it
// longer than the menu.
CMenu* CMenu::FromHandle(HMENU hMenu) {
    HMENU__* m = MenuOf(hMenu);
    if (!m) return nullptr;
    if (m->permanent) return m->permanent;
    if (!m->temporary) {
        m->temporary = new CMenu;
        m->temporary->m_hMenu = hMenu;
    }
    return m->temporary;
}

BOOL CMenu::Attach(HMENU hMenu) {
    HMENU__* m = MenuOf(hMenu);
    // Keeps one menu to one object. A null or dead handle also fails here, which is how LoadMenu
    // reports a missing resource.
    if (!m || m_hMenu || m->permanent) return FALSE;
    m_hMenu = hMenu;
    m->permanent = this;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    // The menu forgets this object, so destroying it later does not write to it. The menu itself
    // lives on and is the caller's to destroy.
    if (HMENU__* m = MenuOf(h); m && m->permanent == this) m->permanent = nullptr;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
    // Refused before loading, since Attach would fail afterwards and leave the new menu without an
    // owner.
    if (m_hMenu) return FALSE;
    return Attach(::LoadMenu(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::DestroyMenu() {
    HMENU h = m_hMenu;
    if (!h) return FALSE;
    HMENU__* m = MenuOf(h);
    // Only the object attached to the menu destroys it; a temporary just lets go.
    if (m && m->temporary == this) {
        m_hMenu = nullptr;
        return FALSE;
    }
    BOOL ok = ::DestroyMenu(h);
    m_hMenu = nullptr;
    return ok;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    int n = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    // One more than the length, for the ending zero. An item that is not found gives length 0 and
    // so an empty string.
    std::vector<char> buf(static_cast<size_t>(n) + 1, 0);
    ::GetMenuString(m_hMenu, nIDItem, buf.data(), n + 1, nFlags);
    rString = buf.data();
    return rString.GetLength();
}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
