// The control's about box (dialog 1 of the library): built from the library's own template.
#include "KestromOcxCtrl.h"
#include "KestromOcxRes.h"
#include "ResourceData.h"

namespace {

// The static inside is built on the first call and lives as long as the library, so the pointer
// handed to the dialog stays valid while it is open.
const platform::res::DialogTemplate& AboutTemplate() {
    static const platform::res::DialogTemplate tmpl = [] {
        platform::res::DialogTemplate t;
        t.cx = 186;
        t.cy = 55;
        t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.caption = "关于 Ondrel 控件";
        t.fontFace = "MS Sans Serif";
        t.fontPointSize = 8;
        // Adds the child and visible styles for each item, so the calls below give only what
        // differs. Positions and sizes are in dialog units.
        auto item = [&t](const char* cls, const char* text, int id, DWORD style, int x, int y, int cx, int cy) {
            platform::res::DialogItem i;
            i.className = cls;
            i.text = text;
            i.id = id;
            i.style = style | WS_CHILD | WS_VISIBLE;
            i.x = x;
            i.y = y;
            i.cx = cx;
            i.cy = cy;
            t.items.push_back(i);
        };
        item("STATIC", "", -1, SS_ICON, 10, 10, 20, 20);
        item("STATIC", "Ondrel 控件, 版本 1.00", -1, SS_LEFT | SS_NOPREFIX, 40, 10, 100, 8);
        item("STATIC", "20060921", -1, SS_LEFT, 40, 25, 100, 8);
        // The id IDOK lets CDialog's own handling close the box, so no handler is written here.
        item("BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 145, 7, 32, 14);
        return t;
    }();
    return tmpl;
}

}  // namespace

void CKestromOcxCtrl::AboutBox() {
    CDialog dlgAbout(IDD_ABOUTBOX_KESTROMOCX, this);
    dlgAbout.InitModalIndirect(&AboutTemplate(), this);
    dlgAbout.DoModal();
}
