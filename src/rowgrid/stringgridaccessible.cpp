#include "stringgridaccessible.h"

#include "rowgrid/rowtableaccessible.h"
#include "rowgrid/stringgrid.h"
#include "widgetkit/accessiblefactory.h"

#include <QItemSelectionModel>
#include <QLineEdit>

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
class TGridCellAccessible : public TRowCell<TRowChildAccessible>
{
public:
    TGridCellAccessible(TStringGrid *grid, int column) : TRowCell(grid, column) {}

    bool isValid() const override { return grid() && column() < columnsOf(grid()); }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return CellPositionText(column(), columnsOf(grid()));
        if (t == QAccessible::Description) {
            const QString value = indexOf(grid(), column()).data().toString();
            return value.isEmpty() ? emptyCellText() : value;
        }
        return {};
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        return onScreen(grid()->visualRect(indexOf(grid(), column())));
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
        state.focused = grid()->hasFocus() && grid()->currentIndex().column() == column();
        if (!grid()->viewport()->rect().intersects(grid()->visualRect(indexOf(grid(), column()))))
            state.invisible = state.offscreen = true;
        return state;
    }

    bool isSelected() const override
    {
        return isValid() && grid()->selectionModel() && grid()->selectionModel()->isSelected(indexOf(grid(), column()));
    }

private:
    TStringGrid *grid() const { return static_cast<TStringGrid *>(row()); }
    int column() const { return childIndex(); }
};

// The row as a table: its children are the cells, then the viewport that
// holds the editor, so that the editor's line of parents leads back here.
class TStringGridAccessible : public TRowTableAccessible
{
public:
    explicit TStringGridAccessible(TStringGrid *grid) : TRowTableAccessible(grid) {}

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

    int selectedCellCount() const override { return int(selectedIndexes().size()); }

    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (const QModelIndex &index : selectedIndexes())
            cells << cell(index.column());
        return cells;
    }

    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return columnsOf(grid()); }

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

    void modelChange(QAccessibleTableModelChangeEvent *event) override
    {
        // A cell keeps its column; when columns come or go, the cells
        // behind them are no longer the same.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            forgetChildren();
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
        return keptChild(column, [this, column] { return new TGridCellAccessible(grid(), column); });
    }
};

// As the tool tip, which stands for the description of a field that has
// none: a changed description would reach a screen reader as Qt 6.4 sends
// it, the field's path in place of the text, which Orca refuses to speak.
void describeEmptiness(QLineEdit *editor)
{
    editor->setToolTip(editor->text().isEmpty() ? emptyCellText() : QString());
}

} // namespace

QString CellPositionText(int column, int columns)
{
    return QStringLiteral("столбец %1 из %2").arg(column + 1).arg(columns);
}

void InstallStringGridAccessibility()
{
    InstallAccessibleFactory<TStringGrid, TStringGridAccessible>();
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
