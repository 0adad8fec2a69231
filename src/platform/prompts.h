#pragma once

#include <QString>

// What a command asks of the person. The window answers with real Qt boxes;
// tests answer with recorders.

class TMessageBoxes
{
public:
    virtual ~TMessageBoxes() = default;
    // A modal box with the text, no icon and one OK button.
    virtual void showInformation(const QString &text) = 0;
    // A modal box with the stop icon and one OK button; text is shown as given.
    virtual void showError(const QString &text) = 0;
};

class TCountFocus
{
public:
    virtual ~TCountFocus() = default;
    // Puts the focus into the count field, optionally selecting all its text.
    virtual void focusCountField(bool selectAll) = 0;
};

// How a long command goes, shown to the person, who may stop it. Nothing is
// shown for a command that ends quickly.
class TProgress
{
public:
    virtual ~TProgress() = default;
    // A command of `total` steps begins.
    virtual void begin(const QString &text, qint64 total) = 0;
    // `done` steps of it are done; false once the person has cancelled.
    virtual bool advance(qint64 done) = 0;
    virtual void end() = 0;
};
