#pragma once

#include <QGuiApplication>

#include <memory>

namespace plot {

// The Qt application that text in plots needs, for a program without a display (the scans of
// raftmere-sim): it draws offscreen and keeps Qt's notes about the environment (no runtime
// directory, say), which mean nothing to a scan's user, off standard error. The program's main
// makes one before any plot is written and keeps it to its end; none is made where a Qt
// application already runs.
class OffscreenApplication {
public:
    explicit OffscreenApplication(const char* programName);
    ~OffscreenApplication();
    OffscreenApplication(const OffscreenApplication&) = delete;
    OffscreenApplication& operator=(const OffscreenApplication&) = delete;

private:
    // Qt keeps the arguments for the application's life.
    int m_Argc = 3;
    char m_Option[10] = "-platform";
    char m_Platform[10] = "offscreen";
    char* m_Argv[4] = {};
    std::unique_ptr<QGuiApplication> m_Application;
};

}  // namespace plot
