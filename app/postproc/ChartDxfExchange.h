// Chart objects to and from DXF text: all designed lines, measured points and labels written as
// LINE / POLYLINE, POINT and TEXT entities, and the LINE, POLYLINE, LWPOLYLINE, POINT and TEXT
// entities of a file read back as new objects. DXF x is the chart's y (east), DXF y its x (north).
#pragma once

#include "Pline.h"
#include "SurveyPoint.h"
#include "Text.h"

#include <memory>
#include <vector>

// The document's objects, each kind in array order (deleted ones included; they are skipped).
struct ChartObjectRefs {
    std::vector<const CPline*> lines;
    std::vector<const CSurveyPoint*> points;
    std::vector<const CText*> texts;
};

// Objects read from a file, each kind in file order.
struct ImportedChartObjects {
    std::vector<std::unique_ptr<CPline>> lines;
    std::vector<std::unique_ptr<CSurveyPoint>> points;
    std::vector<std::unique_ptr<CText>> texts;
    size_t Count() const { return lines.size() + points.size() + texts.size(); }
};

// What an export wrote, and the objects it left out.
struct DxfExportReport {
    int lines = 0, points = 0, texts = 0;
    int shortLines = 0;  // lines of fewer than two vertices: a DXF line needs two
    int Written() const { return lines + points + texts; }
};

// Writes every object not flagged deleted: lines, then points, then labels, each from the last
// to the first; lines of fewer than two vertices and labels without text are left out. FALSE
// when the file cannot be created (nothing is written then). The report, when given, tells what
// was written.
BOOL ExportChartObjectsDxf(const CString& path, const ChartObjectRefs& objects, DxfExportReport* report = nullptr);

// What an import met besides the objects it took.
struct DxfImportReport {
    bool dxf = false;      // the file has a section: it is a DXF drawing
    int skipped = 0;       // entities of kinds the import does not take, or without the groups it needs
    bool cut = false;      // the file ends before its 0 EOF; an entity the end falls in is not taken
    bool damaged = false;  // lines lost or repeated; an entity they fall in is not taken
};

// Reads the LINE, POLYLINE, LWPOLYLINE, POINT and TEXT entities of every section of the file, its
// groups read as pairs of a code line (in any form: "0", "  0") and a value line; FALSE when it
// cannot be opened. The report, when given, tells the rest.
BOOL ImportChartObjectsDxf(const CString& path, ImportedChartObjects& out, DxfImportReport* report = nullptr);

// The objects of any pointer arrays with GetSize and GetAt (the document's arrays).
template <class LineArray, class PointArray, class TextArray>
ChartObjectRefs ChartObjectsOf(const LineArray& lines, const PointArray& points, const TextArray& texts) {
    ChartObjectRefs refs;
    for (int i = 0; i < static_cast<int>(lines.GetSize()); ++i) refs.lines.push_back(lines.GetAt(i));
    for (int i = 0; i < static_cast<int>(points.GetSize()); ++i) refs.points.push_back(points.GetAt(i));
    for (int i = 0; i < static_cast<int>(texts.GetSize()); ++i) refs.texts.push_back(texts.GetAt(i));
    return refs;
}

// Hands the imported objects over to the arrays (appended in file order); the number appended.
template <class LineArray, class PointArray, class TextArray>
int AppendImportedObjects(ImportedChartObjects& in, LineArray& lines, PointArray& points, TextArray& texts) {
    const int count = static_cast<int>(in.Count());
    for (auto& p : in.lines) lines.Add(p.release());
    for (auto& p : in.points) points.Add(p.release());
    for (auto& p : in.texts) texts.Add(p.release());
    in.lines.clear();
    in.points.clear();
    in.texts.clear();
    return count;
}

// The text blocks of every object not flagged deleted: lines, then labels, then points, each
// from the last to the first.
void WriteChartObjectsText(FILE* fp, const ChartObjectRefs& objects);
