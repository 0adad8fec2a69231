#include "stringgridaccessible.h"

#include "outsidecell.h"
#include "stringgrid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace {

QString emptyCellText()
{
    return QStringLiteral("пусто");
}

int columnsOf(const TStringGrid *grid)
{
    return grid && grid->model() ? grid->model()->columnCount() : 0;
}

QModelIndex indexOf(const TStringGrid *grid, int column)
{
    return grid->model()->index(0, column);
}

// A cell of the row as a table cell: named by its place, its value as the
// description, so that an empty cell is still heard by where it is.
class TRowCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    TRowCellAccessible(TStringGrid *grid, int column) : m_grid(grid), m_column(column) {}

    bool isValid() const override { return m_grid && m_column < columnsOf(m_grid); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return CellPositionText(m_column, columnsOf(m_grid));
        if (t == QAccessible::Description) {
            const QString value = indexOf(m_grid, m_column).data().toString();
            return value.isEmpty() ? emptyCellText() : value;
        }
        return {};
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect cell = m_grid->visualRect(indexOf(m_grid, m_column));
        return QRect(m_grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.focusable = true;
        state.selectable = true;
        state.editable = true;
        state.selected = isSelected();
        state.focused = m_grid->hasFocus() && m_grid->currentIndex().column() == m_column;
        if (!m_grid->viewport()->rect().intersects(m_grid->visualRect(indexOf(m_grid, m_column))))
            state.invisible = state.offscreen = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    bool isSelected() const override
    {
        return isValid() && m_grid->selectionModel() && m_grid->selectionModel()->isSelected(indexOf(m_grid, m_column));
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return 0; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QPointer<TStringGrid> m_grid;
    int m_column;
};

// The row as a table: its children are the cells, then the viewport that
// holds the editor, so that the editor's line of parents leads back here.
// The headers are hidden and say nothing, so they are not children.
class TStringGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit TStringGridAccessible(TStringGrid *grid) : QAccessibleWidget(grid, QAccessible::Table), m_outside(grid) {}

    ~TStringGridAccessible() override { dropCells(); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override { return columnCount() + 1; }

    QAccessibleInterface *child(int index) const override
    {
        if (index >= 0 && index < columnCount())
            return cell(index);
        if (index == columnCount())
            return QAccessible::queryAccessibleInterface(grid()->viewport());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() && child->object() == grid()->viewport())
            return columnCount();
        if (child->role() == QAccessible::Cell && child->parent() == this) {
            const auto *cellChild = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
            return cellChild ? cellChild->columnIndex() : -1;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint point = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        if (!grid()->viewport()->rect().contains(point))
            return nullptr;
        const QModelIndex index = grid()->indexAt(point);
        if (QWidget *editor = index.isValid() ? grid()->indexWidget(index) : nullptr)
            return QAccessible::queryAccessibleInterface(editor->parentWidget());
        return index.isValid() ? cell(index.column()) : nullptr;
    }

    // The open editor is the focused cell; without it, the current cell.
    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = grid()->currentIndex();
        QWidget *editor = current.isValid() ? grid()->indexWidget(current) : nullptr;
        if (editor && editor->hasFocus())
            return QAccessible::queryAccessibleInterface(editor);
        if (grid()->hasFocus() && current.isValid())
            return cell(current.column());
        return nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }

    QAccessibleInterface *cellAt(int row, int column) const override
    {
        return row == 0 && column >= 0 && column < columnCount() ? cell(column) : m_outside.get();
    }

    int selectedCellCount() const override { return int(selectedIndexes().size()); }

    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (const QModelIndex &index : selectedIndexes())
            cells << cell(index.column());
        return cells;
    }

    QString columnDescription(int column) const override
    {
        return column >= 0 && column < columnCount() ? CellPositionText(column, columnCount()) : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return columnsOf(grid()); }
    int rowCount() const override { return columnCount() > 0 ? 1 : 0; }

    QList<int> selectedColumns() const override
    {
        return selectedPlaces(&QItemSelectionModel::selectedColumns, &QModelIndex::column);
    }

    QList<int> selectedRows() const override
    {
        return selectedPlaces(&QItemSelectionModel::selectedRows, &QModelIndex::row);
    }

    bool isColumnSelected(int column) const override
    {
        return grid()->selectionModel() && grid()->selectionModel()->isColumnSelected(column, QModelIndex());
    }
    bool isRowSelected(int row) const override
    {
        return grid()->selectionModel() && grid()->selectionModel()->isRowSelected(row, QModelIndex());
    }

    // Selection stays with the keyboard and the mouse, as in the grid.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    void modelChange(QAccessibleTableModelChangeEvent *event) override
    {
        // A cell keeps its column; when columns come or go, the cells
        // behind them are no longer the same.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            dropCells();
    }

private:
    TStringGrid *grid() const { return static_cast<TStringGrid *>(widget()); }

    // The numbers of the columns or rows the selection holds whole.
    template <typename Whole, typename Place>
    QList<int> selectedPlaces(Whole whole, Place place) const
    {
        QList<int> places;
        if (QItemSelectionModel *selection = grid()->selectionModel())
            for (const QModelIndex &index : std::invoke(whole, selection, 0))
                places << std::invoke(place, index);
        return places;
    }

    QModelIndexList selectedIndexes() const
    {
        return grid()->selectionModel() ? grid()->selectionModel()->selectedIndexes() : QModelIndexList();
    }

    QAccessibleInterface *cell(int column) const
    {
        auto found = m_cells.constFind(column);
        if (found != m_cells.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *created = new TRowCellAccessible(grid(), column);
        m_cells.insert(column, QAccessible::registerAccessibleInterface(created));
        return created;
    }

    void dropCells()
    {
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    mutable QHash<int, QAccessible::Id> m_cells;
    TOutsideCell m_outside;
};

QAccessibleInterface *stringGridFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TStringGrid") && object && object->isWidgetType())
        return new TStringGridAccessible(static_cast<TStringGrid *>(object));
    return nullptr;
}

void describeEmptiness(QLineEdit *editor)
{
    editor->setAccessibleDescription(editor->text().isEmpty() ? emptyCellText() : QString());
}

} // namespace

QString CellPositionText(int column, int columns)
{
    return QStringLiteral("столбец %1 из %2").arg(column + 1).arg(columns);
}

// Called by every view as it is made: Qt keeps a factory once, however often
// it is installed, and lets go of them all when the application ends.
void InstallStringGridAccessibility()
{
    QAccessible::installFactory(stringGridFactory);
}

void NameCellEditor(QLineEdit *editor, int column, int columns)
{
    editor->setAccessibleName(CellPositionText(column, columns));
}

void DescribeCellEditorEmptiness(QLineEdit *editor)
{
    describeEmptiness(editor);
    QObject::connect(editor, &QLineEdit::textChanged, editor, [editor] { describeEmptiness(editor); });
}
