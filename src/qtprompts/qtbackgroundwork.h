#pragma once

#include "platform/backgroundwork.h"

class QWidget;

// Runs work on a thread of its own while the window goes on drawing itself.
// For the first ProgressShowDelay nothing is shown and the person's input
// waits, as for any short command; after that the progress dialog
// (MakeProgressDialog) says what is going on, with "Отмена". Cancelling
// returns at once; the thread, never joined, ends on its own, so a read that
// never returns keeps neither the window nor the program's exit waiting.
class TQtBackgroundWork : public TBackgroundWork
{
public:
    explicit TQtBackgroundWork(QWidget *owner = nullptr) : m_owner(owner) {}

    void setOwner(QWidget *owner) { m_owner = owner; }
    bool run(const QString &text, Job job, std::shared_ptr<const TSteps> steps = nullptr) override;

private:
    QWidget *m_owner;
};
