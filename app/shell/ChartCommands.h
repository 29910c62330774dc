// The chart view's commands that draw objects in bulk from files and libraries and open the
// dialogs of other subsystems: coordinate drawing from a coordinate library, image import from
// comma-separated text, water depth labels from a text or DXF depth file, the coordinate library
// and the double-GPS view settings.
//
// The chart view derives from this (through it from CChartTools), so these are the view's own
// commands (CBrelmontView::OnImageImport, ...).
#pragma once

#include "ChartTools.h"
#include "CoordLibTable.h"

enum ChartDrawCommand : UINT {
    ID_COORD_DRAWING_CMD = 33073,
    ID_IMAGE_IMPORT_CMD = 33080,
    ID_DRAW_DEPTHFILE_CMD = 33333,
    ID_COORD_LIBRARY_CMD = 32956,
    ID_SET_DGPS_VIEW_CMD = 33369,
    ID_SET_OTHER_CMD = 33052,
    ID_DEAL_PRINT_POS_CMD = 33141,     // "Print positioning file"
    ID_DEAL_PRINT_SAMPLE_CMD = 33144,  // "Print water depth sample"
};

class CChartCommands : public CChartTools {
public:
    // What the import reads from its dialog.
    struct ImageImport {
        CString path;
        int startLine = 1;  // 1-based
        int format = 0;     // 0 plane x y, 1 dd.dddd, 2 ddmm.mm, 3 ddmmss.ss, 4 dd:mm:ss
        int type = 0;       // 0 planned line, 1 survey point, 2 label
        int xColumn = 0, yColumn = 0, nameColumn = 0, markColumn = 0;
    };
    // What the water depth import reads from its dialog.
    struct DepthImport {
        CString path;
        int fileType = 0;  // 0 "x,y,depth" text, 1 DXF
        COLORREF low = 255, high = 65280;
        double threshold = 0.0;
        int fontSize = 16;
        int decimals = 1;
        int style = 0;
    };
    // What reading a DXF depth file met: its end before the drawing's end mark (cut), or lines
    // lost or repeated (damaged); the labels these fall in are not made.
    struct DepthImportNotes {
        bool cut = false;
        bool damaged = false;
    };

    // Commands.
    void OnCoordinateDrawing();
    void OnImageImport();
    void OnWaterDepthFile();
    void OnCoordinatesLibrary();
    void OnDoubleGpsViewSettings();
    void OnOtherSettings();
    void OnPrintPositionFile();
    void OnPrintSampleFile();
    // The commands of this class and of the tools, and their update handlers; TRUE when the id
    // is one of them. With handler information asked for, a command is only looked up, not run.
    BOOL OnChartCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo = nullptr);

    // The work after the dialogs. Each returns the number of objects created or extended.
    int DrawLibraryPoints(const CLibUnitArray& points, int from, int to, int method);
    int ImportImage(const ImageImport& in);
    int ImportDepthFile(const DepthImport& in, DepthImportNotes* notes = nullptr);

    // A latitude or longitude field of the image import as (d)ddmm.mmmm text; "" when unreadable.
    static CString ToNmeaAngle(const CString& field, int format);

    int m_bShowDoubleGps = 0;

    // The view's values that "Other settings" edits.
    struct OtherSettings {
        short nShipSizeMode = 0;
        short nScreenMode = 0;
        int nShipLineWidth = 1;
        COLORREF crShip = 255;
        int bBackupAuto = 0;
        int nBackupTime = 5;
        int bShowBackground = 0;  // bit 0x10 of the display flags
        CString strBackgroundDxf;
        int nSpeedInterval = 5;
        int nSpeedUnit = 1;
        double dHeadingDistance = 3.0;
        int bCoordOnPan = 0;
    };

protected:
    // The view's values for the sheet; FALSE when it has none.
    virtual BOOL GetOtherSettings(OtherSettings* out) { (void)out; return FALSE; }
    // Takes the values after OK: the backup timer, the background map, the speed unit of the
    // bars and the work mode in the main settings follow.
    virtual void ApplyOtherSettings(const OtherSettings& in) { (void)in; }

private:
    void RunPrintDialog(int mode);
    CText* AddLabel(double x, double y, const CString& text, COLORREF colour, double height, double width);
};
