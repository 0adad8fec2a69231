#pragma once

#include <QString>

#include <optional>

// A pupil's estimate of a count, as typed: digits only, spaces around them
// allowed; nothing typed is no estimate. Throws ECommandError for anything else.
std::optional<qint64> ReadPrediction(const QString &text);

// How far the estimate was off the measured count, for the pupil to read:
// "Прогноз 12 — больше на 2 (17 %)", "Прогноз точен", "Прогноза не было".
QString PredictionVerdict(std::optional<qint64> predicted, qint64 measured);
