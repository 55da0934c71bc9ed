#pragma once

// Texts of the framework's own resource set (not the program's string table).
inline constexpr char kUntitledDocumentTitle[] = "無題";
// Shown when a command such as print preview cannot be carried out.
inline constexpr char kCommandFailedMessage[] = "コマンドの実行に失敗しました。";
inline constexpr char kPrintFailedMessage[] = "印刷を開始できませんでした。";
// Why, on the line after it; %1: the printer's name.
inline constexpr char kNoPrinterInstalled[] = "プリンターがインストールされていません。";
inline constexpr char kNoDefaultPrinter[] = "通常使うプリンターが設定されていません。";
inline constexpr char kPrinterNotFound[] = "プリンター \"%1\" が見つかりません。";
inline constexpr char kPrinterRefused[] = "プリンター \"%1\" が印刷を受け付けませんでした。";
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

// The close button of a floating toolbar.
inline constexpr char kCloseFloatingBar[] = "閉じる";

// The customize drop-down of a toolbar.
inline constexpr char kAddRemoveButtonsLabel[] = "ボタンの表示/非表示(&A)";
inline constexpr char kResetToolbarLabel[] = "ツール バーのリセット(&R)";
// Refusal of one more toolbar of the user's own; %1 is the limit.
inline constexpr char kTooManyToolbarsMessage[] = "ユーザー定義ツール バーは %1 個までしか作成できません。";

// The toolbar customization dialog.
inline constexpr char kCustomizeTitle[] = "カスタマイズ";
inline constexpr char kCustomizeClose[] = "閉じる";
inline constexpr char kCommandsPage[] = "コマンド";
inline constexpr char kToolbarsPage[] = "ツール バー";
inline constexpr char kKeyboardPage[] = "キーボード";
inline constexpr char kMenuPage[] = "メニュー";
inline constexpr char kOptionsPage[] = "オプション";
inline constexpr char kCategoriesLabel[] = "分類(&G):";
inline constexpr char kCommandsLabel[] = "コマンド(&D):";
inline constexpr char kAllCommandsCategory[] = "すべてのコマンド";
inline constexpr char kCommandsHint[] =
    "コマンドをツール バーにドラッグするとボタンが追加されます。ツール バーのボタンをツール バーの外へドラッグすると削除されます。";
inline constexpr char kDescriptionLabel[] = "説明:";
inline constexpr char kToolbarsLabel[] = "ツール バー(&A):";
inline constexpr char kNewToolbar[] = "新規作成(&N)...";
inline constexpr char kRenameToolbar[] = "名前の変更(&E)...";
inline constexpr char kDeleteToolbar[] = "削除(&D)";
inline constexpr char kResetToolbar[] = "リセット(&R)";
inline constexpr char kToolbarNamePrompt[] = "ツール バー名(&T):";
inline constexpr char kNewToolbarTitle[] = "新しいツール バー";
inline constexpr char kRenameToolbarTitle[] = "ツール バー名の変更";
inline constexpr char kDefaultToolbarName[] = "ユーザー定義 %1";
inline constexpr char kDeleteToolbarQuestion[] = "ツール バー '%1' を削除しますか?";
inline constexpr char kCurrentKeysLabel[] = "現在のキー(&U):";
inline constexpr char kNewKeyLabel[] = "新しいショートカット キー(&N):";
inline constexpr char kAssignedToLabel[] = "現在の割り当て: %1";
inline constexpr char kUnassignedLabel[] = "現在の割り当て: なし";
inline constexpr char kAssignKey[] = "割り当て(&A)";
inline constexpr char kRemoveKey[] = "削除(&R)";
inline constexpr char kResetAllKeys[] = "すべてリセット(&S)";
inline constexpr char kContextMenusLabel[] = "コンテキスト メニュー(&C):";
inline constexpr char kContextMenuItemsLabel[] = "メニューの項目:";
inline constexpr char kTextLabelsOption[] = "ツール バー ボタンの下にテキスト ラベルを表示する(&T)";
inline constexpr char kMenuAnimationsOption[] = "メニューをアニメーション表示する(&M)";
