#include "CRaftmereApp.h"

#include "CMainFrame.h"
#include "CRaftmereDoc.h"
#include "CRaftmereView.h"
#include "ProgramResources.h"
#include "Resource.h"
#include "Resources.h"
#include "StandardIds.h"

#include <QCoreApplication>
#include <QScreen>

CRaftmereApp theApp;

bool CRaftmereApp::InitInstance() {
    SetProgramResources(ProgramResources());
    QCoreApplication::setApplicationName(LoadResourceString(AFX_IDS_APP_TITLE));
    SetRegistryKey(QStringLiteral("アプリケーション ウィザードで生成されたローカル アプリケーション"));
    InitContextMenuManager();

    auto frame = std::make_unique<CMainFrame>();
    if (!frame->LoadFrame(IDR_MAINFRAME, std::make_unique<CRaftmereDoc>(), new CRaftmereView)) return false;
    // The system's default placement: most of the screen.
    frame->resize(frame->screen()->availableGeometry().size() * 4 / 5);
    frame->show();
    SetMainWnd(std::move(frame));
    return true;
}

void CRaftmereApp::PreLoadState() {
    GetContextMenuManager()->AddMenu(LoadResourceString(IDS_EDIT_MENU), IDR_POPUP_EDIT);
    GetContextMenuManager()->AddMenu(LoadResourceString(IDS_EXPLORER), IDR_POPUP_EXPLORER);
}
