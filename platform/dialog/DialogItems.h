#pragma once

class QWidget;

// A dialog's controls are the direct children of its window, each named by its id, so that the
// dialog and its data exchange find them alike.
void SetDialogItemId(QWidget& control, int id);
// The control with that id; nullptr when the window has none.
QWidget* FindDialogItem(const QWidget& window, int id);
