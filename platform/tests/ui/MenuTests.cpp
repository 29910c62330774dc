// Menus of a frame: commands routed view, document, frame, application; update handlers that
// enable and check items; pop-ups added at run time; context menus; accelerators.
#include "FrameTestApp.h"

#include <gtest/gtest.h>

namespace frame_test {
namespace {

using platform::test::ChooseMenuItem;
using platform::test::OpenMenuBarPopup;
using platform::test::ShownMenuItem;

const ShownMenuItem* Find(const std::vector<ShownMenuItem>& items, UINT id) {
    for (const auto& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

TEST_F(FrameTest, MenuCommandsRouteThroughViewDocumentFrameAndApplication) {
    struct Case {
        UINT id;
        const char* expected;
    };
    // Each target's own command reaches it; one that several handle goes to the first on the way.
    const Case cases[] = {
        {ID_VIEW_CMD, "view:32771"},  {ID_DOC_CMD, "doc:32772"},     {ID_FRAME_CMD, "frame:32773"},
        {ID_APP_CMD, "app:32774"},    {ID_SHARED_CMD, "view:32775"},
    };
    for (const Case& c : cases) {
        Log().clear();
        EXPECT_TRUE(ChooseMenuItem(Frame(), c.id)) << c.id;
        ASSERT_EQ(Log().size(), 1u) << c.id;
        EXPECT_EQ(Log()[0], c.expected);
    }
    // Without the view in front the frame answers the shared command.
    Frame()->SetActiveView(nullptr);
    Log().clear();
    Command(ID_SHARED_CMD);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0], "frame:32775");
}

TEST_F(FrameTest, UpdateHandlersEnableAndCheckMenuItems) {
    auto items = OpenMenuBarPopup(Frame(), 1);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].text, "视图命令");
    ASSERT_NE(Find(items, ID_TOGGLE), nullptr);
    EXPECT_TRUE(Find(items, ID_TOGGLE)->checked);
    EXPECT_TRUE(Find(items, ID_TOGGLE)->enabled);
    EXPECT_FALSE(Find(items, ID_DISABLED)->enabled);   // its handler disables it
    EXPECT_FALSE(Find(items, ID_NO_HANDLER)->enabled); // no command handler anywhere
    EXPECT_TRUE(Find(items, ID_APP_CMD)->enabled);
    // The menu itself holds the states the handlers left.
    CMenu* popup = Frame()->GetMenu()->GetSubMenu(1);
    EXPECT_EQ(popup->GetMenuState(ID_TOGGLE, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_NE(popup->GetMenuState(ID_DISABLED, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // A disabled item cannot be chosen; choosing the toggle flips what its handler shows.
    Log().clear();
    EXPECT_FALSE(ChooseMenuItem(Frame(), ID_DISABLED));
    EXPECT_TRUE(ChooseMenuItem(Frame(), ID_TOGGLE));
    EXPECT_EQ(Log(), std::vector<std::string>{"view:32776"});
    items = OpenMenuBarPopup(Frame(), 1);
    EXPECT_FALSE(Find(items, ID_TOGGLE)->checked);
    // The view menu's check marks follow the bars.
    items = OpenMenuBarPopup(Frame(), 2);
    EXPECT_TRUE(Find(items, ID_VIEW_TOOLBAR)->checked);
    EXPECT_TRUE(Find(items, ID_VIEW_STATUS_BAR)->checked);
}

TEST_F(FrameTest, APopupInsertedAtRunTimeAppearsAndItsCommandArrives) {
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, ID_POPUP_CMD, "新增项");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING | MF_GRAYED, ID_VIEW_CMD, "视图");
    CMenu* bar = Frame()->GetMenu();
    ASSERT_TRUE(bar->InsertMenu(1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), "插入(&I)"));
    Frame()->DrawMenuBar();
    EXPECT_EQ(bar->GetMenuItemCount(), 4u);
    CString text;
    bar->GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, "插入(&I)");
    auto items = OpenMenuBarPopup(Frame(), 1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "新增项");
    EXPECT_TRUE(items[1].separator);
    // The update pass decides enabling: the view handles the command, so it is enabled again.
    EXPECT_TRUE(items[2].enabled);
    Log().clear();
    EXPECT_TRUE(ChooseMenuItem(Frame(), ID_POPUP_CMD));
    EXPECT_EQ(Log(), std::vector<std::string>{"view:32779"});

