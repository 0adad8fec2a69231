/*
 * Reads a folder of results files and shows them as a Qt table model, with one row per finished
 * work or one row per task of a work tallied over every pupil. ReadJournalFolder yields
 * TJournalFile entries, setFiles stores them, and makeRows rebuilds m_rows from m_files for the
 * current view whenever the files or the view change. Every row carries display texts and sort
 * keys side by side, one of each per column of its view. sort reorders the rows by those keys and
 * moves persistent indexes with them, and csv writes the rows in whatever order they stand.
 */
#include "journal.h"

#include "tasks/resultsfile.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <map>
#include <numeric>
#include <utility>

namespace {

struct TColumn
{
    QString title;
    bool numeric = false; // sorted as a number, aligned right
};

// Both views end with the file and note columns, which addProblemRow fills by position, so any new
// column has to go before those two.
const std::vector<TColumn> &columns(TJournalView view)
{
    static const std::vector<TColumn> byPupil{{QStringLiteral("Ученик")},      {QStringLiteral("Класс")},
                                              {QStringLiteral("Работа")},      {QStringLiteral("Вариант"), true},
                                              {QStringLiteral("Дата"), true},  {QStringLiteral("Верно"), true},
                                              {QStringLiteral("Время"), true}, {QStringLiteral("Чаще всего")},
                                              {QStringLiteral("Файл")},        {QStringLiteral("Примечание")}};
    static const std::vector<TColumn> byTask{{QStringLiteral("Работа")},     {QStringLiteral("Задание"), true},
                                             {QStringLiteral("Вопрос")},     {QStringLiteral("Верно"), true},
                                             {QStringLiteral("Чаще всего")}, {QStringLiteral("Ошиблись")},
                                             {QStringLiteral("Файл")},       {QStringLiteral("Примечание")}};
    return view == TJournalView::ByPupil ? byPupil : byTask;
}

QStringList columnTitles(TJournalView view)
{
    QStringList titles;
    for (const TColumn &column : columns(view))
        titles << column.title;
    return titles;
}

// Sorts by the share right, then by how many: "3 из 4" after "2 из 4".
QVariant scoreKey(qint64 right, qint64 total)
{
    // A work with no tasks keys at -1 and sorts before every scored one. Equal shares are told
    // apart by the count: 3 of 4 gives 0.75 + 3e-9 and 6 of 8 gives 0.75 + 6e-9, so 6 of 8 sorts
    // after 3 of 4.
    return total == 0 ? -1.0 : double(right) / double(total) + double(right) * 1e-9;
}

QString scoreText(qint64 right, qint64 total)
{
    return QStringLiteral("%1 из %2").arg(right).arg(total);
}

// A task of a work, gathered over every pupil who did it.
struct TTaskTally
{
    QString question; // of the first file that has it
    qint64 right = 0;
    qint64 total = 0;
    std::vector<TTaskResult> answers; // the wrong ones, for their rules
    // Holds one name per wrong answer, in the order files are read, so a pupil appears again for
    // each of their files that got the task wrong.
    QStringList wrongPupils;
};

} // namespace

std::optional<std::vector<TJournalFile>> ReadJournalFolder(const QString &folder, const std::atomic<bool> *cancelled)
{
    const QDir dir(folder);
    // A missing or unreadable folder gives nothing, which the caller can tell apart from an empty
    // folder, which gives an empty list.
    if (!dir.exists() || !dir.isReadable())
        return std::nullopt;
    // Symbolic links to regular files count as the files; the reader
    // refuses whatever is not a regular file once it is opened.
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name | QDir::LocaleAware);
    std::vector<TJournalFile> files;
    files.reserve(std::size_t(entries.size()));
    for (const QFileInfo &entry : entries) {
        // Cancelling keeps the files read so far and returns them as a list, not as nothing.
        if (cancelled && *cancelled)
            break;
        TResultsRead read = ReadResultsFile(entry.filePath(), cancelled);
        // Every matching file gets an entry; a failed one keeps its problem and an empty result.
        files.push_back({entry.fileName(), std::move(read.problem), std::move(read.result)});
    }
    return files;
}

