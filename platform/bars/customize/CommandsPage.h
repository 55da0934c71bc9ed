#pragma once

#include "platform/bars/customize/CommandCategories.h"

#include <QWidget>

class CFrameWndEx;

// The Commands page of the customization dialog: the categories, their commands (dragged onto
// toolbars as new buttons; a button dropped here leaves its bar) and the chosen command's
// description.
class CommandsPage : public QWidget {
    Q_OBJECT

public:
    CommandsPage(CFrameWndEx* frame, const std::vector<CommandCategory>& categories);
};
