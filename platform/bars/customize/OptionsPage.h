#pragma once

#include <QWidget>

class CFrameWndEx;

// The Options page of the customization dialog: text labels under the toolbar buttons and menu
// animations, each shown when the dialog's flags (AFX_CUSTOMIZE_...) ask for it.
class OptionsPage : public QWidget {
    Q_OBJECT

public:
    OptionsPage(CFrameWndEx* frame, unsigned flags);
};
