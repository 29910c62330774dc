/*
 * Writes chart lines, points and labels to a DXF drawing, reads them back, and prints them as text
 * to an open stream. The chart objects and the drawing hold their axes in opposite order, so x and
 * y are exchanged on the way out and again on the way in. Both writers skip null and deleted
 * objects and walk each list from its end. Import scans the drawing section by section, hands each
 * recognised entity to its DxfText reader and appends the result to the caller's lists.
 */
#include "ChartDxfExchange.h"

#include "DxfText.h"
#include "Files.h"

#include <cstdio>
#include <cstring>

namespace {

struct FileCloser {
    void operator()(FILE* fp) const {
        if (fp) std::fclose(fp);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// A failed open gives an empty pointer, which both callers test before use; otherwise the file
// closes itself on every early return.
FilePtr OpenFile(const CString& path, const char* mode) {
    return FilePtr(std::fopen(platform::NativePath(path).c_str(), mode));
}

// Only the prefix's length is compared, so whatever follows on the line does not matter.
// "POLYLINE" does not begin with "LINE", so those two branches cannot take each other's entities.
bool BeginsWith(const char* line, const char* prefix) { return std::strncmp(line, prefix, std::strlen(prefix)) == 0; }

// Takes drawing coordinates and swaps them: x 500, y 300 becomes the vertex (300, 500) with height
// 0.
std::unique_ptr<CPline> LineOf(const double* xs, const double* ys, int count) {
    auto line = std::make_unique<CPline>();
    for (int i = 0; i < count; ++i) line->m_arrVertex.Add(CFloatPoint(ys[i], xs[i], 0.0));
    return line;
}

}  // namespace

BOOL ExportChartObjectsDxf(const CString& path, const ChartObjectRefs& objects) {
    FilePtr file = OpenFile(path, "w");
    if (!file) return FALSE;
    FILE* fp = file.get();
    DxfText::WriteHeader(fp);
    // Backwards through the list: A, B, C are written as C, B, A, and an import appends them in
    // that file order.
    for (auto it = objects.lines.rbegin(); it != objects.lines.rend(); ++it) {
        const CPline* line = *it;
        if (!line || line->IsDeleted()) continue;
        const int n = line->GetVertexCount();
        // Two vertices make a LINE and three or more a POLYLINE; a line with fewer is not written.
        if (n == 2) {
            const CFloatPoint& a = line->m_arrVertex[0];
            const CFloatPoint& b = line->m_arrVertex[1];
            DxfText::WriteLine(fp, a.y, a.x, b.y, b.x);
        } else if (n >= 3) {
            std::vector<double> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                xs[static_cast<size_t>(i)] = line->m_arrVertex[i].y;
                ys[static_cast<size_t>(i)] = line->m_arrVertex[i].x;
            }
            DxfText::WritePolyline(fp, xs.data(), ys.data(), n);
        }
    }
    for (auto it = objects.points.rbegin(); it != objects.points.rend(); ++it) {
        const CSurveyPoint* point = *it;
        if (!point || point->IsDeleted()) continue;
        DxfText::WritePoint(fp, point->m_dY, point->m_dX);
    }
    // Labels in the Chinese script are written too: leaving them out would lose them silently.
    for (auto it = objects.texts.rbegin(); it != objects.texts.rend(); ++it) {
        const CText* text = *it;
        if (!text || text->IsDeleted() || text->m_strText.IsEmpty()) continue;
        DxfText::WriteText(fp, text->m_strText, text->m_dY, text->m_dX, text->m_dHeight);
    }
    DxfText::WriteFooter(fp);
    const bool ok = std::ferror(fp) == 0;
    // The error flag is read before closing, while the stream is valid. Closing flushes the last
    // buffered output, so its failure counts too; release() stops the smart pointer from closing
    // the file a second time. When a write has already failed, the pointer does the closing.
    return ok && std::fclose(file.release()) == 0 ? TRUE : FALSE;
}

// Appends to the lists in out without clearing them. The result only says whether the file could
// be opened: a drawing with no known entity still gives TRUE.
BOOL ImportChartObjectsDxf(const CString& path, ImportedChartObjects& out) {
    FilePtr file = OpenFile(path, "r");
    if (!file) return FALSE;
    FILE* fp = file.get();
    char line[DxfText::kMaxLine + 1];
    // The polyline readers are passed no length, so these shared buffers must stay as large as
    // kMaxPolylinePoints.
    std::vector<double> xs(DxfText::kMaxPolylinePoints), ys(DxfText::kMaxPolylinePoints);
    // The header's variables that say how the labels are written: the value follows its code line.
    std::string page, version;
    UINT codePage = 0;
    while (DxfText::ReadCutLine(fp, line, sizeof line)) {
        if (!BeginsWith(line, "SECTION")) continue;
        while (DxfText::ReadCutLine(fp, line, sizeof line)) {
            if (BeginsWith(line, "ENDSEC")) break;
            if (BeginsWith(line, "$DWGCODEPAGE") || BeginsWith(line, "$ACADVER")) {
                // The variable is chosen before the reads below overwrite line; the second
                // character, D or A, tells the two names apart.
                std::string& variable = line[1] == 'D' ? page : version;
                if (DxfText::ReadCutLine(fp, line, sizeof line) && DxfText::ReadCutLine(fp, line, sizeof line))
                    variable = line;
                // Worked out again after either variable, so their order in the header does not
                // matter. Labels met before both are converted with code page 0.
                codePage = DxfText::CodePageOf(page.c_str(), version.c_str());
            } else if (BeginsWith(line, "TEXT")) {
                char text[256] = {0};
                double x = 0, y = 0, height = 0, angle = 0;
                if (DxfText::ReadText(fp, text, &x, &y, &height, &angle)) {
                    // Drawings of other programs write their labels in their own code page.
                    const CString label = DxfText::TextOf(text, codePage);
                    out.texts.push_back(std::make_unique<CText>(y, x, height, label, angle));
                }
            } else if (BeginsWith(line, "POINT")) {
                double x = 0, y = 0;
                if (DxfText::ReadPoint(fp, &x, &y)) {
                    auto point = std::make_unique<CSurveyPoint>();
                    point->m_dX = y;
                    point->m_dY = x;
                    out.points.push_back(std::move(point));
                }
            } else if (BeginsWith(line, "LINE")) {
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                if (DxfText::ReadLine(fp, &x1, &y1, &x2, &y2)) {
                    const double lx[2] = {x1, x2}, ly[2] = {y1, y2};
                    out.lines.push_back(LineOf(lx, ly, 2));
                }
            } else if (BeginsWith(line, "POLYLINE")) {
                const int n = DxfText::ReadPolyline(fp, xs.data(), ys.data());
                // The count bounds what is valid in the shared buffers, which may still hold
                // points of an earlier polyline; fewer than two points make no line.
                if (n >= 2) out.lines.push_back(LineOf(xs.data(), ys.data(), n));
            } else if (BeginsWith(line, "LWPOLYLINE")) {
                const int n = DxfText::ReadLwPolyline(fp, xs.data(), ys.data());
                if (n >= 2) out.lines.push_back(LineOf(xs.data(), ys.data(), n));
            }
        }
    }
    return TRUE;
}

// The stream stays open and belongs to the caller. The order here is lines, labels, points, while
// the DXF export puts points before labels, and empty labels are not filtered out.
void WriteChartObjectsText(FILE* fp, const ChartObjectRefs& objects) {
    if (!fp) return;
    for (auto it = objects.lines.rbegin(); it != objects.lines.rend(); ++it)
        if (*it && !(*it)->IsDeleted()) (*it)->WriteText(fp);
    for (auto it = objects.texts.rbegin(); it != objects.texts.rend(); ++it)
        if (*it && !(*it)->IsDeleted()) (*it)->WriteText(fp);
    for (auto it = objects.points.rbegin(); it != objects.points.rend(); ++it)
        if (*it && !(*it)->IsDeleted()) (*it)->WriteText(fp);
}
