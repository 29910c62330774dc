// The project document of the main program. At program start it exists with no project open;
// the project file, the chart objects and the project commands grow here.
#pragma once

#include "../navigation/MapWindow.h"
#include "PlatformUi.h"

class CBrelmontDoc : public CDocument {
    DECLARE_DYNCREATE(CBrelmontDoc)
public:
    CBrelmontDoc();
    ~CBrelmontDoc() override;

    BOOL OnNewDocument() override;

    MapWindow m_MapWindow = MakeInitialMapWindow(nullptr);
};
