#pragma once

#include <QWidget>

class CFrameWndEx;

// The Menu page of the customization dialog: the context menus the application registered and
// the items of the chosen one.
class MenuPage : public QWidget {
    Q_OBJECT

public:
    explicit MenuPage(CFrameWndEx* frame);
};
