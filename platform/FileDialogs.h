#pragma once

#include <QString>

class QWidget;

// The framework's file dialogs: every file is offered ("すべてのファイル"), and no extension
// is added to a name. Each returns the chosen path, or an empty string when the user cancels.
QString AskOpenFileName(QWidget* owner);
// Asks before it replaces an existing file.
QString AskSaveFileName(QWidget* owner, const QString& proposed);
