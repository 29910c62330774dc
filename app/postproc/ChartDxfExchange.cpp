#include "ChartDxfExchange.h"

#include "DxfText.h"
#include "Files.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct FileCloser {
    void operator()(FILE* fp) const {
        if (fp) std::fclose(fp);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

FilePtr OpenFile(const CString& path, const char* mode) {
    return FilePtr(std::fopen(platform::NativePath(path).c_str(), mode));
}

// Entities lie in these sections; the others hold table entries, classes and objects.
bool IsDrawingSection(const std::string& section) { return section == "ENTITIES" || section == "BLOCKS"; }

// Items of a drawing section that are no objects of their own.
bool IsStructure(const std::string& name) {
    return name == "BLOCK" || name == "ENDBLK" || name == "VERTEX" || name == "SEQEND";
}

// An entity read to its end, in step.
bool Whole(const DxfText::ReadNotes& notes) { return !notes.cut && !notes.outOfStep; }

std::unique_ptr<CPline> LineOf(const double* xs, const double* ys, int count) {
    auto line = std::make_unique<CPline>();
    for (int i = 0; i < count; ++i) line->m_arrVertex.Add(CFloatPoint(ys[i], xs[i], 0.0));
    return line;
}

}  // namespace

BOOL ExportChartObjectsDxf(const CString& path, const ChartObjectRefs& objects, DxfExportReport* report) {
    DxfExportReport own;
    DxfExportReport& r = report ? *report : own;
    r = DxfExportReport{};
    FilePtr file = OpenFile(path, "w");
    if (!file) return FALSE;
    FILE* fp = file.get();
    DxfText::WriteHeader(fp);
    for (auto it = objects.lines.rbegin(); it != objects.lines.rend(); ++it) {
        const CPline* line = *it;
        if (!line || line->IsDeleted()) continue;
        const int n = line->GetVertexCount();
        if (n == 2) {
            const CFloatPoint& a = line->m_arrVertex[0];
            const CFloatPoint& b = line->m_arrVertex[1];
            DxfText::WriteLine(fp, a.y, a.x, b.y, b.x);
            ++r.lines;
        } else if (n >= 3) {
            std::vector<double> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                xs[static_cast<size_t>(i)] = line->m_arrVertex[i].y;
                ys[static_cast<size_t>(i)] = line->m_arrVertex[i].x;
            }
            DxfText::WritePolyline(fp, xs.data(), ys.data(), n);
            ++r.lines;
        } else {
            ++r.shortLines;
        }
    }
    for (auto it = objects.points.rbegin(); it != objects.points.rend(); ++it) {
        const CSurveyPoint* point = *it;
        if (!point || point->IsDeleted()) continue;
        DxfText::WritePoint(fp, point->m_dY, point->m_dX);
        ++r.points;
    }
    // Labels in the Chinese script are written too: leaving them out would lose them silently.
    for (auto it = objects.texts.rbegin(); it != objects.texts.rend(); ++it) {
        const CText* text = *it;
        if (!text || text->IsDeleted() || text->m_strText.IsEmpty()) continue;
        DxfText::WriteText(fp, text->m_strText, text->m_dY, text->m_dX, text->m_dHeight);
        ++r.texts;
    }
    DxfText::WriteFooter(fp);
    const bool ok = std::ferror(fp) == 0;
    return ok && std::fclose(file.release()) == 0 ? TRUE : FALSE;
}

