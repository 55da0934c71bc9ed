#pragma once

#include "platform/CmdTarget.h"
#include "platform/CommandActions.h"
#include "platform/CommandRouter.h"
#include "platform/ViewFrame.h"
#include "platform/bars/BarManager.h"
#include "platform/bars/ToolBarHost.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class CDocument;
class CDockablePane;
class FrameApplication;
class CMFCToolBar;
class QMenu;
class QMenuBar;
class CView;
class PrintPreviewPane;
class QStackedWidget;

// What a window is created with; PreCreateWindow may change it before the window exists.
struct CREATESTRUCT {
    QString lpszName;  // window title
};

// The main window of the single-document program: menu bar and accelerators from the frame's
// resources, the view in the client area, the title made of the document's title and the
// program's, and the one command router (view, document, frame, application). Bars, docking,
// user toolbars and the stored workspace are kept by its BarManager.

class CFrameWndEx : public QMainWindow, public CCmdTarget, public ToolBarHost, public ViewFrame {
    Q_OBJECT

public:
    CFrameWndEx();
    ~CFrameWndEx() override;

    // Builds the window from menu, accelerator table and string resourceId, with view showing
    // document, then runs OnCreate; after that the application's state pre-load hook runs and
    // the stored workspace is restored. False when PreCreateWindow or OnCreate refuse.
    virtual bool LoadFrame(int resourceId, std::unique_ptr<CDocument> document, std::unique_ptr<CView> view);
    // The application that shows the frame, handed over before LoadFrame: the last target of
    // the commands, the pre-load hook and the settings store of the workspace. Without one
    // (tests of the frame alone) none of them applies.
    void SetApplication(FrameApplication* application) { m_pApplication = application; }
    FrameApplication* Application() const override { return m_pApplication; }

    CView* GetActiveView() const { return m_pView; }
    CDocument* GetActiveDocument() const { return m_pDocument.get(); }
    const CommandRouter& Router() const override { return m_Router; }
    // The one action of each command: menus, accelerators, context menus and bars share them.
    CommandActions& Actions() override { return *m_pActions; }
    QWidget* HostWindow() override { return this; }

    // Replaces the client area and the bars with the print preview of view until it is
    // closed; false when the preview cannot be started.
    bool ShowPrintPreview(CView* view) override;
    void ClosePrintPreview();
    PrintPreviewPane* GetPrintPreview() const { return m_pPreview; }

    void OnUpdateFrameTitle();

    // The frame's one action of a command: menus, keys and every toolbar show it.
    QAction* GetCommandAction(int id) { return m_pActions->Action(id); }
    int GetMenuResourceId() const { return m_nMenuId; }
    // Hands the frame's menu over to a menu bar pane; the frame shows no menu itself afterwards.
    QMenuBar* TakeMenuBar();
    // The menu, wherever it is shown (the window's own bar or a menu bar pane).
    QMenuBar* GetMenuBar() const;
    // The toolbar (menu bar, standard or user toolbar) with that bar id, or null.
    CMFCToolBar* FindToolBar(int id) const override { return m_Bars.FindToolBar(id); }
    std::vector<CMFCToolBar*> GetToolBars() const { return m_Bars.GetToolBars(); }

    // Sides bars may dock on (CBRS_ALIGN_... bits).
    void EnableDocking(unsigned alignment) { m_Bars.EnableDocking(alignment); }
    // Docks the bar at the default place of its style (top unless it says otherwise), in a row
    // of its own.
    void DockPane(CMFCToolBar* bar) { m_Bars.DockPane(bar); }
    // Docks the pane on the side given (the right by default), tabbed with a pane already
    // docked there; the pane stays hidden until shown.
    void DockPane(CDockablePane* pane, Qt::DockWidgetArea area = Qt::RightDockWidgetArea) {
        m_Bars.DockPane(pane, area);
    }
    // The frame's panes, in the order of their bar ids.
    std::vector<CDockablePane*> GetDockablePanes() const { return m_Bars.GetDockablePanes(); }
    CDockablePane* FindDockablePane(int id) const { return m_Bars.FindDockablePane(id); }
    // Auto-hiding applies to docking panes; the frame has none besides its bars, so the sides
    // are only recorded.
    void EnableAutoHidePanes(unsigned alignment) { m_Bars.EnableAutoHidePanes(alignment); }
    unsigned GetAutoHideAlignment() const { return m_Bars.GetAutoHideAlignment(); }
    // Right-clicking the bars shows the list of bars, a separator and the customize item
    // (command customizeCommand with label); a menu item placeholderCommand is replaced by the
    // same list when its menu opens.
    void EnablePaneMenu(bool enable, int customizeCommand, const QString& label, int placeholderCommand,
                        bool /*toolbarsOnly*/ = false, bool /*showCustomizeInCaption*/ = false) {
        m_Bars.EnablePaneMenu(enable, customizeCommand, label, placeholderCommand);
    }
    QMenu* createPopupMenu() override;

