#include "logview.h"

#include <QTextOption>

TLogView::TLogView(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WordWrap);
    document()->setDocumentMargin(0);
    setBackgroundVisible(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    setPalette(colours);
}

void TLogView::showLog(const TLogCaption &log)
{
    if (log.revision() == m_shownRevision)
        return;
    // The document takes a carriage return as the end of a paragraph, so the
    // caption's text goes in unchanged.
    setPlainText(log.text());
    m_shownRevision = log.revision();
}
