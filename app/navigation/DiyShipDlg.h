// The boat editor: outline points, extra segments and circles of a ship file, typed into fields
// or picked on a drawing surface, with a list per kind, zoom, and new, open, save and save-as.
#pragma once

#include "PlatformUi.h"
#include "ShipEditorSurface.h"
#include "ShipShape.h"

class CDiyShipDlg : public CDialog {
public:
    explicit CDiyShipDlg(CWnd* pParent = nullptr);

    ShipShape m_Shape;
    CString m_strPath;          // file being edited; empty for a new editor
    double m_dZoom = 1.0;       // pixels per ship unit on the surface
    BOOL m_bZoomInAllowed = TRUE;
    BOOL m_bPickMode = FALSE;
    BOOL m_bCrossLines = FALSE;
    POINT m_ptCross{0, 0};
    BOOL m_bModified = FALSE;

    CString m_strPX = "0.0", m_strPY = "0.0";
    CString m_strCX = "0.0", m_strCY = "0.0", m_strCR = "0.0";
    CString m_strFX = "0.0", m_strFY = "0.0", m_strTX = "0.0", m_strTY = "0.0";

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;  // "Exit"

    // The surface in dialog client pixels at the current zoom.
    ShipEditorSurface Surface() const;
    // Reads the file into the editor; FALSE (message shown, editor unchanged) when it cannot be
    // opened.
    BOOL OpenFile(const CString& path);
    // Writes the editor's file; FALSE (message shown, still modified) when it cannot be written.
    BOOL SaveFile();

    CToolBar m_wndToolBar;

protected:
    CListCtrl m_listPoints, m_listCircles, m_listSegments;
    HCURSOR m_hPickCursor = nullptr;
    BOOL m_bCrossDrawn = FALSE;

    void RefillPoints();
    void RefillCircles();
    void RefillSegments();
    void Changed();
    void ShowTitle();
    void SetField(int id, CString& member, const CString& text);
    void UpdateToolButtons();
    void DrawCross(CDC* pDC, POINT p);
    BOOL SaveAs();

    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnPointAdd();
    afx_msg void OnPointInsert();
    afx_msg void OnPointDelete();
    afx_msg void OnPointClear();
    afx_msg void OnPointZero();
    afx_msg void OnPointItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCircleAdd();
    afx_msg void OnCircleClear();
    afx_msg void OnCircleZero();
    afx_msg void OnSegmentAdd();
    afx_msg void OnSegmentClear();
    afx_msg void OnSegmentZero();
    afx_msg void OnNothing();
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnPickMode();
    afx_msg void OnCrossLines();
    afx_msg void OnRedraw();
    DECLARE_MESSAGE_MAP()
};
