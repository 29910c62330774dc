// The echo-sounder program's document: it holds and archives nothing.
#pragma once

#include "PlatformUi.h"

class CSounderDoc : public CDocument {
    DECLARE_DYNCREATE(CSounderDoc)
public:
    void Serialize(CArchive& ar) override;
};
