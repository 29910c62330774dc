/*
 * Lets the document template create the document at run time.
 */
#include "SounderDoc.h"

IMPLEMENT_DYNCREATE(CSounderDoc, CDocument)

void CSounderDoc::Serialize(CArchive&) {}
