/*
 * Holds, in file-wide queues and lists, what a test has lined up for message boxes, common dialogs
 * and modal dialogs, and what was recorded about them. A test fills the queues through the
 * platform::test functions before the dialog opens; the dialog side takes from them through the
 * platform::ui ones, and a take removes the entry. Box answers and scripts are used in the order
 * queued, while a common answer is picked by kind. The records grow until Reset empties them, so
 * tests that share a process call it between them. The state has no lock and is for use from one
 * thread.
 */
#include "HarnessState.h"

#include <QGuiApplication>

#include <deque>

namespace {
using namespace platform::test;

struct BoxAnswer {
    int answer;
    std::function<void()> whileOpen;
};
std::deque<BoxAnswer> g_boxAnswers;
std::vector<MessageBoxRecord> g_boxes;
std::deque<platform::ui::QueuedCommonAnswer> g_common;
std::vector<CommonDialogRecord> g_commonRecords;
struct Script {
    DialogScript fn;
    bool setupOnly;
};
std::deque<Script> g_scripts;
int g_leftOpen = 0;
std::vector<CString> g_unscripted;
std::vector<CString> g_modal;

bool IsFileKind(CommonDialogKind k) { return k == CommonDialogKind::FileOpen || k == CommonDialogKind::FileSave; }

void Queue(platform::ui::QueuedCommonAnswer a) { g_common.push_back(std::move(a)); }
// A new answer has cancel set by default, so the Cancel functions queue it as it is, and a
// function that queues a real choice must clear cancel.
platform::ui::QueuedCommonAnswer Answer(CommonDialogKind kind) {
    platform::ui::QueuedCommonAnswer a;
    a.kind = kind;
    return a;
}
}  // namespace

namespace platform::ui {

bool NonInteractive() {
    return QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QGuiApplication::platformName() == QLatin1String("minimal");
}

bool TakeMessageBoxAnswer(int* answer, std::function<void()>* whileOpen) {
    // With an empty queue the outputs are left untouched, so the caller must look at the result
    // before using them.
    if (g_boxAnswers.empty()) return false;
    *answer = g_boxAnswers.front().answer;
    *whileOpen = std::move(g_boxAnswers.front().whileOpen);
    g_boxAnswers.pop_front();
    return true;
}

void RecordMessageBox(const MessageBoxRecord& rec) { g_boxes.push_back(rec); }

// Takes the oldest answer that fits and leaves the others in place: with Color and then FileOpen
// queued, a FileSave dialog takes the second and Color stays first.
bool TakeCommonAnswer(CommonDialogKind kind, QueuedCommonAnswer* out) {
    for (auto it = g_common.begin(); it != g_common.end(); ++it) {
        bool match = it->kind == kind || (IsFileKind(kind) && IsFileKind(it->kind));
        if (!match) continue;
        *out = *it;
        // The erase makes the iterator invalid, so the answer is copied before it and the loop is
        // left at once.
        g_common.erase(it);
        return true;
    }
    return false;
}

void RecordCommonDialog(const CommonDialogRecord& rec) { g_commonRecords.push_back(rec); }

void QueueCommonAnswer(const QueuedCommonAnswer& answer) { g_common.push_back(answer); }

void ResetFrameHarness();

bool TakeDialogScript(DialogScript* script, bool* setupOnly) {
    if (g_scripts.empty()) return false;
    *script = std::move(g_scripts.front().fn);
    *setupOnly = g_scripts.front().setupOnly;
    g_scripts.pop_front();
    return true;
}

void NoteScriptLeftDialogOpen() { ++g_leftOpen; }

void NoteModalDialog(const CString& name, bool scripted) {
    g_modal.push_back(name);
    if (!scripted) g_unscripted.push_back(name);
}

}  // namespace platform::ui

namespace platform::test {

void QueueMessageBoxAnswer(int answer) { g_boxAnswers.push_back({answer, {}}); }
void QueueMessageBoxAnswer(int answer, std::function<void()> whileOpen) {
    g_boxAnswers.push_back({answer, std::move(whileOpen)});
}
// This is the live list, not a copy: a later record can move its elements and Reset empties it, so
// copy a record that must outlast either.
const std::vector<MessageBoxRecord>& MessageBoxes() { return g_boxes; }

void QueueFileDialogAnswer(const std::vector<std::string>& paths) {
    platform::ui::QueuedCommonAnswer a = Answer(CommonDialogKind::FileOpen);
    a.cancel = false;
    a.paths = paths;
    Queue(a);
}
void QueueFileDialogAnswer(const std::string& path) { QueueFileDialogAnswer(std::vector<std::string>{path}); }
void QueueFileDialogTyping(const std::string& name, std::function<void()> whileOpen) {
    platform::ui::QueuedCommonAnswer a = Answer(CommonDialogKind::FileOpen);
    a.cancel = false;
    a.typed = true;
    a.paths = {name};
    a.whileOpen = std::move(whileOpen);
    Queue(a);
}
void QueueFileDialogCancel() { Queue(Answer(CommonDialogKind::FileOpen)); }
void QueueFolderAnswer(const std::string& folder) {
    platform::ui::QueuedCommonAnswer a = Answer(CommonDialogKind::Folder);
    a.cancel = false;
    a.paths = {folder};
    Queue(a);
}
void QueueFolderCancel() { Queue(Answer(CommonDialogKind::Folder)); }
void QueueColorAnswer(COLORREF color) {
    platform::ui::QueuedCommonAnswer a = Answer(CommonDialogKind::Color);
    a.cancel = false;
    a.color = color;
    Queue(a);
}
void QueueColorCancel() { Queue(Answer(CommonDialogKind::Color)); }
void QueueFontAnswer(const std::string& face, int height, int weight, bool italic) {
    platform::ui::QueuedCommonAnswer a = Answer(CommonDialogKind::Font);
    a.cancel = false;
    a.face = face;
    a.height = height;
    a.weight = weight;
    a.italic = italic;
    Queue(a);
}
void QueueFontCancel() { Queue(Answer(CommonDialogKind::Font)); }
const std::vector<CommonDialogRecord>& CommonDialogs() { return g_commonRecords; }

void QueueDialogScript(DialogScript script) { g_scripts.push_back({std::move(script), false}); }
// Setups share one queue with full scripts, so the order of the calls decides which dialog gets
// which.
void QueueDialogSetup(DialogScript script) { g_scripts.push_back({std::move(script), true}); }
int DialogsLeftOpenByScripts() { return g_leftOpen; }
const std::vector<CString>& UnscriptedDialogs() { return g_unscripted; }
const std::vector<CString>& ModalDialogs() { return g_modal; }

void Reset() {
    // Answers that were not used go too; left in place, the next test's dialogs would take them.
    g_boxAnswers.clear();
    g_boxes.clear();
    g_common.clear();
    g_commonRecords.clear();
    g_scripts.clear();
    g_leftOpen = 0;
    g_unscripted.clear();
    g_modal.clear();
    platform::ui::ResetFrameHarness();
}

}  // namespace platform::test