    // Removed again, its command is gone from the bar.
    HMENU sub = bar->GetSubMenu(1)->m_hMenu;
    ASSERT_TRUE(bar->RemoveMenu(1, MF_BYPOSITION));
    Frame()->DrawMenuBar();
    EXPECT_FALSE(ChooseMenuItem(Frame(), ID_POPUP_CMD));
    EXPECT_TRUE(::DestroyMenu(sub));
    EXPECT_FALSE(::IsMenu(sub));
}

TEST_F(FrameTest, MenuEditingByCommandAndPosition) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemID(0), ID_FILE_NEW);
    // By command the item is found in the pop-ups too.
    EXPECT_TRUE(menu.ModifyMenu(ID_FILE_OPEN, MF_BYCOMMAND | MF_STRING, ID_FILE_OPEN, "Open"));
    CString text;
    file->GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, "Open");
    EXPECT_EQ(menu.CheckMenuItem(ID_FILE_SAVE, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(menu.CheckMenuItem(ID_FILE_SAVE, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(menu.CheckMenuItem(12345, MF_BYCOMMAND | MF_CHECKED), static_cast<UINT>(-1));
    EXPECT_TRUE(menu.DeleteMenu(ID_APP_EXIT, MF_BYCOMMAND));
    EXPECT_EQ(menu.GetMenuState(ID_APP_EXIT, MF_BYCOMMAND), static_cast<UINT>(-1));
    // A pop-up reports its item count in the high byte.
    EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION) >> 8, 10u);
    EXPECT_EQ(menu.GetMenuItemID(1), static_cast<UINT>(-1));
    // Deleting a pop-up item destroys the pop-up; the object of the handle is gone with it.
    HMENU view = menu.GetSubMenu(2)->m_hMenu;
    EXPECT_TRUE(menu.DeleteMenu(2, MF_BYPOSITION));
    EXPECT_FALSE(::IsMenu(view));
    EXPECT_EQ(CMenu::FromHandle(view), nullptr);
}

TEST_F(FrameTest, AContextMenuSendsTheChosenCommandToItsOwner) {
    CRect client;
    View()->GetClientRect(&client);
    POINT at = platform::test::ClientPoint(View(), client.Width() / 2, client.Height() / 2);
    platform::test::QueuePopupMenuAnswer(ID_CONTEXT_A);
    platform::test::MouseClick(at, 1);
    platform::test::Pump();
    EXPECT_EQ(Log(), std::vector<std::string>{"view:32781"});
    ASSERT_EQ(platform::test::PopupMenus().size(), 1u);
    const auto& rec = platform::test::PopupMenus()[0];
    ASSERT_EQ(rec.items.size(), 2u);
    EXPECT_EQ(rec.items[0].text, "甲");
    EXPECT_FALSE(rec.items[1].enabled);
    // A grayed item cannot be chosen, and a dismissed menu sends nothing.
    Log().clear();
    platform::test::QueuePopupMenuAnswer(ID_CONTEXT_B);
    platform::test::MouseClick(at, 1);
    platform::test::MouseClick(at, 1);  // no answer queued: dismissed
    platform::test::Pump();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(platform::test::PopupMenus().size(), 3u);
    EXPECT_FALSE(platform::test::PopupMenus()[2].answered);
}

TEST_F(FrameTest, AcceleratorsTurnKeysIntoCommands) {
    Frame()->ShowWindow(SW_SHOW);
    Frame()->SetActiveWindow();
    platform::test::Pump();
    platform::test::KeyChord(VK_F5, false);
    EXPECT_EQ(Log(), std::vector<std::string>{"view:32780"});
    // Ctrl+N is File New: the modified document asks first.
    Doc()->SetModifiedFlag();
    platform::test::QueueMessageBoxAnswer(IDCANCEL);
    platform::test::KeyChord('N', true);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, "是否保存对 无标题 的更改?");
    // The plain key is not the accelerator.
    platform::test::KeyChord('N', false);
    EXPECT_EQ(platform::test::MessageBoxes().size(), 1u);
}

}  // namespace
}  // namespace frame_test
