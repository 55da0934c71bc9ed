#pragma once

#include <QString>
#include <QStringList>

// Why a print job could not start, for the user: the printer named is not installed (and none
// is, when that is so), no printer installed, no default printer when none was named, or the
// printer refusing.
// `requested` is the printer asked for (empty: the default), `installed` the printers the
// system has, `defaultPrinter` its default (empty: none).
QString PrintFailureReason(const QString& requested, const QStringList& installed, const QString& defaultPrinter);

// The message of a print job that could not start on that printer, with the reason as the
// system's printers give it now.
QString PrintFailureMessage(const QString& requested);
