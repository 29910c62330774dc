/*
 * Turns the chart window's mouse, key and command messages into drawing, measuring and editing of
 * lines, points and labels. The chosen tool and its step decide what a press does; the press, move
 * and release handlers then share the press count in m_bDragging, the anchors m_ptDown and
 * m_ptLast and the object in work, m_pCurGraph. Commands arrive through OnToolCmdMsg and a table
 * of ids, and the object commands of the context menu look up their targets at the last right
 * click. Deletions in edit mode mark objects, and leaving that mode purges them and empties the
 * undo lists.
 */
#include "ChartTools.h"

#include "AppUtilities.h"
#include "ChartToolIds.h"
#include "DialogCheckIds.h"
#include "EditLineBatDlg.h"
#include "EditPointDlg.h"
#include "GraphNameDlg.h"
#include "GraphPropDlg.h"
#include "LineParaDlg.h"
#include "MoveDlg.h"
#include "PlaneGeometry.h"
#include "TextBatDlg.h"
#include "TextParaDlg.h"
#include "XYDlg.h"
#include "resource.h"

#include <cmath>
#include <cstdlib>

// One set for all instances: the label dialog opens with the values of the last accepted label,
// which were first filled from the text defaults.
CChartTools::LabelParams CChartTools::s_LabelParams;

namespace {

// The keys F1 to F4 send these as WM_COMMAND through SendCommand, so the values must stay equal to
// the ids handled at the receiving end.
constexpr UINT kIdRecordStart = 32837;
constexpr UINT kIdRecordPause = 32838;
constexpr UINT kIdRecordStop = 32839;
constexpr UINT kIdFastSwitchLane = 32852;

// A null array counts as empty, so a loop bounded by Count needs no check of its own before it
// calls GetAt.
template <class T>
INT_PTR Count(CTypedPtrArray<CObArray, T*>* a) {
    return a ? a->GetSize() : 0;
}

// Marks every object of one kind deleted and lists it for undo.
template <class T>
void MarkAllDeleted(CTypedPtrArray<CObArray, T*>* objects, CTypedPtrArray<CObArray, T*>* deleted) {
    // The objects stay in their own array and the undo list gets the same pointers. Deleting
    // through the list would leave dangling entries in the main array.
    for (INT_PTR i = 0; i < objects->GetSize(); ++i) {
        objects->GetAt(i)->m_bDeleted = TRUE;
        deleted->Add(objects->GetAt(i));
    }
}

}  // namespace

CChartTools::CChartTools() = default;

// The dialog made in ShowXYDialog belongs to this object: its window goes first, if there still is
// one, and then the object itself. A dialog supplied by GetKeyedPointDialog is not touched here.
CChartTools::~CChartTools() {
    if (m_pXYDlg) {
        if (m_pXYDlg->GetSafeHwnd()) m_pXYDlg->DestroyWindow();
        delete m_pXYDlg;
    }
}

// ------------------------------------------------------------------ helpers

void CChartTools::GetDeployPen(COLORREF* colour, short* width, short* style) const {
    *colour = m_crDefLine;
    *width = m_nDefLineWidth;
    *style = m_nDefLineStyle;
}

void CChartTools::OnLinesDeployed() {
    MarkDocumentModified();
    RefreshView();
}

// Also before every modal dialog and message box: a disabled owner loses the capture.
void CChartTools::ReleaseToolCapture() {
    CWnd* wnd = GetChartWnd();
    // Only the chart's own: a window opened meanwhile may hold the mouse now.
    if (wnd && CWnd::GetCapture() == wnd) ::ReleaseCapture();
    // Cleared even when another window holds the mouse, because the chart has lost it either way;
    // the next press can then capture afresh.
    m_bMouseCaptured = 0;
}

// SendMessage returns after the command has been handled. Without a chart window the command is
// dropped.
void CChartTools::SendCommand(UINT nID) {
    if (CWnd* wnd = GetChartWnd()) wnd->SendMessage(WM_COMMAND, nID, 0);
}

// The name goes in as the proposed text and is replaced only on OK. Callers pass a copy of the
// object's name and store the result themselves, so Cancel leaves the object as it was.
BOOL CChartTools::AskName(CString* name) {
    ReleaseToolCapture();
    CGraphNameDlg dlg;
    dlg.m_strName = *name;
    if (dlg.DoModal() != IDOK) return FALSE;
    *name = dlg.m_strName;
    return TRUE;
}

// Inverts instead of painting: with R2_NOTXORPEN the same rectangle drawn twice restores the
// pixels, which is how a mouse move removes the old band. The null brush keeps the inside from
// being filled, and the pen has width 1 because GDI draws wider dotted pens solid.
void CChartTools::DrawRubberRect(CDC* pDC, CPoint a, CPoint b) {
    CPen pen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    pDC->Rectangle(a.x, a.y, b.x, b.y);
    pDC->SetROP2(oldRop);
    pDC->SelectObject(oldBrush);
    // The pen must leave the DC before its destructor runs, as GDI does not delete an object that
    // is still selected.
    pDC->SelectObject(oldPen);
}

// Uses the same inverting scheme as the rectangle. A COLORREF has blue in its high byte, so
// 0xFF0000 is blue, and in this mode it also shows as blue on a white chart.
void CChartTools::DrawRubberLine(CDC* pDC, CPoint a, CPoint b) {
    CPen pen(PS_SOLID, 1, 0xFF0000);
    CPen* oldPen = pDC->SelectObject(&pen);
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    pDC->MoveTo(a);
    pDC->LineTo(b);
    pDC->SetROP2(oldRop);
    pDC->SelectObject(oldPen);
}

// Draws the band of the gesture in progress up to m_ptLast, in the same inverting mode as the
// mouse moves. A repaint wipes the band, yet the next move begins by inverting the old one; if it
// were not back on the screen by then, that stroke would draw it instead of removing it.
void CChartTools::DrawToolOverlay(CDC* pDC) {
    if (!pDC) return;
    if (m_nTool == kToolLine && m_nToolStep == 1 && m_bDragging != 0 && m_pCurGraph) {
        auto* line = static_cast<CPline*>(m_pCurGraph);
        // Without a vertex the index below would be -1.
        if (line->GetVertexCount() == 0) return;
        const CFloatPoint& v = line->m_arrVertex[line->GetVertexCount() - 1];
        CPen pen(line->m_nPenStyle, line->m_nPenWidth, line->m_crColor);
        CPen* oldPen = pDC->SelectObject(&pen);
        const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
        pDC->MoveTo(WorldToScreen(v.x, v.y));
        pDC->LineTo(m_ptLast);
        pDC->SetROP2(oldRop);
        pDC->SelectObject(oldPen);
    } else if (m_nTool == kToolEdit && m_bDragging == 1 && (m_nToolStep == 4 || m_nToolStep == 5)) {
        DrawRubberRect(pDC, m_ptDown, m_ptLast);
    } else if (m_nTool == kToolDistance && m_bDragging == 1) {
        DrawRubberLine(pDC, m_ptDown, m_ptLast);
    }
}

// Ends what the tool has in progress but leaves the tool and its step chosen. A line stays in the
// chart from two vertices up: one with a single vertex is taken out and deleted, one with three is
// kept. The result is TRUE when there was something to end, and only then is the view repainted.
BOOL CChartTools::CancelToolGesture() {
    BOOL had = FALSE;
    if (m_nTool == kToolLine && m_pCurGraph) {
        auto* line = static_cast<CPline*>(m_pCurGraph);
        if (line->GetVertexCount() < 2) {
            CTypedPtrArray<CObArray, CPline*>* lines = GetChartObjects().lines;
            for (INT_PTR i = 0; lines && i < lines->GetSize(); ++i) {
                // The line is freed only after it has been found and taken out, so the array keeps
                // no dangling pointer. The walk must end there, as the pointer it compares with is
                // gone.
                if (lines->GetAt(i) == line) {
                    lines->RemoveAt(i);
                    delete line;
                    break;
                }
            }
        }
        // Cleared in both cases: after a removal it would point to freed memory, and a line that
        // is kept must not take further vertices.
        m_pCurGraph = nullptr;
        had = TRUE;
    }
    if (m_bDragging != 0 || m_bMouseCaptured) had = TRUE;
    m_bDragging = 0;
    if (m_nTool == kToolPoint || m_nTool == kToolLabel) m_pCurGraph = nullptr;
    ReleaseToolCapture();
    if (had) RefreshView();
    return had;
}

// ------------------------------------------------------------------ left button

