// The menu bar worked with the keyboard as a user works it: Alt and a menu's letter open that
// menu with its first item highlighted, the arrows move the highlight, Return chooses the
// highlighted item and Escape closes the menu. Keys go through the toolkit's own routing (its
// shortcuts, the open pop-up taking the keys), in both languages.
#include "ProgramSandbox.h"

#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "MainFrm.h"
#include "RealTimeState.h"
#include "SurveyModes.h"
#include "TaskNewPage.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

class MenuKeysTest : public ::testing::TestWithParam<bool> {
protected:
    testing_support::TempDir m_dir;
    std::string m_program;
    CMainFrame* m_frame = nullptr;

    void SetUp() override {
        m_program = shell_test::EnterProgramSandbox(m_dir);
        const std::string ini = m_program + "Quorvane.ini";
        WritePrivateProfileString("Global Setting", "Start", "0", ini.c_str());
        WritePrivateProfileString("Day Tips", "Startup", "0", ini.c_str());
        WritePrivateProfileString("MainApp", "Language", GetParam() ? "1" : "0", ini.c_str());
        ASSERT_TRUE(theApp.InitInstance());
        m_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
        m_frame->ShowWindow(SW_SHOW);
        m_frame->SetActiveWindow();
        if (CView* view = m_frame->GetActiveView()) view->SetFocus();
        platform::test::Pump(20);
    }

    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        shell_test::LeaveProgramSandbox();
        theApp.m_nLanguage = 0;
        AfxSetResourceHandle(AfxGetInstanceHandle());
    }

    // One key pressed and released where the window system would deliver it.
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), key, mods);
        platform::test::Pump();
    }

    static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
};

// The letter after '&' in a menu text, upper case; 0 when it has none.
QChar Mnemonic(const QString& text) {
    const int at = text.indexOf('&');
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toUpper() : QChar();
}

// The item the highlight starts on: the first that can be chosen.
QAction* FirstItem(QMenu* menu) {
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled()) return a;
    return nullptr;
}

TEST_P(MenuKeysTest, AltAndTheLetterOpenTheMenuReturnChoosesTheHighlightedItem) {
    // Alt+F opens the project menu with its first item highlighted; Return chooses it: the new
    // project wizard.
    Key(Qt::Key_F, Qt::AltModifier);
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Mnemonic(menu->title()), QChar('F'));
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->data().toUInt(), static_cast<uint>(ID_FILE_NEW));
    bool wizard = false;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        wizard = d.Has(CTaskNewPage::IDC_PROJECT_NAME);
        d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "Keys");
        d.SetText(CTaskNewPage::IDC_SAVE_PATH, m_dir.dir().c_str());
        d.Ok();
    });
    Key(Qt::Key_Return);
    EXPECT_TRUE(wizard);
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
    ASSERT_TRUE(m_frame->m_bProjectOpen);

    // Down moves the highlight, Up moves it back, Escape closes the menu; Down and Return choose
    // the second item: the open-project file dialog.
    Key(Qt::Key_F, Qt::AltModifier);
    menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    Key(Qt::Key_Down);
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->data().toUInt(), static_cast<uint>(ID_FILE_OPEN));
    Key(Qt::Key_Up);
    EXPECT_EQ(menu->activeAction()->data().toUInt(), static_cast<uint>(ID_FILE_NEW));
    Key(Qt::Key_Escape);
    EXPECT_EQ(OpenMenu(), nullptr);
    Key(Qt::Key_F, Qt::AltModifier);
    Key(Qt::Key_Down);
    platform::test::QueueFileDialogCancel();
    Key(Qt::Key_Return);
    ASSERT_EQ(platform::test::CommonDialogs().size(), 1u);
    EXPECT_EQ(platform::test::CommonDialogs()[0].kind, platform::test::CommonDialogKind::FileOpen);
    EXPECT_TRUE(platform::test::MessageBoxes().empty());

    // Every menu of the bar with a letter opens with Alt and that letter, its first item that can
    // be chosen highlighted, and closes with Escape.
    QMenuBar* bar = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = top->isVisible() ? top->findChild<QMenuBar*>() : nullptr) bar = found;
    ASSERT_NE(bar, nullptr);
    int lettered = 0;
    for (QAction* top : bar->actions()) {
        const QChar letter = Mnemonic(top->text());
        if (!top->menu() || letter.isNull()) continue;
        ++lettered;
        Key(static_cast<Qt::Key>(Qt::Key_A + (letter.unicode() - 'A')), Qt::AltModifier);
        menu = OpenMenu();
        ASSERT_EQ(menu, top->menu()) << top->text().toStdString();
        EXPECT_EQ(menu->activeAction(), FirstItem(menu)) << top->text().toStdString();
        Key(Qt::Key_Escape);
        EXPECT_EQ(OpenMenu(), nullptr) << top->text().toStdString();
    }
    EXPECT_EQ(lettered, 8);

    // The menus without a letter (data processing, help) are reached with the arrows: Left from
    // the first menu goes round to the last.
    const QList<QAction*> tops = bar->actions();
    ASSERT_GE(tops.size(), 2);
    Key(Qt::Key_F, Qt::AltModifier);
    Key(Qt::Key_Left);
    EXPECT_EQ(OpenMenu(), tops.back()->menu());
    Key(Qt::Key_Left);
    EXPECT_EQ(OpenMenu(), tops[tops.size() - 2]->menu());
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    EXPECT_EQ(OpenMenu(), nullptr);
}

