// Printers: contexts on a named printer (a print queue of the desktop or a PDF file), the print
// jobs on them, the application's printer, and the print dialog.
#include "PrintPrivate.h"

#include "App.h"
#include "ControlsPrivate.h"
#include "DcPrivate.h"
#include "HarnessState.h"
#include "ModalLoop.h"
#include "WndState.h"

#include <QPrintDialog>
#include <QPrinterInfo>

using namespace platform::ui;
using platform::test::CommonDialogKind;
using platform::test::CommonDialogRecord;

namespace {

// Turns a printer name into a device context that draws on a QPrinter, and runs documents on it.
// CreatePrinterDC attaches a PrinterJob to the context, StartDoc starts the job's painter and
// points the context at it, and EndDoc or AbortDoc stops it; ReleaseJob frees the job with the
// context. CPrintDialog settles the printer name and page range, and keeps a context for them in
// m_pd.hDC. The application's printer name and the page layout last accepted in the dialog are
// shared by all of this.
CString g_appPrinter;
QPageLayout g_appLayout;
bool g_appLayoutSet = false;

void ReleaseJob(void* data) {
    auto* job = static_cast<PrinterJob*>(data);
    // An active painter means StartDoc ran without EndDoc or AbortDoc. The abort has to come
    // before end(), which would otherwise finish the job normally.
    if (job->painter.isActive()) {
        // A context deleted in the middle of a job ends it without pages.
        job->printer->abort();
        job->painter.end();
    }
    // The painter is declared after the printer in PrinterJob, so it is destroyed first, while its
    // device still exists.
    delete job;
}

// Configures a printer for a name; false when no such printer exists.
bool Configure(QPrinter* printer, const CString& name) {
    // The name has two forms. "file:/tmp/a.pdf" selects PDF output, and Mid(5) leaves "/tmp/a.pdf"
    // as the path; other names must match a print queue known to the system. Only the second form
    // can fail.
    if (name.Left(5) == "file:") {
        printer->setOutputFormat(QPrinter::PdfFormat);
        CString path = name.Mid(5);
        printer->setOutputFileName(path.IsEmpty() ? QString() : QString::fromStdString(platform::NativePath(path)));
        printer->setResolution(600);
        return true;
    }
    QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromUtf8(name.GetString()));
    if (info.isNull()) return false;
    printer->setPrinterName(info.printerName());
    return true;
}

CString NameOf(const QPrinter& printer) {
    // Gives back the form that Configure reads, so a file chosen in the dialog keeps its "file:"
    // prefix in m_strPrinter.
    if (printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty())
        return CString("file:") + printer.outputFileName().toUtf8().constData();
    return printer.printerName().toUtf8().constData();
}

}  // namespace

namespace platform::ui {

PrinterJob* JobOfDC(HDC h) {
    HDC__* dc = Checked(h);
    // The release function serves as a type mark: only contexts set up by CreatePrinterDC carry
    // ReleaseJob, so only their releaseData may be cast to a PrinterJob.
    if (!dc || dc->kind != DcKind::Printer || dc->releaseDevice != &ReleaseJob) return nullptr;
    return static_cast<PrinterJob*>(dc->releaseData);
}

void DrawThrough(HDC h, QPainter* painter) {
    HDC__* dc = Checked(h);
    if (!dc) return;
    PrinterJob* job = JobOfDC(h);
    // A null painter means going back to the job's own, or to the context's own when there is no
    // job.
    dc->painter = painter ? painter : (job ? &job->painter : &dc->ownPainter);
    dc->externalPainter = true;
    // Read from the painter at this moment, so callers must begin or end the painter before
    // calling here. What was applied to the former painter is forgotten, and the clip is marked as
    // changed for the new one.
    dc->painting = dc->painter->isActive();
    dc->applied = PainterApplied{};
    dc->ClipChanged();
}

}  // namespace platform::ui

namespace platform {

CString DefaultPrinterName() { return QPrinterInfo::defaultPrinterName().toUtf8().constData(); }

CString ApplicationPrinterName() { return g_appPrinter.IsEmpty() ? DefaultPrinterName() : g_appPrinter; }

// Null or an empty name drops the choice, and ApplicationPrinterName falls back to the system's
// default.
void SetApplicationPrinterName(const char* name) { g_appPrinter = name ? name : ""; }

}  // namespace platform

