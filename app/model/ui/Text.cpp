/*
 * Draws text labels at a world position and handles their editing and storage. Draw sets the text
 * character by character along a slanted baseline, split by LabelCharLength; DrawDepthText sets a
 * number horizontally, if wanted with small decimals; DrawLabel picks between them by
 * m_nDrawStyle. Height, width and spacing are world lengths, so these labels scale with the chart.
 * A drag runs from OnLButtonDown to OnLButtonUp under m_bDragging, and the anchor changes at the
 * release.
 */
#include "Text.h"

#include "GraphDrawContext.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CText, CGraph, 1)

CText::CText() = default;

CText::CText(double x, double y, double charAngle, double angle, double height, double width, double space,
             COLORREF colour, CString face, CString text)
    : m_dX(x), m_dY(y), m_dAngle(angle), m_dCharAngle(charAngle), m_dHeight(height), m_dWidth(width),
      m_dSpace(space), m_strFace(std::move(face)), m_strText(std::move(text)), m_crText(colour) {}

CText::CText(double x, double y, double height, CString text, double angle)
    : m_dX(x), m_dY(y), m_dAngle(-angle), m_dCharAngle(angle), m_dHeight(height),
      m_dWidth(std::trunc(0.7 * height)), m_dSpace(0.0), m_strFace("宋体"), m_strText(std::move(text)), m_crText(0) {}

// Length in bytes of the character at i, which must lie below length. UTF-8 is tried first, then a
// double-byte pair, then a single byte. The result is at least 1 and stays within the text, so the
// loop in Draw ends. E6 B0 B4 gives 3; CE C4 fails as UTF-8, since C4 is no continuation byte, and
// gives 2 as a pair.
int LabelCharLength(const char* text, int length, int i) {
    const auto byte = [&](int k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead <= 0x7F) return 1;
    int need = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
    // A lead such as F8 has got 3 from the E0 case above, but no UTF-8 character starts with it.
    if (lead > 0xF4) need = 0;
    if (need > 0 && i + need <= length) {
        bool valid = true;
        for (int k = 1; k < need; ++k) valid = valid && (byte(i + k) & 0xC0) == 0x80;
        if (valid) return need;
    }
    // Not UTF-8: a GB2312/GBK pair when the next byte is high too.
    if (i + 1 < length && byte(i + 1) > 0x7F) return 2;
    return 1;
}

void CText::Draw(CDC* pDC, CChartViewBase* pView) {
    if (m_bDeleted) return;
    GraphDrawContext gdc;
    gdc.Setup(pDC, pView);
    const CFloatPoint anchor(m_dX, m_dY);
    if (!gdc.IsVisible(anchor)) return;
    const CPoint s = gdc.ToScreen(anchor);
    DrawEditMark(pDC, s.x, s.y, 3, R2_COPYPEN);
    const int h = pView->WorldToScreenLength(m_dHeight);
    // Heights under 1 or over 6000 draw no text, though the edit mark is already there; CreateFont
    // would take 0 as a request for its default height.
    if (h < 1 || h > 6000) return;

    CFont font;
    font.CreateFont(h, pView->WorldToScreenLength(m_dWidth), static_cast<int>(m_dCharAngle * 10.0), 0, FW_NORMAL, 0,
                    0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS,
                    m_strFace);
    CFont* oldFont = pDC->SelectObject(&font);
    const COLORREF oldColor = pDC->SetTextColor(m_crText);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);

    // Angle 0 gives theta 90, a step purely along y, to the east; angle 30 gives 120, which also
    // leads south.
    const double theta = (m_dAngle + 90.0) * M_PI / 180.0;
    double wx = m_dX, wy = m_dY;
    CPoint p = s;
    const char* text = m_strText.GetString();
    const int length = m_strText.GetLength();
    for (int i = 0; i < length;) {
        const int n = LabelCharLength(text, length, i);
        pDC->TextOut(p.x, p.y, text + i, n);
        // A multi-byte character advances as far as two single ones: width 3 and space 2 give 8
        // against 4.
        const double d = n > 1 ? 2.0 * m_dWidth + m_dSpace : m_dWidth + m_dSpace / 2.0;
        wx += d * std::cos(theta);
        wy += d * std::sin(theta);
        // Each position comes from the unrounded world sum, so pixel rounding does not add up
        // along the text.
        p = pView->WorldToScreen(wx, wy);
        i += n;
    }

    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldFont);
}

