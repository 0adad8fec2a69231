#pragma once

#include "platform/progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

#include <memory>

// A command's progress on the window's own thread: a modal progress dialog
// over the owner with "Отмена" once the command has taken about half a
// second. Until then nothing else runs, so the models the command reads
// cannot change under it; once the dialog is up, the window's input waits
// behind it while it draws itself and answers "Отмена".
class TQtProgressDialog : public TProgress
{
public:
    explicit TQtProgressDialog(QWidget *owner = nullptr) : m_owner(owner) {}

    void setOwner(QWidget *owner) { m_owner = owner; }
    void begin(const QString &text, qint64 total) override;
    bool advance(qint64 done) override;
    void end() override;

    // The dialog while a command runs, for tests; nothing otherwise.
    QProgressDialog *dialog() const { return m_dialog.get(); }

private:
    static constexpr int kSteps = 1000;
    static constexpr qint64 kShowAfterMs = 500;

    QPointer<QWidget> m_owner;
    std::unique_ptr<QProgressDialog> m_dialog;
    qint64 m_total = 1;
    QElapsedTimer m_running;
    QElapsedTimer m_sinceEvents;
};
