#pragma once

// Command and string numbers that belong to the framework itself: every program built on it
// uses the same numbers for its standard commands.

// File
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_FILE_MRU_FILE1 = 57616;
constexpr int ID_FILE_MRU_FILE4 = 57619;

// Edit
constexpr int ID_EDIT_CLEAR = 57632;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;

// Application and window
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_WINDOW_CASCADE = 57650;
constexpr int ID_WINDOW_TILE_HORZ = 57651;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;

// Bars of the frame (a bar's id is also the command that shows and hides it)
constexpr int AFX_IDW_TOOLBAR = 59392;
constexpr int AFX_IDW_STATUS_BAR = 59393;
constexpr int AFX_IDW_MENUBAR = 59398;
constexpr int AFX_IDW_CONTROLBAR_FIRST = 59392;
constexpr int AFX_IDW_CONTROLBAR_LAST = 59647;

// Status-bar indicators
constexpr unsigned ID_SEPARATOR = 0;
constexpr unsigned ID_INDICATOR_CAPS = 59137;
constexpr unsigned ID_INDICATOR_NUM = 59138;
constexpr unsigned ID_INDICATOR_SCRL = 59139;

// Print preview bar
constexpr int AFX_ID_PREVIEW_CLOSE = 58112;
constexpr int AFX_ID_PREVIEW_NUMPAGE = 58113;
constexpr int AFX_ID_PREVIEW_NEXT = 58114;
constexpr int AFX_ID_PREVIEW_PREV = 58115;
constexpr int AFX_ID_PREVIEW_PRINT = 58116;
constexpr int AFX_ID_PREVIEW_ZOOMIN = 58117;
constexpr int AFX_ID_PREVIEW_ZOOMOUT = 58118;

// Strings the program supplies and the framework loads by number
constexpr int AFX_IDS_APP_TITLE = 57344;
constexpr int AFX_IDS_IDLEMESSAGE = 57345;
