// Reading the expected values out of the reference decoder's JSON reports (.chk files).
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace chk {

// A capture without its leading comment lines (each starts with '#').
inline std::string CaptureBytes(const std::string& raw) {
    size_t at = 0;
    while (at < raw.size() && raw[at] == '#') {
        size_t nl = raw.find('\n', at);
        if (nl == std::string::npos) return std::string();
        at = nl + 1;
    }
    return raw.substr(at);
}

inline std::vector<std::string> Lines(const std::string& path, const char* cls) {
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    std::string tag = std::string("\"class\":\"") + cls + "\"";
    while (std::getline(in, line))
        if (line.find(tag) != std::string::npos) out.push_back(line);
    return out;
}

inline bool Number(const std::string& line, const char* key, double& value) {
    std::string k = std::string("\"") + key + "\":";
    size_t at = line.find(k);
    if (at == std::string::npos) return false;
    value = std::strtod(line.c_str() + at + k.size(), nullptr);
    return true;
}

inline bool Text(const std::string& line, const char* key, std::string& value) {
    std::string k = std::string("\"") + key + "\":\"";
    size_t at = line.find(k);
    if (at == std::string::npos) return false;
    size_t end = line.find('"', at + k.size());
    value = line.substr(at + k.size(), end - at - k.size());
    return true;
}

// Seconds of the day of an ISO time "YYYY-MM-DDTHH:MM:SS.sssZ"; the date goes to date.
inline double TimeOfDay(const std::string& iso, std::string& date) {
    date = iso.substr(0, 10);
    return std::atoi(iso.substr(11, 2).c_str()) * 3600.0 + std::atoi(iso.substr(14, 2).c_str()) * 60.0 +
           std::strtod(iso.c_str() + 17, nullptr);
}

}  // namespace chk
