#pragma once

#include <QTableView>

class QLineEdit;

// The one-row grid: cells edited in place with the editor open whenever the
// grid has the focus, Tab and Shift+Tab moving from cell to cell and wrapping
// around instead of leaving the grid; Ctrl+Tab and Ctrl+Shift+Tab leave it
// for the next or previous control, as Qt's widgets that keep Tab do. Left
// at the start of a cell's text and Right at its end move to the cell beside
// it, the caret at the near end of its text, and stop at the row's ends.
class TStringGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TStringGrid(QWidget *parent = nullptr);
    ~TStringGrid() override;

    // Writes a cell that is still being typed into back to the model, so a
    // command clicked meanwhile sees what the user sees.
    void commitPendingEdit();
    // Closes the editor open on the current cell, its text not committed.
    void closeOpenEditor();

    // Moves the focus to the next (or previous) shown control of the window
    // in tab order, past everything inside the grid.
    void focusNeighbour(bool forward);

    // Makes the cell beside the current one current (the next when
    // forward), its editor's caret at the end of its text that is nearer to
    // the cell left; nothing at the row's ends.
    void moveToNeighbourCell(bool forward);
    // Gives the grid the focus on that cell, scrolled into view, its editor's
    // whole text selected.
    void focusCell(int column);
    // Where a newly filled editor's caret goes: its whole text selected, as
    // after Tab, or the near end of the text after an arrow key.
    void placeCaret(QLineEdit &editor);

    void setModel(QAbstractItemModel *model) override;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    bool ownsFocus() const;
    void scheduleEditor();
    void editCurrentCell();
    void reopenEditor();

    enum class TArrival { SelectingAll, AtStart, AtEnd };
    TArrival m_arrival = TArrival::SelectingAll;
};