void CText::DrawDepthText(CDC* pDC, CChartViewBase* pView, int type) {
    if (m_bDeleted) return;
    if (type == 0) {
        Draw(pDC, pView);
        return;
    }
    const CPoint s = pView->WorldToScreen(m_dX, m_dY);
    DrawEditMark(pDC, s.x, s.y, 3, R2_COPYPEN);
    const int h = pView->WorldToScreenLength(m_dHeight);
    if (h < 1 || h > 6000) return;
    const int half = h / 2;
    const int width = pView->WorldToScreenLength(m_dWidth);
    // 12.5 splits into 12 and 5; without a point, 12 is followed by a small 0 in type 2.
    CString integer = m_strText, decimals = "0";
    const int dot = m_strText.Find('.');
    if (dot >= 0) {
        integer = m_strText.Left(dot);
        decimals = m_strText.Mid(dot + 1);
    }
    CFont large, small;
    large.CreateFont(h, width, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, FF_SWISS, m_strFace);
    small.CreateFont(half, width, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, FF_SWISS, m_strFace);
    CFont* oldFont = pDC->SelectObject(&large);
    const COLORREF oldColor = pDC->SetTextColor(m_crText);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    if (type == 1) {
        pDC->TextOut(s.x, s.y, m_strText, m_strText.GetLength());
    } else if (type == 2) {
        pDC->TextOut(s.x, s.y, integer, integer.GetLength());
        pDC->SelectObject(&small);
        // With width 6 and h 20, the 5 of 12.5 starts 12 right and 10 down, in the lower half of
        // the line.
        pDC->TextOut(s.x + integer.GetLength() * width, s.y + half, decimals, decimals.GetLength());
    }
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldFont);
}

void CText::DrawLabel(CDC* pDC, CChartViewBase* pView) {
    // Any other style draws nothing.
    if (m_nDrawStyle == 0)
        Draw(pDC, pView);
    else if (m_nDrawStyle == 1)
        DrawDepthText(pDC, pView, m_nDrawParam);
}

void CText::DrawDragText(CDC* pDC, CPoint at) {
    CFont font;
    font.CreateFont(-11, 0, 0, 0, FW_THIN, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FF_SWISS, "Arial");
    CFont* oldFont = pDC->SelectObject(&font);
    const COLORREF oldColor = pDC->SetTextColor(RGB(0, 0, 255));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->TextOut(at.x, at.y, m_strText, m_strText.GetLength());
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldFont);
}

void CText::GetBounds(double* minX, double* minY, double* maxX, double* maxY) {
    ExtendBounds(m_dX, m_dY, minX, minY, maxX, maxY);
}

BOOL CText::HitTest(int x, int y, CChartViewBase* pView) { return HitsPoint(m_dX, m_dY, x, y, pView); }

BOOL CText::DeleteIfInRect(CChartViewBase* pView, CRect rect) {
    return DeleteIfPointInRect(m_dX, m_dY, pView, rect);
}

void CText::OnLButtonDown(CDC* pDC, CChartViewBase* pView, int x, int y) {
    CPoint pt(x, y);
    pDC->DPtoLP(&pt);
    if (pView->m_nToolStep == 1) Draw(pDC, pView);
    if (pView->m_nTool != kToolEdit || !m_bEdit) return;
    if (pView->m_nToolStep == 3 && HitTest(pt.x, pt.y, pView)) {
        pView->m_bDragging = 0;
        m_bDragging = TRUE;
    } else if (pView->m_nToolStep == 4 && HitTest(pt.x, pt.y, pView)) {
        m_bDeleted = TRUE;
        pView->RefreshView();
    }
}

void CText::OnMouseMove(CDC* pDC, CChartViewBase* pView, int x, int y) {
    CPoint pt(x, y);
    pDC->DPtoLP(&pt);
    if (pView->m_nTool != kToolEdit || pView->m_nToolStep != 3 || !m_bEdit || !m_bDragging) return;
    // Marks the label's box for repainting, so the label drawn next does not stay behind as the
    // cursor moves on; four bytes give 44 by 12.
    pView->InvalidateChartRect(CRect(pt.x, pt.y, pt.x + 11 * m_strText.GetLength(), pt.y + 12), TRUE);
    DrawDragText(pDC, pt);
}

void CText::OnLButtonUp(CDC* pDC, CChartViewBase* pView, int x, int y) {
    CPoint pt(x, y);
    pDC->DPtoLP(&pt);
    if (pView->m_nTool != kToolEdit || pView->m_nToolStep != 3 || !m_bEdit || !m_bDragging) return;
    pView->m_bDragging = 0;
    m_bDragging = FALSE;
    pView->ScreenToWorld(pt.x, pt.y, &m_dX, &m_dY);
    Draw(pDC, pView);
    pView->RefreshView();
}

void CText::Serialize(CArchive& ar) {
    CGraph::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dX << m_dY << m_dAngle << m_dCharAngle << m_dHeight << m_dWidth << m_dSpace << m_strFace << m_crText
           << m_nReserved << m_strText << m_nDrawStyle << m_nDrawParam;
    } else {
        // Same order as the writing above; m_nReserved has to stay in it, or the fields after it
        // would be read from the wrong place.
        ar >> m_dX >> m_dY >> m_dAngle >> m_dCharAngle >> m_dHeight >> m_dWidth >> m_dSpace >> m_strFace >> m_crText >>
            m_nReserved >> m_strText >> m_nDrawStyle >> m_nDrawParam;
    }
}

void CText::WriteText(FILE* fp) const {
    if (!fp) return;
    // M is the baseline angle and N the character angle; the draw style and its parameter are not
    // part of this block.
    std::fprintf(fp, "[Text]\r\n[F:%s C:%ld H:%.2f W:%.2f M:%.2f N:%.2f S:%.2f]\r\n%s\r\n[E]\r\n\r\n",
                 m_strFace.GetString(), static_cast<long>(m_crText), m_dHeight, m_dWidth, m_dAngle, m_dCharAngle,
                 m_dSpace, m_strText.GetString());
}
