#include "Document.h"

#include "FrameworkTexts.h"

CDocument::CDocument() : m_strTitle(QString::fromUtf8(kUntitledDocumentTitle)) {}
