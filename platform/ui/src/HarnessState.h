// Queued answers of the test harness, taken by the message boxes and common dialogs.
#pragma once

#include "TestHarness.h"

namespace platform::ui {

// No person can answer: the offscreen platform (tests) never waits on a dialog of its own.
bool NonInteractive();

// The next queued answer, and what runs while that box is open (may be empty).
bool TakeMessageBoxAnswer(int* answer, std::function<void()>* whileOpen);
void RecordMessageBox(const platform::test::MessageBoxRecord& rec);

struct QueuedCommonAnswer {
    platform::test::CommonDialogKind kind = platform::test::CommonDialogKind::FileOpen;
    bool cancel = true;
    std::vector<std::string> paths;
    bool typed = false;  // file dialogs: paths[0] is typed into the toolkit's own dialog
    std::function<void()> whileOpen;  // typed file dialogs: runs first, with the dialog up
    COLORREF color = 0;
    std::string face;
    int height = 0;
    int weight = 400;
    bool italic = false;
    int fromPage = 0;  // print dialogs: the page range (0: all pages)
    int toPage = 0;
};
// The next queued answer for a dialog of the kind (file open and save share one queue).
bool TakeCommonAnswer(platform::test::CommonDialogKind kind, QueuedCommonAnswer* out);
void QueueCommonAnswer(const QueuedCommonAnswer& answer);
void RecordCommonDialog(const platform::test::CommonDialogRecord& rec);

bool TakeDialogScript(platform::test::DialogScript* script, bool* setupOnly);
void NoteScriptLeftDialogOpen();
void NoteModalDialog(const CString& name, bool scripted);

}  // namespace platform::ui
