#pragma once

#include "core/Lattice.h"
#include "core/RunSimulation.h"
#include "core/SimulationParameters.h"
#include "platform/View.h"

#include <QElapsedTimer>
#include <QImage>

#include <cstdint>
#include <string>

class CRaftmereDoc;
class SessionResults;

// The simulation view. It holds the working parameters and the lattice, and it decides when a
// run happens: keys and the settings dialog only request one (set m_bRunRequested, repaint),
// and the next paint that finds the request performs it. Several requests before that paint
// give one run. What a run draws stays on screen until the next repaint, which leaves the view
// empty again.
//
// A paint cannot hold the run itself, because the run ends with modal message boxes. The paint
// that finds the request queues the run; the run draws into an offscreen layer of the view's
// size (at the screen's pixel density), which every paint shows while the run is active, and
// the request stays set until the run has closed its data file, so that paints during the
// closing boxes start no second run. Afterwards the layer stays on screen through paints that
// change nothing (focus moving between windows) until the view must be drawn afresh: resized,
// shown again, or given a new document.
class CRaftmereView : public CView, private RunObserver {
    Q_OBJECT

public:
    CRaftmereView();
    ~CRaftmereView() override;

    CRaftmereDoc* GetDocument() const;

    // The eleven parameters as one record, and back.
    SimulationParameters GetParameters() const;
    void SetParameters(const SimulationParameters& p);

    // Sets m_bRunRequested and repaints the whole view.
    void RequestRun();
    // True from the start of a run until it has closed its data file.
    bool IsRunActive() const { return m_bRunActive; }

    void OnParameterSetting();

    // Where the results of every run go as its compositions finish (none: nowhere).
    void SetSessionResults(SessionResults* results) { m_pResults = results; }

    // The lattice of the last run (the cholesterol grid m_ppChol and the Lo grid m_ppLo).
    Lattice m_Lattice;
    std::int32_t m_Nx;
    std::int32_t m_Ny;
    std::int32_t m_Dx;
    std::int32_t m_Dy;
    double m_Xchol;
    double m_Xcrit;
    std::int32_t m_bDisplayImage;
    std::int32_t m_bRunRequested;  // 1: the next paint performs a run
    double m_VLdDPPC;
    double m_VLoDPPC;
    double m_VLdChol;
    double m_VLoChol;

protected:
    void OnDraw(CDC* pDC) override;
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnKeyUp(int key) override;
    void OnContextMenu(QWidget* pWnd, QPoint point) override;
    void OnUpdate() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PerformQueuedRun();
    void ForgetRunPicture();
    // The whole run into a fresh layer of the given size, closing boxes included; returns the
    // layer. A run the simulation refuses is reported, leaves the view idle and returns null.
    QImage Run(QSize layerSize);
    void ShowRunMessage(const std::string& text);
    void OnCompositionDone(int k, int count, const RunResult& result, const std::string& line) override;

    QImage m_RunLayer;
    QImage m_KeptLayer;  // what the last run drew, shown until the view must be drawn afresh
    QElapsedTimer m_LayerShown;   // since the layer was last shown during the run
    int m_FirstUnshownStep = -1;  // the first composition whose echo line is not on screen yet
    bool m_bRunActive = false;
    bool m_bRunQueued = false;
    SessionResults* m_pResults = nullptr;
};
