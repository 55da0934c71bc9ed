#pragma once

// Numbers of the program's own resources and commands. The framework's standard commands
// (File, Edit, print preview, ...) are in StandardIds.h.

// Main frame: menu, accelerators, icon, document template string
constexpr int IDR_MAINFRAME = 128;
constexpr int IDR_MAINFRAME_256 = 129;
constexpr int IDR_POPUP_EDIT = 119;
constexpr int IDR_POPUP_EXPLORER = 174;
constexpr int IDR_POPUP_SORT = 173;
constexpr int IDR_THEME_MENU = 200;
// Toolbar 179 and its 16-colour bitmap: images for menu items; bitmap 180 has them in 24 bits.
constexpr int IDR_MENU_IMAGES = 179;
constexpr int IDB_MENU_IMAGES_24 = 180;

// Strings
constexpr int IDP_OLE_INIT_FAILED = 100;
constexpr int IDS_TOOLBAR_STANDARD = 124;
constexpr int IDS_TOOLBAR_CUSTOMIZE = 125;
constexpr int IDS_EXPLORER = 305;
constexpr int IDS_EDIT_MENU = 306;
constexpr int IDS_PREVIEW_CLOSE_SYSTEM = 61445;
// The results pane: its title and the items of its context menu
constexpr int IDS_RESULTS_PANE = 330;
constexpr int IDS_RESULTS_EXPORT_PNG = 331;
constexpr int IDS_RESULTS_EXPORT_SVG = 332;
constexpr int IDS_RESULTS_COPY_IMAGE = 333;
constexpr int IDS_RESULTS_SAVE_CSV = 334;
constexpr int IDS_RESULTS_REMOVE = 335;
constexpr int IDS_RESULTS_CLEAR = 336;
// ... and its messages
constexpr int IDS_RESULTS_CLEAR_QUESTION = 337;
constexpr int IDS_RESULTS_SAVE_FAILED = 338;
constexpr int IDS_RESULTS_LEGEND_MORE = 339;
constexpr int IDS_RESULTS_PNG_FILE = 340;
constexpr int IDS_RESULTS_SVG_FILE = 341;
constexpr int IDS_RESULTS_CSV_FILE = 342;
constexpr int IDS_RESULTS_REASON_NO_SPACE = 343;
constexpr int IDS_RESULTS_REASON_TOO_LARGE = 344;
constexpr int IDS_RESULTS_REASON_NOT_ALLOWED = 345;
constexpr int IDS_RESULTS_REASON_NO_FOLDER = 346;
constexpr int IDS_RESULTS_REASON_IS_FOLDER = 347;
constexpr int IDS_RESULTS_REASON_READ_ONLY = 348;
constexpr int IDS_RESULTS_REASON_QUOTA = 349;
constexpr int IDS_RESULTS_REASON_IN_USE = 350;
constexpr int IDS_RESULTS_REASON_OTHER = 351;

// Panes beside the view; the id also shows and hides the pane
constexpr int ID_VIEW_RESULTS_PANE = 59424;

// Commands
constexpr int ID_VIEW_CUSTOMIZE = 126;
constexpr int ID_VIEW_APPLOOK_WIN_2000 = 205;
constexpr int ID_VIEW_APPLOOK_OFF_XP = 206;
constexpr int ID_VIEW_APPLOOK_WIN_XP = 207;
constexpr int ID_VIEW_APPLOOK_OFF_2003 = 208;
constexpr int ID_VIEW_APPLOOK_VS_2005 = 209;
constexpr int ID_VIEW_APPLOOK_VS_2008 = 210;
constexpr int ID_VIEW_APPLOOK_OFF_2007_BLUE = 215;
constexpr int ID_VIEW_APPLOOK_OFF_2007_BLACK = 216;
constexpr int ID_VIEW_APPLOOK_OFF_2007_SILVER = 217;
constexpr int ID_VIEW_APPLOOK_OFF_2007_AQUA = 218;
constexpr int ID_VIEW_APPLOOK_WINDOWS_7 = 219;
constexpr int ID_PARAMETER_SETTING = 32772;

constexpr int ID_PROPERTIES = 135;
constexpr int ID_OPEN = 136;
constexpr int ID_OPEN_WITH = 137;
constexpr int ID_DUMMY_COMPILE = 138;
constexpr int ID_SORTING_GROUPBYTYPE = 145;
constexpr int ID_SORTING_SORTALPHABETIC = 146;
constexpr int ID_SORTING_SORTBYTYPE = 147;
constexpr int ID_SORTING_SORTBYACCESS = 148;
// Commands that only the menu-image collection names; no menu carries them, nothing serves them.
constexpr int ID_MENU_IMAGE_131 = 131;
constexpr int ID_MENU_IMAGE_181 = 181;
