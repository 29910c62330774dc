// Helpers of the record tests: archives in real files, labelled reports in real files, and byte
// builders for the archive layouts.
#pragma once

#include "StdioFileEx.h"
#include "TestSupport.h"

#include "PlatformCore.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace record_test {

// Bytes of an archive holding the object written with its class tag.
inline std::string ArchiveOf(const CObject* ob, const std::string& path) {
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        CArchive ar(&file, CArchive::store);
        ar << ob;
        ar.Close();
    }
    return testing_support::ReadBytes(path);
}

// The object read back from archive bytes (null when the archive holds a null reference).
template <class T>
T* LoadArchive(const std::string& bytes, const std::string& path) {
    testing_support::WriteBytes(path, bytes);
    CFile file(path.c_str(), CFile::modeRead | CFile::typeBinary);
    CArchive ar(&file, CArchive::load);
    T* ob = nullptr;
    ar >> ob;
    return ob;
}

// Little-endian byte builders for expected archive layouts.
struct Bytes {
    std::string s;
    Bytes& u8(unsigned v) { s += static_cast<char>(v & 0xFF); return *this; }
    Bytes& u16(unsigned v) { return u8(v).u8(v >> 8); }
    Bytes& i32(int32_t v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return u16(u & 0xFFFF).u16(u >> 16);
    }
    Bytes& f32(float v) {
        int32_t i;
        std::memcpy(&i, &v, 4);
        return i32(i);
    }
    Bytes& f64(double v) {
        char b[8];
        std::memcpy(b, &v, 8);
        s.append(b, 8);
        return *this;
    }
    Bytes& str(const std::string& v) { return u8(static_cast<unsigned>(v.size())).raw(v); }
    Bytes& raw(const std::string& v) { s += v; return *this; }
    Bytes& newClass(const std::string& name, unsigned schema) {
        return u16(0xFFFF).u16(schema).u16(static_cast<unsigned>(name.size())).raw(name);
    }
};

// Writes a labelled report with the given writer, in text mode as the records are written.
inline void WriteReport(const std::string& path, const std::function<void(CStdioFileEx&)>& write) {
    CStdioFileEx file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    write(file);
    file.Close();
}

// Opens a report for reading; the caller reads one record after another.
inline std::unique_ptr<CStdioFileEx> OpenReport(const std::string& path) {
    return std::make_unique<CStdioFileEx>(path.c_str(), CFile::modeRead);
}

// The report's lines after the first n (to build cut-short copies).
inline std::string FirstLines(const std::string& text, int n) {
    size_t at = 0;
    for (int i = 0; i < n && at != std::string::npos; ++i) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? text : text.substr(0, at);
}

}  // namespace record_test