void CChartTools::OnToolLButtonDown(UINT, CPoint point) {
    // The numbered steps below run in order for each press, and their conditions on tool, step and
    // work mode choose which take effect. The press count has to be raised before the drawing
    // steps, because they read it.
    CWnd* wnd = GetChartWnd();
    CClientDC dc(wnd);
    ChartObjectArrays objects = GetChartObjects();
    // A window that opened since, or the focus that went elsewhere, took the mouse back.
    if (m_bMouseCaptured && (!wnd || CWnd::GetCapture() != wnd)) m_bMouseCaptured = 0;

    // 1-4: click count, anchors and capture.
    if (m_nTool == kToolPan || m_nTool == kToolZoomWindow) {
        // Pan and zoom window start the count again at each press, so it becomes 1 below however
        // the last gesture ended.
        m_ptDown = m_ptLast = point;
        m_bDragging = 0;
    }
    // These tools do not carry a capture over from an earlier press. The line, distance, area and
    // edit tools keep one they still hold, unless the count stands at -1.
    const bool releasingTool = m_nTool == kToolNone || m_nTool == kToolPoint || m_nTool == kToolLabel ||
                               m_nTool == kToolPan || m_nTool == kToolZoomWindow;
    if ((m_bDragging == -1 || releasingTool) && (m_bMouseCaptured || (wnd && CWnd::GetCapture() == wnd)))
        ReleaseToolCapture();
    // This is a count of presses, not a plain flag. In the line tool the first press gives 1 and
    // creates the line, and the following ones give 2, 3 and so on and add vertices, since
    // releasing the button does not reset it for that tool. A count of -1 becomes 0 here and
    // matches neither case.
    m_bDragging += 1;
    m_bClickTaken = FALSE;
    // Read at the end of this method, so a value left from an earlier press would redraw for no
    // reason. The -1 below stands for no vertex hit.
    m_bRedrawCurrent = FALSE;
    m_nHitVertex = -1;
    if (m_bDragging == 1) {
        // The rectangle deletions take their anchor here but do not capture the mouse.
        if (m_nTool == kToolEdit && (m_nToolStep == 4 || m_nToolStep == 5)) {
            m_ptDown = m_ptLast = point;
        } else if (m_nTool == kToolNone || m_nTool == kToolLine || m_nTool == kToolDistance || m_nTool == kToolArea) {
            m_ptDown = m_ptLast = point;
            // With the capture, moves and the release still reach the chart when the cursor leaves
            // the window while the button is down.
            if (!m_bMouseCaptured && wnd) {
                wnd->SetCapture();
                m_bMouseCaptured = 1;
            }
        }
    }

    // 5: drawing.
    if (m_nToolStep == 1) {
        // The press arrives in device units; the conversion gives the logical point that is mapped
        // to world coordinates for lines and labels.
        CPoint lp = point;
        dc.DPtoLP(&lp);
        double x = 0.0, y = 0.0;
        if (m_nTool == kToolLine) {
            ScreenToWorld(lp.x, lp.y, &x, &y);
            // A line is started only at count 1 with no other in work. It joins the array at once
            // with a single vertex, which is why CancelToolGesture has to take it out again when
            // no second vertex follows.
            if (m_bDragging == 1 && !m_pCurGraph && objects.lines) {
                auto* line = new CPline(m_crDefLine, m_nDefLineWidth, m_nDefLineStyle);
                line->m_nKind = CPline::kPlanned;
                objects.lines->Add(line);
                m_pCurGraph = line;
                line->m_arrVertex.Add(CFloatPoint(x, y, 0.0));
                MarkDocumentModified();
            } else if (m_bDragging >= 2 && m_pCurGraph) {
                static_cast<CPline*>(m_pCurGraph)->m_arrVertex.Add(CFloatPoint(x, y, 0.0));
                MarkDocumentModified();
            }
        } else if (m_nTool == kToolLabel) {
            LabelParams& p = s_LabelParams;
            // Runs for the first label only; later ones start from the last accepted values. The
            // width is 0.4 of the height, cut to a whole number: a height of 12 gives 4.8 and so
            // 4.
            if (!p.filled) {
                p.filled = true;
                p.height = m_nDefTextHeight;
                p.width = static_cast<int>(p.height * 0.4);
                p.colour = static_cast<int>(m_crDefText);
                p.face = m_strDefTextFont;
                p.text.Empty();
                p.space = p.angle = p.charAngle = 0.0;
            }
            // The position comes from each press. The other values change only when the dialog
            // ends with OK.
            ScreenToWorld(lp.x, lp.y, &p.x, &p.y);
            ReleaseToolCapture();
            CTextParaDlg dlg;
            dlg.m_strX.Format("%f", p.x);
            dlg.m_strY.Format("%f", p.y);
            dlg.m_strHeight.Format("%.0f", p.height);
            dlg.m_strWidth.Format("%.0f", p.width);
            dlg.m_strSpace.Format("%.0f", p.space);
            dlg.m_strAngle.Format("%.0f", p.angle);
            dlg.m_strCharAngle.Format("%.0f", p.charAngle);
            dlg.m_strColor.Format("%d", p.colour);
            dlg.m_strFace = p.face;
            dlg.m_strText = p.text;
            bool created = false;
            if (dlg.DoModal() == IDOK) {
                p.x = std::atof(dlg.m_strX);
                p.y = std::atof(dlg.m_strY);
                p.height = std::atof(dlg.m_strHeight);
                p.width = std::atof(dlg.m_strWidth);
                p.space = std::atof(dlg.m_strSpace);
                p.angle = std::atof(dlg.m_strAngle);
                p.charAngle = std::atof(dlg.m_strCharAngle);
                p.colour = std::atoi(dlg.m_strColor);
                p.face = dlg.m_strFace;
                p.text = dlg.m_strText;
                // An empty text makes no label, but the other values typed are still kept for the
                // next one.
                if (!p.text.IsEmpty() && !m_pCurGraph && objects.texts) {
                    // The character angle is passed before the text angle. Both are doubles, so
                    // the compiler would not notice if they were swapped.
                    auto* label = new CText(p.x, p.y, p.charAngle, p.angle, p.height, p.width, p.space,
                                            static_cast<COLORREF>(p.colour), p.face, p.text);
                    objects.texts->Add(label);
                    m_pCurGraph = label;
                    label->OnLButtonDown(&dc, this, point.x, point.y);
                    MarkDocumentModified();
                    created = true;
                }
            }
            // The release of this press may have gone astray while the dialog was open, so the
            // count is reset here and not left to OnToolLButtonUp.
            m_bDragging = 0;
            if (created) m_pCurGraph = nullptr;
        } else if (m_nTool == kToolPoint && !m_pCurGraph && objects.points) {
            // The new point is handed the press through its own OnLButtonDown, whereas
            // OnXYEnterPoint fills its coordinates directly.
            auto* pt = new CSurveyPoint(m_nDefPointSize, m_crDefPoint);
            objects.points->Add(pt);
            m_pCurGraph = pt;
            pt->OnLButtonDown(&dc, this, point.x, point.y);
            MarkDocumentModified();
            // The point is already in the array, so Cancel in the name dialog keeps it and leaves
            // only its name and the show flag alone.
            if (m_bNameAfterFinish) {
                CString name = pt->m_strName;
                if (AskName(&name)) {
                    pt->m_strName = name;
                    pt->m_bShowName = TRUE;
                    RefreshView();
                }
            }
            // Must be null again, or the next press would fail the test above and place no point.
            m_pCurGraph = nullptr;
        }
    }

    // 6: distance and area.
    if ((m_nTool == kToolDistance || m_nTool == kToolArea) && objects.lines) {
        // Each line gets the press in turn until Stop() ends the walk. m_pCurGraph names the line
        // being called and is null again afterwards.
        for (INT_PTR i = 0; i < objects.lines->GetSize() && !Stop(); ++i) {
            m_pCurGraph = objects.lines->GetAt(i);
            m_pCurGraph->OnLButtonDown(&dc, this, point.x, point.y);
        }
        m_pCurGraph = nullptr;
    }

    // 7: edit tool.
    if (m_nTool == kToolEdit) {
        // Steps 3 and 4 hand the press to the objects, which do their own hit testing. Deleted
        // ones are passed over because a marked object still sits in its array.
        if (m_nToolStep == 3 || m_nToolStep == 4) {
            for (INT_PTR i = 0; i < Count(objects.lines) && !Stop(); ++i) {
                CPline* line = objects.lines->GetAt(i);
                if (line->IsDeleted()) continue;
                m_pCurGraph = line;
                line->OnLButtonDown(&dc, this, point.x, point.y);
            }
            for (INT_PTR i = 0; i < Count(objects.points); ++i) {
                CSurveyPoint* pt = objects.points->GetAt(i);
                if (pt->IsDeleted()) continue;
                m_pCurGraph = pt;
                pt->OnLButtonDown(&dc, this, point.x, point.y);
            }
            for (INT_PTR i = 0; i < Count(objects.texts); ++i) {
                CText* label = objects.texts->GetAt(i);
                if (label->IsDeleted()) continue;
                m_pCurGraph = label;
                label->OnLButtonDown(&dc, this, point.x, point.y);
            }
            MarkDocumentEdited();
        } else if (m_nToolStep == 6) {
            DeleteAllOfKind(&dc, point);
        } else if (m_nToolStep == 7) {
            // HitSegment is given the device point, while HitTest gets the logical one. The
            // right-click commands keep the same split, so the two must not be exchanged.
            CPoint lp = point;
            dc.DPtoLP(&lp);
            for (INT_PTR i = 0; i < Count(objects.lines) && !Stop(); ++i) {
                CPline* line = objects.lines->GetAt(i);
                // The property dialog is modal and opens for each hit until Stop() ends the walk,
                // so objects lying over each other can be offered one after another.
                if (!line->IsDeleted() && line->HitSegment(point.x, point.y, this) >= 0) ShowProperties(&dc, line);
            }
            for (INT_PTR i = 0; i < Count(objects.points) && !Stop(); ++i) {
                CSurveyPoint* pt = objects.points->GetAt(i);
                if (!pt->IsDeleted() && pt->HitTest(lp.x, lp.y, this)) ShowProperties(&dc, pt);
            }
            for (INT_PTR i = 0; i < Count(objects.texts) && !Stop(); ++i) {
                CText* label = objects.texts->GetAt(i);
                if (!label->IsDeleted() && label->HitTest(lp.x, lp.y, this)) ShowProperties(&dc, label);
            }
        }
    }

    // 8: picking the scan line and the target.
    if ((m_nWorkMode == 1 || m_nWorkMode == 3) && m_nTool == kToolNone) {
        // The marks are cleared in a pass of their own: the walk below may end early, and a line
        // beyond that place would otherwise keep its old mark.
        for (INT_PTR i = 0; i < Count(objects.lines); ++i) objects.lines->GetAt(i)->m_bCurrent = FALSE;
        for (INT_PTR i = 0; i < Count(objects.lines) && !Stop(); ++i) {
            m_pCurGraph = objects.lines->GetAt(i);
            m_pCurGraph->OnLButtonDown(&dc, this, point.x, point.y);
        }
        for (INT_PTR i = 0; i < Count(objects.points); ++i) {
            m_pCurGraph = objects.points->GetAt(i);
            m_pCurGraph->OnLButtonDown(&dc, this, point.x, point.y);
        }
        m_pCurGraph = nullptr;
        RefreshView();
    }

    // 9: regional line deployment.
    if (m_nTool == kToolNone && m_nToolStep == 10) DeployAtClick(point);

    // 10-11: the start of the current object's rubber band, and its redraw.
    if (m_bDragging == 1 && m_nToolStep == 1 && m_pCurGraph) {
        // The object gets its own copy of both ends of the band and of the DC's drawing mode. At
        // count 1 both ends are the point just pressed.
        m_pCurGraph->m_ptFirst = m_ptDown;
        m_pCurGraph->m_ptSecond = m_ptLast;
        m_pCurGraph->m_nDrawMode = dc.GetROP2();
    }
    if (m_bRedrawCurrent && m_pCurGraph) m_pCurGraph->Draw(&dc, this);
}