TEST_P(MenuKeysTest, AMenuClosedWithoutAChoiceGivesTheKeysBackToTheChart) {
    // A project in measurement mode: F1 opens the line-name dialog.
    QueueDialogScript([&](DialogDriver& d) {
        d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "Keys");
        d.SetText(CTaskNewPage::IDC_SAVE_PATH, m_dir.dir().c_str());
        d.Ok();
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_NEW));
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdModeMeasure));
    m_frame->GetActiveView()->SetFocus();
    const auto f1Asks = [] {
        // Kept by the script: one that F1 did not use runs at a later dialog.
        auto asked = std::make_shared<bool>(false);
        QueueDialogScript([asked](DialogDriver& d) {
            *asked = d.Has(IDC_SURY_NAME);
            d.Cancel();
        });
        Key(Qt::Key_F1);
        const bool answer = *asked;
        *asked = false;
        return answer;
    };
    ASSERT_TRUE(f1Asks());

    // The work mode menu opened with Alt+W and closed with Escape.
    Key(Qt::Key_W, Qt::AltModifier);
    ASSERT_NE(OpenMenu(), nullptr);
    Key(Qt::Key_Escape);
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_TRUE(f1Asks()) << "F1 lost after a menu closed with Escape";

    // Opened with a click on its title and closed with a second click there.
    QMenuBar* bar = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = top->isVisible() ? top->findChild<QMenuBar*>() : nullptr) bar = found;
    ASSERT_NE(bar, nullptr);
    QAction* work = nullptr;
    for (QAction* a : bar->actions())
        if (Mnemonic(a->text()) == QChar('W')) work = a;
    ASSERT_NE(work, nullptr);
    const QPoint title = bar->actionGeometry(work).center();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, title);
    platform::test::Pump();
    ASSERT_EQ(OpenMenu(), work->menu());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, title);
    platform::test::Pump();
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_TRUE(f1Asks()) << "F1 lost after a menu closed with a second click on its title";

    // And the keys that work the menus still do: Alt+W and Return choose measurement mode.
    Key(Qt::Key_W, Qt::AltModifier);
    ASSERT_NE(OpenMenu(), nullptr);
    Key(Qt::Key_Return);
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(g_nWorkMode, SurveyModes::kMeasure);
    EXPECT_TRUE(f1Asks());
    g_nWorkMode = 0;
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuKeysTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Chinese"; });

}  // namespace
