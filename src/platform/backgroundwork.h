#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// Work a command hands off so that the window never freezes while it runs
// (a file that reads slowly, or never answers). The window runs it with Qt on
// a thread of its own; tests of the commands run it in place.
class TBackgroundWork
{
public:
    // The job is told through the flag when nobody waits for it any more; it
    // should then stop as soon as it can and change nothing that is not its own.
    using Job = std::function<void(const std::atomic<bool> &cancelled)>;

    // How far a job of known length has gone: it counts the steps it has
    // done from its own thread, and the wait shows them.
    struct TSteps
    {
        explicit TSteps(qint64 total) : total(total) {}
        const qint64 total;
        std::atomic<qint64> done{0};
    };

    virtual ~TBackgroundWork() = default;

    // Runs the job and waits for it, telling the person what is going on with
    // text if it takes long; they may cancel. True once the job has finished
    // (an exception it threw is thrown again here); false when cancelled: run
    // then returns at once, the job may still be running, so everything it
    // touches must be its own (captured by value or through shared pointers),
    // and whatever it produces is to be ignored. With steps, how far the job
    // has gone is shown as it counts them.
    virtual bool run(const QString &text, Job job, std::shared_ptr<const TSteps> steps = nullptr) = 0;
};
