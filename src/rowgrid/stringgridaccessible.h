#pragma once

#include <QString>

class QLineEdit;

// What assistive technology meets in the row: a table of one row whose
// children are its cells, and whose always-open editor stands for the
// current cell. Qt's own table interface counts the hidden headers as cells
// and does not know the editor, so with it a screen reader would hear
// neither the table nor the cell.

// The cell's place in words, the same for the editor and the cell it edits:
// "столбец 2 из 5".
QString CellPositionText(int column, int columns);

// Lets Qt build the row's interface for every TStringGrid; installing it
// again changes nothing.
void InstallStringGridAccessibility();

// Names the editor open on `column` of a row of `columns` cells after its
// cell.
void NameCellEditor(QLineEdit *editor, int column, int columns);

// While the editor's text is empty its description (its tool tip) says so,
// since an empty field is otherwise heard as nothing at all.
void DescribeCellEditorEmptiness(QLineEdit *editor);