HDC CreatePrinterDC(LPCSTR printerName) {
    EnsureRuntime();
    // Null and empty both mean the application's printer. Without a default printer either, the
    // name stays empty and no context is made.
    CString name = printerName && *printerName ? CString(printerName) : platform::ApplicationPrinterName();
    if (name.IsEmpty()) return nullptr;
    auto* job = new PrinterJob;
    job->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!Configure(job->printer.get(), name)) {
        delete job;
        return nullptr;
    }
    // The layout was chosen for the application's printer, so a context on another printer keeps
    // its own.
    if (g_appLayoutSet && name == platform::ApplicationPrinterName()) job->printer->setPageLayout(g_appLayout);
    job->name = name;
    HDC dc = CreateDeviceDC(DcKind::Printer, job->printer.get(), nullptr, &job->painter);
    HDC__* d = Checked(dc);
    // From here the context owns the job; before this, a failure has to delete it by hand.
    d->releaseDevice = &ReleaseJob;
    d->releaseData = job;
    return dc;
}

CString PrinterNameOfDC(HDC dc) {
    PrinterJob* job = JobOfDC(dc);
    return job ? job->name : CString();
}

int StartDoc(HDC h, const DOCINFO* docInfo) {
    PrinterJob* job = JobOfDC(h);
    // One document at a time: a second StartDoc before EndDoc or AbortDoc fails and leaves the
    // running one alone.
    if (!job || job->painter.isActive()) return SP_ERROR;
    if (docInfo && docInfo->lpszDocName) job->printer->setDocName(QString::fromUtf8(docInfo->lpszDocName));
    // An output path given here replaces the one from the printer name. It must be set before
    // begin(), as the printer's output is fixed once painting starts.
    if (docInfo && docInfo->lpszOutput && *docInfo->lpszOutput)
        job->printer->setOutputFileName(QString::fromStdString(platform::NativePath(docInfo->lpszOutput)));
    if (!job->painter.begin(job->printer.get())) return SP_ERROR;
    job->pages = 0;
    DrawThrough(h, &job->painter);
    return 1;
}

int StartPage(HDC h) {
    PrinterJob* job = JobOfDC(h);
    if (!job || !job->painter.isActive()) return SP_ERROR;
    // begin() has already opened the first page, so newPage() is called only from the second on:
    // three StartPage calls make two page breaks. The page is counted only once it exists.
    if (job->pages > 0 && !job->printer->newPage()) return SP_ERROR;
    ++job->pages;
    return 1;
}

// Only checks that a document is running. The page itself is closed by the next StartPage or by
// EndDoc.
int EndPage(HDC h) {
    PrinterJob* job = JobOfDC(h);
    return job && job->painter.isActive() ? 1 : SP_ERROR;
}

int EndDoc(HDC h) {
    PrinterJob* job = JobOfDC(h);
    if (!job || !job->painter.isActive()) return SP_ERROR;
    bool ok = job->painter.end();
    // Called after end(), so the context is no longer marked as painting. The job stays attached,
    // and StartDoc can be called again.
    DrawThrough(h, &job->painter);
    return ok ? 1 : SP_ERROR;
}

int AbortDoc(HDC h) {
    PrinterJob* job = JobOfDC(h);
    // Succeeds without a running document too; SP_ERROR is only for a context that has no job.
    if (!job) return SP_ERROR;
    if (job->painter.isActive()) {
        job->printer->abort();
        job->painter.end();
    }
    DrawThrough(h, &job->painter);
    return 1;
}

// ------------------------------------------------------------------ CPrintDialog

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_bSetupOnly(bPrintSetupOnly) {
    m_pParentWnd = pParentWnd;
    m_pd.lStructSize = sizeof m_pd;
    // A setup-only dialog does not ask for a context, while a printing one does through
    // PD_RETURNDC, which DoModal and GetDefaults check.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nCopies = 1;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
}

CPrintDialog::~CPrintDialog() = default;

