#include "platform/FrameWndEx.h"

#include "platform/InjectedFailures.h"
#include "platform/styles/VisualManager.h"
#include "platform/bars/StatusBar.h"
#include "platform/bars/ToolBar.h"

#include "platform/Document.h"
#include "platform/FrameApplication.h"
#include "platform/PrintPreviewPane.h"
#include "platform/ResourceLookup.h"
#include "platform/StandardIds.h"
#include "platform/View.h"

#include <QCloseEvent>
#include <QEvent>
#include <QShowEvent>
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStackedWidget>
#include <QToolBar>

CFrameWndEx::CFrameWndEx() : m_pActions(new CommandActions(m_Router, this)), m_Bars(*this, *this, *m_pActions, m_Router) {
    // A bar's id is also the command that shows and hides it.
    OnCommandRange(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, [this](int id) { m_Bars.ToggleBar(id); });
    OnUpdateCommandRange(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST,
                         [this](CCmdUI& state) { m_Bars.UpdateBarCommand(state); });
}

CFrameWndEx::~CFrameWndEx() {
    // What is still to be saved was saved at close; nothing may reach this part of the window
    // once it is gone.
    for (QAction* action : m_pActions->Actions()) disconnect(action, &QAction::changed, this, nullptr);
    // The actions ask the router's targets for their states whenever the focus moves; they go
    // first, before the view and the document stop existing.
    delete m_pActions;
    // The view goes before the document it shows.
    delete m_pClientArea;
}

bool CFrameWndEx::PreCreateWindow(CREATESTRUCT&) { return true; }

int CFrameWndEx::OnCreate(CREATESTRUCT*) { return StepFails(PlatformStep::FrameWindow) ? -1 : 0; }

void CFrameWndEx::OnSettingChange(unsigned, const QString&) {
    // The look was made for the old settings: make it again.
    if (CMFCVisualManager* manager = CMFCVisualManager::GetInstance()) manager->Apply();
    if (auto* bar = findChild<CMFCStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) bar->UpdateIndicators();
}

void CFrameWndEx::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ThemeChange) OnSettingChange(0, QString());
}

bool CFrameWndEx::LoadFrame(int resourceId, std::unique_ptr<CDocument> document, std::unique_ptr<CView> view) {
    CREATESTRUCT cs;
    cs.lpszName = LoadResourceString(resourceId).section(u'\n', 0, 0);
    if (!PreCreateWindow(cs)) return false;

    m_nMenuId = resourceId;
    m_pDocument = std::move(document);
    // From here on the client area owns the view.
    m_pView = view.release();
    m_pView->SetDocument(m_pDocument.get());
    m_pView->SetFrame(this);
    m_pDocument->SetOwnerWindow(this);
    m_pDocument->SetTitleListener([this] { OnUpdateFrameTitle(); });
    m_pDocument->SetViewUpdater([this] { m_pView->OnUpdate(); });
    m_Router.SetTargets({m_pView, m_pDocument.get(), this, m_pApplication ? &m_pApplication->CommandTarget() : nullptr});

    m_pClientArea = new QStackedWidget(this);
    m_pClientArea->setObjectName(QStringLiteral("clientArea"));
    m_pClientArea->addWidget(m_pView);
    setCentralWidget(m_pClientArea);

    if (const MenuResource* menu = FindMenuResource(resourceId)) m_pActions->FillMenuBar(menuBar(), *menu);
    AddRecentFileEntries();
    m_pActions->LoadAccelerators(resourceId);
    setWindowIcon(LoadIconResource(resourceId));
    m_strTitle = cs.lpszName;
    OnUpdateFrameTitle();
    if (OnCreate(&cs) == -1) return false;
    if (m_pApplication) m_pApplication->PreLoadState();
    m_Bars.SetSettingsStore(m_pApplication ? m_pApplication->GetSettingsStore() : nullptr);
    LoadState();
    // A changed shortcut is a changed workspace (the other changes the bars report).
    for (QAction* action : m_pActions->Actions()) connect(action, &QAction::changed, this, &CFrameWndEx::ScheduleSaveState);
    m_pView->setFocus();
    return true;
}

