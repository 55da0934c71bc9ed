#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// A modal message box with an OK button only, owned by owner's window, with the application's
// name as title. The text is shown exactly as given (never as rich text).
void ShowMessageBox(QWidget* owner, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon);