INT_PTR CPrintDialog::DoModal() {
    EnsureRuntime();
    if (m_strPrinter.IsEmpty()) m_strPrinter = platform::ApplicationPrinterName();
    CommonDialogRecord rec;
    rec.kind = CommonDialogKind::Print;
    rec.flags = m_pd.Flags;
    rec.initialName = m_strPrinter;
    QueuedCommonAnswer answer;
    bool ok = false;
    // A queued answer takes the place of the dialog. With no answer queued and no interaction
    // allowed, the result is a cancel recorded as unanswered.
    if (TakeCommonAnswer(CommonDialogKind::Print, &answer)) {
        rec.answered = true;
        if (!answer.cancel && !answer.paths.empty()) {
            m_strPrinter = answer.paths.front().c_str();
            // Page numbers from 1 up select a range, and a missing end page means a single page:
            // from 3 and to 0 gives 3 to 3. A start of 0 clears the range flags.
            if (answer.fromPage > 0) {
                m_pd.Flags = (m_pd.Flags & ~PD_SELECTION) | PD_PAGENUMS;
                m_pd.nFromPage = static_cast<WORD>(answer.fromPage);
                m_pd.nToPage = static_cast<WORD>(answer.toPage > 0 ? answer.toPage : answer.fromPage);
            } else {
                m_pd.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
            }
            ok = true;
        }
    } else if (!NonInteractive()) {
        rec.answered = true;
        QPrinter printer(QPrinter::HighResolution);
        Configure(&printer, m_strPrinter);
        if (g_appLayoutSet) printer.setPageLayout(g_appLayout);
        ModalOwner lock(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, true);
        QPrintDialog dlg(&printer, lock.Widget());
        QAbstractPrintDialog::PrintDialogOptions options = dlg.options();
        if (m_pd.Flags & PD_NOPAGENUMS) options &= ~QAbstractPrintDialog::PrintPageRange;
        if (m_pd.Flags & PD_NOSELECTION) options &= ~QAbstractPrintDialog::PrintSelection;
        dlg.setOptions(options);
        // The upper bound is raised to the minimum if it lies below it, so the dialog gets a valid
        // range.
        if (!(m_pd.Flags & PD_NOPAGENUMS)) dlg.setMinMax(m_pd.nMinPage, std::max(m_pd.nMinPage, m_pd.nMaxPage));
        if (dlg.exec() == QDialog::Accepted) {
            ok = true;
            m_strPrinter = NameOf(printer);
            if (dlg.printRange() == QAbstractPrintDialog::PageRange && printer.fromPage() > 0) {
                m_pd.Flags |= PD_PAGENUMS;
                m_pd.nFromPage = static_cast<WORD>(printer.fromPage());
                m_pd.nToPage = static_cast<WORD>(printer.toPage());
            } else {
                m_pd.Flags &= ~PD_PAGENUMS;
            }
            m_pd.nCopies = static_cast<WORD>(std::max(1, printer.copyCount()));
            // Kept only on acceptance; CreatePrinterDC applies it to later contexts on the
            // application's printer.
            g_appLayout = printer.pageLayout();
            g_appLayoutSet = true;
        }
    }
    rec.accepted = ok;
    RecordCommonDialog(rec);
    // Acceptance does not promise a context: IDOK is returned even when none could be made, so
    // callers check m_pd.hDC, as DoPreparePrinting does.
    if (ok && (m_pd.Flags & (PD_RETURNDC | PD_RETURNIC))) CreatePrinterDC();
    return ok ? IDOK : IDCANCEL;
}

// Settles on the application's printer without showing a dialog; FALSE means no printer name, or
// that a requested context could not be made.
BOOL CPrintDialog::GetDefaults() {
    m_strPrinter = platform::ApplicationPrinterName();
    if (m_strPrinter.IsEmpty()) return FALSE;
    if (m_pd.Flags & (PD_RETURNDC | PD_RETURNIC)) return CreatePrinterDC() != nullptr;
    return TRUE;
}

HDC CPrintDialog::GetPrinterDC() const { return m_pd.hDC; }

HDC CPrintDialog::CreatePrinterDC() {
    // The former context is deleted first, so the dialog holds at most one. If the new one fails,
    // hDC is left null.
    if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
    m_pd.hDC = ::CreatePrinterDC(m_strPrinter.IsEmpty() ? nullptr : m_strPrinter.GetString());
    return m_pd.hDC;
}

// ------------------------------------------------------------------ CPrintInfo

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)) {
    SetMinPage(1);
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo() {
    // The dialog's destructor does not delete the context, so it is deleted here, before the
    // dialog that holds its handle.
    if (m_pPD && m_pPD->m_pd.hDC) {
        ::DeleteDC(m_pPD->m_pd.hDC);
        m_pPD->m_pd.hDC = nullptr;
    }
    delete m_pPD;
}