void CChartTools::DeployAtClick(CPoint point) {
    CTypedPtrArray<CObArray, CPline*>* lines = GetChartObjects().lines;
    // The deployment appends to the array being walked; the new lines have two vertices.
    for (INT_PTR i = 0; lines && i < lines->GetSize(); ++i) {
        CPline* line = lines->GetAt(i);
        // A negative HitSegment means a miss. Only lines with three vertices or more are taken.
        if (line->HitSegment(point.x, point.y, this) < 0 || line->GetVertexCount() <= 2) continue;
        ReleaseToolCapture();
        CLineParaDlg dlg;
        dlg.m_strCaption = LoadResString(IDS_DEPLOY_PARAMETERS);
        dlg.m_bAutoName = m_bDeployAutoName;
        dlg.m_strPrefix = m_strDeployPrefix;
        dlg.m_strPostfix = m_strDeployPostfix;
        // The fields ending in Shown fill the dialog, while the answers go to m_nDeployStart and
        // m_nDeployStep; this method does not write the shown ones.
        dlg.m_strStartNum.Format("%d", m_nDeployNextShown);
        dlg.m_nCountMode = m_nDeployNumbering;
        dlg.m_strStep.Format("%d", m_nDeployStepShown);
        // Cancel goes on to the next line under the press instead of ending the walk.
        if (dlg.DoModal() != IDOK) continue;
        m_bDeployAutoName = dlg.m_bAutoName;
        m_strDeployPrefix = dlg.m_strPrefix;
        m_strDeployPostfix = dlg.m_strPostfix;
        // The numbering must be in the members before DeployLines is called, because that call is
        // given just the line, the spacing and the angle. Text that holds no number becomes 0.
        m_nDeployStart = std::atoi(dlg.m_strStartNum);
        m_nDeployNumbering = dlg.m_nCountMode;
        m_nDeployStep = std::atoi(dlg.m_strStep);
        DeployLines(line, std::atof(dlg.m_strSpace), std::atof(dlg.m_strAngle));
    }
}

// Asks first and deletes afterwards. Each object under the press brings its own question, and a
// single yes is enough for its kind: with three lines in the chart and one under the press, a yes
// marks all three. Marking inside the loops instead would make later objects of that kind fail the
// deleted test and go unasked.
void CChartTools::DeleteAllOfKind(CDC* pDC, CPoint point) {
    ChartObjectArrays objects = GetChartObjects();
    CWnd* wnd = GetChartWnd();
    const HWND owner = wnd ? wnd->GetSafeHwnd() : nullptr;
    BOOL lineFlag = FALSE, pointFlag = FALSE, textFlag = FALSE;
    ReleaseToolCapture();
    for (INT_PTR i = 0; i < Count(objects.lines); ++i) {
        CPline* line = objects.lines->GetAt(i);
        if (line->IsDeleted() || line->HitSegment(point.x, point.y, this) < 0) continue;
        if (MessageBoxById(owner, IDS_DELETE_ALL_LINES, MB_YESNO | MB_ICONQUESTION) == IDYES) lineFlag = TRUE;
    }
    CPoint lp = point;
    pDC->DPtoLP(&lp);
    for (INT_PTR i = 0; i < Count(objects.points); ++i) {
        CSurveyPoint* pt = objects.points->GetAt(i);
        if (pt->IsDeleted() || !pt->HitTest(lp.x, lp.y, this)) continue;
        if (MessageBoxById(owner, IDS_DELETE_ALL_POINTS, MB_YESNO | MB_ICONQUESTION) == IDYES) pointFlag = TRUE;
    }
    for (INT_PTR i = 0; i < Count(objects.texts); ++i) {
        CText* label = objects.texts->GetAt(i);
        if (label->IsDeleted() || !label->HitTest(lp.x, lp.y, this)) continue;
        if (MessageBoxById(owner, IDS_DELETE_ALL_LABELS, MB_YESNO | MB_ICONQUESTION) == IDYES) textFlag = TRUE;
    }
    // Without an undo list nothing is marked, so the deletion of a whole kind can be taken back.
    // m_bEditDeleted is what the undo command and its menu item test.
    if (lineFlag && objects.delLines) {
        MarkAllDeleted(objects.lines, objects.delLines);
        MarkDocumentEdited();
        m_bEditDeleted = 1;
    }
    if (pointFlag && objects.delPoints) {
        MarkAllDeleted(objects.points, objects.delPoints);
        MarkDocumentEdited();
        m_bEditDeleted = 1;
    }
    if (textFlag && objects.delTexts) {
        MarkAllDeleted(objects.texts, objects.delTexts);
        MarkDocumentEdited();
        m_bEditDeleted = 1;
    }
    RefreshView();
}

// One dialog serves three kinds of object, so its two value fields change meaning: length and area
// for a line, coordinates for a point or a label. The object is changed only on OK, and
// m_pCurGraph is null on return, whatever it was before.
void CChartTools::ShowProperties(CDC* pDC, CGraph* graph) {
    ReleaseToolCapture();
    CGraphPropDlg dlg;
    m_pCurGraph = graph;
    if (auto* line = dynamic_cast<CPline*>(graph)) {
        dlg.m_strType = LoadResString(IDS_GRAPH_LINE);
        dlg.m_strCount.Format("%d", line->GetVertexCount());
        // Length and area follow from the vertices, so they are shown but not read back on OK.
        dlg.m_strValue1.Format("%.2f", line->GetLength());
        dlg.m_strValue2.Format("%.2f", line->GetArea());
        // Colours pass through the dialog as decimal COLORREF text: pure red is 255 and pure blue
        // 16711680.
        dlg.m_strColor.Format("%ld", static_cast<long>(line->m_crColor));
        dlg.m_nWidth = line->m_nPenWidth;
        dlg.m_nStyle = line->m_nPenStyle;
        if (dlg.DoModal() == IDOK) {
            line->m_nPenStyle = static_cast<short>(dlg.m_nStyle);
            line->m_crColor = static_cast<COLORREF>(std::atoi(dlg.m_strColor));
            line->m_nPenWidth = dlg.m_nWidth;
            line->Draw(pDC, this);
            MarkDocumentEdited();
        }
    } else if (auto* pt = dynamic_cast<CSurveyPoint*>(graph)) {
        dlg.m_strType = LoadResString(IDS_GRAPH_POINT);
        dlg.m_strCount = "1";
        dlg.m_strValue1.Format("%.4f", pt->m_dX);
        dlg.m_strValue2.Format("%.4f", pt->m_dY);
        dlg.m_strColor.Format("%ld", static_cast<long>(pt->m_crPoint));
        dlg.m_nSize = pt->m_nSize;
        if (dlg.DoModal() == IDOK) {
            // The coordinates are read back from the text, so OK stores them with the four
            // decimals shown: 1234.56789 becomes 1234.5679.
            pt->m_dX = std::atof(dlg.m_strValue1);
            pt->m_dY = std::atof(dlg.m_strValue2);
            pt->m_nSize = dlg.m_nSize;
            pt->m_crPoint = static_cast<COLORREF>(std::atoi(dlg.m_strColor));
            pt->Draw(pDC, this);
            MarkDocumentEdited();
        }
    } else if (auto* label = dynamic_cast<CText*>(graph)) {
        dlg.m_strType = LoadResString(IDS_GRAPH_LABEL);
        dlg.m_strCount = "1";
        dlg.m_strValue1.Format("%.4f", label->m_dX);
        dlg.m_strValue2.Format("%.4f", label->m_dY);
        dlg.m_strColor.Format("%ld", static_cast<long>(label->m_crText));
        dlg.m_nSize = static_cast<int>(label->m_dHeight);
        dlg.m_strText = label->m_strText;
        dlg.m_pText = label;
        if (dlg.DoModal() == IDOK) {
            // Taken before the height changes, so the letters keep their proportions: height 10
            // and width 4 give 0.4, and a new height of 20 then gives width 8. A height of 0
            // cannot be divided by; the ratio is then 0 and so is the new width.
            const double ratio = label->m_dHeight != 0.0 ? label->m_dWidth / label->m_dHeight : 0.0;
            label->m_dX = std::atof(dlg.m_strValue1);
            label->m_dY = std::atof(dlg.m_strValue2);
            label->m_crText = static_cast<COLORREF>(std::atoi(dlg.m_strColor));
            label->m_strText = dlg.m_strText;
            label->m_dHeight = dlg.m_nSize;
            label->m_dWidth = dlg.m_nSize * ratio;
            label->DrawLabel(pDC, this);
            MarkDocumentEdited();
        }
    }
    m_pCurGraph = nullptr;
}

