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

    // Shows the log's text, its marks and its summary (as the tool tip) if
    // they changed since they were last shown. When memory runs out on the
    // way the view is left empty and std::bad_alloc goes on to the caller.
    void showLog(const TLogCaption &log);

private:
    void applyMarks(const std::vector<TLineMarks> &marks);

    quint64 m_shownRevision = 0;
};
