#include "app/CRaftmereView.h"

#include "app/dialogs/CDlgSetting.h"
#include "app/CRaftmereDoc.h"
#include "app/results/SessionResults.h"
#include "platform/FrameWndEx.h"
#include "render/ImageSurface.h"
#include "platform/MessageBoxes.h"
#include "core/RandomGenerator.h"
#include "res/Resource.h"
#include "core/RunDisplay.h"
#include "platform/StandardIds.h"
#include "platform/WinAppEx.h"

#include <QFontMetrics>
#include <QMetaObject>
#include <QScreen>

#include <algorithm>
#include <exception>
#include <utility>

namespace {
// The arrow keys move the probe window only within these sizes.
constexpr std::int32_t kSmallestKeyWindow = 3;
constexpr std::int32_t kLargestKeyWindow = 20;
}  // namespace

CRaftmereView::CRaftmereView() : m_bRunRequested(0) {
    SetParameters(SimulationParameters{});
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    OnCommand(ID_PARAMETER_SETTING, [this] { OnParameterSetting(); });
}

CRaftmereView::~CRaftmereView() { ReleaseLattice(m_Lattice); }

CRaftmereDoc* CRaftmereView::GetDocument() const { return static_cast<CRaftmereDoc*>(CView::GetDocument()); }

SimulationParameters CRaftmereView::GetParameters() const {
    SimulationParameters p;
    CopyParameters(*this, p);
    return p;
}

void CRaftmereView::SetParameters(const SimulationParameters& p) { CopyParameters(p, *this); }

void CRaftmereView::RequestRun() {
    m_bRunRequested = 1;
    update();
}

void CRaftmereView::OnDraw(CDC* pDC) {
    if (!GetDocument()) return;
    if (!m_bRunRequested) {
        // What the last run drew, until the view really has to be drawn afresh.
        if (!pDC->IsPrinting() && !m_KeptLayer.isNull()) pDC->Painter().drawImage(0, 0, m_KeptLayer);
        return;
    }
    if (m_bRunActive) {
        // The closing boxes are up: show what the run drew, start nothing.
        if (!pDC->IsPrinting()) pDC->Painter().drawImage(0, 0, m_RunLayer);
        return;
    }
    if (pDC->IsPrinting()) {
        // Printing is not a paint event, so the run can happen right here, onto the page.
        const QImage page = Run(pDC->Size());
        if (!page.isNull()) pDC->Painter().drawImage(0, 0, page);
        return;
    }
    if (!m_bRunQueued) {
        m_bRunQueued = true;
        QMetaObject::invokeMethod(this, [this] { PerformQueuedRun(); }, Qt::QueuedConnection);
    }
}

void CRaftmereView::PerformQueuedRun() {
    m_bRunQueued = false;
    // A print job may have performed the request meanwhile.
    if (!GetDocument() || !m_bRunRequested || m_bRunActive) return;
    m_KeptLayer = Run(size());
}

void CRaftmereView::ForgetRunPicture() {
    m_KeptLayer = QImage();
    update();
}

void CRaftmereView::resizeEvent(QResizeEvent* event) {
    ForgetRunPicture();
    CView::resizeEvent(event);
}

void CRaftmereView::showEvent(QShowEvent* event) {
    // Shown again, after the print preview for instance: the system repaints it whole.
    ForgetRunPicture();
    CView::showEvent(event);
}

void CRaftmereView::OnUpdate() { ForgetRunPicture(); }

