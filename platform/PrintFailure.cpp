/*
 * Picks the reason a print job failed from the requested name, the installed printers and the
 * default printer. PrintFailureMessage puts the general failure text in front of that reason.
 */
#include "platform/PrintFailure.h"

#include "platform/FrameworkTexts.h"

#include <QPrinterInfo>

QString PrintFailureReason(const QString& requested, const QStringList& installed, const QString& defaultPrinter) {
    const QString none = QString::fromUtf8(kNoPrinterInstalled);
    // A named printer that is missing outranks every other reason. When nothing is installed at
    // all, both lines are given.
    if (!requested.isEmpty() && !installed.contains(requested)) {
        const QString notFound = QString::fromUtf8(kPrinterNotFound).arg(requested);
        return installed.isEmpty() ? notFound + u'\n' + none : notFound;
    }
    if (installed.isEmpty()) return none;
    const QString printer = requested.isEmpty() ? defaultPrinter : requested;
    if (printer.isEmpty()) return QString::fromUtf8(kNoDefaultPrinter);
    if (!installed.contains(printer)) return QString::fromUtf8(kPrinterNotFound).arg(printer);
    // The printer is installed and was found, so it refused the job itself.
    return QString::fromUtf8(kPrinterRefused).arg(printer);
}

QString PrintFailureMessage(const QString& requested) {
    return QString::fromUtf8(kPrintFailedMessage) + u'\n' +
           PrintFailureReason(requested, QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName());
}
