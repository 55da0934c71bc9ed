/*
 * Builds the main window and keeps its visual style. The constructor reads the stored style and
 * binds the style and customize commands. OnCreate creates the menu bar, standard toolbar, user
 * toolbars, status bar and results pane, and docks them; LoadFrame then gives restored user
 * toolbars their customize buttons. The style id lives in theApp.m_nApplicationLook:
 * OnApplicationLook applies it and writes it back to the settings, and OnUpdateApplicationLook
 * marks the matching menu item. The frame owns the session results and their pane, and hands the
 * active view a pointer to the same results, which the destructor withdraws.
 */
#include "app/CMainFrame.h"

#include "app/CRaftmereApp.h"
#include "app/CRaftmereView.h"
#include "app/results/CResultsPane.h"
#include "platform/CmdUI.h"
#include "platform/Document.h"
#include "platform/styles/DockingManager.h"
#include "platform/bars/PopupMenu.h"
#include "res/Resource.h"
#include "platform/ResourceLookup.h"
#include "platform/StandardIds.h"
#include "platform/bars/ToolBarsCustomizeDialog.h"
#include "platform/styles/VisualManager.h"
#include "platform/styles/VisualManagerOffice2003.h"
#include "platform/styles/VisualManagerOffice2007.h"
#include "platform/styles/VisualManagerOfficeXP.h"
#include "platform/styles/VisualManagerVS2005.h"
#include "platform/styles/VisualManagerVS2008.h"
#include "platform/styles/VisualManagerWindows.h"
#include "platform/styles/VisualManagerWindows7.h"
#include "platform/styles/WaitCursor.h"

#include <list>

namespace {

const QString kApplicationLook = QStringLiteral("ApplicationLook");

// The status bar's panes, in order; SetIndicators takes its count from this array, so a pane added
// here needs no other change.
constexpr unsigned kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

constexpr int kFirstUserToolbar = 59432;  // 0xE828
constexpr int kLastUserToolbar = 59441;   // 0xE831
// Ten user toolbar ids, 59432 to 59441 inclusive; LoadFrame visits indexes 0 to 9.
constexpr int kUserToolbarCount = kLastUserToolbar - kFirstUserToolbar + 1;

// Commands that personalized menus always show.
constexpr unsigned kBasicCommands[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT, ID_APP_EXIT, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_UNDO,
    ID_APP_ABOUT, ID_VIEW_STATUS_BAR, ID_VIEW_TOOLBAR, ID_VIEW_APPLOOK_OFF_2003, ID_VIEW_APPLOOK_VS_2005,
    ID_VIEW_APPLOOK_OFF_2007_BLUE, ID_VIEW_APPLOOK_OFF_2007_SILVER, ID_VIEW_APPLOOK_OFF_2007_BLACK,
    ID_VIEW_APPLOOK_OFF_2007_AQUA, ID_VIEW_APPLOOK_WINDOWS_7, ID_SORTING_SORTALPHABETIC, ID_SORTING_SORTBYTYPE,
    ID_SORTING_SORTBYACCESS, ID_SORTING_GROUPBYTYPE};

// Window styles of the bars.
constexpr unsigned kMenuBarStyle = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOP | CBRS_HIDE_INPLACE;
constexpr unsigned kToolBarStyle =
    WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOP | CBRS_SIZE_DYNAMIC | CBRS_TOOLTIPS | CBRS_FLYBY;
constexpr unsigned kStatusBarStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM;

constexpr std::int64_t kUserImagesLimit = 819200;

}  // namespace

CMainFrame::CMainFrame() {
    theApp.m_nApplicationLook = static_cast<unsigned>(theApp.GetInt(kApplicationLook, ID_VIEW_APPLOOK_VS_2008));
    OnCommand(ID_VIEW_CUSTOMIZE, [this] { OnViewCustomize(); });
    // Each command id in the style range reaches OnApplicationLook with that id, and each menu
    // update in the range reaches OnUpdateApplicationLook, which compares it with the stored look.
    OnCommandRange(ID_VIEW_APPLOOK_WIN_2000, ID_VIEW_APPLOOK_WINDOWS_7,
                   [this](int id) { OnApplicationLook(static_cast<unsigned>(id)); });
    OnUpdateCommandRange(ID_VIEW_APPLOOK_WIN_2000, ID_VIEW_APPLOOK_WINDOWS_7,
                         [this](CCmdUI& cmdUI) { OnUpdateApplicationLook(cmdUI); });
}

CMainFrame::~CMainFrame() {
    // The bars must not keep using images that go with this frame.
    CMFCToolBar::ReleaseUserImages(&m_userImages);
    // The view and the pane outlive the members; neither may reach the results once they are gone.
    if (auto* view = qobject_cast<CRaftmereView*>(GetActiveView())) view->SetSessionResults(nullptr);
    // The pane refers to m_results; deleting it here in the body ends it while m_results still
    // exists, since members are destroyed only after the body.
    delete m_pResultsPane;
}

