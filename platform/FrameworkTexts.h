#pragma once

// Texts of the framework's own resource set (not the program's string table).
inline constexpr char kUntitledDocumentTitle[] = "無題";
// Shown when a command such as print preview cannot be carried out.
inline constexpr char kCommandFailedMessage[] = "コマンドの実行に失敗しました。";
inline constexpr char kPrintFailedMessage[] = "印刷を開始できませんでした。";
// Labels of the print preview's page-layout button.
inline constexpr char kOnePageLabel[] = "1 ページ";
inline constexpr char kTwoPagesLabel[] = "2 ページ";
// The customize drop-down of a toolbar.
inline constexpr char kAddRemoveButtonsLabel[] = "ボタンの表示/非表示(&A)";
inline constexpr char kResetToolbarLabel[] = "ツール バーのリセット(&R)";
// Refusal of one more toolbar of the user's own; %1 is the limit.
inline constexpr char kTooManyToolbarsMessage[] = "ユーザー定義ツール バーは %1 個までしか作成できません。";