void CFrameWndEx::AddRecentFileEntries() {
    QAction* first = m_pActions->Find(ID_FILE_MRU_FILE1);
    if (!first) return;
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        const QList<QAction*> items = menu->actions();
        const qsizetype at = items.indexOf(first);
        if (at < 0) continue;
        QAction* before = items.value(at + 1);
        for (int id = ID_FILE_MRU_FILE1 + 1; id <= ID_FILE_MRU_FILE4; ++id) {
            QAction* entry = m_pActions->Action(id);
            entry->setVisible(false);
            menu->insertAction(before, entry);
        }
        return;
    }
}

QMenuBar* CFrameWndEx::TakeMenuBar() {
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (!bar) {
        bar = new QMenuBar;
        if (const MenuResource* menu = FindMenuResource(m_nMenuId)) m_pActions->FillMenuBar(bar, *menu);
    }
    // Leaving the window, the bar also leaves the window's layout: the window has no menu now.
    bar->setParent(nullptr);
    return bar;
}

QMenuBar* CFrameWndEx::GetMenuBar() const { return findChild<QMenuBar*>(); }

CMFCToolBar* CFrameWndEx::OnToolbarCreateNew(const QString& name) { return m_Bars.CreateNewUserToolBar(name); }

QMenu* CFrameWndEx::createPopupMenu() {
    QMenu* menu = m_Bars.CreatePaneMenu();
    return menu ? menu : QMainWindow::createPopupMenu();
}

bool CFrameWndEx::eventFilter(QObject* watched, QEvent* event) {
    m_Bars.OnWindowEvent(watched, event);
    return QMainWindow::eventFilter(watched, event);
}

void CFrameWndEx::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) m_Bars.WatchWindowExposure();
}

void CFrameWndEx::closeEvent(QCloseEvent* event) {
    // The preview hides the bars for a while; what is kept is how the user left them.
    ClosePrintPreview();
    SaveState();
    QMainWindow::closeEvent(event);
}

void CFrameWndEx::OnUpdateFrameTitle() {
    const QString document = m_pDocument ? m_pDocument->GetTitle() : QString();
    setWindowTitle(document.isEmpty() ? m_strTitle : document + QStringLiteral(" - ") + m_strTitle);
}

bool CFrameWndEx::ShowPrintPreview(CView* view) {
    if (m_pPreview) return true;
    m_pPreview = new PrintPreviewPane(
        view, [this] { ClosePrintPreview(); },
        [this] {
            ClosePrintPreview();
            m_Router.Execute(ID_FILE_PRINT);
        },
        m_pClientArea);
    if (!m_pPreview->Printer().isValid() || StepFails(PlatformStep::PrintPreview)) {
        delete m_pPreview;
        m_pPreview = nullptr;
        return false;
    }
    // The preview has its own bar; the frame's bars step aside until it closes.
    m_HiddenForPreview.clear();
    QList<QWidget*> bars;
    if (menuWidget()) bars.append(menuWidget());
    for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) bars.append(bar);
    for (QDockWidget* pane : findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) bars.append(pane);
    for (QWidget* bar : bars) {
        if (bar->isHidden()) continue;
        bar->hide();
        m_HiddenForPreview.append(bar);
    }
    m_pClientArea->addWidget(m_pPreview);
    m_pClientArea->setCurrentWidget(m_pPreview);
    m_pPreview->Preview()->setFocus();
    return true;
}

void CFrameWndEx::ClosePrintPreview() {
    if (!m_pPreview) return;
    m_pClientArea->removeWidget(m_pPreview);
    // The pane's own button may be what is closing it.
    m_pPreview->deleteLater();
    m_pPreview = nullptr;
    for (QWidget* bar : m_HiddenForPreview) bar->show();
    m_HiddenForPreview.clear();
    m_pClientArea->setCurrentWidget(m_pView);
    m_pView->setFocus();
}
