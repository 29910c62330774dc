/*
 * Reads and writes line-based text records: helpers for whole lines and numbers, then the
 * LabelWriter and LabelReader pair for labelled reports. The reader goes by line order and does
 * not compare labels, so a report in either label language can be read back, but writer and reader
 * must agree on the sequence. The first failure clears m_ok, after which every further read is
 * refused.
 */
#include "RecordText.h"

#include "CurrentSystem.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace record_text {

// maxBytes counts bytes, not characters, and must not be negative. Line breaks become blanks
// first, so the text stays on one line.
CString FitRecordText(const CString& text, int maxBytes) {
    std::string s = text.str();
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    if (static_cast<int>(s.size()) > maxBytes) {
        // Example: "abcé" takes five bytes; with maxBytes 4 the cut falls on the second byte of é
        // and moves back to 3, leaving "abc".
        size_t cut = static_cast<size_t>(maxBytes);
        // Never split a UTF-8 sequence: back off over continuation bytes.
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        s.resize(cut);
    }
    return CString(s);
}

// Gives one line without its ending. An empty line succeeds with an empty string, and a last line
// without a newline still counts; false means end of file, a read error or a null file.
bool ReadLine(std::FILE* file, std::string& line) {
    line.clear();
    if (!file) return false;
    char* buffer = nullptr;
    size_t capacity = 0;
    const ssize_t n = ::getline(&buffer, &capacity, file);
    // getline may allocate even when it fails, so the buffer is freed on this path too.
    if (n <= 0) {
        std::free(buffer);
        return false;
    }
    size_t length = static_cast<size_t>(n);
    if (length && buffer[length - 1] == '\n') --length;
    if (length && buffer[length - 1] == '\r') --length;
    line.assign(buffer, length);
    std::free(buffer);
    return true;
}

// On success the file stands just after the line that holds the marker.
bool SkipToMarker(std::FILE* file, const char* marker) {
    std::string line;
    while (ReadLine(file, line))
        if (line.find(marker) != std::string::npos) return true;
    return false;
}

namespace {

bool OnlyBlanksFrom(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return *p == '\0';
}

}  // namespace

bool ParseDouble(const std::string& text, double& value) {
    const char* s = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s, &end);
    if (end == s || !OnlyBlanksFrom(end)) return false;
    value = v;
    return true;
}

bool ParseInt(const std::string& text, long& value) {
    const char* s = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    // long can be wider than int, so 3000000000 may parse and still be refused here. Text such as
    // 12abc fails on the leftover letters, and value stays untouched.
    if (end == s || !OnlyBlanksFrom(end) || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = v;
    return true;
}

bool WriteTextFile(const CString& path, const std::string& text) {
    return platform::WriteFileAtomically(path, text);
}

std::FILE* OpenForReading(const CString& path) {
    return std::fopen(platform::NativePath(path).c_str(), "r");
}

void Append(std::string& out, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    CString piece;
    piece.FormatV(fmt, args);
    va_end(args);
    out += piece.str();
}

// ------------------------------------------------------------------------ labelled reports

LabelWriter::LabelWriter(CStdioFileEx& file) : m_file(file), m_english(nGetLang() != 0) {}

void LabelWriter::Label(const char* english, const char* chinese) {
    CString line(m_english ? english : chinese);
    line += "\r\n";
    m_file.WriteString(line);
}

void LabelWriter::Text(const CString& value) {
    CString line = value;
    // A break inside the value would add a line and shift everything LabelReader reads after it.
    line.Replace('\r', ' ');
    line.Replace('\n', ' ');
    line += "\r\n";
    m_file.WriteString(line);
}

void LabelWriter::Value(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    CString line;
    line.FormatV(fmt, args);
    va_end(args);
    line += "\r\n";
    m_file.WriteString(line);
}

bool LabelReader::Line(std::string& line) {
    if (!m_ok) return false;
    CString text;
    if (!m_file.ReadString(text)) return m_ok = false;
    line = text.str();
    return true;
}

bool LabelReader::Skip() {
    std::string line;
    return Line(line);
}

bool LabelReader::Version() {
    int version = 0;
    if (!Skip() || !Int(version)) return false;
    if (version != 1) return m_ok = false;
    return true;
}

bool LabelReader::Int(int& value) {
    std::string line;
    long v = 0;
    if (!Line(line)) return false;
    if (!ParseInt(line, v)) return m_ok = false;
    value = static_cast<int>(v);
    return true;
}

bool LabelReader::Byte(BYTE& value) {
    int v = 0;
    if (!Int(v)) return false;
    // Only the low eight bits are kept: 258 becomes 2.
    value = static_cast<BYTE>(v & 0xFF);
    return true;
}

bool LabelReader::Long(LONG& value) {
    int v = 0;
    if (!Int(v)) return false;
    value = static_cast<LONG>(v);
    return true;
}

bool LabelReader::Double(double& value) {
    std::string line;
    if (!Line(line)) return false;
    if (!ParseDouble(line, value)) return m_ok = false;
    return true;
}

bool LabelReader::Float(float& value) {
    double v = 0.0;
    if (!Double(v)) return false;
    value = static_cast<float>(v);
    return true;
}

bool LabelReader::Text(CString& value) {
    std::string line;
    if (!Line(line)) return false;
    value = CString(line);
    return true;
}

}  // namespace record_text