void CChartTools::OnToolLButtonUp(UINT, CPoint point) {
    CWnd* wnd = GetChartWnd();
    CClientDC dc(wnd);
    ChartObjectArrays objects = GetChartObjects();
    // The mouse is the chart's only while its button is down: held longer, the next click on a
    // menu, a tool bar or a dialog opened by a key would come here and be lost. A line being
    // drawn goes on from click to click without it.
    ReleaseToolCapture();
    // Without a tool the click is over: the next one starts afresh.
    if (m_nTool == kToolNone) m_bDragging = 0;
    // Points and labels are completed by the press itself, so the release just clears what is left
    // of it.
    if ((m_nTool == kToolPoint || m_nTool == kToolLabel) && m_nToolStep == 1) {
        m_bDragging = 0;
        m_pCurGraph = nullptr;
    }
    if (m_nTool == kToolEdit && m_nToolStep == 3) {
        // All objects get the release, since this method does not know which of them took the
        // press.
        for (INT_PTR i = 0; i < Count(objects.lines); ++i) objects.lines->GetAt(i)->OnLButtonUp(&dc, this, point.x, point.y);
        for (INT_PTR i = 0; i < Count(objects.points); ++i)
            objects.points->GetAt(i)->OnLButtonUp(&dc, this, point.x, point.y);
        for (INT_PTR i = 0; i < Count(objects.texts); ++i) objects.texts->GetAt(i)->OnLButtonUp(&dc, this, point.x, point.y);
        MarkDocumentEdited();
    }
    if (m_nTool == kToolEdit && m_bDragging == 1 && (m_nToolStep == 5 || m_nToolStep == 4)) {
        // Reset before the repaint below, because DrawToolOverlay would draw the rectangle again
        // while the count is 1.
        m_bDragging = 0;
        // The rectangle is built as it was dragged and is not normalised: a drag from (200,150) to
        // (50,40) has 200 as its left and 50 as its right side, and the objects are given it like
        // that.
        const CRect rect(m_ptDown, point);
        // Step 5 deletes whole lines and nothing else. Step 4 takes single vertices out of lines,
        // but points and labels go as a whole.
        if (m_nToolStep == 5) {
            for (INT_PTR i = 0; i < Count(objects.lines); ++i) {
                CPline* line = objects.lines->GetAt(i);
                if (line->IsDeleted() || !line->DeleteIfInRect(this, rect)) continue;
                // The list gets a second pointer to the line, which stays in its own array, so
                // undo only has to clear the deleted flag.
                if (objects.delLines) objects.delLines->Add(line);
                MarkDocumentModified();
                m_bEditDeleted = 1;
            }
        } else {
            for (INT_PTR i = 0; i < Count(objects.lines); ++i) {
                CPline* line = objects.lines->GetAt(i);
                if (!line->IsDeleted()) line->DeleteVerticesInRect(this, rect);
            }
            for (INT_PTR i = 0; i < Count(objects.points); ++i) {
                CSurveyPoint* pt = objects.points->GetAt(i);
                if (pt->IsDeleted() || !pt->DeleteIfInRect(this, rect)) continue;
                if (objects.delPoints) objects.delPoints->Add(pt);
                MarkDocumentModified();
                m_bEditDeleted = 1;
            }
            for (INT_PTR i = 0; i < Count(objects.texts); ++i) {
                CText* label = objects.texts->GetAt(i);
                if (label->IsDeleted() || !label->DeleteIfInRect(this, rect)) continue;
                if (objects.delTexts) objects.delTexts->Add(label);
                MarkDocumentModified();
                m_bEditDeleted = 1;
            }
        }
        m_pCurGraph = nullptr;
        RefreshView();
    }
    if (m_nTool == kToolEdit && (m_nToolStep == 2 || m_nToolStep == 3 || m_nToolStep == 4)) {
        // The objects edit themselves with inverting strokes; the chart is drawn afresh once the
        // press is over so that none of them stays behind.
        RefreshView();
    }
    if (m_nTool == kToolDistance || m_nTool == kToolArea) {
        // The area tool lets the mouse go as the distance tool does, so that the menus stay
        // reachable after its click.
        m_bDragging = 0;
        ReleaseToolCapture();
        // The length is the straight distance between the two world points: from (100,200) to
        // (103,204) the differences are 3 and 4, which gives 5. It stays in the status display
        // until the next mouse move, which begins by showing zero.
        if (m_nTool == kToolDistance) {
            double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
            ScreenToWorld(m_ptDown.x, m_ptDown.y, &x1, &y1);
            ScreenToWorld(point.x, point.y, &x2, &y2);
            ShowStatusDistance(std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)), Azimuth(x1, y1, x2, y2));
        }
        RefreshView();
    }
}

void CChartTools::OnToolMouseMove(UINT, CPoint point) {
    CWnd* wnd = GetChartWnd();
    CClientDC dc(wnd);
    // Zero is shown first and replaced further down while a distance is being dragged, so no old
    // value remains once the drag is over.
    ShowStatusDistance(0.0, 0.0);
    // SendMessage finishes before it returns, so the dialog can read the local point through its
    // address; a posted message would outlive it.
    if (CXYDlg* dlg = XYDialog(); dlg && dlg->IsWindowVisible())
        dlg->SendMessage(WM_XY_TRACK_POINT, 0, reinterpret_cast<LPARAM>(&point));
    if (m_nTool == kToolLine && m_nToolStep == 1 && m_bDragging != 0 && m_pCurGraph)
        m_pCurGraph->OnMouseMove(&dc, this, point.x, point.y);
    if (m_nTool == kToolEdit && m_bDragging == 1 && (m_nToolStep == 4 || m_nToolStep == 5)) {
        // The order counts: the first call inverts the old band away, the second draws the new
        // one, and only then may m_ptLast move on. The distance band below works the same way.
        DrawRubberRect(&dc, m_ptDown, m_ptLast);
        DrawRubberRect(&dc, m_ptDown, point);
        m_ptLast = point;
    }
    if (m_nTool == kToolEdit && m_nToolStep == 3) {
        ChartObjectArrays objects = GetChartObjects();
        for (INT_PTR i = 0; i < Count(objects.lines); ++i) {
            m_pCurGraph = objects.lines->GetAt(i);
            m_pCurGraph->OnMouseMove(&dc, this, point.x, point.y);
        }
        for (INT_PTR i = 0; i < Count(objects.points); ++i) {
            m_pCurGraph = objects.points->GetAt(i);
            m_pCurGraph->OnMouseMove(&dc, this, point.x, point.y);
        }
        for (INT_PTR i = 0; i < Count(objects.texts); ++i) {
            m_pCurGraph = objects.texts->GetAt(i);
            m_pCurGraph->OnMouseMove(&dc, this, point.x, point.y);
        }
        // No operation holds an object between moves: the context commands need it null.
        m_pCurGraph = nullptr;
        MarkDocumentModified();
    }
    if (m_nTool == kToolDistance && m_bDragging == 1) {
        DrawRubberLine(&dc, m_ptDown, m_ptLast);
        DrawRubberLine(&dc, m_ptDown, point);
        m_ptLast = point;
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        ScreenToWorld(m_ptDown.x, m_ptDown.y, &x1, &y1);
        ScreenToWorld(point.x, point.y, &x2, &y2);
        ShowStatusDistance(std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)), Azimuth(x1, y1, x2, y2));
    }
}

// Windows sends the second press of a double click as this message instead of a button-down, so no
// vertex is added here: the first press has already placed the last one. Tool and step stay as
// they are, and the next press starts a new line.
void CChartTools::OnToolLButtonDblClk(UINT, CPoint) {
    if (m_nTool != kToolLine || m_nToolStep != 1) return;
    EndLineCommon(TRUE);
}

// ------------------------------------------------------------------ right button and keys

void CChartTools::OnToolRButtonDown(UINT, CPoint point) {
    // A drag in progress ends here: its band is repainted away.
    if ((m_nTool == kToolEdit || m_nTool == kToolDistance) && m_bDragging == 1 && m_nToolStep != 3) CancelToolGesture();
    // Kept for the menu commands, which look up their objects at this point after the cursor has
    // moved on to the menu.
    m_ptRButton = point;
    // This is the index of the submenu in IDR_CONTEXT_MENUS. It stays at -1 when no case fits, and
    // then no menu opens.
    int sub = -1;
    ChartObjectArrays objects = GetChartObjects();
    // Mode 2 is the one UpdateToolCommandUI treats as drawing, and 1 and 3 are its live modes.
    if (m_nWorkMode == 2) {
        if (m_nTool == kToolNone || m_nTool == kToolPan || m_nTool == kToolZoomWindow) {
            sub = 0;
        } else if (m_nTool == kToolLine && m_pCurGraph) {
            sub = 1;
        } else if (m_nTool == kToolEdit) {
            CClientDC dc(GetChartWnd());
            CPoint lp = point;
            dc.DPtoLP(&lp);
            // Later tests override earlier ones: a right click on a line's vertex gives 2 for the
            // segment and then 3 for the vertex, and a point or label at the same place turns that
            // into 4.
            for (INT_PTR i = 0; i < Count(objects.lines); ++i)
                if (objects.lines->GetAt(i)->HitSegment(point.x, point.y, this) >= 0) {
                    sub = 2;
                    break;
                }
            for (INT_PTR i = 0; i < Count(objects.lines); ++i)
                if (objects.lines->GetAt(i)->HitVertex(lp, this) >= 0) {
                    sub = 3;
                    break;
                }
            for (INT_PTR i = 0; i < Count(objects.points) && sub != 4; ++i)
                if (objects.points->GetAt(i)->HitTest(lp.x, lp.y, this)) sub = 4;
            for (INT_PTR i = 0; i < Count(objects.texts) && sub != 4; ++i)
                if (objects.texts->GetAt(i)->HitTest(lp.x, lp.y, this)) sub = 4;
            // The context commands for objects return at once while an object is in work, so it is
            // cleared before the menu opens.
            m_pCurGraph = nullptr;
        } else if (m_nTool == kToolPoint && !m_pCurGraph) {
            sub = 5;
        }
    } else if ((m_nWorkMode == 1 || m_nWorkMode == 3) && m_nTool == kToolNone) {
        sub = 6;
    }
    if (sub < 0) return;
    CWnd* wnd = GetChartWnd();
    CMenu menu;
    if (!wnd || !menu.LoadMenu(IDR_CONTEXT_MENUS)) return;
    // The submenu is part of menu, which therefore has to stay in scope until TrackPopupMenu
    // returns.
    CMenu* popup = menu.GetSubMenu(sub);
    if (!popup) return;
    // TrackPopupMenu expects screen coordinates. The choice comes back to the chart window as a
    // command message.
    CPoint screen = point;
    wnd->ClientToScreen(&screen);
    // The menu takes the mouse; the line being drawn goes on without the capture.
    ReleaseToolCapture();
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, wnd);
}

