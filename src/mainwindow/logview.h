#pragma once

#include "platform/controls.h"

#include <QPlainTextEdit>

// The log area: looks like a label, breaks lines at carriage returns, wraps
// at spaces and scrolls once its text is taller than the area. A plain-text
// view lays out only what is visible, so a log of millions of values shows
// at once.
class TLogView : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TLogView(QWidget *parent = nullptr);

    // Shows the log's text if it changed since it was last shown.
    void showLog(const TLogCaption &log);

private:
    quint64 m_shownRevision = 0;
};
