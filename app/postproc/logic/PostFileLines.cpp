/*
 * Reads a whole text file into memory and cuts it into lines, and collects output lines in a
 * buffer that goes to disk in one commit. ReadJobInput puts path checks before the read, so that a
 * job whose output names its own input stops early.
 */
#include "PostFileLines.h"


#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace postfile {

bool ReadTextLines(const char* path, std::vector<TextLine>& lines, ULONGLONG* length) {
    lines.clear();
    std::string bytes;
    if (!path || !*path || !platform::ReadWholeFile(path, bytes)) return false;
    if (length) *length = bytes.size();
    size_t start = 0;
    while (start < bytes.size()) {
        // The end offset counts the line-end bytes that the text loses: "ab\r\ncd" gives "ab" with
        // end 4 and "cd" with end 6.
        size_t lf = bytes.find('\n', start);
        size_t stop = lf == std::string::npos ? bytes.size() : lf;
        size_t textEnd = stop;
        // The start check keeps an empty line from looking at the byte before its own start.
        if (textEnd > start && bytes[textEnd - 1] == '\r') --textEnd;
        size_t next = lf == std::string::npos ? bytes.size() : lf + 1;
        lines.push_back(TextLine{CString(bytes.substr(start, textEnd - start)), next});
        start = next;
    }
    return true;
}

bool ReadTextLines(const char* path, std::vector<CString>& lines) {
    std::vector<TextLine> read;
    lines.clear();
    if (!ReadTextLines(path, read)) return false;
    lines.reserve(read.size());
    for (TextLine& l : read) lines.push_back(std::move(l.text));
    return true;
}

void TextWriter::WriteLine(const CString& line) {
    m_bytes += line.str();
    m_bytes += "\r\n";
    ++m_lines;
}

bool TextWriter::Commit(const char* path) const {
    if (!path || !*path) return false;
    return platform::WriteFileAtomically(path, m_bytes);
}

FileFault ReadJobInput(const char* input, const char* output, std::vector<TextLine>& lines, ULONGLONG* length) {
    lines.clear();
    if (!input || !*input || !output || !*output) return FileFault::NoPath;
    if (IsSameFile(input, output)) return FileFault::SameFile;
    return ReadTextLines(input, lines, length) ? FileFault::None : FileFault::CannotRead;
}

// An error from the comparison counts as "not the same", so an output that does not exist yet
// passes.
bool IsSameFile(const char* a, const char* b) {
    std::error_code ec;
    bool same = std::filesystem::equivalent(platform::NativePath(a), platform::NativePath(b), ec);
    return !ec && same;
}

CString FileNameOfPath(const CString& path) {
    // Without a separator both searches give -1, and Mid(0) returns the whole path.
    int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return path.Mid(slash + 1);
}

CString FileTitleOfPath(const CString& path) {
    CString name = FileNameOfPath(path);
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

}  // namespace postfile