bool CMainFrame::PreCreateWindow(CREATESTRUCT& cs) { return CFrameWndEx::PreCreateWindow(cs); }

int CMainFrame::OnCreate(CREATESTRUCT* cs) {
    // Any bar that fails to be created or loaded returns -1, which fails the frame's creation, and
    // the steps after it do not run.
    if (CFrameWndEx::OnCreate(cs) == -1) return -1;

    if (!m_menuBar.Create(this, kMenuBarStyle, AFX_IDW_MENUBAR)) return -1;
    m_menuBar.SetPaneStyle(m_menuBar.GetPaneStyle() | CBRS_SIZE_DYNAMIC | CBRS_TOOLTIPS | CBRS_FLYBY);
    // Opening a menu leaves the keyboard focus where it was.
    CMFCPopupMenu::SetForceMenuFocus(false);

    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, kToolBarStyle, QMargins(1, 1, 1, 1), AFX_IDW_TOOLBAR)) return -1;
    // The 256-colour toolbar bitmap when high-colour images are on (the application constructor
    // turns them on), else the plain one.
    if (!m_toolBar.LoadToolBar(theApp.m_bHighColorImages ? IDR_MAINFRAME_256 : IDR_MAINFRAME)) return -1;
    m_toolBar.setWindowTitle(LoadResourceString(IDS_TOOLBAR_STANDARD));
    const QString customizeLabel = LoadResourceString(IDS_TOOLBAR_CUSTOMIZE);
    m_toolBar.EnableCustomizeButton(true, ID_VIEW_CUSTOMIZE, customizeLabel, true);

    // Registers the range from which user toolbars take their ids; LoadFrame and
    // OnToolbarCreateNew give those bars their customize button.
    InitUserToolbars(nullptr, kFirstUserToolbar, kLastUserToolbar);

    if (!m_statusBar.Create(this, kStatusBarStyle, AFX_IDW_STATUS_BAR)) return -1;
    m_statusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)));

    m_menuBar.EnableDocking(CBRS_ALIGN_ANY);
    m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
    // Each bar and then the frame enable docking on every side before DockPane, which docks each
    // bar on the side its CBRS_TOP style names.
    EnableDocking(CBRS_ALIGN_ANY);
    DockPane(&m_menuBar);
    DockPane(&m_toolBar);

    // Smart docking for the frame's panes; the later styles set it again, and the three older ones
    // leave it at this.
    CDockingManager::SetDockingMode(DT_SMART);
    EnableAutoHidePanes(CBRS_ALIGN_ANY);

    // The pane is built on m_results by reference, and a CRaftmereView as active view gets a
    // pointer to the same results, so its runs show in the pane.
    m_pResultsPane = new CResultsPane(m_results);
    m_pResultsPane->Create(LoadResourceString(IDS_RESULTS_PANE), this, ID_VIEW_RESULTS_PANE, CBRS_ALIGN_ANY);
    if (auto* view = qobject_cast<CRaftmereView*>(GetActiveView())) view->SetSessionResults(&m_results);

    // Menu items take their images from IDR_MENU_IMAGES's toolbar, with 0 in place of the 24-bit
    // bitmap when high-colour images are off.
    CMFCToolBar::AddToolBarForImageCollection(IDR_MENU_IMAGES, theApp.m_bHighColorImages ? IDB_MENU_IMAGES_24 : 0);

    OnApplicationLook(theApp.m_nApplicationLook);

    EnablePaneMenu(true, ID_VIEW_CUSTOMIZE, customizeLabel, ID_VIEW_TOOLBAR);
    CMFCToolBar::EnableQuickCustomization(true);

    // An image set registered before stays.
    if (!CMFCToolBar::GetUserImages()) {
        // Loaded from the current directory with a limit of kUserImagesLimit; only a successful
        // load is registered, so a missing file leaves the bars without user images.
        if (m_userImages.Load(QStringLiteral("./UserImages.bmp"), kUserImagesLimit)) CMFCToolBar::SetUserImages(&m_userImages);
    }

    std::list<unsigned> basicCommands(std::begin(kBasicCommands), std::end(kBasicCommands));
    CMFCToolBar::SetBasicCommands(basicCommands);
    return 0;
}

