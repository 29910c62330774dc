// A chart view for the object tests: the real mapping over a map window the test sets, a real
// window when a test needs one, and device contexts that record where text was written.
#pragma once

#include "ChartViewBase.h"
#include "PlatformCore.h"
#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <cstring>

#include <string>
#include <vector>

class TestChartView : public CChartViewBase {
public:
    MapWindow mw;  // 1024 x 768 pixels, one pixel per metre, origin at the bottom-left
    CWnd* wnd = nullptr;
    int fixNumber = 0;
    int refreshes = 0;

    void GetMapWindow(MapWindow* out) const override { *out = mw; }
    CWnd* GetChartWnd() override {
        ++refreshes;
        return wnd;
    }
    int GetFixNumber() const override { return fixNumber; }
};

// A picture context that remembers each piece of text and the font height it was written with.
class RecordingDC : public platform::ImageDC {
public:
    struct Piece {
        int x, y;
        std::string text;
        int height;
        int escapement;
    };
    using platform::ImageDC::ImageDC;
    std::vector<Piece> pieces;
    BOOL TextOut(int x, int y, LPCSTR text, int count) override {
        LOGFONT lf{};
        if (CFont* font = GetCurrentFont()) font->GetLogFont(&lf);
        pieces.push_back({x, y, std::string(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count)),
                          static_cast<int>(lf.lfHeight), static_cast<int>(lf.lfEscapement)});
        return platform::ImageDC::TextOut(x, y, text, count);
    }
};

// Stores the objects as the project file stores an object array's elements and returns the bytes.
inline std::string StoreObjects(const testing_support::TempDir& dir, const std::vector<const CObject*>& objects) {
    const std::string path = dir.file("objects.bin");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        for (const CObject* ob : objects) ar << ob;
        ar.Close();
    }
    return testing_support::ReadBytes(path);
}

// Reads n objects back from the bytes.
inline std::vector<CObject*> LoadObjects(const testing_support::TempDir& dir, const std::string& bytes, int n) {
    const std::string path = dir.file("objects-in.bin");
    testing_support::WriteBytes(path, bytes);
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    std::vector<CObject*> out;
    for (int i = 0; i < n; ++i) {
        CObject* ob = nullptr;
        ar >> ob;
        out.push_back(ob);
    }
    return out;
}

// Little-endian encoders for expected bytes.
inline std::string Le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
inline std::string Le16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
inline std::string LeDouble(double d) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &d, 8);
    return s;
}
inline std::string ClassTag(const char* name) {
    return Le16(0xFFFF) + Le16(1) + Le16(static_cast<uint16_t>(std::strlen(name))) + name;
}
