// A resource set for the windows half's tests, registered as the test program's own.
#pragma once

#include "Resources.h"

#include <cstring>

namespace ui_test {

// Holds dialogs, a menu and a string as resource script text and registers that text with the
// platform library as the running program's resources. RegisterTestResources wraps the text in a
// ResourceFile, puts it in a set of one and makes that set the current one, so it has to run
// before a test opens one of these dialogs. The #define lines are part of the string: they name
// the numbers for the script, and C++ code that includes this header gets no such constants from
// it. Names such as IDOK and the style flags are not defined in the text, so its reader has to
// know them.
inline const char* kTestScript = R"RC(
#define IDD_DATA        300
#define IDD_CONTROLS    301
#define IDD_MENUDLG     302
#define IDR_TESTMENU    320
#define IDD_PAGE1       310
#define IDD_PAGE2       311
#define IDC_NUMBER      1001
#define IDC_REAL        1002
#define IDC_NAME        1003
#define IDC_SHOW        1004
#define IDC_RADIO_A     1005
#define IDC_RADIO_B     1006
#define IDC_RADIO_C     1007
#define IDC_KIND        1008
#define IDC_LIST        1009
#define IDC_COUNT       1010
#define IDC_UPPER       1011

IDD_DATA DIALOGEX 0, 0, 220, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "数据"
FONT 9, "宋体"
BEGIN
    LTEXT           "数目:",IDC_STATIC,7,12,30,8
    EDITTEXT        IDC_NUMBER,40,10,60,14,ES_AUTOHSCROLL
    EDITTEXT        IDC_REAL,40,28,60,14,ES_AUTOHSCROLL
    EDITTEXT        IDC_NAME,40,46,60,14,ES_AUTOHSCROLL
    EDITTEXT        IDC_COUNT,40,64,60,14,ES_AUTOHSCROLL
    EDITTEXT        IDC_UPPER,40,82,60,14,ES_AUTOHSCROLL
    AUTOCHECKBOX    "显示",IDC_SHOW,7,100,50,10
    AUTORADIOBUTTON "甲",IDC_RADIO_A,110,10,30,10,WS_GROUP
    AUTORADIOBUTTON "乙",IDC_RADIO_B,110,22,30,10
    AUTORADIOBUTTON "丙",IDC_RADIO_C,110,34,30,10
    COMBOBOX        IDC_KIND,110,50,60,60,CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LISTBOX         IDC_LIST,110,70,60,40,LBS_SORT | LBS_NOTIFY | WS_VSCROLL
    DEFPUSHBUTTON   "确定",IDOK,175,10,40,14
    PUSHBUTTON      "取消",IDCANCEL,175,28,40,14
END

IDD_DATA DLGINIT
BEGIN
    IDC_KIND, "点"
    IDC_KIND, "线"
    IDC_KIND, "面"
END

IDD_CONTROLS DIALOGEX 0, 0, 260, 180
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Controls"
FONT 9, "宋体"
BEGIN
    CONTROL         "",1131,"SysListView32",LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,7,7,150,70
    EDITTEXT        1099,165,7,40,14,ES_AUTOHSCROLL | ES_NUMBER
    CONTROL         "",1240,"msctls_updown32",UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS,205,7,10,14
    CONTROL         "",1300,"SysTabControl32",0x0,7,85,150,60
    CONTROL         "",1182,"Button",BS_OWNERDRAW | WS_TABSTOP,165,30,40,20
    LTEXT           "红字",1200,165,60,60,12
    CONTROL         "",1248,"msctls_trackbar32",TBS_AUTOTICKS | WS_TABSTOP,165,80,80,15
    CONTROL         "",1268,"msctls_progress32",WS_BORDER,165,100,80,10
    CONTROL         "",1062,"SysDateTimePick32",DTS_RIGHTALIGN | WS_TABSTOP,165,115,80,14
    COMBOBOX        1290,165,135,60,80,CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1291,100,150,60,80,CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL
    DEFPUSHBUTTON   "OK",IDOK,205,160,50,14
END

IDR_TESTMENU MENU
BEGIN
    POPUP "文件(&F)"
    BEGIN
        MENUITEM "打开",                     40001
    END
END

IDD_MENUDLG DIALOGEX 0, 0, 200, 100
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "带菜单"
MENU IDR_TESTMENU
FONT 9, "宋体"
BEGIN
    PUSHBUTTON      "取消",IDCANCEL,140,80,50,14
END

IDD_PAGE1 DIALOGEX 0, 0, 150, 80
STYLE DS_SETFONT | WS_CHILD | WS_DISABLED | WS_CAPTION
CAPTION "第一页"
FONT 9, "宋体"
BEGIN
    EDITTEXT        IDC_NUMBER,10,10,60,14,ES_AUTOHSCROLL
END

IDD_PAGE2 DIALOGEX 0, 0, 150, 80
STYLE DS_SETFONT | WS_CHILD | WS_DISABLED | WS_CAPTION
CAPTION "第二页"
FONT 9, "宋体"
BEGIN
    AUTOCHECKBOX    "选择",IDC_SHOW,10,10,60,10
END

STRINGTABLE
BEGIN
    43296           "系统设置"
END
)RC";

// May be called by each test that needs the resources. The two statics are built on the first
// call, and later calls register the same set again. Being static, they also outlive the call,
// which matters because the set is built from the address of the file.
inline void RegisterTestResources() {
    // The length is in bytes, without the final zero. The Chinese captions take more than one byte
    // per character, so a character count would cut off the end of the script.
    static platform::ResourceFile file{"test.rc", reinterpret_cast<const unsigned char*>(kTestScript),
                                       std::strlen(kTestScript)};
    // The 1 is the number of files at that address. A second script would need an array here and a
    // count to match.
    static platform::ResourceFileSet set{&file, 1};
    platform::RegisterProgramResources(nullptr);
    platform::RegisterProgramResources(&set);
    // Replaces a resource handle that an earlier test may have set, so that it does not carry over
    // into the lookups of this one.
    AfxSetResourceHandle(nullptr);
}

}  // namespace ui_test
