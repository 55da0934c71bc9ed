/*
 * Stores a control's id as its object name and looks it up among the window's direct children.
 */
#include "platform/dialog/DialogItems.h"

#include <QString>
#include <QWidget>

void SetDialogItemId(QWidget& control, int id) { control.setObjectName(QString::number(id)); }

QWidget* FindDialogItem(const QWidget& window, int id) {
    return window.findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}
