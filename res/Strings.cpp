/*
 * Holds the program's string table as id–text pairs. It covers the program's own messages and pane
 * texts, the prompts of the standard commands and of the print preview's bar, the status-bar
 * indicators and the window's system menu. Ids come from Resource.h and StandardIds.h, or are
 * written as plain numbers. Some texts keep numbered placeholders such as %1.
 */
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "platform/StandardIds.h"

// The string table. A command's prompt is the status-bar text, a newline and the tooltip.
const std::vector<StringResource>& StringResources() {
    // The vector is built on the first call only and kept until the program ends, so every call
    // returns the same vector and callers may keep the reference. The IDR_MAINFRAME text has seven
    // newline-separated fields, and the blank ones stay as empty strings so each later field keeps
    // its place. In the menu texts, the letter after & in the brackets is the access key. Entries
    // 57616 to 57619 and the system-menu entries have no newline, so they give a status-bar text
    // and no tooltip part. The preview-bar entries and IDS_PREVIEW_CLOSE_SYSTEM have both parts.
    static const std::vector<StringResource> strings{
        // The application's texts
        {IDP_OLE_INIT_FAILED, "OLE の初期化に失敗しました。OLE ライブラリのバージョンが正しいことを確認してください。"},
        {IDS_TOOLBAR_STANDARD, "標準"},
        {IDS_TOOLBAR_CUSTOMIZE, "カスタマイズ..."},
        {IDR_MAINFRAME, "Raftmere\n\nRaftmere\n\n\nRaftmere.Document\nRaftmere.Document"},
        {IDS_EXPLORER, "エクスプローラー"},
        {IDS_EDIT_MENU, "編集"},
        {AFX_IDS_APP_TITLE, "Raftmere"},
        {AFX_IDS_IDLEMESSAGE, "レディ"},
        {IDS_RESULTS_PANE, "結果"},
        {IDS_RESULTS_EXPORT_PNG, "PNG としてエクスポート(&P)..."},
        {IDS_RESULTS_EXPORT_SVG, "SVG としてエクスポート(&S)..."},
        {IDS_RESULTS_COPY_IMAGE, "画像をコピー(&C)"},
        {IDS_RESULTS_SAVE_CSV, "セッションの結果を CSV で保存(&V)..."},
        {IDS_RESULTS_REMOVE, "曲線を削除(&R)"},
        {IDS_RESULTS_CLEAR, "すべてクリア(&A)"},
        {IDS_RESULTS_CLEAR_QUESTION, "このセッションの %1 本の曲線をすべて消去しますか?\n消去した曲線は元に戻せません。"},
        // %1: what was saved (one of the three below), %2: the path, %3: the reason
        {IDS_RESULTS_SAVE_FAILED, "%1 \"%2\" を保存できませんでした。\n%3\n以前のファイルはそのまま残っています。"},
        {IDS_RESULTS_LEGEND_MORE, "ほか %1 本"},
        {IDS_RESULTS_PNG_FILE, "PNG ファイル"},
        {IDS_RESULTS_SVG_FILE, "SVG ファイル"},
        {IDS_RESULTS_CSV_FILE, "CSV ファイル"},
        {IDS_RESULTS_REASON_NO_SPACE, "ディスクの空き領域が足りません。"},
        {IDS_RESULTS_REASON_TOO_LARGE, "ファイルが大きすぎます。"},
        {IDS_RESULTS_REASON_NOT_ALLOWED, "書き込みが許可されていません。"},
        {IDS_RESULTS_REASON_NO_FOLDER, "保存先のフォルダーが見つかりません。"},
        {IDS_RESULTS_REASON_IS_FOLDER, "同じ名前のフォルダーがあります。"},
        {IDS_RESULTS_REASON_READ_ONLY, "読み取り専用のドライブです。"},
        {IDS_RESULTS_REASON_QUOTA, "ディスク クォータを超えています。"},
        {IDS_RESULTS_REASON_IN_USE, "ほかのプログラムがこのファイルを開いています。"},
        // %1: the system's own words
        {IDS_RESULTS_REASON_OTHER, "システムからの理由: %1"},

        // Command prompts
        {ID_FILE_NEW, "新規にファイルを作成\n新規ファイル"},
        {ID_FILE_OPEN, "既存のファイルを開く\n開く"},
        {ID_FILE_SAVE, "作業中のファイルを上書きして保存\n保存"},
        {ID_FILE_SAVE_AS, "作業中のファイルを新しい名前で保存\n名前をつけて保存"},
        {ID_FILE_PRINT_SETUP, "プリンターおよび印刷オプションの変更\n印刷設定"},
        {ID_FILE_PRINT, "作業中のファイルを印刷\n印刷"},
        {ID_FILE_PRINT_PREVIEW, "印刷イメージを表示\n印刷プレビュー"},
        {57616, "指定のファイルを開く"},
        {57617, "指定のファイルを開く"},
        {57618, "指定のファイルを開く"},
        {57619, "指定のファイルを開く"},
        {ID_EDIT_CLEAR, "選択範囲を消去\n消去"},
        {ID_EDIT_COPY, "選択範囲をコピーしてクリップボードに保存\nコピー"},
        {ID_EDIT_CUT, "選択範囲を切り取ってクリップボードに保存\n切り取り"},
        {ID_EDIT_PASTE, "クリップボードの内容を貼り付け\n貼り付け"},
        {ID_EDIT_UNDO, "直前に行った動作を元に戻す\n元に戻す"},
        {ID_APP_ABOUT, "プログラム情報、バージョン、著作権を表示します。\nバージョン情報"},
        {ID_APP_EXIT, "アプリケーションを終了し、ファイルの保存を指示\n終了"},
        {ID_VIEW_STATUS_BAR, "ステータス バーの表示/非表示\nステータス バーの表示切り替え"},

        // The print preview's bar
        {AFX_ID_PREVIEW_CLOSE, "印刷プレビューを閉じる\n&閉じる"},
        {AFX_ID_PREVIEW_NUMPAGE, "1 ページ表示/2 ページ表示の切り替え\n1 ページ表示/2 ページ表示の切り替え"},
        {AFX_ID_PREVIEW_NEXT, "次のページ\n次のページ"},
        {AFX_ID_PREVIEW_PREV, "前のページ\n前のページ"},
        {AFX_ID_PREVIEW_PRINT, "文書の印刷\n印刷(&P)"},
        {AFX_ID_PREVIEW_ZOOMIN, "拡大\n拡大"},
        {AFX_ID_PREVIEW_ZOOMOUT, "縮小\n縮小"},

        // Status-bar indicators
        {59137, "CAP"},
        {59138, "NUM"},
        {59139, "SCRL"},

        // The window's system menu
        {61184, "ウィンドウのサイズを変更"},
        {61185, "ウィンドウの位置を変更"},
        {61186, "ウィンドウを最小化する"},
        {61187, "ウィンドウを最大化する"},
        {61188, "次のウィンドウに切り替える"},
        {61189, "前のウィンドウに切り替える"},
        {61190, "作業中のウィンドウを閉じ、変更したファイルの保存を指示"},
        {61202, "ウィンドウを通常のサイズに戻す"},
        {61203, "タスク一覧をアクティブにする"},
        {IDS_PREVIEW_CLOSE_SYSTEM, "印刷プレビュー モードの終わり\nプレビューのキャンセル"},
    };
    // A reference into static storage, still valid after the function returns.
    return strings;
}
