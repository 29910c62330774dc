/*
 * Looks up the filter string of a file dialog by kind and language. Each string is a row of
 * "description|pattern|" pairs closed by a further bar, the form the class library's file dialog
 * takes. GetFilter reads the application's language at each call and passes it to FilterText, so a
 * language switch shows in the next dialog. The position in the table is the kind, so an entry put
 * in the middle would shift the kinds after it.
 */
#include "FileFilterTable.h"

#include "BrelmontAppBase.h"

namespace {

struct FilterPair {
    const char* english;
    const char* chinese;
};

// The Chinese texts of kinds 1, 2 and 8 offer one pattern more than their English twins.
const FilterPair kFilters[12] = {
    {"Position Files(*.pos)|*.pos|Text Files(*.txt)|*.txt|All Files(*.*)|*.*||",
     "定位文件(*.pos)|*.pos|定位文件(*.dat)|*.dat|文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"},
    {"Depth Files(*.dep)|*.dep|Text Files(*.txt)|*.txt|All Files(*.*)|*.*||",
     "水深文件(*.dep)|*.dep|水深文件(*.ss)|*.ss|文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"},
    {"Section Files(*.sec)|*.sec|Text Files(*.txt)|*.txt|All Files(*.*)|*.*||",
     "断面文件(*.sec)|*.sec|文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"},
    {"XYZ Files(*.xyz)|*.xyz|Text Files(*.txt)|*.txt|All Files(*.*)|*.*||",
     "散点文件(*.xyz)|*.xyz|文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"},
    {"Section Files(*.sdb)|*.sdb|Text Files(*.txt)|*.txt|All Files(*.*)|*.*||",
     "断面资料(*.sdb)|*.sdb|文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"},
    {"All Files(*.*)|*.*||", "所有文件(*.*)|*.*||"},
    {"Text Files(*.txt)|*.txt|All Files(*.*)|*.*||", "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"},
    {"Sample Files(*.zsm)|*.zsm|Depth Files(*.dep)|*.dep|Text Files(*.txt)|*.txt|All Files(*.*)|*.*||",
     "采样文件(*.zsm)|*.zsm|水深文件(*.dep)|*.dep|水深文件(*.ss)|*.ss|文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"},
    {"Tide Files(*.tid)|*.tid|Text Files(*.txt)|*.txt|All Files(*.*)|*.*||",
     "验潮文件(*.tid)|*.tid|文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"},
    {"Sample Files(*.zsm)|*.zsm|Text Files(*.txt)|*.txt|All Files(*.*)|*.*||",
     "采样文件(*.zsm)|*.zsm|文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"},
    {"Dxf File(*.dxf)|*.dxf|All Files(*.*)|*.*||", "Dxf文件(*.dxf)|*.dxf|所有文件(*.*)|*.*||"},
    {"Rpt File(*.rpt)|*.rpt|All Files(*.*)|*.*||", "Rpt文件(*.rpt)|*.rpt|所有文件(*.*)|*.*||"},
};

}  // namespace

CString FileFilterTable::FilterText(int kind, int language) {
    // Kinds count from 1 and the table from 0: kind 8 reads kFilters[7], while 0 and 13 give an
    // empty text.
    if (kind < 1 || kind > 12) return CString();
    const FilterPair& f = kFilters[kind - 1];
    // Any language value other than 1 gives the Chinese text.
    return CString(language == 1 ? f.english : f.chinese);
}

CString FileFilterTable::GetFilter(int kind) const { return FilterText(kind, theApp.m_nLanguage); }
