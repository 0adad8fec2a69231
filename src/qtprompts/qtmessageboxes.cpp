#include "qtmessageboxes.h"

#include "platform/apptitle.h"
#include "platform/boxtexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

// Room kept for a title bar and side borders the window manager adds only
// after the box is shown, and first guesses at the box's margins and button
// row and at its details pane; the box corrects them once it has its real
// size.
constexpr int kTitleBarAllowance = 40;
constexpr int kSideBordersAllowance = 8;
constexpr int kChromeGuess = 90;
constexpr int kDetailsGuess = 140;
// The details pane lays out its whole text when it opens, which takes minutes
// for a line of a million characters: it holds the message up to this length.
constexpr qsizetype kDetailsLimit = 65536;
// A window manager's title bar holds, beside the title, the window's icon
// and up to three buttons, each about as wide as the bar is high.
constexpr int kTitleBarItems = 4;

// Where the text must be cut so that it fills no more than `maxLines` lines
// of `width` pixels, wrapped as the box's label wraps it (at word boundaries,
// a word wider than the line anywhere), with room left for "…" on the last
// line; the text's length when it fits whole.
qsizetype cutPosition(const QString &text, const QFont &font, int width, int maxLines)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QFontMetrics metrics(font);
    int lines = 0;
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
            if (++lines < maxLines)
                continue;
            const QString last = paragraph.mid(line.textStart(), line.textLength());
            qsizetype keep = last.size();
            while (keep > 0 && metrics.horizontalAdvance(CutWithEllipsis(last, keep - 1) + QChar(0x2026)) > width)
                --keep;
            layout.endLayout();
            const qsizetype cut = start + line.textStart() + keep;
            // A text that ends exactly on the last line fits whole.
            return cut == text.size() ? cut : std::min(cut, text.size() - 1);
        }
        layout.endLayout();
        if (end + 1 < text.size() && text.at(end) == u'\r' && text.at(end + 1) == u'\n')
            ++end;
        start = end + 1;
    }
    return text.size();
}

// A message box that always fits on the screen, centred on it, and that is at
// least as wide as its title. Its text is the message exactly as given, laid
// out by Qt's own word wrap. Only a message too tall for the screen (a pasted
// column of numbers, a path of thousands of characters) is shown in the
// lines that fit, "…" at the cut, and whole in the box's details; the box
// stays on the screen also with its details shown.
class TScreenFittedBox : public QMessageBox
{
public:
    TScreenFittedBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons, QWidget *owner)
        : QMessageBox(icon, title, QString(), buttons, owner)
    {
        if (owner)
            setScreen(owner->screen());
        setTextFormat(Qt::PlainText);
        // Selectable text is drawn from a text document, which is where the
        // paragraph's direction and the user text's isolation are set.
        label()->setTextInteractionFlags(label()->textInteractionFlags() | Qt::TextSelectableByMouse);
        label()->installEventFilter(this);
        const QRect area = availableArea();
        m_maxLines = std::max(1, (area.height() - kTitleBarAllowance - kChromeGuess - kDetailsGuess)
                                     / fontMetrics().lineSpacing());
        // What no box on this screen could show is dropped before anything
        // is measured: every visible character is at least two pixels wide.
        m_showable = text.left(ShowableLength(text, m_maxLines + 1, area.width() / 2));
        m_truncated = m_showable.size() < text.size();
        m_whole = CutWithEllipsis(text, kDetailsLimit);
        if (m_truncated)
            showCut(std::min(area.width() / 2, 500));
        else
            showText(text);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // Qt sizes the box for its text here
        fit();
        // The message or the guesses above were too tall: fewer lines until
        // the box fits.
        while (height() > allowedHeight() && m_maxLines > 1) {
            const int over = height() - allowedHeight();
            m_maxLines = std::max(1, std::min(m_maxLines, shownLines() - over / fontMetrics().lineSpacing() - 1));
            showCut(label()->width());
            fit();
        }
        centre();
        // Showing or hiding the details has Qt lay the box out anew, after
        // which it is fitted again.
        for (QAbstractButton *button : buttons())
            if (buttonRole(button) == ActionRole)
                connect(button, &QAbstractButton::clicked, this, &TScreenFittedBox::refit,
                        Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QMessageBox::resizeEvent(event);
        // A new size lays the label out anew: it is fitted again, and stays
        // on the screen.
        if (isVisible() && !m_fitting) {
            fit();
            centre();
        }
    }

private:
    QLabel *label() const { return findChild<QLabel *>(QStringLiteral("qt_msgbox_label")); }

    QRect availableArea() const
    {
        const QScreen *on = screen() ? screen() : QGuiApplication::primaryScreen();
        return on ? on->availableGeometry() : QRect(0, 0, 1024, 768);
    }

    int sideBorders() const { return std::max(kSideBordersAllowance, frameGeometry().width() - width()); }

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

    // The width a window manager's title bar needs for the whole title. Its
    // face is the window manager's own: bold, and often wider than the
    // program's (openbox's default draws it a tenth wider), so a quarter is
    // added.
    int titleWidth() const
    {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        return metrics.horizontalAdvance(windowTitle()) * 5 / 4 + kTitleBarItems * (metrics.height() + 8);
    }

    // Qt sizes the box for its text; it is widened to its title and never
    // made wider than the screen, and its height is measured for the label's
    // own wrapping.
    void fit()
    {
        m_fitting = true;
        const int wanted = std::min(std::max(width(), titleWidth()), availableArea().width() - sideBorders());
        if (keepOwnWrapping())
            label()->updateGeometry(); // the layout keeps the label's heights until told
        layout()->invalidate();
        layout()->activate();
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(wanted)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(wanted, height);
        m_fitting = false;
    }

    // Each time Qt lays the label out anew, up to its painting, it wraps at
    // word boundaries only, so that a word wider than the box (a long file
    // name, a long number) would run past its edge: the label's document is
    // set again to break such a word anywhere, and to run left to right.
    // True where the label has a document.
    bool keepOwnWrapping() const
    {
        QLabel *shown = label();
        shown->heightForWidth(std::max(1, shown->width())); // has Qt's own pending layout of the label done first
        QTextDocument *document = shown->findChild<QTextDocument *>();
        if (!document)
            return false;
        QTextOption option = document->defaultTextOption();
        if (option.wrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere
            || option.textDirection() != Qt::LeftToRight) {
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            option.setTextDirection(Qt::LeftToRight);
            document->setDefaultTextOption(option);
        }
        return true;
    }

    // Laying the label out measures it at other widths, and each change of
    // its width asks for another paint: the paint that follows one laid out
    // here is left to Qt, or the box would repaint itself without end. Should
    // Qt have set its own wrapping back meanwhile, that too asks for a paint.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == label() && event->type() == QEvent::Paint) {
            if (m_laidOutForPaint) {
                m_laidOutForPaint = false;
            } else {
                keepOwnWrapping();
                m_laidOutForPaint = true;
            }
        }
        return QMessageBox::eventFilter(watched, event);
    }

    void refit()
    {
        fit();
        centre();
    }

    // The lines the shown text takes in the label as it is.
    int shownLines() const
    {
        const QLabel *shown = label();
        return std::max(1, shown->heightForWidth(shown->width()) / fontMetrics().lineSpacing());
    }

    // The message in at most m_maxLines lines of `width` pixels, the last
    // one ending in "…", and whole in the details.
    void showCut(int width)
    {
        qsizetype cut = cutPosition(m_showable, font(), width, m_maxLines);
        // What was dropped before measuring is left out all the same.
        if (m_truncated)
            cut = std::min(cut, m_showable.size() - 1);
        showText(CutWithEllipsis(m_showable, cut));
        if (detailedText().isEmpty())
            setDetailedText(m_whole);
    }

    // The label keeps the text as given, for its readers and for text(); it
    // draws it with the user's text isolated.
    void showText(const QString &text)
    {
        setText(text);
        QLabel *shown = label();
        shown->heightForWidth(std::max(1, shown->width())); // fills the label's document from its text
        if (QTextDocument *document = shown->findChild<QTextDocument *>())
            document->setPlainText(BoxDisplayText(text));
    }

    void centre()
    {
        const QRect area = availableArea();
        QRect frame(QPoint(), frameGeometry().size());
        frame.moveCenter(area.center());
        // Never above or left of the screen, where its button could not be reached.
        move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
    }

    QString m_showable; // as much of the message as could ever be shown
    bool m_truncated = false;
    QString m_whole;
    int m_maxLines = 1;
    bool m_fitting = false;
    bool m_laidOutForPaint = false;
};