// Escape works in every mode, the other keys only in modes 1 and 3. The heading is not wrapped
// here, so A at 2 degrees gives -3. The speed stops at zero, so S at 0.5 gives 0, and it has no
// upper bound in this method.
void CChartTools::OnToolKeyDown(UINT nChar, UINT, UINT) {
    if (nChar == VK_ESCAPE) {
        CancelToolGesture();
        return;
    }
    if (m_nWorkMode != 1 && m_nWorkMode != 3) return;
    switch (nChar) {
    case VK_SPACE: OnManualFixKey(); break;
    case 'A': m_dDemoHeading -= 5.0; break;
    case 'D': m_dDemoHeading += 5.0; break;
    case 'S':
        m_dDemoSpeed -= 1.0;
        if (m_dDemoSpeed <= 0.0) m_dDemoSpeed = 0.0;
        break;
    case 'W': m_dDemoSpeed += 1.0; break;
    case VK_F1: SendCommand(kIdRecordStart); break;
    case VK_F2: SendCommand(kIdRecordPause); break;
    case VK_F3: SendCommand(kIdRecordStop); break;
    case VK_F4: SendCommand(kIdFastSwitchLane); break;
    case VK_F5: KeepPositionInView(); break;
    default: break;
    }
}

// Takes the point that CXYDlg::EnterPoint sends. The pointer leads to a local of the sender and
// holds only during this call, so the value is copied and the address is not kept. A wParam of 0
// completes the entry, any other value goes on to the next point.
LRESULT CChartTools::OnXYEnterPoint(WPARAM wParam, LPARAM lParam) {
    const auto* typed = reinterpret_cast<const POINT*>(lParam);
    if (!typed) return 0;
    double x = 0.0, y = 0.0;
    // A point typed into the keyed dialog keeps its world position; only a bare client point is
    // mapped back from the screen.
    CXYDlg* keyed = XYDialog();
    if (!keyed || !keyed->TypedWorld(typed, &x, &y)) ScreenToWorld(typed->x, typed->y, &x, &y);
    ChartObjectArrays objects = GetChartObjects();
    // Shared by both buttons. It does nothing unless the point tool is chosen and no object is in
    // work, and it sets the coordinates straight from the typed values instead of passing a press
    // to the point.
    const auto placePoint = [&] {
        if (m_nTool != kToolPoint || m_pCurGraph || !objects.points) return;
        auto* pt = new CSurveyPoint(m_nDefPointSize, m_crDefPoint);
        pt->m_dX = x;
        pt->m_dY = y;
        objects.points->Add(pt);
        MarkDocumentModified();
        if (m_bNameAfterFinish) {
            CString name = pt->m_strName;
            if (AskName(&name)) {
                pt->m_strName = name;
                pt->m_bShowName = TRUE;
            }
        }
    };
    if (wParam == 0) {
        placePoint();
        if (m_nTool == kToolLine) {
            // OK ends the line; a line of fewer than two vertices is not left behind, and the
            // user is told why no line was made.
            const auto* line = static_cast<CPline*>(m_pCurGraph);
            if (!line || line->GetVertexCount() < 2) {
                CWnd* wnd = GetChartWnd();
                MessageBoxById(wnd ? wnd->GetSafeHwnd() : nullptr, IDS_XY_LINE_NEEDS_TWO_POINTS,
                               MB_OK | MB_ICONINFORMATION);
            }
            // OK adds no vertex of its own. The call drops a line with a single vertex, keeps a
            // longer one and resets the press count in both cases. The line may be freed by it, so
            // the pointer must not be used afterwards.
            if (line) CancelToolGesture();
        }
        m_pCurGraph = nullptr;
    } else {
        if (m_nTool == kToolLine) {
            if (m_pCurGraph) {
                static_cast<CPline*>(m_pCurGraph)->m_arrVertex.Add(CFloatPoint(x, y, 0.0));
            } else if (objects.lines) {
                auto* line = new CPline(m_crDefLine, m_nDefLineWidth, m_nDefLineStyle);
                line->m_nKind = CPline::kPlanned;
                objects.lines->Add(line);
                line->m_arrVertex.Add(CFloatPoint(x, y, 0.0));
                m_pCurGraph = line;
                // Stands for the first press: the next mouse click raises it to 2 and so appends
                // to this line instead of starting another, which lets typed and clicked vertices
                // be mixed.
                m_bDragging = 1;
            }
            MarkDocumentModified();
            // The overlay draws from the last vertex to m_ptLast, so it now ends at the point just
            // typed and not at an older cursor position.
            m_ptDown = m_ptLast = *typed;
        }
        placePoint();
        if (m_nTool == kToolPoint) m_pCurGraph = nullptr;
    }
    RefreshView();
    return 0;
}

// ------------------------------------------------------------------ ending a line

BOOL CChartTools::EndLineCommon(BOOL nameIt) {
    // Common end for the double click and for the finish, next line and closure commands. It
    // returns FALSE only when the line tool is not chosen. Tool and step are left alone, so each
    // caller sets what follows.
    if (m_nTool != kToolLine) return FALSE;
    if (m_nToolStep == 1) {
        auto* line = static_cast<CPline*>(m_pCurGraph);
        // The name is asked for before m_pCurGraph is cleared, since the line is reached through
        // it. Cancel keeps the finished line with its old name.
        if (line && nameIt && m_bNameAfterFinish) {
            CString name = line->m_strName;
            if (AskName(&name)) {
                line->m_strName = name;
                line->m_bShowName = TRUE;
            }
        }
        m_bDragging = 0;
        ReleaseToolCapture();
    }
    m_pCurGraph = nullptr;
    // The rubber segment to the cursor is painted away.
    RefreshView();
    return TRUE;
}

void CChartTools::OnDrawFinish() {
    if (!EndLineCommon(TRUE)) return;
    // The line tool is put away here, whereas the next line command keeps it ready at step 1.
    m_nTool = kToolNone;
    m_nToolStep = 0;
}

void CChartTools::OnDrawNextLine() {
    if (!EndLineCommon(TRUE)) return;
    m_nTool = kToolLine;
    m_nToolStep = 1;
}

void CChartTools::OnDrawClosure() {
    if (m_nTool != kToolLine) return;
    // Set before EndLineCommon, which clears m_pCurGraph and with it the way to the line.
    if (m_nToolStep == 1 && m_pCurGraph) static_cast<CPline*>(m_pCurGraph)->m_bClosed = TRUE;
    EndLineCommon(TRUE);
    m_nTool = kToolLine;
    m_nToolStep = 1;
}

void CChartTools::OnWithdrawLastPoint() {
    if (m_nTool != kToolLine || m_nToolStep != 1 || !m_pCurGraph) return;
    auto* line = static_cast<CPline*>(m_pCurGraph);
    // The first vertex is left in place: of three vertices the one at index 2 goes, with a single
    // one nothing is removed. The line in work so keeps a point from which its band can be drawn.
    if (line->GetVertexCount() > 1) line->RemoveVertex(this, line->GetVertexCount() - 1);
    RefreshView();
}

// ------------------------------------------------------------------ tools

void CChartTools::LeaveEditTool() {
    // OnEditChart is a toggle, so it is called only while the edit tool is on; otherwise it would
    // switch edit mode on instead of ending it.
    if (m_nTool == kToolEdit) OnEditChart();
}

// The order counts. Leaving edit mode and cancelling the gesture both look at the old tool in
// m_nTool, so the new one is stored last. Stored earlier, a line just begun with one vertex would
// not be recognised and would stay in the chart.
void CChartTools::ChooseTool(int tool, int step) {
    LeaveEditTool();
    CancelToolGesture();
    m_bDragging = 0;
    m_pCurGraph = nullptr;
    m_nTool = tool;
    m_nToolStep = step;
}

// A dialog supplied by GetKeyedPointDialog goes before the one owned here. The result is null
// while the chosen dialog has no window, so callers can send messages to what they get.
CXYDlg* CChartTools::XYDialog() {
    CXYDlg* dlg = GetKeyedPointDialog();
    if (!dlg) dlg = m_pXYDlg;
    return dlg && dlg->GetSafeHwnd() ? dlg : nullptr;
}

void CChartTools::ShowXYDialog() {
    CWnd* wnd = GetChartWnd();
    if (!wnd) return;
    // An own dialog is made only when neither sort exists, so at most one is created for this
    // object. The destructor deletes it.
    if (!XYDialog() && !GetKeyedPointDialog() && !m_pXYDlg) {
        m_pXYDlg = new CXYDlg;
        m_pXYDlg->Create(this, wnd);
    }
    if (CXYDlg* dlg = XYDialog(); dlg && !dlg->IsWindowVisible()) dlg->ShowWindow(SW_SHOW);
}

void CChartTools::OnToolLine() {
    ChooseTool(kToolLine, 1);
    ShowXYDialog();
}

void CChartTools::OnToolPoint() {
    ChooseTool(kToolPoint, 1);
    ShowXYDialog();
}

void CChartTools::OnToolLabel() { ChooseTool(kToolLabel, 1); }
void CChartTools::OnToolNone() { ChooseTool(kToolNone, 0); }
// Step 10 without a tool makes the next press go to DeployAtClick. It stays set after that press
// until another command changes the step.
void CChartTools::OnLinesRegion() { ChooseTool(kToolNone, 10); }
void CChartTools::OnLinesMap() {}

