#include "logview.h"

#include <QTextBlock>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <new>

namespace {

// The ranges of one line's marks, cut where bold or underline starts or ends
// so that no two ranges overlap.
QList<QTextLayout::FormatRange> formatRanges(const TLineMarks &marks)
{
    std::vector<int> cuts{0, marks.boldLength};
    for (const TLineMarks::TSpan &span : marks.underlined) {
        if (span.length > 0) {
            cuts.push_back(span.start);
            cuts.push_back(span.start + span.length);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    QList<QTextLayout::FormatRange> ranges;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const int from = cuts[i];
        const int to = cuts[i + 1];
        const bool bold = to <= marks.boldLength;
        const bool underlined = std::any_of(marks.underlined.begin(), marks.underlined.end(), [&](const auto &span) {
            return span.length > 0 && from >= span.start && to <= span.start + span.length;
        });
        if (!bold && !underlined)
            continue;
        QTextLayout::FormatRange range;
        range.start = from;
        range.length = to - from;
        if (bold)
            range.format.setFontWeight(QFont::Bold);
        if (underlined)
            range.format.setFontUnderline(true);
        ranges << range;
    }
    return ranges;
}

} // namespace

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
    try {
        // The document takes a carriage return as the end of a paragraph, so
        // the caption's text goes in unchanged.
        setPlainText(log.text());
        applyMarks(log.marks());
        setToolTip(log.summary());
    } catch (const std::bad_alloc &) {
        // Whatever part of the log got in is given back, so that the memory
        // is there again for the program to go on.
        clear();
        setToolTip(QString());
        m_shownRevision = 0;
        throw;
    }
    m_shownRevision = log.revision();
}

// The marks go into the lines' layouts, not into the document: they are
// drawn, wrapped and scrolled with the text, while the text, its selection
// and what is copied stay plain.
void TLogView::applyMarks(const std::vector<TLineMarks> &marks)
{
    QTextDocument *doc = document();
    for (const TLineMarks &line : marks) {
        const QTextBlock block = doc->findBlock(int(line.lineStart));
        if (block.isValid() && block.position() == line.lineStart)
            block.layout()->setFormats(formatRanges(line));
    }
}