bool CMainFrame::LoadFrame(int resourceId, std::unique_ptr<CDocument> document, std::unique_ptr<CView> view) {
    if (!CFrameWndEx::LoadFrame(resourceId, std::move(document), std::move(view))) return false;
    const QString label = LoadResourceString(IDS_TOOLBAR_CUSTOMIZE);
    // GetUserToolBarByIndex gives null for an index with no bar, so only existing bars are
    // changed.
    for (int index = 0; index < kUserToolbarCount; ++index) {
        if (CMFCToolBar* bar = GetUserToolBarByIndex(index)) bar->EnableCustomizeButton(true, ID_VIEW_CUSTOMIZE, label, true);
    }
    return true;
}

void CMainFrame::OnApplicationLook(unsigned id) {
    CWaitCursor wait;
    theApp.m_nApplicationLook = id;
    // Example: ID_VIEW_APPLOOK_OFF_2007_SILVER matches none of the outer cases, so the inner
    // switch sets the Silver scheme, then the Office 2007 manager and smart docking follow, and
    // the id is stored.
    switch (id) {
    case ID_VIEW_APPLOOK_WIN_2000:
        CMFCVisualManager::SetDefaultManager<CMFCVisualManager>();
        break;
    case ID_VIEW_APPLOOK_OFF_XP:
        CMFCVisualManager::SetDefaultManager<CMFCVisualManagerOfficeXP>();
        break;
    case ID_VIEW_APPLOOK_WIN_XP:
        CMFCVisualManagerWindows::m_b3DTabsXPTheme = true;
        CMFCVisualManager::SetDefaultManager<CMFCVisualManagerWindows>();
        break;
    case ID_VIEW_APPLOOK_OFF_2003:
        CMFCVisualManager::SetDefaultManager<CMFCVisualManagerOffice2003>();
        CDockingManager::SetDockingMode(DT_SMART);
        break;
    case ID_VIEW_APPLOOK_VS_2005:
        CMFCVisualManager::SetDefaultManager<CMFCVisualManagerVS2005>();
        CDockingManager::SetDockingMode(DT_SMART);
        break;
    case ID_VIEW_APPLOOK_VS_2008:
        CMFCVisualManager::SetDefaultManager<CMFCVisualManagerVS2008>();
        CDockingManager::SetDockingMode(DT_SMART);
        break;
    case ID_VIEW_APPLOOK_WINDOWS_7:
        CMFCVisualManager::SetDefaultManager<CMFCVisualManagerWindows7>();
        CDockingManager::SetDockingMode(DT_SMART);
        break;
    default:
        switch (id) {
        case ID_VIEW_APPLOOK_OFF_2007_BLUE:
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_LunaBlue);
            break;
        case ID_VIEW_APPLOOK_OFF_2007_BLACK:
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_ObsidianBlack);
            break;
        case ID_VIEW_APPLOOK_OFF_2007_SILVER:
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_Silver);
            break;
        case ID_VIEW_APPLOOK_OFF_2007_AQUA:
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_Aqua);
            break;
        // An id outside the four keeps whatever Office 2007 scheme was set last.
        default:
            break;
        }
        CMFCVisualManager::SetDefaultManager<CMFCVisualManagerOffice2007>();
        CDockingManager::SetDockingMode(DT_SMART);
        break;
    }
    theApp.WriteInt(kApplicationLook, static_cast<int>(theApp.m_nApplicationLook));
}

void CMainFrame::OnUpdateApplicationLook(CCmdUI& cmdUI) const {
    // The stored look gets the radio mark; every other item in the range is cleared.
    cmdUI.SetRadio(theApp.m_nApplicationLook == static_cast<unsigned>(cmdUI.m_nID));
}

void CMainFrame::OnViewCustomize() {
    // One dialog at a time: asked again, the open one comes to the front.
    if (auto* open = findChild<CMFCToolBarsCustomizeDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
        open->Create();
        return;
    }
    // Parented to the frame, so findChild finds it on the next call, and the frame's destruction
    // also ends it.
    auto* dialog = new CMFCToolBarsCustomizeDialog(
        this, true, AFX_CUSTOMIZE_MENU_SHADOWS | AFX_CUSTOMIZE_TEXT_LABELS | AFX_CUSTOMIZE_MENU_ANIMATIONS | AFX_CUSTOMIZE_NOHELP);
    dialog->EnableUserDefinedToolbars(true);
    dialog->Create();
}

CMFCToolBar* CMainFrame::OnToolbarCreateNew(const QString& name) {
    CMFCToolBar* bar = CFrameWndEx::OnToolbarCreateNew(name);
    if (!bar) return nullptr;
    // A new user toolbar gets the same customize button as the standard toolbar and the restored
    // ones.
    bar->EnableCustomizeButton(true, ID_VIEW_CUSTOMIZE, LoadResourceString(IDS_TOOLBAR_CUSTOMIZE), true);
    return bar;
}

void CMainFrame::OnSettingChange(unsigned flags, const QString& section) { CFrameWndEx::OnSettingChange(flags, section); }
