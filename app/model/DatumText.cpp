/*
 * Reads a text file line by line and takes words or numbers out of each line. A failed number read
 * leaves the caller's value alone, so defaults set beforehand survive.
 */
#include "DatumText.h"

#include <cstdio>

namespace datum_text {

bool ReadLine(FILE* file, std::string& line) {
    line.clear();
    if (!file) return false;
    int c;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        // Set before the newline test, so a blank line still returns true and differs from the end
        // of the file.
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

std::string FirstWord(const std::string& line) {
    const char* blanks = " \t\r\n\v\f";
    const size_t start = line.find_first_not_of(blanks);
    if (start == std::string::npos) return std::string();
    const size_t end = line.find_first_of(blanks, start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string Trimmed(const std::string& line) {
    const char* blanks = " \t\r\n\v\f";
    const size_t start = line.find_first_not_of(blanks);
    if (start == std::string::npos) return std::string();
    return line.substr(start, line.find_last_not_of(blanks) - start + 1);
}

bool ReadDouble(const std::string& line, double& value) {
    double v = 0.0;
    // Leading blanks are skipped and text after the number is ignored, so "12.5 m" reads as 12.5.
    if (std::sscanf(line.c_str(), "%lf", &v) != 1) return false;
    value = v;
    return true;
}

bool ReadInt(const std::string& line, int& value) {
    int v = 0;
    if (std::sscanf(line.c_str(), "%d", &v) != 1) return false;
    value = v;
    return true;
}

}  // namespace datum_text
