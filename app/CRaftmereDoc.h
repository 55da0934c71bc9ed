#pragma once

#include "Document.h"

// The program's document: it carries no data; all simulation state lives in the view.
class CRaftmereDoc : public CDocument {};
