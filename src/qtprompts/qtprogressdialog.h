#pragma once

#include <QProgressDialog>

#include <chrono>
#include <memory>

// The one policy of the program's progress dialogs, the open's wait for its
// reading and the save's for its writing: nothing is shown for the first
// ProgressShowDelay, as for any short command; then a dialog titled as every
// box, window-modal over the owner, saying what goes on, with "Отмена",
// which Escape and the window's close button press as well.
constexpr std::chrono::milliseconds ProgressShowDelay{500};

// Such a dialog, not yet shown.
std::unique_ptr<QProgressDialog> MakeProgressDialog(QWidget *owner, const QString &text);
