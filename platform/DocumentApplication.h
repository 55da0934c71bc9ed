#pragma once

#include "platform/FrameApplication.h"

#include <memory>

class CFrameWndEx;
class QString;

// What the document template needs of the application it is added to: the main window, which
// the template creates and hands over, and the recent-file list, which an opened or saved
// document enters. The template hands the rest on to the frame it creates.
class DocumentApplication : public FrameApplication {
public:
    virtual CFrameWndEx* GetMainWnd() const = 0;
    virtual void SetMainWnd(std::unique_ptr<CFrameWndEx> frame) = 0;
    virtual void AddToRecentFileList(const QString& path) = 0;

protected:
    ~DocumentApplication() = default;
};
