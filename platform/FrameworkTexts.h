#pragma once

// Texts of the framework's own resource set (not the program's string table).
inline constexpr char kUntitledDocumentTitle[] = "無題";
// Shown when a command such as print preview cannot be carried out.
inline constexpr char kCommandFailedMessage[] = "コマンドの実行に失敗しました。";
inline constexpr char kPrintFailedMessage[] = "印刷を開始できませんでした。";
// Labels of the print preview's page-layout button.
inline constexpr char kOnePageLabel[] = "1 ページ";
inline constexpr char kTwoPagesLabel[] = "2 ページ";
