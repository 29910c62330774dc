/*
 * Builds the readable text of a parameter set by formatting its members one line at a time and
 * joining the lines into five blocks. Each Line call picks its English or Chinese format by the
 * language and appends the line end; angles pass through AngleText first. The set is read but not
 * changed, and the adjustment and datum shift blocks are printed even when their kind or flag is
 * 0.
 */
#include "ParamSummary.h"

#include "MainGeodesy.h"

#include <cstdarg>

namespace {

// Returns a temporary CString; the callers' GetString() pointer stays valid because the temporary
// lives until the end of the full expression that calls Line.
CString AngleText(double radians) {
    DMS dms;
    dms = radians;
    return dms.strOut(0, 5);
}

// One line: the label with its value format, and CR LF.
CString Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The arguments pass through a C variable argument list, so a CString has to be given as
// GetString(). The format attribute lets the compiler check both language variants against the
// arguments.
CString Line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format, args);
    va_end(args);
    return text + "\r\n";
}

}  // namespace

CString FormatParamSummary(const CDatumParam& param, SummaryVariant variant, int language) {
    const bool en = language == 1;
    const CDatum& d = param.m_datum;
    const CDatumParam::HorAdj& hor = param.m_Hor;
    const CDatumParam::VerAdj& ver = param.m_Ver;
    // A stored dCk of 3e-6 prints as 3.000000 on the last page and as 0.000003 in the manager. The
    // datum scale m_dK below is multiplied by 1e6 in both variants.
    const double scale = variant == SummaryVariant::LastPage ? hor.dCk * 1e6 : hor.dCk;

    CString block1 = Line(en ? "Para.Name:%s" : "参数名称:%s", param.m_szName) + "\r\n" +
                     Line(en ? "Coordinate Sys.:%s" : "坐标系:%s", d.m_strName.GetString());
    CString block2 = Line(en ? "Semi-major axis:%lf" : "半长轴:%lf", d.m_dA) +
                     Line(en ? "Flattening:%.20lf" : "扁率:%.20lf", d.m_dF) + "\r\n" +
                     Line(en ? "Scale factor:%.20lf" : "尺度:%.20lf", d.m_dM) +
                     Line(en ? "Proj.Height:%lf" : "投影高:%lf", d.m_dMapHigh) +
                     Line(en ? "Origin latitude:%s" : "基准纬度:%s", d.m_strB0.GetString()) +
                     Line(en ? "Central:%s" : "中央经度:%s", d.m_strL0.GetString()) +
                     Line(en ? "False northing:%lf" : "X常数:%lf", d.m_dN0) +
                     Line(en ? "YFalse easting:%lf" : "Y常数:%lf", d.m_dE0);
    CString block3 = Line(en ? "Transform: %d" : "基准转换: %d", param.m_nTransType) +
                     Line(en ? "Translation X:%.20lf" : "X平移:%.20lf", d.m_dDx) +
                     Line(en ? "Translation Y:%.20lf" : "Y平移:%.20lf", d.m_dDy) +
                     Line(en ? "Translation Z:%.20lf" : "Z平移:%.20lf", d.m_dDz) +
                     Line(en ? "Rotation X:%s" : "X旋转:%s", AngleText(d.m_dEx).GetString()) +
                     Line(en ? "Rotation Y:%s" : "Y旋转:%s", AngleText(d.m_dEy).GetString()) +
                     Line(en ? "Rotation Z:%s" : "Z旋转:%s", AngleText(d.m_dEz).GetString()) +
                     Line(en ? "Scale factor(ppm):%.20lf" : "比例因子:%.20lf", d.m_dK * 1e6);
    CString block4 = Line(en ? "Hori.adj:%d" : "水平平差:%d", param.m_bHorAdj) +
                     Line(en ? "Origin north:\t%lf" : "北原点:%lf", hor.dOrgx) +
                     Line(en ? "Origin east:\t%lf" : "东原点:%lf", hor.dOrgy) +
                     Line(en ? "Trans. north:\t%lf" : "北平移:%lf", hor.dTransx) +
                     Line(en ? "Trans.east:\t%lf" : "东平移:%lf", hor.dTransy) +
                     Line(en ? "RotationA:\t%s" : "旋转A:%s", AngleText(hor.dCa).GetString()) +
                     Line(en ? "Scale factor:\t%lf" : "尺度:%lf", scale);
    // Slopes are scaled for display: a stored dA1 of 0.00002 prints as 20.000000. The constant dA0
    // is printed unscaled.
    CString block5 = Line(en ? "Vert.adj:%d" : "垂直平差:%d", param.m_bVerAdj) +
                     Line(en ? "Origin north:\t%lf" : "北原点:%lf", ver.dX0) +
                     Line(en ? "Origin east:\t%lf" : "东原点:%lf", ver.dY0) +
                     Line(en ? "Slope north:\t%lf" : "北斜坡:%lf", ver.dA1 * 1e6) +
                     Line(en ? "Slope east:\t%lf" : "东斜坡:%lf", ver.dA2 * 1e6) +
                     Line(en ? "Const.adj:\t%lf" : "平差常数:%lf", ver.dA0);
    return block1 + block2 + "\r\n" + block3 + "\r\n" + block4 + "\r\n" + block5;
}
