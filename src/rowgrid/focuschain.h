#pragma once

#include <QKeyEvent>
#include <QWidget>

#include <optional>

// Ctrl+Tab (true) and Ctrl+Shift+Tab (false; X11 reports it as Backtab) move
// between the form's controls in tab order, the log among them; plain Tab
// keeps its own order and never reaches the log.
std::optional<bool> ControlTabDirection(const QKeyEvent &key);

// Gives the focus to the next (or previous) control of the window after
// `from` in tab order that is shown, enabled and takes the focus at all.
void FocusNeighbourControl(QWidget *from, bool forward);
