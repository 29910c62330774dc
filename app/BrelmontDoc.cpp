/*
 * Makes the document creatable at run time through MFC's document template.
 */
#include "BrelmontDoc.h"

IMPLEMENT_DYNCREATE(CBrelmontDoc, CDocument)

CBrelmontDoc::CBrelmontDoc() = default;
CBrelmontDoc::~CBrelmontDoc() = default;

BOOL CBrelmontDoc::OnNewDocument() { return CDocument::OnNewDocument(); }
