#pragma once

#include "CmdTarget.h"

#include <QString>

// A document of the single-document program. It starts untitled.
class CDocument : public CCmdTarget {
public:
    CDocument();
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }

private:
    QString m_strTitle;
};
