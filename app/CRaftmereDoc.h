#pragma once

#include "platform/Document.h"

// The program's document: it carries no data; all simulation state lives in the view. It
// reads nothing from the files it opens and writes nothing into the files it saves.
class CRaftmereDoc : public CDocument {
public:
    bool OnNewDocument() override { return CDocument::OnNewDocument(); }
};
