// The program's Chinese resources embedded by the build, and a resource library made current.
#include "ColorPicker.h"
#include "PlatformUi.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

namespace {

class CNumberDlg : public CDialog {
public:
    CNumberDlg() : CDialog(9001) {}
    int m_number = 5;
    void DoDataExchange(CDataExchange* pDX) override {
        // The range check has to follow the exchange of the same control, because on a failure it
        // puts the focus back on the control exchanged last.
        DDX_Text(pDX, 1503, m_number);
        DDV_MinMaxInt(pDX, m_number, 1, 360);
    }
};

TEST(ResourceModules, TheProgramsOwnSetRefusesInChinese) {
    platform::EnsureUiRuntime();
    platform::test::Reset();
    EXPECT_EQ(platform::ResourceParseErrors(nullptr), "");
    CNumberDlg dlg;
    platform::test::QueueMessageBoxAnswer(IDOK);
    platform::test::QueueDialogScript([](platform::test::DialogDriver& d) {
        // 361 is one above the upper limit. Ok is refused and the dialog stays open, so Cancel is
        // what ends it and DoModal returns IDCANCEL.
        d.SetText(1503, "361");
        d.Ok();
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, "请输入一个介于 1 和 360 之间的整数。");
}

TEST(ResourceModules, ALoadedLibraryBecomesTheResourceModule) {
    platform::EnsureUiRuntime();
    platform::test::Reset();
    HMODULE lib = LoadLibrary("AppTestResources.dll");
    ASSERT_NE(lib, nullptr) << "the test resource library is built beside the tests";
    // From here on strings and dialog templates are looked up in the library.
    AfxSetResourceHandle(lib);
    CString s;
    EXPECT_TRUE(s.LoadString(43296));
    EXPECT_EQ(s, "System settings");
    EXPECT_FALSE(s.LoadString(0xF112));  // the class library's texts are only in the program
    // The failed load empties the string and does not leave the earlier text in it.
    EXPECT_EQ(s, "");
    platform::test::QueueDialogScript([](platform::test::DialogDriver& d) {
        CString caption;
        d.Dialog()->GetWindowText(caption);
        EXPECT_EQ(caption, "Colour");
        EXPECT_FALSE(d.Has(1182));
        d.Ok();
    });
    // The number is the one CNumberDlg uses, but the template now comes from the library.
    CDialog dlg(9001);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The program's handle is put back before FreeLibrary, or the current handle would name an
    // unloaded module.
    AfxSetResourceHandle(AfxGetInstanceHandle());
    EXPECT_TRUE(s.LoadString(0xF112));
    FreeLibrary(lib);
}

}  // namespace
