// Typed values a dialog must refuse, tried as a user does: each value is typed into a freshly
// opened dialog (or the active page of a property sheet) and OK is pressed; the refusal's message
// must show once (besides any the dialog showed as it opened), the dialog stay open with the focus back on the field, and Cancel then ends it.
#pragma once

#include "GridCtrl.h"
#include "PlatformUi.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace testing_support {

struct Refusal {
    int field;
    const char* typed;
    const char* message;
};

// Types a text into a table cell as a user does (an empty one: Backspace over the cell's text)
// and ends the edit with Enter.
inline void TypeIntoCell(CGridCtrl& grid, int row, int col, const char* text) {
    grid.SetFocus();
    grid.SetFocusCell(row, col);
    grid.EditCell(row, col);
    if (*text) platform::test::TypeText(text);
    else platform::test::KeyPress(VK_BACK);
    platform::test::KeyPress(VK_RETURN);
}

// `open` presets and runs the dialog (its DoModal result is returned).
inline void ExpectRefusals(const char* dialog, const std::function<INT_PTR()>& open,
                           std::initializer_list<Refusal> refusals) {
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(::testing::Message() << dialog << ": " << r.field << " '" << r.typed << "'");
        platform::test::Reset();
        bool stayedOpen = false, focusBack = false, typed = false;
        size_t before = 0;  // boxes the dialog showed as it opened
        platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
            CWnd* host = d.Dialog();
            if (auto* sheet = dynamic_cast<CPropertySheet*>(host)) host = sheet->GetActivePage();
            platform::test::DialogDriver fields(host);
            if (!fields.Has(r.field)) return;
            typed = true;
            before = platform::test::MessageBoxes().size();
            fields.SetText(r.field, r.typed);
            d.Ok();
            stayedOpen = d.Dialog()->IsWindow() && d.Dialog()->IsWindowVisible();
            focusBack = CWnd::GetFocus() == fields.Item(r.field);
            if (stayedOpen) d.Cancel();
        });
        const INT_PTR result = open();
        ASSERT_TRUE(typed) << "no such field";
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(focusBack);
        EXPECT_EQ(result, IDCANCEL);
        const auto& boxes = platform::test::MessageBoxes();
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back().text, CString(r.message));
    }
}

}  // namespace testing_support
