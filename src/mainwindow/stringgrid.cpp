#include "stringgrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QWheelEvent>

TStringGrid::TStringGrid(QWidget *parent) : QTableView(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row fills the grid's 25 pixels; a scroll bar would cover it, so the
    // grid scrolls with the current cell, the keys and the wheel instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The editor follows the current cell only while the grid has the focus
    // (see editCurrentCell), so a command that moves the current cell never
    // pulls the focus away from the button the user clicked.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    // A narrow cell shows as much of its text as fits, never an ellipsis.
    setTextElideMode(Qt::ElideNone);
}

TStringGrid::~TStringGrid()
{
    // An editor that still has the focus would otherwise report back to a
    // view that is half gone when the window closes.
    if (QWidget *editor = indexWidget(currentIndex()))
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TStringGrid::ownsFocus() const
{
    const QWidget *focused = QApplication::focusWidget();
    return focused == this || (focused && isAncestorOf(focused));
}

void TStringGrid::editCurrentCell()
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && state() != QAbstractItemView::EditingState && ownsFocus())
        edit(current);
}

void TStringGrid::scheduleEditor()
{
    // Opening an editor from inside the view's own focus and editor handling
    // would race it; once the event loop is back, the state is settled.
    QMetaObject::invokeMethod(this, &TStringGrid::editCurrentCell, Qt::QueuedConnection);
}

void TStringGrid::commitPendingEdit()
{
    if (QWidget *editor = indexWidget(currentIndex()))
        commitData(editor);
}

void TStringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    scheduleEditor();
}

void TStringGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Enter or Escape close the editor; with the focus still here it reopens,
    // since the grid always shows its editor.
    scheduleEditor();
}

void TStringGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (!currentIndex().isValid() && model() && model()->columnCount() > 0)
        setCurrentIndex(model()->index(0, 0));
    scheduleEditor();
}

void TStringGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    verticalHeader()->setDefaultSectionSize(viewport()->height());
}

void TStringGrid::wheelEvent(QWheelEvent *event)
{
    // One row only: every wheel turn scrolls along it.
    QScrollBar *bar = horizontalScrollBar();
    const QPoint delta = event->angleDelta();
    const int steps = (qAbs(delta.x()) > qAbs(delta.y()) ? delta.x() : delta.y()) / 120;
    bar->setValue(bar->value() - steps * horizontalHeader()->defaultSectionSize() * 3);
    event->accept();
}

// Tab and Shift+Tab go round the row: from the last cell to the first and back.
QModelIndex TStringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const int columns = model() ? model()->columnCount() : 0;
    if (columns > 0 && (cursorAction == MoveNext || cursorAction == MovePrevious)) {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        const int step = cursorAction == MoveNext ? 1 : columns - 1;
        return model()->index(0, (column + step) % columns);
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}
