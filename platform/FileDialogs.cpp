/*
 * Both dialogs go through one helper that builds a non-native QFileDialog with the single
 * all-files filter, so opening and saving differ only in accept mode, file mode and the proposed
 * name.
 */
#include "platform/FileDialogs.h"

#include "platform/FrameworkTexts.h"

#include <QFileDialog>

namespace {

QString RunDialog(QWidget* owner, QFileDialog::AcceptMode mode, const QString& proposed) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromUtf8(kAllFilesFilter));
    // The same dialog on every desktop, so that it speaks the program's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!proposed.isEmpty()) dialog.selectFile(proposed);
    // A rejected dialog and an empty selection both give an empty string; otherwise the first
    // selected path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace

QString AskOpenFileName(QWidget* owner) { return RunDialog(owner, QFileDialog::AcceptOpen, QString()); }

QString AskSaveFileName(QWidget* owner, const QString& proposed) {
    return RunDialog(owner, QFileDialog::AcceptSave, proposed);
}
