// Raw print jobs: bytes handed to a printer as they are, for printers driven by their own
// command language. A printer named "file:PATH" appends each job's bytes to the file PATH; any
// other name is a print queue of the desktop's spooler, which gets each job in raw mode.
// Include directly; not part of the umbrella header.
#pragma once

#include "Types.h"

struct DOC_INFO_1 {
    LPCSTR pDocName;
    LPCSTR pOutputFile;  // ignored
    LPCSTR pDatatype;    // "RAW"; other data types are refused
};
using DOC_INFO_1A = DOC_INFO_1;

// FALSE when the name is empty or no queue of that name exists.
BOOL OpenPrinter(LPCSTR printerName, HANDLE* printer, void* defaults);
inline BOOL OpenPrinterA(LPCSTR printerName, HANDLE* printer, void* defaults) {
    return OpenPrinter(printerName, printer, defaults);
}
BOOL ClosePrinter(HANDLE printer);
// Level 1 only; the job's number, 0 when it cannot start (a job already open, a bad handle).
DWORD StartDocPrinter(HANDLE printer, DWORD level, const BYTE* docInfo);
inline DWORD StartDocPrinterA(HANDLE printer, DWORD level, const BYTE* docInfo) {
    return StartDocPrinter(printer, level, docInfo);
}
BOOL StartPagePrinter(HANDLE printer);
BOOL WritePrinter(HANDLE printer, const void* buffer, DWORD count, DWORD* written);
BOOL EndPagePrinter(HANDLE printer);
// Hands the job to the printer; FALSE when the file or the queue does not take it.
BOOL EndDocPrinter(HANDLE printer);
