#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

// The three controls through which the commands pass data. They are the state;
// the widgets in the window only display and edit them.

// The count field: one line of text.
class TCountField
{
public:
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

private:
    QString m_text;
};

// How one line of the log is emphasised on screen. Display only: the
// caption's text, what is copied from it and what is saved never carry it.
struct TLineMarks
{
    // A run of characters, counted from the line's first character.
    struct TSpan
    {
        int start = 0;
        int length = 0;
    };

    qsizetype lineStart = 0; // where the line starts in the caption's text
    int boldLength = 0;      // characters from the line's start shown in bold
    std::array<TSpan, 2> underlined{}; // spans of length 0 underline nothing
};

// The log area's caption. Lines are separated by a single carriage return.
// Beside the text it keeps what describes the log just written: the marks of
// its lines and a one-sentence summary. Replacing the text drops both, so a
// log that is cleared or rewritten never shows another log's marks.
class TLogCaption
{
public:
    static constexpr QChar LineBreak = QChar(u'\r');

    const QString &text() const { return m_text; }
    void setText(const QString &text)
    {
        m_text = text;
        m_marks.clear();
        m_marks.shrink_to_fit();
        m_summary.clear();
        ++m_revision;
    }
    // Growing in place keeps a log of millions of pieces linear in its length.
    void append(QStringView piece)
    {
        m_text.append(piece);
        ++m_revision;
    }
    void append(QChar c)
    {
        m_text.append(c);
        ++m_revision;
    }
    void reserveMore(qsizetype extra);
    // Grows the caption by count characters and returns where they start, for
    // writers that format numbers straight into it; all must be written.
    QChar *extend(qsizetype count)
    {
        const qsizetype start = m_text.size();
        m_text.resize(start + count);
        ++m_revision;
        return m_text.data() + start;
    }

    // Marks are added in the order of their lines.
    void markLine(const TLineMarks &marks)
    {
        m_marks.push_back(marks);
        ++m_revision;
    }
    void reserveMarks(qsizetype lines) { m_marks.reserve(std::size_t(lines)); }
    const std::vector<TLineMarks> &marks() const { return m_marks; }

    const QString &summary() const { return m_summary; }
    void setSummary(const QString &summary)
    {
        m_summary = summary;
        ++m_revision;
    }

    // Changes with every write, so a view redraws a long log only when needed.
    quint64 revision() const { return m_revision; }

private:
    QString m_text;
    std::vector<TLineMarks> m_marks;
    QString m_summary;
    quint64 m_revision = 0;
};

// The one-row grid. Its column count never drops below one; columns hidden by
// shrinking keep their texts and show them again when the count grows; a cell
// never written reads as the empty text.
class TGridRow : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TGridRow(QObject *parent = nullptr);

    int colCount() const { return m_colCount; }
    void setColCount(qint32 count);

    QString cell(int column) const;
    void setCell(int column, const QString &text);
    // Writes columns 0..texts.size()-1 with one change notification, so a
    // view repaints a row of thousands of cells once.
    void setLeadingCells(const QStringList &texts);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void storeCell(int column, const QString &text);
    void notifyCellsChanged(int first, int last);

    int m_colCount = 1;
    QStringList m_cells; // may be longer than m_colCount: the hidden columns' texts
};

// What every command of the window reads and writes; the window, the tests
// and the benchmarks each hold one.
struct TFormControls
{
    TCountField count;
    TGridRow row;
    TLogCaption log;
};
