#pragma once

class QPrinter;

// One print job as the view's printing hooks see it.
struct CPrintInfo {
    QPrinter* m_pPrinter = nullptr;
    bool m_bDirect = false;   // print without the print dialog
    bool m_bPreview = false;  // pages go to the print preview
    int m_nMinPage = 1;
    int m_nMaxPage = 1;       // no page count set: a single page
    int m_nCurPage = 1;
};
