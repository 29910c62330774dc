// Line reading shared by the datum record and the datum file readers.
#pragma once

#include <cstdio>
#include <string>

namespace datum_text {

// One whole line without its line end, however long; false at the end of the file with nothing
// read. Reading whole lines keeps an overlong line from spilling into the values after it.
bool ReadLine(FILE* file, std::string& line);
// The first blank-delimited word of the line; empty when it has none.
std::string FirstWord(const std::string& line);
// The line without the blanks around it; blanks inside are kept.
std::string Trimmed(const std::string& line);
// "%lf" at the start of the line; false (value untouched) when it does not parse.
bool ReadDouble(const std::string& line, double& value);
bool ReadInt(const std::string& line, int& value);

}  // namespace datum_text