struct TButtonText
{
    QMessageBox::StandardButton button;
    QString text;
};

// A question whose buttons say what they do in the program's own words, the
// same with or without Qt's translation; Escape and the close button give
// `escape`.
QMessageBox::StandardButton askQuestion(QWidget *owner, const QString &text, const std::vector<TButtonText> &buttons,
                                        QMessageBox::StandardButton defaultButton, QMessageBox::StandardButton escape)
{
    QMessageBox::StandardButtons shown;
    for (const TButtonText &button : buttons)
        shown |= button.button;
    TScreenFittedBox box(QMessageBox::Warning, ApplicationTitle(), text, shown, owner);
    for (const TButtonText &button : buttons)
        box.button(button.button)->setText(button.text);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(escape);
    box.setWindowModality(Qt::ApplicationModal);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

QMessageBox::StandardButton AskInBox(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    TScreenFittedBox box(icon, title, text, buttons, owner);
    box.setDefaultButton(defaultButton);
    box.setWindowModality(Qt::ApplicationModal);
    return QMessageBox::StandardButton(box.exec());
}

QWidget *PromptOwner(QWidget *owner)
{
    QWidget *active = QApplication::activeWindow();
    if (!owner || !active)
        return owner;
    for (const QWidget *up = active->parentWidget(); up; up = up->parentWidget())
        if (up == owner)
            return active;
    return owner;
}

void TQtMessageBoxes::showInformation(const QString &text)
{
    AskInBox(PromptOwner(m_owner), QMessageBox::NoIcon, ApplicationTitle(), text);
}

void TQtMessageBoxes::showError(const QString &text)
{
    AskInBox(PromptOwner(m_owner), QMessageBox::Critical, ApplicationTitle(), text);
}

bool TQtMessageBoxes::askYesNo(const QString &text)
{
    return askQuestion(PromptOwner(m_owner), text,
                       {{QMessageBox::Yes, QStringLiteral("&Да")}, {QMessageBox::No, QStringLiteral("&Нет")}},
                       QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

TSaveAnswer TQtMessageBoxes::askSave(const QString &text)
{
    switch (askQuestion(PromptOwner(m_owner), text,
                        {{QMessageBox::Save, QStringLiteral("Сохранить")},
                         {QMessageBox::Discard, QStringLiteral("Не сохранять")},
                         {QMessageBox::Cancel, QStringLiteral("Отмена")}},
                        QMessageBox::Save, QMessageBox::Cancel)) {
    case QMessageBox::Save:
        return TSaveAnswer::Save;
    case QMessageBox::Discard:
        return TSaveAnswer::Discard;
    default:
        return TSaveAnswer::Cancel;
    }
}
