#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QWidget>

void ShowMessageBox(QWidget* owner, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                    owner ? owner->window() : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
