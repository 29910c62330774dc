// Message boxes: queued test answers, the default answer when nobody can answer, or a real box.
#include "MessageBox.h"

#include "App.h"
#include "HarnessState.h"
#include "LayerTexts.h"
#include "ModalLoop.h"
#include "Resources.h"
#include "WndState.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <vector>

using namespace platform::ui;

namespace {

std::vector<int> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int DefaultAnswer(UINT type) {
    std::vector<int> b = ButtonsOf(type);
    size_t idx = (type & MB_DEFMASK) >> 8;
    return b[idx < b.size() ? idx : 0];
}

QMessageBox::StandardButton QtButton(int id) {
    switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

const char* ButtonText(int id) {
    switch (id) {
    case IDOK: return LayerText("确定", "OK");
    case IDCANCEL: return LayerText("取消", "Cancel");
    case IDABORT: return LayerText("中止(&A)", "&Abort");
    case IDRETRY: return LayerText("重试(&R)", "&Retry");
    case IDIGNORE: return LayerText("忽略(&I)", "&Ignore");
    case IDYES: return LayerText("是(&Y)", "&Yes");
    case IDNO: return LayerText("否(&N)", "&No");
    default: return "";
    }
}

// The caption's width in the title bar's bold font, with room for the bar's icon and buttons.
int CaptionWidth(const CString& caption) {
    QFont title = QApplication::font();
    title.setBold(true);
    return QFontMetrics(title).horizontalAdvance(QString::fromUtf8(caption.GetString())) + 140;
}

// The box as it is shown: caption, text, icon and buttons. A short text makes a box narrower than
// its caption, which the window manager then cuts: the box is kept as wide as the caption in the
// title font plus the title bar's buttons.
std::vector<int> PrepareBox(QMessageBox& box, const platform::test::MessageBoxRecord& rec, UINT uType) {
    box.setWindowTitle(QString::fromUtf8(rec.caption.GetString()));
    box.setText(QString::fromUtf8(rec.text.GetString()));
    switch (uType & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    std::vector<int> ids = ButtonsOf(uType);
    for (int id : ids) box.addButton(QtButton(id))->setText(QString::fromUtf8(ButtonText(id)));
    box.setDefaultButton(QtButton(DefaultAnswer(uType)));
    if (ids.size() == 1 || std::find(ids.begin(), ids.end(), IDCANCEL) != ids.end())
        box.setEscapeButton(QtButton(ids.size() == 1 ? ids[0] : IDCANCEL));
    if (uType & (MB_TOPMOST | MB_SYSTEMMODAL)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionWidth(rec.caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return ids;
}

// What a box that is answered without being shown would have looked like.
void Measure(platform::test::MessageBoxRecord& rec, UINT uType) {
    QMessageBox probe;
    PrepareBox(probe, rec, uType);
    rec.width = probe.sizeHint().width();
    rec.captionWidth = CaptionWidth(rec.caption);
    for (int id : ButtonsOf(uType)) rec.buttons.emplace_back(ButtonText(id));
}

}  // namespace

int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    EnsureRuntime();
    // The box takes the clicks: a window holding the mouse gives it up, also when the box is
    // answered without being shown.
    if (::GetCapture()) ReleaseCapture();
    platform::test::MessageBoxRecord rec;
    rec.text = lpText ? lpText : "";
    rec.caption = lpCaption ? lpCaption : "Error";
    rec.type = uType;
    int answer = 0;
    std::function<void()> whileOpen;
    if (TakeMessageBoxAnswer(&answer, &whileOpen)) {
        rec.answer = answer;
        rec.answered = true;
        Measure(rec, uType);
        RecordMessageBox(rec);
        if (whileOpen) whileOpen();
        return answer;
    }
    if (NonInteractive()) {
        rec.answer = DefaultAnswer(uType);
        Measure(rec, uType);
        RecordMessageBox(rec);
        return rec.answer;
    }
    ModalOwner lock(hWnd, false);
    QMessageBox box(lock.Widget());
    const std::vector<int> ids = PrepareBox(box, rec, uType);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (int id : ids)
        if (clicked == box.button(QtButton(id))) return id;
    return ids.size() == 1 ? ids[0] : IDCANCEL;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(lpszText, nType, nIDHelp);
    CWnd* owner = CWnd::GetActiveWindow();
    return MessageBox(owner ? owner->m_hWnd : nullptr, lpszText, "", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    if (!lpszCaption) lpszCaption = AfxGetAppName();
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}
