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

private:
    std::string m_bytes;
};

// TRUE when both paths name one existing file.
bool IsSameFile(const char* a, const char* b);
// The path without its folder (either separator).
CString FileNameOfPath(const CString& path);
// The file name without folder and extension.
CString FileTitleOfPath(const CString& path);

// Progress callback of the long loops: a position in the caller's range.
using Progress = std::function<void(int)>;

}  // namespace postfile
