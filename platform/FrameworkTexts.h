#pragma once

// Texts of the framework's own resource set (not the program's string table).
inline constexpr char kUntitledDocumentTitle[] = "無題";
// Shown when a command such as print preview cannot be carried out.
inline constexpr char kCommandFailedMessage[] = "コマンドの実行に失敗しました。";
inline constexpr char kPrintFailedMessage[] = "印刷を開始できませんでした。";
// Labels of the print preview's page-layout button.
inline constexpr char kOnePageLabel[] = "1 ページ";
inline constexpr char kTwoPagesLabel[] = "2 ページ";
// The file dialogs' one filter. "*" rather than "*.*": on Linux "*.*" would hide every file
// without a dot, and documents are saved without an extension.
inline constexpr char kAllFilesFilter[] = "すべてのファイル (*)";
// %1: the path.
inline constexpr char kOpenFailedMessage[] =
    "%1 を開けません。\nファイルが存在し、読み取りが許可されていることを確認してください。";
// %1: the path, %2: the system's reason.
inline constexpr char kSaveFailedMessage[] = "%1 に保存できませんでした。\n%2";
inline constexpr char kReplaceDataQuestion[] =
    "%1 にはデータが入っています。\n保存するとこのファイルは空になり、内容は失われます。上書きしますか?";
