// Line-oriented text files of the post-processing tools: reading lines as the tools' readers do,
// writing a whole output at once, and path pieces for output names.
#pragma once

#include "PlatformCore.h"

#include <functional>
#include <string>
#include <vector>

namespace postfile {

// One line of a text file and the byte offset just past its line end.
struct TextLine {
    CString text;
    ULONGLONG end = 0;
};

// Every line of the file, without its line end: LF or CR LF, a CR left at the end of a line's
// text is dropped. A final line without LF still counts; an empty file gives no line.
// FALSE when the file cannot be read.
bool ReadTextLines(const char* path, std::vector<TextLine>& lines, ULONGLONG* length = nullptr);
bool ReadTextLines(const char* path, std::vector<CString>& lines);

// Collects an output file's lines, each ended by CR LF, and writes them in one step so that a
// failure never leaves a half-written file.
class TextWriter {
public:
    void WriteLine(const CString& line);
    bool Commit(const char* path) const;
    const std::string& Bytes() const { return m_bytes; }
    int LineCount() const { return m_lines; }

private:
    std::string m_bytes;
    int m_lines = 0;
};

// Why a file job wrote nothing.
enum class FileFault {
    None,
    NoPath,        // no input or no output path was given
    SameFile,      // the output names the input: writing it would destroy the input
    CannotRead,    // the input cannot be read
    CannotWrite,   // the output cannot be written
    CannotBackup,  // the copy of the original cannot be written (in-place rewrites)
    NoRecords,     // the input holds no record the job works on: nothing to change
};

// What one file job did: the lines written and how many of them the job changed, or why it wrote
// nothing. True when the output was written.
struct FileOutcome {
    FileFault fault = FileFault::None;
    int lines = 0;    // lines written
    int changed = 0;  // records the job changed (corrected, shifted, given a level ...)
    int dropped = 0;  // input lines left out of the output
    int unsounded = 0;  // fix lines left out because their "E" marks the depth as no sounding of their moment
    explicit operator bool() const { return fault == FileFault::None; }
    static FileOutcome Failed(FileFault why) {
        FileOutcome r;
        r.fault = why;
        return r;
    }
};

// The lines of the input of a job that writes another file: NoPath without both paths, SameFile
// when the output names the input (writing it would destroy the input), CannotRead; None when the
// job can go on.
FileFault ReadJobInput(const char* input, const char* output, std::vector<TextLine>& lines,
                       ULONGLONG* length = nullptr);

// TRUE when both paths name one existing file.
bool IsSameFile(const char* a, const char* b);
// The path without its folder (either separator).
CString FileNameOfPath(const CString& path);
// The file name without folder and extension.
CString FileTitleOfPath(const CString& path);

// Progress callback of the long loops: a position in the caller's range.
using Progress = std::function<void(int)>;

}  // namespace postfile
