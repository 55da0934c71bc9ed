#pragma once

#include "app/results/SessionResults.h"
#include "platform/FrameWndEx.h"
#include "platform/bars/MenuBar.h"
#include "platform/bars/StatusBar.h"
#include "platform/bars/ToolBar.h"
#include "platform/bars/ToolBarImages.h"

class CCmdUI;
class CResultsPane;

// The program's main window: a menu bar, the standard toolbar and a status bar, all dockable;
// customization with toolbars of the user's own; and the visual style chosen in the View menu,
// kept in the settings as "ApplicationLook".
class CMainFrame : public CFrameWndEx {
    Q_OBJECT

public:
    // Reads the stored style into the application (Visual Studio 2008 when there is none).
    CMainFrame();
    ~CMainFrame() override;

    // The base's loading; then every user toolbar restored from an earlier run gets its
    // customize button.
    bool LoadFrame(int resourceId, std::unique_ptr<CDocument> document, std::unique_ptr<CView> view) override;

    // Switches the visual style to command id (205 to 219; anything else is Office 2007 with
    // the scheme last chosen), under a wait cursor, and stores the id unchanged.
    void OnApplicationLook(unsigned id);
    void OnUpdateApplicationLook(CCmdUI& cmdUI) const;
    // Opens the customization dialog.
    void OnViewCustomize();
    CMFCToolBar* OnToolbarCreateNew(const QString& name) override;
    void OnSettingChange(unsigned flags, const QString& section) override;

    CMFCMenuBar m_menuBar;
    CMFCToolBar m_toolBar;
    CMFCStatusBar m_statusBar;
    CMFCToolBarImages m_userImages;
    // The results of the session's runs, and the pane that shows them (hidden at first start).
    SessionResults m_results;
    CResultsPane* m_pResultsPane = nullptr;

protected:
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(CREATESTRUCT* cs) override;
};
