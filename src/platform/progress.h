#pragma once

#include <QString>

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