void CChartTools::OnCalcDistance() {
    CancelToolGesture();
    // CancelToolGesture leaves m_nTool alone, so the old tool can still be compared here: giving
    // the command while the distance tool is on switches it off.
    m_nTool = m_nTool == kToolDistance ? kToolNone : kToolDistance;
    m_nToolStep = 0;
    m_bDragging = 0;
}

void CChartTools::OnCalcArea() {
    // Done before the message box opens, so the chart does not hold the mouse under a modal
    // window.
    CancelToolGesture();
    CWnd* wnd = GetChartWnd();
    MessageBoxById(wnd ? wnd->GetSafeHwnd() : nullptr, IDS_CHOOSE_AREA, MB_OK);
    m_nTool = kToolArea;
    m_bDragging = 0;
}

void CChartTools::OnEditChart() {
    m_bDragging = 0;
    ChartObjectArrays objects = GetChartObjects();
    // Serves as a toggle for both the edit command and the cancel command; m_bEditSwitch holds the
    // present state.
    const BOOL on = !m_bEditSwitch;
    if (on) {
        // Must come before m_nTool changes, because an unfinished line is recognised by the old
        // tool.
        CancelToolGesture();
        m_nTool = kToolEdit;
    } else {
        m_nTool = kToolNone;
        m_nToolStep = 0;
    }
    // Each object carries its own edit mark, so the new state is copied to all of them.
    for (INT_PTR i = 0; i < Count(objects.lines); ++i) objects.lines->GetAt(i)->m_bEdit = on;
    for (INT_PTR i = 0; i < Count(objects.points); ++i) objects.points->GetAt(i)->m_bEdit = on;
    for (INT_PTR i = 0; i < Count(objects.texts); ++i) objects.texts->GetAt(i)->m_bEdit = on;
    // After the purge there is no undo. The undo lists hold pointers to the same objects, so they
    // are emptied right after it, and m_pCurGraph is cleared in case it was one of them.
    if (!on) PurgeDeletedGraphs();
    m_pCurGraph = nullptr;
    if (objects.delLines) objects.delLines->RemoveAll();
    if (objects.delPoints) objects.delPoints->RemoveAll();
    if (objects.delTexts) objects.delTexts->RemoveAll();
    m_bEditSwitch = on;
    m_bEditDeleted = 0;
    {
        // The braces release the window's DC before the repaint is asked for.
        CClientDC dc(GetChartWnd());
        DrawChartObjects(&dc);
    }
    RefreshView();
}

void CChartTools::OnEditSubState(UINT nID) {
    // Each command flips a switch of its own: the move command turns its switch on and sets step
    // 3, and given once more it turns the switch off and sets step 0. An unknown id returns from
    // the switch statement, so sw is not null below.
    BOOL* sw = nullptr;
    int value = 0;
    switch (nID) {
    case ID_EDIT_ADDPOINT_CMD: sw = &m_bAddPointSwitch, value = 2; break;
    case ID_EDIT_MOVEPOINT_CMD: sw = &m_bMovePointSwitch, value = 3; break;
    case ID_EDIT_DELPOINT_CMD: sw = &m_bDelPointSwitch, value = 4; break;
    case ID_EDIT_DELLINE_CMD: sw = &m_bDelLineSwitch, value = 5; break;
    case ID_EDIT_DELALL_CMD: sw = &m_bDelAllSwitch, value = 6; break;
    case ID_CHART_PROPERTY_CMD: sw = &m_bPropertySwitch, value = 7; break;
    default: return;
    }
    CancelToolGesture();
    *sw = !*sw;
    m_nToolStep = *sw ? value : 0;
    m_bDragging = 0;
}

void CChartTools::OnUndoDelete() {
    // One undo brings back all objects listed since edit mode began or since the last undo, not
    // just the latest deletion. It clears the flags through the listed pointers, and OnEditChart
    // empties the lists whenever it purges.
    if (!m_bEditDeleted) return;
    ChartObjectArrays objects = GetChartObjects();
    for (INT_PTR i = 0; i < Count(objects.delLines); ++i) objects.delLines->GetAt(i)->m_bDeleted = FALSE;
    for (INT_PTR i = 0; i < Count(objects.delPoints); ++i) objects.delPoints->GetAt(i)->m_bDeleted = FALSE;
    for (INT_PTR i = 0; i < Count(objects.delTexts); ++i) objects.delTexts->GetAt(i)->m_bDeleted = FALSE;
    if (objects.delLines) objects.delLines->RemoveAll();
    if (objects.delPoints) objects.delPoints->RemoveAll();
    if (objects.delTexts) objects.delTexts->RemoveAll();
    m_bEditDeleted = 0;
    MarkDocumentModified();
    RefreshView();
}

void CChartTools::OnShowXY() { ShowXYDialog(); }

void CChartTools::OnCopyXY() {
    double x = 0.0, y = 0.0;
    // Uses the point of the right click, as the cursor has since gone to the menu. The text has
    // both values with a comma and no blank between them, such as 1250.5000,830.2500.
    ScreenToWorld(m_ptRButton.x, m_ptRButton.y, &x, &y);
    CString text;
    text.Format("%.4f,%.4f", x, y);
    CWnd* wnd = GetChartWnd();
    CopyTextToClipboard(wnd ? wnd->GetSafeHwnd() : nullptr, text);
}
void CChartTools::OnNameAfterFinish() { m_bNameAfterFinish = !m_bNameAfterFinish; }

// ------------------------------------------------------------------ objects under the right click

CPoint CChartTools::RightClickLogicalPoint() {
    // The DC supplies the mapping from the device point to the logical one that HitTest and
    // HitVertex are given.
    CClientDC dc(GetChartWnd());
    CPoint lp = m_ptRButton;
    dc.DPtoLP(&lp);
    return lp;
}

// Calls f for each line hit until Stop() ends the walk. Lines are tested with the device point, so
// no logical point is passed in as in the two methods below. The walk goes by index, so f may
// change the line but should not add or remove entries.
void CChartTools::ForLinesAtRightClick(const ChartObjectArrays& objects, const std::function<void(CPline*)>& f) {
    for (INT_PTR i = 0; i < Count(objects.lines) && !Stop(); ++i) {
        CPline* line = objects.lines->GetAt(i);
        if (line->HitSegment(m_ptRButton.x, m_ptRButton.y, this) >= 0) f(line);
    }
}

void CChartTools::ForPointsAtRightClick(const ChartObjectArrays& objects, CPoint lp,
                                        const std::function<void(CSurveyPoint*)>& f) {
    for (INT_PTR i = 0; i < Count(objects.points) && !Stop(); ++i)
        if (objects.points->GetAt(i)->HitTest(lp.x, lp.y, this)) f(objects.points->GetAt(i));
}

void CChartTools::ForTextsAtRightClick(const ChartObjectArrays& objects, CPoint lp,
                                       const std::function<void(CText*)>& f) {
    for (INT_PTR i = 0; i < Count(objects.texts) && !Stop(); ++i)
        if (objects.texts->GetAt(i)->HitTest(lp.x, lp.y, this)) f(objects.texts->GetAt(i));
}

void CChartTools::OnContextDelete() {
    if (m_pCurGraph || m_nTool != kToolEdit) return;
    ChartObjectArrays objects = GetChartObjects();
    const CPoint lp = RightClickLogicalPoint();
    CWnd* wnd = GetChartWnd();
    // Each line is asked about before it is marked, while points and labels go without a question.
    // Only the flag is set, so the arrays keep their size during the walk.
    ForLinesAtRightClick(objects, [&](CPline* line) {
        if (MessageBoxById(wnd ? wnd->GetSafeHwnd() : nullptr, IDS_CONFIRM_DELETE_LINE,
                           MB_YESNO | MB_ICONINFORMATION) == IDYES)
            line->m_bDeleted = TRUE;
    });
    ForPointsAtRightClick(objects, lp, [](CSurveyPoint* pt) { pt->m_bDeleted = TRUE; });
    ForTextsAtRightClick(objects, lp, [](CText* label) { label->m_bDeleted = TRUE; });
    MarkDocumentEdited();
    RefreshView();
}

void CChartTools::OnContextClosure(BOOL closed) {
    if (m_pCurGraph) return;
    ChartObjectArrays objects = GetChartObjects();
    ForLinesAtRightClick(objects, [&](CPline* line) {
        // Closing and opening apply from three vertices up; a line of two is left as it is.
        if (line->GetVertexCount() > 2) line->m_bClosed = closed;
    });
    RefreshView();
}

void CChartTools::OnContextShowName(BOOL show) {
    if (m_pCurGraph) return;
    ChartObjectArrays objects = GetChartObjects();
    const CPoint lp = RightClickLogicalPoint();
    ForLinesAtRightClick(objects, [&](CPline* line) { line->m_bShowName = show; });
    ForPointsAtRightClick(objects, lp, [&](CSurveyPoint* pt) { pt->m_bShowName = show; });
    RefreshView();
}

void CChartTools::OnContextShowNumber(BOOL show) {
    if (m_pCurGraph) return;
    ChartObjectArrays objects = GetChartObjects();
    ForLinesAtRightClick(objects, [&](CPline* line) { line->m_bNumbering = show; });
    RefreshView();
}

void CChartTools::OnAllShowName(BOOL show, BOOL dropCurrent) {
    ChartObjectArrays objects = GetChartObjects();
    for (INT_PTR i = 0; i < Count(objects.lines); ++i) objects.lines->GetAt(i)->m_bShowName = show;
    for (INT_PTR i = 0; i < Count(objects.points); ++i) objects.points->GetAt(i)->m_bShowName = show;
    // Comes after the flags are set, since cancelling may free a line of one vertex and shorten
    // the array.
    if (dropCurrent) CancelToolGesture(), m_pCurGraph = nullptr;
    RefreshView();
}

