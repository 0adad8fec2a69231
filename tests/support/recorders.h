#pragma once

#include "platform/backgroundwork.h"
#include "platform/filedialogs.h"
#include "platform/prompts.h"
#include "platform/random.h"

#include <QStringList>

#include <functional>
#include <utility>

// Records the boxes a command shows instead of showing them; whileShown, when
// set, runs as the event loop of a shown box would run what comes meanwhile.
// Questions take the answers a test gives, in turn; one asked beyond them
// is answered "Нет" or «Отмена», which change nothing.
class TRecordingBoxes : public TMessageBoxes
{
public:
    void showInformation(const QString &text) override
    {
        information << text;
        shown();
    }
    void showError(const QString &text) override
    {
        errors << text;
        shown();
    }
    bool askYesNo(const QString &text) override
    {
        questions << text;
        shown();
        return !yesNoAnswers.isEmpty() && yesNoAnswers.takeFirst();
    }
    TSaveAnswer askSave(const QString &text) override
    {
        questions << text;
        shown();
        return saveAnswers.isEmpty() ? TSaveAnswer::Cancel : saveAnswers.takeFirst();
    }

    QStringList information;
    QStringList errors;
    QStringList questions;
    QList<bool> yesNoAnswers;
    QList<TSaveAnswer> saveAnswers;
    std::function<void()> whileShown;

private:
    void shown()
    {
        if (whileShown)
            std::exchange(whileShown, nullptr)();
    }
};

// Records where the focus was sent.
class TRecordingFocus : public TCountFocus
{
public:
    void focusCountField(bool selectAll) override { calls << (selectAll ? "focus+select" : "focus"); }

    QStringList calls;
};

// Draws a fixed cycle of values and records every reseed and draw, so a test
// can see their order and the mapping from drawn value to cell.
class TScriptedRandom : public TRandomSource
{
public:
    void reseedFromClock() override { events << "reseed"; }
    quint32 bounded(quint32 bound) override
    {
        events << QStringLiteral("draw %1").arg(bound);
        const quint32 value = script.isEmpty() ? 0 : script.at(next++ % script.size());
        return value % bound;
    }

    QList<quint32> script;
    QStringList events;

private:
    qsizetype next = 0;
};

// Runs a command's background work in place, to its end, and records each
// run's text and steps. Where the person is to cancel, the job runs told so
// from its start, as one left behind by the cancel goes on.
class TInPlaceWork : public TBackgroundWork
{
public:
    bool run(const QString &text, Job job, std::shared_ptr<const TSteps> steps = nullptr) override
    {
        texts << text;
        lastSteps = steps;
        const std::atomic<bool> told{cancel};
        job(told);
        return !cancel;
    }

    QStringList texts;
    std::shared_ptr<const TSteps> lastSteps;
    bool cancel = false;
};

// Answers file dialogs with scripted names (an empty one cancels) and keeps
// the settings each dialog had when it was shown.
class TScriptedDialogs : public TFileDialogs
{
public:
    bool execute(TFileDialog &dialog) override
    {
        shown << dialog;
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        if (answer.isEmpty())
            return false;
        dialog.fileName = answer;
        if (!filterAnswers.isEmpty())
            dialog.filterIndex = filterAnswers.takeFirst();
        return true;
    }

    QStringList answers;
    // The file type chosen with each answer, counted from 1; the one offered
    // when none is left.
    QList<int> filterAnswers;
    QList<TFileDialog> shown;
};