BOOL ImportChartObjectsDxf(const CString& path, ImportedChartObjects& out, DxfImportReport* report) {
    DxfImportReport own;
    DxfImportReport& r = report ? *report : own;
    r = DxfImportReport{};
    FilePtr file = OpenFile(path, "r");
    if (!file) return FALSE;
    FILE* fp = file.get();
    char line[DxfText::kMaxLine + 1];
    std::vector<double> xs(DxfText::kMaxPolylinePoints), ys(DxfText::kMaxPolylinePoints);
    // The header's variables that say how the labels are written.
    std::string variable, page, version;
    UINT codePage = 0;
    std::string section;        // the section being read ("" between sections)
    bool sectionName = false;   // a 0 SECTION was read: its group 2 names it
    bool eof = false;           // the 0 EOF that ends a drawing was read
    bool atName = false;        // a group 0's code line was read: its value, a name, is next
    for (;;) {
        int code = 0;
        if (!atName) {
            if (!DxfText::ReadCutLine(fp, line, sizeof line)) break;
            if (!DxfText::CodeOf(line, &code)) {
                r.damaged = true;  // out of step: the line is passed over
                continue;
            }
            if (code != 0) {
                if (!DxfText::ReadCutLine(fp, line, sizeof line)) break;
                if (code == 2 && sectionName) section = line;
                else if (code == 9) variable = line;
                else if ((code == 3 && variable == "$DWGCODEPAGE") || (code == 1 && variable == "$ACADVER")) {
                    (code == 3 ? page : version) = line;
                    codePage = DxfText::CodePageOf(page.c_str(), version.c_str());
                }
                sectionName = false;
                continue;
            }
        }
        atName = false;
        sectionName = false;
        if (!DxfText::ReadCutLine(fp, line, sizeof line)) break;
        if (DxfText::CodeOf(line, &code)) {
            // A code line where a name belongs: a line was lost or repeated. It is read as the code
            // line it is.
            r.damaged = true;
            if (code == 0) atName = true;
            else if (!DxfText::ReadCutLine(fp, line, sizeof line)) break;
            continue;
        }
        const std::string name = line;
        if (name == "SECTION") {
            r.dxf = true;
            sectionName = true;
            section.clear();
            continue;
        }
        if (name == "ENDSEC") {
            section.clear();
            continue;
        }
        if (name == "EOF") {
            eof = true;
            continue;
        }
        DxfText::ReadNotes notes;
        bool taken = false, known = true;
        if (name == "TEXT") {
            char text[256] = {0};
            double x = 0, y = 0, height = 0, angle = 0;
            if (DxfText::ReadText(fp, text, &x, &y, &height, &angle, &notes) && Whole(notes)) {
                // Drawings of other programs write their labels in their own code page.
                const CString label = DxfText::TextOf(text, codePage);
                out.texts.push_back(std::make_unique<CText>(y, x, height, label, angle));
                taken = true;
            }
        } else if (name == "POINT") {
            double x = 0, y = 0;
            if (DxfText::ReadPoint(fp, &x, &y, &notes) && Whole(notes)) {
                auto point = std::make_unique<CSurveyPoint>();
                point->m_dX = y;
                point->m_dY = x;
                out.points.push_back(std::move(point));
                taken = true;
            }
        } else if (name == "LINE") {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (DxfText::ReadLine(fp, &x1, &y1, &x2, &y2, &notes) && Whole(notes)) {
                const double lx[2] = {x1, x2}, ly[2] = {y1, y2};
                out.lines.push_back(LineOf(lx, ly, 2));
                taken = true;
            }
        } else if (name == "POLYLINE" || name == "LWPOLYLINE") {
            const int n = name == "POLYLINE" ? DxfText::ReadPolyline(fp, xs.data(), ys.data(), &notes)
                                             : DxfText::ReadLwPolyline(fp, xs.data(), ys.data(), &notes);
            if (n >= 2 && Whole(notes)) {
                out.lines.push_back(LineOf(xs.data(), ys.data(), n));
                taken = true;
            }
        } else {
            known = false;
        }
        if (known) {
            // The reader took the entity's groups and the code line of the group 0 after them.
            atName = !notes.cut;
            r.cut = r.cut || notes.cut;
            r.damaged = r.damaged || notes.outOfStep;
            if (!taken && Whole(notes)) ++r.skipped;
        } else if (IsDrawingSection(section) && !IsStructure(name)) {
            ++r.skipped;  // a kind the import does not take; its groups are passed over
        }
    }
    r.cut = r.cut || (r.dxf && !eof);
    return TRUE;
}

void WriteChartObjectsText(FILE* fp, const ChartObjectRefs& objects) {
    if (!fp) return;
    for (auto it = objects.lines.rbegin(); it != objects.lines.rend(); ++it)
        if (*it && !(*it)->IsDeleted()) (*it)->WriteText(fp);
    for (auto it = objects.texts.rbegin(); it != objects.texts.rend(); ++it)
        if (*it && !(*it)->IsDeleted()) (*it)->WriteText(fp);
    for (auto it = objects.points.rbegin(); it != objects.points.rend(); ++it)
        if (*it && !(*it)->IsDeleted()) (*it)->WriteText(fp);
}