// The ALL commands pass TRUE for dropCurrent and so end a line being drawn. ID_SHOW_POINTNUM_CMD
// and ID_HIDE_POINTNUM_CMD pass FALSE, and the drawing goes on.
void CChartTools::OnAllShowNumber(BOOL show, BOOL dropCurrent) {
    ChartObjectArrays objects = GetChartObjects();
    for (INT_PTR i = 0; i < Count(objects.lines); ++i) objects.lines->GetAt(i)->m_bNumbering = show;
    if (dropCurrent) CancelToolGesture(), m_pCurGraph = nullptr;
    RefreshView();
}

void CChartTools::OnEditProperty() {
    if (m_pCurGraph) return;
    ChartObjectArrays objects = GetChartObjects();
    // One DC serves all hits: ShowProperties draws each changed object into it, so it has to
    // outlive the three walks.
    CClientDC dc(GetChartWnd());
    CPoint lp = m_ptRButton;
    dc.DPtoLP(&lp);
    ForLinesAtRightClick(objects, [&](CPline* line) { ShowProperties(&dc, line); });
    ForPointsAtRightClick(objects, lp, [&](CSurveyPoint* pt) { ShowProperties(&dc, pt); });
    ForTextsAtRightClick(objects, lp, [&](CText* label) { ShowProperties(&dc, label); });
}

// The typed shift goes to Move together with a vertex index. OnIntegralShift passes -1 for the
// whole line, OnSinglePointShift the index of the vertex hit.
void CChartTools::MoveByDialog(CPline* line, UINT captionId, int vertex) {
    CMoveDlg dlg;
    dlg.m_strCaption = LoadResString(captionId);
    if (dlg.DoModal() != IDOK) return;
    line->Move(std::atof(dlg.m_strX), std::atof(dlg.m_strY), vertex);
    MarkDocumentEdited();
}

void CChartTools::OnIntegralShift() {
    if (m_pCurGraph) return;
    ChartObjectArrays objects = GetChartObjects();
    ForLinesAtRightClick(objects, [&](CPline* line) { MoveByDialog(line, IDS_MOVE_WHOLE_LINE, -1); });
    m_pCurGraph = nullptr;
    RefreshView();
}

void CChartTools::OnSinglePointShift() {
    if (m_pCurGraph) return;
    ChartObjectArrays objects = GetChartObjects();
    const CPoint lp = RightClickLogicalPoint();
    for (INT_PTR i = 0; i < Count(objects.lines) && !Stop(); ++i) {
        CPline* line = objects.lines->GetAt(i);
        // The first vertex has index 0, so only a negative value is a miss.
        m_nHitVertex = line->HitVertex(lp, this);
        if (m_nHitVertex >= 0) MoveByDialog(line, IDS_MOVE_ONE_VERTEX, m_nHitVertex);
    }
    m_pCurGraph = nullptr;
    RefreshView();
}

void CChartTools::OnRename() {
    if (m_pCurGraph) return;
    ChartObjectArrays objects = GetChartObjects();
    CClientDC dc(GetChartWnd());
    CPoint lp = m_ptRButton;
    dc.DPtoLP(&lp);
    ForLinesAtRightClick(objects, [&](CPline* line) {
        CString name = line->m_strName;
        // The dialog works on a copy, so Cancel leaves the line untouched. An accepted name is
        // also made visible here, while a renamed point keeps its show flag.
        if (AskName(&name)) {
            line->m_strName = name;
            line->m_bShowName = TRUE;
            MarkDocumentEdited();
        }
        m_pCurGraph = nullptr;
    });
    ForPointsAtRightClick(objects, lp, [&](CSurveyPoint* pt) {
        CString name = pt->m_strName;
        if (AskName(&name)) {
            pt->m_strName = name;
            MarkDocumentEdited();
        }
        m_pCurGraph = nullptr;
    });
    // A label is changed through its text, so renaming opens the property dialog instead of the
    // name dialog.
    ForTextsAtRightClick(objects, lp, [&](CText* label) { ShowProperties(&dc, label); });
    RefreshView();
}

void CChartTools::OnShowScanLine() {
    CString name = GetRecordedLineName();
    // Both names are compared in upper case, so Line-7 matches LINE-7. The mark of each line is
    // cleared in the same pass, and if several lines share the name, all of them are marked.
    name.MakeUpper();
    if (name.IsEmpty() || (m_nWorkMode != 1 && m_nWorkMode != 3) || m_nTool != kToolNone) return;
    ChartObjectArrays objects = GetChartObjects();
    for (INT_PTR i = 0; i < Count(objects.lines); ++i) {
        CPline* line = objects.lines->GetAt(i);
        line->m_bCurrent = FALSE;
        CString own = line->m_strName;
        own.MakeUpper();
        if (!own.IsEmpty() && own == name) {
            line->m_bCurrent = TRUE;
            line->ShowAsScanLine();
        }
    }
    RefreshView();
}

void CChartTools::OnBatchEditLabels() {
    CTextBatDlg dlg;
    dlg.m_strHeight.Format("%d", static_cast<int>(m_nDefTextHeight));
    // The same proportion as for a new label, but with two decimals kept: a height of 12 is
    // offered with a width of 4.80.
    dlg.m_strWidth.Format("%.2f", m_nDefTextHeight * 0.4);
    dlg.m_strColor.Format("%ld", static_cast<long>(m_crDefText));
    dlg.m_strFace = m_strDefTextFont;
    if (dlg.DoModal() != IDOK) return;
    ChartObjectArrays objects = GetChartObjects();
    for (INT_PTR i = 0; i < Count(objects.texts); ++i) {
        CText* label = objects.texts->GetAt(i);
        // Kind 2 takes in every label; any other value takes only those with that draw style.
        if (dlg.m_nKind != 2 && label->m_nDrawStyle != dlg.m_nKind) continue;
        label->m_dHeight = std::atof(dlg.m_strHeight);
        label->m_dWidth = std::atof(dlg.m_strWidth);
        label->m_dSpace = std::atof(dlg.m_strSpace);
        // For kind 1 the style parameter is set and the colour left alone; for the other kinds it
        // is the reverse.
        if (dlg.m_nKind == 1)
            label->m_nDrawParam = dlg.m_nStyle;
        else
            label->m_crText = static_cast<COLORREF>(std::atoi(dlg.m_strColor));
        label->m_dAngle = std::atof(dlg.m_strAngle);
        label->m_dCharAngle = std::atof(dlg.m_strCharAngle);
        label->m_strFace = dlg.m_strFace;
        MarkDocumentEdited();
    }
    RefreshView();
}

void CChartTools::OnBatchEditPoints() {
    CEditPointDlg dlg;
    dlg.m_crColor = m_crDefPoint;
    dlg.m_nSize = m_nDefPointSize;
    dlg.m_bSaveDefault = m_bSavePointDefault;
    if (dlg.DoModal() != IDOK) return;
    // The defaults for points drawn later change only when the box is ticked, while the existing
    // points change in either case. The tick itself is remembered for the next time.
    if (dlg.m_bSaveDefault) {
        m_crDefPoint = dlg.m_crColor;
        m_nDefPointSize = dlg.m_nSize;
    }
    m_bSavePointDefault = dlg.m_bSaveDefault;
    ChartObjectArrays objects = GetChartObjects();
    for (INT_PTR i = 0; i < Count(objects.points); ++i) {
        CSurveyPoint* pt = objects.points->GetAt(i);
        pt->m_crPoint = dlg.m_crColor;
        pt->m_nSize = dlg.m_nSize;
        // The shift is relative: with 2.5 in m_dDX a point at 100 goes to 102.5, and a second run
        // adds the same amount again.
        if (dlg.m_bShift) {
            pt->m_dX += dlg.m_dDX;
            pt->m_dY += dlg.m_dDY;
        }
    }
    MarkDocumentModified();
    RefreshView();
}

void CChartTools::OnBatchEditLines() {
    CEditLineBatDlg dlg;
    if (dlg.DoModal() != IDOK) return;
    ChartObjectArrays objects = GetChartObjects();
    for (INT_PTR i = 0; i < Count(objects.lines); ++i) {
        CPline* line = objects.lines->GetAt(i);
        // Kind 2 means all lines. Any other value is compared with m_nKind, so the dialog's
        // choices must follow the kind numbers of CPline.
        if (dlg.m_nKind != 2 && line->m_nKind != dlg.m_nKind) continue;
        line->m_crColor = dlg.m_crColor;
        line->m_nPenWidth = static_cast<short>(dlg.m_nWidth);
        line->m_nPenStyle = static_cast<short>(dlg.m_nStyle);
    }
    MarkDocumentModified();
    RefreshView();
}

// ------------------------------------------------------------------ command routing

