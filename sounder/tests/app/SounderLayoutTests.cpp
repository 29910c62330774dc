// Every dialog of the program, opened through its command in Chinese and in English: each label
// has room for its text in the dialog's font.
#include "SounderAppFixture.h"

#include "ResourceData.h"
#include "SET.h"
#include "SetDisturb.h"
#include "SetMeasure.h"
#include "SetPlus.h"

#include <functional>
#include <sstream>

namespace {

using platform::test::DialogDriver;

// Room a text needs beside it: the radio or check indicator with its gap, a push button's and a
// group box's margins (pixels).
constexpr int kIndicatorRoom = 21;
constexpr int kButtonMargins = 12;
constexpr int kGroupMargins = 16;

// The labels of a dialog's template whose text is wider than its control leaves room for.
std::string ClippedLabels(CDialog* dialog, const platform::res::DialogTemplate& t) {
    std::ostringstream out;
    CClientDC dc(dialog);
    CFont* old = dc.SelectObject(dialog->GetFont());
    for (const auto& item : t.items) {
        CString text = item.text;
        text.Remove('&');
        if (text.IsEmpty()) continue;
        int room = 0;
        if (item.className.CompareNoCase("STATIC") == 0) {
            if ((item.style & SS_TYPEMASK) > SS_RIGHT) continue;  // pictures, frames
            room = 0;
        } else if (item.className.CompareNoCase("BUTTON") == 0) {
            switch (item.style & BS_TYPEMASK) {
            case BS_PUSHBUTTON:
            case BS_DEFPUSHBUTTON: room = kButtonMargins; break;
            case BS_GROUPBOX: room = kGroupMargins; break;
            default: room = kIndicatorRoom; break;
            }
        } else {
            continue;
        }
        CRect r(item.x, item.y, item.x + item.cx, item.y + item.cy);
        dialog->MapDialogRect(&r);
        const int needed = dc.GetTextExtent(text).cx + room;
        if (needed > r.Width()) out << " \"" << text.GetString() << "\" needs " << needed << " of " << r.Width() << ";";
    }
    dc.SelectObject(old);
    return out.str();
}

class SounderLayoutTest : public SounderAppTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        SounderAppTest::SetUp();
        WritePrivateProfileString("Other", "Language", GetParam() ? "1" : "0", Ini().c_str());
        const CString oldModules = platform::ModuleDir();
        platform::SetModuleDir(SUITE_BIN_DIR);
        StartProgram();
        platform::SetModuleDir(oldModules);
        ASSERT_EQ(m_app->m_hEnglish != nullptr, GetParam() == 1);
    }

    // The dialog's labels against the template it was made from, in the module in use.
    void Check(const char* name, UINT templateId, CWnd* dialog) {
        ASSERT_NE(dialog, nullptr) << name;
        const auto* t = platform::res::FindDialog(m_app->m_hEnglish, MAKEINTRESOURCE(templateId));
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(ClippedLabels(static_cast<CDialog*>(dialog), *t), "") << name;
        ++m_checked;
    }
    void CheckModal(const char* name, UINT templateId, UINT command) {
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            Check(name, templateId, d.Dialog());
            d.Cancel();
        });
        Command(command);
    }

    int m_checked = 0;
};

TEST_P(SounderLayoutTest, EveryLabelOfEveryDialogHasRoomForItsText) {
    Check("monitor", IDD_SEE, g_pSeeDlg);
    Command(ID_SET_PARAM);
    Check("parameters", IDD_SET, g_pSetDlg);
    Command(ID_SET_PLUS);
    Check("gain", IDD_SET_PLUS, g_pPlusDlg);
    Command(ID_SET_MEASURE);
    Check("range", IDD_SET_MEASURE, g_pMeasureDlg);
    Command(ID_SET_DISTURB);
    Check("anti-interference", IDD_SET_DISTURB, Frame()->DisturbDialog());
    CheckModal("draft", IDD_SET_EATWT, ID_SET_EATWATER);
    CheckModal("sound speed", IDD_SET_SPEED, ID_SET_SPEED);
    CheckModal("communication", IDD_SET_COM, ID_SET_COM);
    CheckModal("colours", IDD_COLOR, ID_SET_COLOR);
    CheckModal("about", IDD_ABOUTBOX, ID_APP_ABOUT);
    // The time search opens with a replay.
    const std::string base = m_dir.file("replay");
    WriteRecording(base, 5, 4.0);
    platform::test::QueueFileDialogAnswer(base + ".sd");
    CheckModal("time search", IDD_SEARCH, ID_PLAY_OPEN);
    Command(ID_PLAY_END);
    EXPECT_EQ(m_checked, 11);
}

INSTANTIATE_TEST_SUITE_P(Languages, SounderLayoutTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "English" : "Chinese"; });

}  // namespace
