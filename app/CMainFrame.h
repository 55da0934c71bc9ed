#pragma once

#include "FrameWndEx.h"

// The program's main window. Its bars, visual styles and customisation come with the shell.
class CMainFrame : public CFrameWndEx {};
