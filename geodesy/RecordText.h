// Text forms shared by the record classes: the marker records of the parameter files ("[DATUM]",
// "[ANTENNA]") and the bilingual labelled reports. Readers are all-or-nothing: a record that is cut
// short or holds a value that is not a number is refused and the object keeps its values.
#pragma once

#include "PlatformCore.h"
#include "StdioFileEx.h"

#include <cstdio>
#include <string>

namespace record_text {

// Longest text a marker-record line holds: the format's readers take 49 characters with the line
// feed. Longer texts are cut at a character boundary; line breaks become blanks.
constexpr int kMaxRecordText = 48;
CString FitRecordText(const CString& text, int maxBytes = kMaxRecordText);

// One whole line without its line end (LF or CR LF); false at the end of the file.
bool ReadLine(std::FILE* file, std::string& line);
// Reads lines until one contains marker; false when the file ends first.
bool SkipToMarker(std::FILE* file, const char* marker);

// A number filling the text (blanks around it allowed).
bool ParseDouble(const std::string& text, double& value);
bool ParseInt(const std::string& text, long& value);

// Writes a file through a temporary and a rename; false when it cannot be written.
bool WriteTextFile(const CString& path, const std::string& text);
std::FILE* OpenForReading(const CString& path);

// Appends printf-formatted text.
void Append(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// The labelled report's writer: labels in the language of nGetLang at construction.
class LabelWriter {
public:
    explicit LabelWriter(CStdioFileEx& file);
    void Label(const char* english, const char* chinese);
    void Text(const CString& value);  // one line; line breaks inside become blanks
    void Value(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

private:
    CStdioFileEx& m_file;
    bool m_english;
};

// The labelled report's reader. The first failure sticks: every later read fails too.
class LabelReader {
public:
    explicit LabelReader(CStdioFileEx& file) : m_file(file) {}
    bool Skip();  // a label line, not compared
    bool Version();  // label line and the value 1
    bool Int(int& value);
    bool Byte(BYTE& value);  // keeps the low 8 bits
    bool Long(LONG& value);
    bool Double(double& value);
    bool Float(float& value);
    bool Text(CString& value);
    bool ok() const { return m_ok; }

private:
    bool Line(std::string& line);
    CStdioFileEx& m_file;
    bool m_ok = true;
};

}  // namespace record_text
