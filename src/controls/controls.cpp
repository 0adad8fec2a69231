#include "controls.h"

#include "platform/intconv.h"

#include <algorithm>

TGridRow::TGridRow(QObject *parent) : QAbstractTableModel(parent) {}

void TGridRow::setColCount(qint32 count)
{
    const int newCount = std::max<qint32>(1, count);
    if (newCount == m_colCount)
        return;
    if (newCount > m_colCount) {
        beginInsertColumns(QModelIndex(), m_colCount, newCount - 1);
        m_colCount = newCount;
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), newCount, m_colCount - 1);
        m_colCount = newCount;
        endRemoveColumns();
    }
}

QString TGridRow::cell(int column) const
{
    return column >= 0 && column < m_cells.size() ? m_cells.at(column) : QString();
}

std::optional<qint32> TGridRow::cellValue(int column) const
{
    // A cell never written holds the empty text, which is no integer.
    if (column < 0 || std::size_t(column) >= m_values.size())
        return std::nullopt;
    return m_values[std::size_t(column)];
}

bool TGridRow::storeCell(int column, const QString &text)
{
    // An editor commits its cell's text whenever it closes, mostly unchanged:
    // the list then stays shared with what the last sort took, which can
    // tell the log current without comparing thousands of texts.
    if (column < m_cells.size() && m_cells.at(column) == text)
        return false;
    if (column >= m_cells.size()) {
        m_cells.resize(column + 1);
        m_values.resize(std::size_t(column) + 1);
    }
    m_cells[column] = text;
    m_values[std::size_t(column)] = TryStrToInt(text);
    return true;
}

void TGridRow::notifyCellsChanged(int first, int last)
{
    last = std::min(last, m_colCount - 1);
    if (first <= last)
        emit dataChanged(index(0, first), index(0, last), {Qt::DisplayRole, Qt::EditRole});
}

void TGridRow::setCell(int column, const QString &text)
{
    // Every command commits the open editor first, most often unchanged: a
    // change told then would repaint the cell and tell a screen reader of it
    // on every click.
    if (column >= 0 && storeCell(column, text))
        notifyCellsChanged(column, column);
}

void TGridRow::setLeadingCells(const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    if (texts.size() > m_cells.size()) {
        m_cells.resize(texts.size());
        m_values.resize(std::size_t(texts.size()));
    }
    std::copy(texts.begin(), texts.end(), m_cells.begin());
    std::transform(texts.begin(), texts.end(), m_values.begin(), [](const QString &text) { return TryStrToInt(text); });
    notifyCellsChanged(0, int(texts.size()) - 1);
}

void TGridRow::setLeadingValues(std::span<const qint32> values)
{
    if (values.empty())
        return;
    const auto count = qsizetype(values.size());
    if (count > m_cells.size()) {
        m_cells.resize(count);
        m_values.resize(values.size());
    }
    for (qsizetype c = 0; c < count; ++c) {
        m_cells[c] = IntToStr(values[std::size_t(c)]);
        m_values[std::size_t(c)] = values[std::size_t(c)];
    }
    notifyCellsChanged(0, int(count) - 1);
}

int TGridRow::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

int TGridRow::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_colCount;
}

QVariant TGridRow::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() != 0 || index.column() >= m_colCount)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cell(index.column());
    return {};
}

bool TGridRow::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (m_editsHeld || role != Qt::EditRole || !index.isValid() || index.row() != 0 || index.column() >= m_colCount)
        return false;
    setCell(index.column(), value.toString());
    return true;
}

Qt::ItemFlags TGridRow::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void TSortedInput::take(const TCountField &count, const TGridRow &row, qint32 cells)
{
    m_taken = true;
    m_count = count.text();
    m_colCount = row.colCount();
    m_cells = row.cells();
    m_cellCount = std::max<qint32>(0, cells);
}

void TSortedInput::forget()
{
    m_taken = false;
    // Given back, not kept for later: after a sort that ran out of memory
    // the memory is what is short.
    m_count = QString();
    m_colCount = 1;
    m_cells = QStringList();
    m_cellCount = 0;
}

bool TSortedInput::matches(const TCountField &count, const TGridRow &row) const
{
    if (!m_taken)
        return true;
    if (count.text() != m_count || row.colCount() != m_colCount)
        return false;
    if (m_cells.isSharedWith(row.cells()))
        return true;
    const auto taken = [this](qint32 c) { return c < m_cells.size() ? m_cells.at(c) : QString(); };
    for (qint32 c = 0; c < m_cellCount; ++c)
        if (row.cell(c) != taken(c))
            return false;
    return true;
}
