#include "qtmessageboxes.h"

#include "platform/boxtexts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>

namespace {

// Room kept for a title bar the window manager adds only after the box is
// shown, and first guesses at the box's margins and button row and at its
// details pane; the box corrects them once it has its real size.
constexpr int kTitleBarAllowance = 40;
constexpr int kChromeGuess = 90;
constexpr int kDetailsGuess = 140;
// The details pane lays out its whole text when it opens, which takes minutes
// for a line of a million characters: it holds the message up to this length.
constexpr qsizetype kDetailsLimit = 65536;

// The message as lines of at most `width` pixels: broken at its line breaks,
// wrapped at spaces, and a word wider than the width wherever it must be.
struct TWrappedText
{
    QStringList lines;
    bool cut = false;       // lines beyond maxLines were left out
    bool brokeWord = false; // a word had to be broken inside
};

TWrappedText wrapText(const QString &text, const QFont &font, int width, int maxLines)
{
    TWrappedText wrapped;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && !IsBoxLineBreak(text.at(end)))
            ++end;
        const QString paragraph = text.mid(start, end - start);
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (wrapped.lines.size() == maxLines) {
                wrapped.cut = true;
                break;
            }
            const int lineEnd = line.textStart() + line.textLength();
            if (lineEnd < paragraph.size() && !paragraph.at(lineEnd - 1).isSpace() && !paragraph.at(lineEnd).isSpace())
                wrapped.brokeWord = true;
            wrapped.lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        if (wrapped.cut)
            return wrapped;
        if (end + 1 < text.size() && text.at(end) == u'\r' && text.at(end + 1) == u'\n')
            ++end;
        start = end + 1;
    }
    return wrapped;
}

// A message box that always fits on the screen, centred on it. A message too
// tall or too wide for the screen (a pasted column of numbers, a path of
// thousands of characters) is shown in the lines that fit, "…" at the cut,
// and whole in the box's details; the box stays on the screen also with its
// details shown.
class TScreenFittedBox : public QMessageBox
{
public:
    TScreenFittedBox(Icon icon, const QString &title, const QString &text, QWidget *owner)
        : QMessageBox(icon, title, QString(), QMessageBox::Ok, owner), m_text(text)
    {
        setTextFormat(Qt::PlainText);
        const QRect area = availableArea();
        const int lineSpacing = fontMetrics().lineSpacing();
        m_maxLines = std::max(1, (area.height() - kTitleBarAllowance - kChromeGuess - kDetailsGuess) / lineSpacing);
        // Less than the width at which the box starts wrapping on its own, so
        // that the lines given are the lines shown.
        m_lineWidth = std::max(100, std::min(area.width() / 2, 500) - 120);
        // What no box on this screen could show is dropped before anything
        // is measured: every visible character is at least two pixels wide.
        m_text.truncate(ShowableLength(m_text, m_maxLines + 1, area.width() / 2));
        m_truncated = m_text.size() < text.size();

        const TWrappedText wrapped = wrapText(m_text, font(), m_lineWidth, m_maxLines);
        if (wrapped.cut || wrapped.brokeWord || m_truncated)
            showCut();
        else
            setText(text);
        m_whole = CutWithEllipsis(text, kDetailsLimit);
        // A message shown whole, if broken into lines, needs no details: the
        // box keeps its one button.
        if (wrapped.cut || m_truncated)
            setDetailedText(m_whole);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // the box takes its size here
        // The guesses above were too small: fewer lines until the box fits.
        while (!fits() && m_maxLines > 1) {
            const int over = height() - allowedHeight();
            m_maxLines = std::max(1, m_maxLines - std::max(1, over / fontMetrics().lineSpacing() + 1));
            showCut();
            if (detailedText().isEmpty())
                setDetailedText(m_whole);
        }
        centre();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QMessageBox::resizeEvent(event);
        // Showing the details makes the box taller: it stays on the screen.
        if (isVisible())
            centre();
    }

private:
    QRect availableArea() const
    {
        const QScreen *on = screen() ? screen() : QGuiApplication::primaryScreen();
        return on ? on->availableGeometry() : QRect(0, 0, 1024, 768);
    }

    // The height the box may have with its details hidden: the screen's, less
    // the title bar and the details pane for when it is shown.
    int allowedHeight() const
    {
        int allowed = availableArea().height() - std::max(kTitleBarAllowance, frameGeometry().height() - height());
        if (const QTextEdit *details = findChild<QTextEdit *>())
            allowed -= details->parentWidget()->sizeHint().height()
                       + 2 * std::max(0, style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
        return allowed;
    }

    bool fits() const { return height() <= allowedHeight() && frameGeometry().width() <= availableArea().width(); }

    // The message in at most m_maxLines lines, the last one ending in "…"
    // when something was left out.
    void showCut()
    {
        TWrappedText wrapped = wrapText(m_text, font(), m_lineWidth, m_maxLines);
        if (wrapped.lines.isEmpty())
            wrapped.lines << QString();
        if (!wrapped.cut && !m_truncated) {
            setText(wrapped.lines.join(QLatin1Char('\n')));
            return;
        }
        QString &last = wrapped.lines.last();
        qsizetype keep = last.size();
        while (keep > 0 && fontMetrics().horizontalAdvance(CutWithEllipsis(last, keep - 1) + QChar(0x2026)) > m_lineWidth)
            --keep;
        last = last.left(keep) + QChar(0x2026);
        setText(wrapped.lines.join(QLatin1Char('\n')));
    }

    void centre()
    {
        const QRect area = availableArea();
        QRect frame(QPoint(), frameGeometry().size());
        frame.moveCenter(area.center());
        // Never above or left of the screen, where its button could not be reached.
        move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
    }

    QString m_text; // as much of the message as could ever be shown
    bool m_truncated = false;
    QString m_whole;
    int m_maxLines = 1;
    int m_lineWidth = 100;
};

void showBox(QWidget *owner, QMessageBox::Icon icon, const QString &text)
{
    TScreenFittedBox box(icon, DefaultApplicationTitle(QCoreApplication::applicationFilePath()), text, owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

void TQtMessageBoxes::showInformation(const QString &text)
{
    showBox(m_owner, QMessageBox::NoIcon, text);
}

void TQtMessageBoxes::showError(const QString &text)
{
    showBox(m_owner, QMessageBox::Critical, text);
}
