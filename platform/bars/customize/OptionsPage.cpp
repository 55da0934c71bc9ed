/*
 * Builds one check box for each frame option whose AFX_CUSTOMIZE_ flag is set. Each box starts at
 * the frame's current value and calls the frame's setter on every toggle, so a change applies at
 * once rather than when the dialog closes.
 */
#include "platform/bars/customize/OptionsPage.h"

#include "platform/FrameWndEx.h"
#include "platform/FrameworkTexts.h"
#include "platform/bars/customize/CustomizeFlags.h"
#include "platform/bars/customize/CustomizeText.h"

#include <QCheckBox>
#include <QVBoxLayout>

OptionsPage::OptionsPage(CFrameWndEx* frame, unsigned flags) {
    setObjectName(QStringLiteral("optionsPage"));
    auto* layout = new QVBoxLayout(this);
    // A check box for the frame's option when flags ask for it.
    const auto addOption = [&](unsigned flag, const char* text, const char* name, bool on, void (CFrameWndEx::*set)(bool)) {
        if (!(flags & flag)) return;
        auto* box = new QCheckBox(CustomizeText(text), this);
        box->setObjectName(QString::fromLatin1(name));
        // Set before the connection, so the starting state does not call the setter.
        box->setChecked(on);
        connect(box, &QCheckBox::toggled, this, [frame, set](bool value) { (frame->*set)(value); });
        layout->addWidget(box);
    };
    addOption(AFX_CUSTOMIZE_TEXT_LABELS, kTextLabelsOption, "textLabels", frame->GetTextLabels(), &CFrameWndEx::SetTextLabels);
    addOption(AFX_CUSTOMIZE_MENU_ANIMATIONS, kMenuAnimationsOption, "menuAnimations", frame->GetMenuAnimations(),
              &CFrameWndEx::SetMenuAnimations);
    // Keeps the boxes at the top of the page.
    layout->addStretch();
}
