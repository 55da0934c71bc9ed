/*
 * Menus as data, each under a resource id: the main frame's menu bar (file, edit, view, settings,
 * help), three context menus and a theme menu. Items are built with MenuPopup, MenuCommand and
 * MenuSeparator, and popups nest inside popups; the view menu goes three levels down, to the
 * Office 2007 styles. Labels are Japanese, with an ampersand before the mnemonic letter and, after
 * a tab, the shortcut text, which repeats the keys bound to the same command id in the accelerator
 * table, so the two are edited together.
 */
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "platform/StandardIds.h"

// Built on the first call, like the accelerator table; the reference returned stays valid until
// the program ends, so callers may hold on to it.
const std::vector<MenuResource>& MenuResources() {
    // One command id can appear in several menus: cut, copy and paste sit in the main edit menu,
    // the edit popup and the explorer popup, and the four Office 2007 styles sit both in the view
    // menu's appearance submenu and in the theme menu. Each IDR_POPUP_* entry holds a single popup
    // around its commands, while IDR_THEME_MENU lists its commands directly with no popup around
    // them. The theme menu also offers ID_VIEW_APPLOOK_WINDOWS_7, which the view menu lacks, and
    // leaves out the view menu's older looks.
    static const std::vector<MenuResource> menus{
        {IDR_MAINFRAME,
         {
             MenuPopup("ファイル(&F)",
                       {
                           MenuCommand(ID_FILE_NEW, "新規作成(&N)\tCtrl+N"),
                           MenuCommand(ID_FILE_OPEN, "開く(&O)...\tCtrl+O"),
                           MenuCommand(ID_FILE_SAVE, "上書き保存(&S)\tCtrl+S"),
                           MenuCommand(ID_FILE_SAVE_AS, "名前を付けて保存(&A)..."),
                           MenuSeparator(),
                           MenuCommand(ID_FILE_PRINT, "印刷(&P)...\tCtrl+P"),
                           MenuCommand(ID_FILE_PRINT_PREVIEW, "印刷プレビュー(&V)"),
                           MenuCommand(ID_FILE_PRINT_SETUP, "プリンターの設定..."),
                           MenuSeparator(),
                           MenuCommand(ID_FILE_MRU_FILE1, "最近使ったファイル", true),
                           MenuSeparator(),
                           MenuCommand(ID_APP_EXIT, "アプリケーションの終了(&X)"),
                       }),
             MenuPopup("編集(&E)",
                       {
                           MenuCommand(ID_EDIT_UNDO, "元に戻す(&U)\tCtrl+Z"),
                           MenuSeparator(),
                           MenuCommand(ID_EDIT_CUT, "切り取り(&T)\tCtrl+X"),
                           MenuCommand(ID_EDIT_COPY, "コピー(&C)\tCtrl+C"),
                           MenuCommand(ID_EDIT_PASTE, "貼り付け(&P)\tCtrl+V"),
                       }),
             MenuPopup("表示(&V)",
                       {
                           MenuPopup("ツール バーとドッキング ウィンドウ(&T)",
                                     {MenuCommand(ID_VIEW_TOOLBAR, "<プレースホルダー>")}),
                           MenuCommand(ID_VIEW_STATUS_BAR, "ステータス バー(&S)"),
                           MenuPopup("アプリケーションの外観(&A)",
                                     {
                                         MenuCommand(ID_VIEW_APPLOOK_WIN_2000, "Windows 2000(&2)"),
                                         MenuCommand(ID_VIEW_APPLOOK_OFF_XP, "Office XP(&X)"),
                                         MenuCommand(ID_VIEW_APPLOOK_WIN_XP, "Windows XP(&W)"),
                                         MenuCommand(ID_VIEW_APPLOOK_OFF_2003, "Office 2003(&3)"),
                                         MenuCommand(ID_VIEW_APPLOOK_VS_2005, "Visual Studio 200&5"),
                                         MenuCommand(ID_VIEW_APPLOOK_VS_2008, "Visual Studio 200&8"),
                                         MenuPopup("Office 2007(&7)",
                                                   {
                                                       MenuCommand(ID_VIEW_APPLOOK_OFF_2007_BLUE, "ブルー スタイル(&B)"),
                                                       MenuCommand(ID_VIEW_APPLOOK_OFF_2007_BLACK, "ブラック スタイル(&L)"),
                                                       MenuCommand(ID_VIEW_APPLOOK_OFF_2007_SILVER, "シルバー スタイル(&S)"),
                                                       MenuCommand(ID_VIEW_APPLOOK_OFF_2007_AQUA, "アクア スタイル(&A)"),
                                                   }),
                                     }),
                       }),
             MenuPopup("設定", {MenuCommand(ID_PARAMETER_SETTING, "パラメータ設定")}),
             MenuPopup("ヘルプ(&H)", {MenuCommand(ID_APP_ABOUT, "バージョン情報 Raftmere(&A)...")}),
         }},
        {IDR_POPUP_EDIT,
         {
             MenuPopup("編集",
                       {
                           MenuCommand(ID_EDIT_CUT, "切り取り(&T)\tCtrl+X"),
                           MenuCommand(ID_EDIT_COPY, "コピー(&C)\tCtrl+C"),
                           MenuCommand(ID_EDIT_PASTE, "貼り付け(&P)\tCtrl+V"),
                       }),
         }},
        {IDR_POPUP_EXPLORER,
         {
             MenuPopup("エクスプローラー",
                       {
                           MenuCommand(ID_OPEN, "開く(&O)"),
                           MenuCommand(ID_OPEN_WITH, "ファイルを開くアプリケーションの選択(&W)..."),
                           MenuSeparator(),
                           MenuCommand(ID_DUMMY_COMPILE, "コンパイル(&C)"),
                           MenuSeparator(),
                           MenuCommand(ID_EDIT_CUT, "切り取り(&T)\tCtrl+X"),
                           MenuCommand(ID_EDIT_COPY, "コピー(&C)\tCtrl+C"),
                           MenuCommand(ID_EDIT_CLEAR, "削除(&R)"),
                           MenuSeparator(),
                           MenuCommand(ID_PROPERTIES, "プロパティ(&P)..."),
                       }),
         }},
        {IDR_POPUP_SORT,
         {
             MenuPopup("並べ替え",
                       {
                           MenuCommand(ID_SORTING_SORTALPHABETIC, "アルファベット順に並べ替え(&S)"),
                           MenuCommand(ID_SORTING_SORTBYTYPE, "種類で並べ替え(&T)"),
                           MenuCommand(ID_SORTING_SORTBYACCESS, "アクセスで並べ替え(&E)"),
                           MenuCommand(ID_SORTING_GROUPBYTYPE, "種類でグループ化(&Y)"),
                       }),
         }},
        {IDR_THEME_MENU,
         {
             MenuCommand(ID_VIEW_APPLOOK_OFF_2007_BLUE, "Office 2007 (ブルー スタイル)(&B)"),
             MenuCommand(ID_VIEW_APPLOOK_OFF_2007_BLACK, "Office 2007 (ブラック スタイル)(&L)"),
             MenuCommand(ID_VIEW_APPLOOK_OFF_2007_SILVER, "Office 2007 (シルバー スタイル)(&S)"),
             MenuCommand(ID_VIEW_APPLOOK_OFF_2007_AQUA, "Office 2007 (アクア スタイル)(&A)"),
             MenuCommand(ID_VIEW_APPLOOK_WINDOWS_7, "Windows 7(&D)"),
         }},
    };
    // Returned by const reference rather than by value, so each call hands back the one static
    // vector instead of a copy of all its nested items and labels.
    return menus;
}
