#pragma once

#include <QString>
#include <QWidget>

class TAnnouncement;

// A sentence for a screen reader about what a command changed, where the
// focus stays on the control that ran it. Assistive technology meets a
// status bar of no extent holding a notification named by the sentence,
// shown anew with every sentence: Orca speaks a notification as it appears,
// without its role inside a status bar. Qt 6.4 sends an object's path in
// place of a changed name or description, which Orca refuses, so a changed
// text alone is never heard.
class TAnnouncer : public QWidget
{
    Q_OBJECT

public:
    explicit TAnnouncer(QWidget *parent);

    void announce(const QString &sentence);
    // The last sentence told.
    QString sentence() const;

private:
    TAnnouncement *m_announcement;
};

// The notification inside the announcer.
class TAnnouncement : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    QString sentence;
};