// Each command of the tools once: what the id runs. A lookup (run false) tells whether the id is
// one of them without running it, as the update route asks when it looks for a handler.
BOOL CChartTools::DispatchToolCommand(UINT nID, bool run) {
    using Run = void (*)(CChartTools&);
    struct Entry {
        UINT id;
        Run run;
    };
    // Built once and shared by all instances. The lambdas capture nothing, so they convert to
    // plain function pointers and get the object as an argument; values such as TRUE and FALSE are
    // fixed in the row. A new command needs a row here, and a case in UpdateToolCommandUI if its
    // item is to be checked or greyed by state.
    static const Entry kCommands[] = {
        {ID_TOOL_LINE_CMD, [](CChartTools& t) { t.OnToolLine(); }},
        {ID_TOOL_POINT_CMD, [](CChartTools& t) { t.OnToolPoint(); }},
        {ID_TOOL_LABEL_CMD, [](CChartTools& t) { t.OnToolLabel(); }},
        {ID_TOOL_NONE_CMD, [](CChartTools& t) { t.OnToolNone(); }},
        {ID_LINES_MAP_CMD, [](CChartTools& t) { t.OnLinesMap(); }},
        {ID_LINES_REGION_CMD, [](CChartTools& t) { t.OnLinesRegion(); }},
        {ID_CALC_DISTANCE_CMD, [](CChartTools& t) { t.OnCalcDistance(); }},
        {ID_CALC_AREA_CMD, [](CChartTools& t) { t.OnCalcArea(); }},
        {ID_EDIT_CHART_CMD, [](CChartTools& t) { t.OnEditChart(); }},
        {ID_EDIT_CANCEL_CMD, [](CChartTools& t) { t.OnEditChart(); }},
        {ID_EDIT_ADDPOINT_CMD, [](CChartTools& t) { t.OnEditSubState(ID_EDIT_ADDPOINT_CMD); }},
        {ID_EDIT_MOVEPOINT_CMD, [](CChartTools& t) { t.OnEditSubState(ID_EDIT_MOVEPOINT_CMD); }},
        {ID_EDIT_DELPOINT_CMD, [](CChartTools& t) { t.OnEditSubState(ID_EDIT_DELPOINT_CMD); }},
        {ID_EDIT_DELLINE_CMD, [](CChartTools& t) { t.OnEditSubState(ID_EDIT_DELLINE_CMD); }},
        {ID_EDIT_DELALL_CMD, [](CChartTools& t) { t.OnEditSubState(ID_EDIT_DELALL_CMD); }},
        {ID_CHART_PROPERTY_CMD, [](CChartTools& t) { t.OnEditSubState(ID_CHART_PROPERTY_CMD); }},
        {ID_EDIT_UNDO_DELETE_CMD, [](CChartTools& t) { t.OnUndoDelete(); }},
        {ID_CONTEXT_DELETE_CMD, [](CChartTools& t) { t.OnContextDelete(); }},
        {ID_CONTEXT_CLOSE_CMD, [](CChartTools& t) { t.OnContextClosure(TRUE); }},
        {ID_CONTEXT_OPEN_CMD, [](CChartTools& t) { t.OnContextClosure(FALSE); }},
        {ID_CONTEXT_SHOW_NAME_CMD, [](CChartTools& t) { t.OnContextShowName(TRUE); }},
        {ID_CONTEXT_HIDE_NAME_CMD, [](CChartTools& t) { t.OnContextShowName(FALSE); }},
        {ID_CONTEXT_SHOW_NUMBER_CMD, [](CChartTools& t) { t.OnContextShowNumber(TRUE); }},
        {ID_CONTEXT_HIDE_NUMBER_CMD, [](CChartTools& t) { t.OnContextShowNumber(FALSE); }},
        {ID_ALL_SHOW_NAME_CMD, [](CChartTools& t) { t.OnAllShowName(TRUE, TRUE); }},
        {ID_ALL_HIDE_NAME_CMD, [](CChartTools& t) { t.OnAllShowName(FALSE, TRUE); }},
        {ID_ALL_SHOW_NUMBER_CMD, [](CChartTools& t) { t.OnAllShowNumber(TRUE, TRUE); }},
        {ID_ALL_HIDE_NUMBER_CMD, [](CChartTools& t) { t.OnAllShowNumber(FALSE, TRUE); }},
        {ID_SHOW_POINTNUM_CMD, [](CChartTools& t) { t.OnAllShowNumber(TRUE, FALSE); }},
        {ID_HIDE_POINTNUM_CMD, [](CChartTools& t) { t.OnAllShowNumber(FALSE, FALSE); }},
        {ID_WITHDRAW_POINT_CMD, [](CChartTools& t) { t.OnWithdrawLastPoint(); }},
        {ID_SHOW_XY_CMD, [](CChartTools& t) { t.OnShowXY(); }},
        {ID_COPY_XY_CMD, [](CChartTools& t) { t.OnCopyXY(); }},
        {ID_NAME_AFTER_FINISH_CMD, [](CChartTools& t) { t.OnNameAfterFinish(); }},
        {ID_DRAW_FINISH_CMD, [](CChartTools& t) { t.OnDrawFinish(); }},
        {ID_DRAW_NEXT_LINE_CMD, [](CChartTools& t) { t.OnDrawNextLine(); }},
        {ID_DRAW_CLOSURE_CMD, [](CChartTools& t) { t.OnDrawClosure(); }},
        {ID_EDIT_PROPERTY_CMD, [](CChartTools& t) { t.OnEditProperty(); }},
        {ID_INTEGRAL_SHIFT_CMD, [](CChartTools& t) { t.OnIntegralShift(); }},
        {ID_SINGLE_POINT_SHIFT_CMD, [](CChartTools& t) { t.OnSinglePointShift(); }},
        {ID_RENAME_CMD, [](CChartTools& t) { t.OnRename(); }},
        {ID_SHOW_SCAN_LINE_CMD, [](CChartTools& t) { t.OnShowScanLine(); }},
        {ID_BATCH_LABELS_CMD, [](CChartTools& t) { t.OnBatchEditLabels(); }},
        {ID_BATCH_POINTS_CMD, [](CChartTools& t) { t.OnBatchEditPoints(); }},
        {ID_BATCH_LINES_CMD, [](CChartTools& t) { t.OnBatchEditLines(); }},
    };
    for (const Entry& e : kCommands)
        if (e.id == nID) {
            if (run) e.run(*this);
            // TRUE says that the id belongs to the tools, even if the command itself returned
            // early and changed nothing.
            return TRUE;
        }
    return FALSE;
}

// Sets the state of the items it knows and returns FALSE for other ids, so the framework can go on
// looking for someone who answers for them.
BOOL CChartTools::UpdateToolCommandUI(CCmdUI* pCmdUI) {
    const UINT id = pCmdUI->m_nID;
    const bool drawing = m_nWorkMode == 2;
    const bool live = m_nWorkMode == 1 || m_nWorkMode == 3;
    const bool editing = m_nTool == kToolEdit;
    ChartObjectArrays objects = GetChartObjects();
    // The first line stands for all of them when the two number items are checked. With no lines
    // at all the show item is checked and the hide item is not.
    const CPline* first = Count(objects.lines) > 0 ? objects.lines->GetAt(0) : nullptr;
    switch (id) {
    case ID_TOOL_LINE_CMD: pCmdUI->Enable(drawing), pCmdUI->SetCheck(m_nTool == kToolLine); break;
    case ID_TOOL_POINT_CMD: pCmdUI->Enable(drawing), pCmdUI->SetCheck(m_nTool == kToolPoint); break;
    case ID_TOOL_LABEL_CMD: pCmdUI->Enable(drawing), pCmdUI->SetCheck(m_nTool == kToolLabel); break;
    case ID_EDIT_CHART_CMD: pCmdUI->Enable(drawing), pCmdUI->SetCheck(editing); break;
    case ID_LINES_REGION_CMD: pCmdUI->Enable(drawing); break;
    case ID_EDIT_ADDPOINT_CMD: pCmdUI->Enable(editing), pCmdUI->SetCheck(m_nToolStep == 2); break;
    case ID_EDIT_MOVEPOINT_CMD: pCmdUI->Enable(editing), pCmdUI->SetCheck(m_nToolStep == 3); break;
    case ID_EDIT_DELPOINT_CMD: pCmdUI->Enable(editing), pCmdUI->SetCheck(m_nToolStep == 4); break;
    case ID_EDIT_DELLINE_CMD: pCmdUI->Enable(editing), pCmdUI->SetCheck(m_nToolStep == 5); break;
    case ID_EDIT_DELALL_CMD: pCmdUI->Enable(editing), pCmdUI->SetCheck(m_nToolStep == 6); break;
    case ID_CHART_PROPERTY_CMD: pCmdUI->Enable(editing), pCmdUI->SetCheck(m_nToolStep == 7); break;
    // m_bEditDeleted is set by a listed deletion and goes back to 0 on undo and whenever edit mode
    // is switched.
    case ID_EDIT_UNDO_DELETE_CMD: pCmdUI->Enable(editing && m_bEditDeleted); break;
    case ID_TOOL_NONE_CMD: pCmdUI->Enable(TRUE), pCmdUI->SetCheck(m_nTool == kToolNone); break;
    case ID_CALC_DISTANCE_CMD: pCmdUI->Enable(TRUE), pCmdUI->SetCheck(m_nTool == kToolDistance); break;
    case ID_CALC_AREA_CMD: pCmdUI->Enable(TRUE), pCmdUI->SetCheck(m_nTool == kToolArea); break;
    case ID_SHOW_XY_CMD:
        // Greyed while the dialog is already on the screen. XYDialog() may be null, so it is
        // tested before its window is asked.
        pCmdUI->Enable(!(XYDialog() && XYDialog()->IsWindowVisible()));
        break;
    case ID_NAME_AFTER_FINISH_CMD: pCmdUI->Enable(TRUE), pCmdUI->SetCheck(m_bNameAfterFinish != 0); break;
    case ID_SHOW_POINTNUM_CMD: pCmdUI->Enable(TRUE), pCmdUI->SetCheck(!first || first->m_bNumbering); break;
    case ID_HIDE_POINTNUM_CMD: pCmdUI->Enable(TRUE), pCmdUI->SetCheck(first && !first->m_bNumbering); break;
    case ID_SHOW_SCAN_LINE_CMD: pCmdUI->Enable(live); break;
    default: return FALSE;
    }
    return TRUE;
}

// MFC passes a handler-info pointer when it only wants to know whether a command has a handler,
// for example while it updates a menu. The command must not run then, so run is true only when
// that pointer is null. Both notification codes are cast because MFC may define them as unsigned
// values.
BOOL CChartTools::OnToolCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) return pExtra && UpdateToolCommandUI(static_cast<CCmdUI*>(pExtra));
    if (nCode != static_cast<int>(CN_COMMAND)) return FALSE;
    return DispatchToolCommand(nID, pHandlerInfo == nullptr);
}