    // Reserves the bar ids firstId to lastId for toolbars of the user's own.
    bool InitUserToolbars(const char* /*registryEntry*/, int firstId, int lastId) {
        return m_Bars.InitUserToolbars(firstId, lastId);
    }
    // A new user toolbar titled name with the first free id, shown floating; null (after
    // telling the user the limit) when every id is taken.
    virtual CMFCToolBar* OnToolbarCreateNew(const QString& name);
    CMFCToolBar* GetUserToolBarByIndex(int index) const { return m_Bars.GetUserToolBarByIndex(index); }
    bool IsUserToolBar(const CMFCToolBar* bar) const { return m_Bars.IsUserToolBar(bar); }
    int GetUserToolbarLimit() const { return m_Bars.GetUserToolbarLimit(); }
    bool DeleteToolBar(CMFCToolBar* bar) { return m_Bars.DeleteToolBar(bar); }

    // The bar layout, user toolbars, changed buttons, shortcuts and options under "Workspace";
    // stored data that cannot be read leaves everything at its defaults. SaveState writes only
    // what differs from what was last read or written.
    void SaveState() { m_Bars.SaveState(); }
    bool LoadState() { return m_Bars.LoadState(); }
    // Something of the workspace changed: it is saved a moment after the last of a series of
    // changes (a bar dragged across the screen is one write, when it comes to rest), and at
    // close. So a crash or a kill loses at most that moment.
    void ScheduleSaveState() override { m_Bars.ScheduleSaveState(); }
    static constexpr int kSaveStateDelayMs = BarManager::kSaveStateDelayMs;
    // Shortcuts a command had before the user changed any (those of the accelerator table).
    QList<QKeySequence> GetDefaultShortcuts(int commandId) const { return m_Bars.GetDefaultShortcuts(commandId); }
    void SetTextLabels(bool on) { m_Bars.SetTextLabels(on); }
    bool GetTextLabels() const { return m_Bars.GetTextLabels(); }
    void SetMenuAnimations(bool on) { m_Bars.SetMenuAnimations(on); }
    bool GetMenuAnimations() const { return m_Bars.GetMenuAnimations(); }

protected:
    // Called by LoadFrame before anything is built; false refuses the window.
    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    // Called by LoadFrame once the menu and the view are in place: the place for bars. 0 on
    // success, -1 when the window cannot be created (the base fails only when the system
    // refuses the window).
    virtual int OnCreate(CREATESTRUCT* cs);
    // The system's settings (colours, fonts, metrics) changed: bars and the look follow.
    virtual void OnSettingChange(unsigned flags, const QString& section);
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The bars report moves, sizes, showing, hiding and titles here: the workspace changed.
    // The window reports when it is first on the screen.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The File menu's recent-file entry grows into all four entries, shown as the list fills.
    void AddRecentFileEntries();

    CommandRouter m_Router;
    CommandActions* m_pActions;  // a child of the window
    QString m_strTitle;
    std::unique_ptr<CDocument> m_pDocument;
    QStackedWidget* m_pClientArea = nullptr;
    CView* m_pView = nullptr;
    PrintPreviewPane* m_pPreview = nullptr;
    QList<QWidget*> m_HiddenForPreview;

    int m_nMenuId = 0;
    FrameApplication* m_pApplication = nullptr;
    // Declared after the actions and the router it works with.
    BarManager m_Bars;
};
