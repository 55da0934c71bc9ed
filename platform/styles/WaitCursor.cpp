/*
 * Pushes Qt's wait cursor when constructed and pops it when destroyed, so nested objects stack.
 */
#include "platform/styles/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

CWaitCursor::CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

CWaitCursor::~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
