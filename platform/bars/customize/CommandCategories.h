#pragma once

#include <QString>

#include <vector>

class CFrameWndEx;
class QListWidget;

// A group of commands the customization pages list together: one per menu of the frame's menu
// bar, and last all commands.
struct CommandCategory {
    QString name;
    std::vector<int> commands;
};

// The categories of the frame's menu resource, each command once per category; none when the
// frame has no menu.
std::vector<CommandCategory> CollectCommandCategories(const CFrameWndEx& frame);

// The command's label as the pages show it: its action's text without the mnemonic.
QString CommandLabel(CFrameWndEx& frame, int commandId);

// Fills list with the commands of categories[category] (icon and label, the command id as
// Qt::UserRole); empty for a category that does not exist.
void FillCommandList(QListWidget* list, CFrameWndEx& frame, const std::vector<CommandCategory>& categories,
                     int category);