QString MostNamedRule(const std::vector<TTaskResult> &tasks)
{
    // In the order first named, so that of rules named as often the first wins.
    std::vector<std::pair<QString, qint32>> named;
    for (const TTaskResult &task : tasks) {
        // Only wrong answers that name a rule are counted.
        if (task.right || task.rule.isEmpty())
            continue;
        const auto found =
            std::find_if(named.begin(), named.end(), [&](const auto &n) { return n.first == task.rule; });
        if (found == named.end())
            named.emplace_back(task.rule, 1);
        else
            ++found->second;
    }
    // max_element returns the first of the equal largest, so for wrong rules A, B, B, A both count
    // 2 and A wins.
    const auto most =
        std::max_element(named.begin(), named.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    return most == named.end() ? QString() : most->first;
}

QString DurationText(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    // Minutes are padded to two digits only after hours: 425 s gives "7:05" and 3723 s gives
    // "1:02:03".
    const QString minutesSeconds = QStringLiteral("%1:%2")
                                       .arg(seconds / 60 % 60, hours > 0 ? 2 : 1, 10, QLatin1Char('0'))
                                       .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QStringLiteral("%1:%2").arg(hours).arg(minutesSeconds) : minutesSeconds;
}

int TJournalModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TJournalModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns(m_view).size());
}

QVariant TJournalModel::data(const QModelIndex &index, int role) const
{
    // Indexes out of range give an empty value instead of reaching at().
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const TRow &row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.texts.at(index.column());
    case SortRole:
        // The key is a number in numeric columns, including -1 in a problem row, and a string in
        // text columns.
        return row.keys.at(index.column());
    case Qt::TextAlignmentRole:
        if (columns(m_view)[std::size_t(index.column())].numeric)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    default:
        return {};
    }
}

QVariant TJournalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return columns(m_view)[std::size_t(section)].title;
}

void TJournalModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    // Numeric mode puts "задание 10" after "задание 9", and case is ignored.
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto less = [&](const TRow &a, const TRow &b) {
        const QVariant &x = a.keys.at(column);
        const QVariant &y = b.keys.at(column);
        // If either key is a string, both are compared as text. Numeric columns hold numbers in
        // every row, so they compare as doubles, and problem rows, keyed -1, come first when
        // ascending.
        if (x.typeId() == QMetaType::QString || y.typeId() == QMetaType::QString)
            return collator.compare(x.toString(), y.toString()) < 0;
        return x.toDouble() < y.toDouble();
    };
    // The layout signals bracket the reordering so that views and persistent indexes see one move.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Sorting the old row positions instead of the rows tells, afterwards, where each old row
    // went, which the persistent indexes need.
    std::vector<std::size_t> sequence(m_rows.size());
    std::iota(sequence.begin(), sequence.end(), std::size_t(0));
    std::stable_sort(sequence.begin(), sequence.end(), [&](std::size_t a, std::size_t b) {
        // Descending swaps the arguments instead of negating the result, so rows with equal keys
        // keep their order in both directions.
        return order == Qt::AscendingOrder ? less(m_rows[a], m_rows[b]) : less(m_rows[b], m_rows[a]);
    });
    std::vector<TRow> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRow(m_rows.size());
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        // newRow maps an old row number to its new one: if old row 2 lands first, newRow[2] is 0.
        newRow[sequence[i]] = int(i);
        sorted.push_back(std::move(m_rows[sequence[i]]));
    }
    m_rows = std::move(sorted);
    QModelIndexList after;
    for (const QModelIndex &index : before)
        after << this->index(newRow[std::size_t(index.row())], index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TJournalModel::setFiles(std::vector<TJournalFile> files)
{
    beginResetModel();
    m_files = std::move(files);
    makeRows();
    endResetModel();
}

void TJournalModel::setView(TJournalView view)
{
    // The same view does nothing and keeps the current sort. Another view rebuilds rows in file
    // order, so any earlier sort is lost.
    if (view == m_view)
        return;
    beginResetModel();
    m_view = view;
    makeRows();
    endResetModel();
}

QByteArray TJournalModel::csv(QChar separator) const
{
    std::vector<QStringList> records;
    records.reserve(m_rows.size() + 1);
    // The column titles are the first record.
    records.push_back(columnTitles(m_view));
    for (const TRow &row : m_rows)
        records.push_back(row.texts);
    return CsvText(records, separator);
}

void TJournalModel::makeRows()
{
    m_rows.clear();
    // In the task view, task rows come first and one row per unreadable file follows. In the pupil
    // view the two kinds interleave in file order.
    if (m_view == TJournalView::ByTask)
        addTaskRows();
    for (const TJournalFile &file : m_files) {
        if (file.problem.failed())
            addProblemRow(file);
        else if (m_view == TJournalView::ByPupil)
            addPupilRow(file);
    }
}

void TJournalModel::addPupilRow(const TJournalFile &file)
{
    const TWorkResult &work = file.result;
    const qint64 total = qint64(work.tasks.size());
    // Shown in local time but keyed by seconds since the epoch, so dates sort in time order
    // whatever the display format.
    const QDateTime finished = work.finished.toLocalTime();
    const QString rule = MostNamedRule(work.tasks);
    TRow row;
    // Variant 0 is shown empty, but its key stays 0, so such works still sort as numbers.
    row.texts << work.pupil << work.className << work.work
              << (work.variant > 0 ? QString::number(work.variant) : QString())
              << QLocale().toString(finished, QStringLiteral("dd.MM.yyyy HH:mm")) << scoreText(work.right, total)
              << DurationText(work.seconds) << rule << file.fileName << QString();
    row.keys << work.pupil << work.className << work.work << qlonglong(work.variant)
             << qlonglong(finished.toSecsSinceEpoch()) << scoreKey(work.right, total) << qlonglong(work.seconds) << rule
             << file.fileName << QString();
    m_rows.push_back(std::move(row));
}

void TJournalModel::addTaskRows()
{
    // By work, then by the task's place in it, in the order first met.
    std::vector<std::pair<QString, qint32>> order;
    // The map finds a task's tally. order keeps the first-met order, which the map's own sorted
    // order would lose.
    std::map<std::pair<QString, qint32>, TTaskTally> tallies;
    for (const TJournalFile &file : m_files) {
        if (file.problem.failed())
            continue;
        const TWorkResult &work = file.result;
        for (std::size_t i = 0; i < work.tasks.size(); ++i) {
            const TTaskResult &task = work.tasks[i];
            // Keyed by work name and 1-based place, tasks at the same place of works with the same
            // name are tallied together whatever question each holds, and the question text comes
            // from the first file.
            const std::pair<QString, qint32> key{work.work, qint32(i) + 1};
            const auto [found, added] = tallies.try_emplace(key);
            TTaskTally &tally = found->second;
            if (added) {
                order.push_back(key);
                tally.question = task.question;
            }
            ++tally.total;
            // With three pupils and two right, the row reads "2 из 3", and the third pupil's
            // answer and name are kept for the rule and the wrong-pupils columns.
            if (task.right) {
                ++tally.right;
                continue;
            }
            tally.answers.push_back(task);
            tally.wrongPupils << work.pupil;
        }
    }
    for (const auto &key : order) {
        const TTaskTally &tally = tallies.at(key);
        const QString rule = MostNamedRule(tally.answers);
        const QString wrong = tally.wrongPupils.join(QStringLiteral(", "));
        TRow row;
        // The file and note columns stay empty, since such a row spans many files.
        row.texts << key.first << QString::number(key.second) << tally.question << scoreText(tally.right, tally.total)
                  << rule << wrong << QString() << QString();
        row.keys << key.first << qlonglong(key.second) << tally.question << scoreKey(tally.right, tally.total) << rule
                 << wrong << QString() << QString();
        m_rows.push_back(std::move(row));
    }
}

// Empty but for the file's name and why it was not read, in the last two columns.
void TJournalModel::addProblemRow(const TJournalFile &file)
{
    TRow row;
    for (const TColumn &column : columns(m_view)) {
        row.texts << QString();
        // Numeric columns take -1 so the column still compares as numbers and these rows sort
        // first when ascending.
        row.keys << (column.numeric ? QVariant(qlonglong(-1)) : QVariant(QString()));
    }
    // The last two columns are the file and the note in either view.
    const qsizetype last = row.texts.size() - 1;
    row.texts[last - 1] = file.fileName;
    row.keys[last - 1] = file.fileName;
    row.texts[last] = file.problem.text;
    row.keys[last] = file.problem.text;
    m_rows.push_back(std::move(row));
}
