#pragma once

#include <QRandomGenerator>

// The pseudo-random generator of the fill command. Virtual so that tests can
// see when it is reseeded and what it draws.
class TRandomSource
{
public:
    virtual ~TRandomSource() = default;

    // Reseeds from a high-resolution clock, so two clicks in a row differ.
    virtual void reseedFromClock();
    // A value drawn uniformly from 0..bound-1.
    virtual quint32 bounded(quint32 bound);

private:
    QRandomGenerator m_generator;
};