QImage CRaftmereView::Run(QSize layerSize) {
    m_KeptLayer = QImage();
    // At the screen's own resolution: two device pixels per unit on a high-density screen.
    const int scale = std::max(1, qRound(devicePixelRatioF()));
    m_RunLayer = QImage(layerSize.expandedTo(QSize(1, 1)) * scale, QImage::Format_RGB32);
    m_RunLayer.setDevicePixelRatio(scale);
    m_RunLayer.fill(palette().color(QPalette::Base));
    m_bRunActive = true;
    m_LayerShown.invalidate();
    m_FirstUnshownStep = -1;
    if (m_pResults) m_pResults->Begin(GetParameters());
    try {
        render::ImageSurface surface(&m_RunLayer);
        surface.SetFont(font());
        surface.SetMessageSink([this](const std::string& text) { ShowRunMessage(text); });
        RunOptions options;
        options.observer = this;
        RunSimulation(GetParameters(), m_Lattice, ProgramRandomGenerator(), surface, options);
    } catch (const std::exception& error) {
        if (m_pResults) m_pResults->Discard();  // no data file, no results
        m_bRunActive = false;
        m_bRunRequested = 0;
        m_RunLayer = QImage();
        update();
        ShowMessageBox(this, QString::fromStdString(error.what()), QMessageBox::Warning);
        return {};
    }
    // The data file is closed now; the picture stays on screen until the next repaint.
    if (m_pResults) m_pResults->Finish();
    m_bRunActive = false;
    m_bRunRequested = 0;
    return std::exchange(m_RunLayer, QImage());
}

void CRaftmereView::ShowRunMessage(const std::string& text) {
    repaint();  // the picture or every echo line is on screen behind the box
    ShowMessageBox(this, QString::fromStdString(text));
}

void CRaftmereView::OnCompositionDone(int k, int, const RunResult& result, const std::string&) {
    if (m_pResults) m_pResults->Add(result);
    // The sweep processes no events, so the echo lines, already in the layer, are shown from
    // here as they come: at most once per frame of the screen, and only the band of lines not
    // shown yet, since a paint costs more than a composition. The closing box shows the whole
    // layer first.
    if (m_FirstUnshownStep < 0) m_FirstUnshownStep = k;
    const double refreshRate = screen() != nullptr ? screen()->refreshRate() : 0.0;
    const qint64 frameNs = static_cast<qint64>(1e9 / (refreshRate > 0.0 ? refreshRate : 60.0));
    if (m_LayerShown.isValid() && m_LayerShown.nsecsElapsed() < frameNs) return;
    const int top = kEchoFirstY + kEchoStepY * m_FirstUnshownStep;
    // In units, as the layer's text is placed; the layer's own metrics, at its pixel ratio.
    const int bottom = kEchoFirstY + kEchoStepY * k + QFontMetrics(font(), &m_RunLayer).height();
    repaint(QRect(0, top, width(), bottom - top + 1));
    m_FirstUnshownStep = -1;
    m_LayerShown.start();
}

bool CRaftmereView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CRaftmereView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CRaftmereView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CRaftmereView::OnKeyUp(int key) {
    CView::OnKeyUp(key);
    switch (key) {
    case Qt::Key_Up:
        if (m_Dx < kLargestKeyWindow) ++m_Dx;
        m_Dy = m_Dx;
        RequestRun();
        break;
    case Qt::Key_Down:
        if (m_Dx > kSmallestKeyWindow) --m_Dx;
        m_Dy = m_Dx;
        RequestRun();
        break;
    case Qt::Key_R:
        RequestRun();
        break;
    default:
        break;
    }
}

void CRaftmereView::OnContextMenu(QWidget*, QPoint point) {
    CWinAppEx* app = CWinAppEx::Get();
    auto* frame = qobject_cast<CFrameWndEx*>(window());
    if (!app || !app->GetContextMenuManager() || !frame) return;
    // The frame's actions route the menu's commands to this view first.
    app->GetContextMenuManager()->ShowPopupMenu(IDR_POPUP_EDIT, point, this, frame->Actions());
}

void CRaftmereView::OnParameterSetting() {
    CDlgSetting dialog(window());
    CopyParameters(*this, dialog);
    if (dialog.DoModal() != IDOK) return;
    CopyParameters(dialog, *this);
    RequestRun();
}
