#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Room a box takes beside its text: margins, and the icon when it has one.
constexpr int kMarginsWidth = 60;
constexpr int kIconWidth = 60;

// Each line of the text stays on one line, as far as the box can grow on the screen: a box
// wraps its text at half the screen's width otherwise, which splits a result line in two.
void KeepLinesWhole(QMessageBox& box, const QWidget* owner) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!label || !screen) return;
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& line : box.text().split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line) + 2);
    // The widest a box grows: the whole of a small screen, else up to 1000 pixels and never
    // within 480 of the screen's edges.
    const int screenWidth = screen->availableGeometry().width();
    const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    const int room = boxLimit - kMarginsWidth - (box.icon() == QMessageBox::NoIcon ? 0 : kIconWidth);
    label->setMinimumWidth(std::clamp(widest, 0, std::max(room, 0)));
}

}  // namespace

void ShowMessageBox(QWidget* owner, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                    owner ? owner->window() : nullptr);
    box.setTextFormat(Qt::PlainText);
    KeepLinesWhole(box, owner);
    box.exec();
}
