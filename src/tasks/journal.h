#pragma once

#include "platform/csvtext.h"
#include "tasks/documentfile.h"
#include "tasks/workresult.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <optional>
#include <vector>

// One file of a folder of results, as the journal lists it: what it holds,
// or why it could not be read.
struct TJournalFile
{
    QString fileName; // without the folder
    TDocumentProblem problem;
    TWorkResult result; // when there is no problem
};

// Every results file of a folder, by name: regular files ending ".json"
// (hidden ones left out), each read through the text-file reader's limits,
// so that a FIFO or a huge file named so cannot hold the rest up. A file
// that cannot be read is listed with its problem and the rest go on.
// Nothing when the folder cannot be listed. A set cancelled flag stops
// the reading at its next read.
std::optional<std::vector<TJournalFile>> ReadJournalFolder(const QString &folder,
                                                           const std::atomic<bool> *cancelled = nullptr);

// What a row of the journal stands for.
enum class TJournalView : quint8 {
    ByPupil, // a finished work: one results file
    ByTask, // a task of a work, over every pupil who did it
};

// The journal of a folder as a table: by pupil, or by task; sortable by
// any column, numbers as numbers. A file that could not be read is a row
// of its own in either view, saying why.
class TJournalModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The key a column sorts by, beside its text.
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Stable: rows that sort alike keep the order they had.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setFiles(std::vector<TJournalFile> files);
    const std::vector<TJournalFile> &files() const { return m_files; }
    // The rows anew in the other view, in the files' order.
    void setView(TJournalView view);
    TJournalView view() const { return m_view; }

    // The table as it stands, in the order shown, for a spreadsheet
    // (CsvText, with that separator between fields).
    QByteArray csv(QChar separator) const;

private:
    struct TRow
    {
        QStringList texts;
        QVariantList keys;
    };
    void makeRows();
    void addPupilRow(const TJournalFile &file);
    void addTaskRows();
    void addProblemRow(const TJournalFile &file);

    std::vector<TJournalFile> m_files;
    TJournalView m_view = TJournalView::ByPupil;
    std::vector<TRow> m_rows;
};

// The rule named most often among the tasks, empty when none is.
QString MostNamedRule(const std::vector<TTaskResult> &tasks);

// A time taken as the journal shows it: "7:05", "1:02:03".
QString DurationText(qint64 seconds);

