#pragma once

#include <QString>

#include <atomic>
#include <functional>

// Work a command hands off so that the window never freezes while it runs
// (a file that reads slowly, or never answers). The window runs it with Qt on
// a thread of its own; tests of the commands run it in place.
class TBackgroundWork
{
public:
    // The job is told through the flag when nobody waits for it any more; it
    // should then stop as soon as it can and change nothing that is not its own.
    using Job = std::function<void(const std::atomic<bool> &cancelled)>;

    virtual ~TBackgroundWork() = default;

    // Runs the job and waits for it, telling the person what is going on with
    // text if it takes long; they may cancel. True once the job has finished
    // (an exception it threw is thrown again here); false when cancelled: run
    // then returns at once, the job may still be running, so everything it
    // touches must be its own (captured by value or through shared pointers),
    // and whatever it produces is to be ignored.
    virtual bool run(const QString &text, Job job) = 0;
};
