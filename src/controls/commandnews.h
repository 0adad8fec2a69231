#pragma once

#include <QString>

// What a screen reader hears after a command of the window: one short
// sentence saying what changed, worded as the window's other texts are.

// "рандом": "Ряд: 5 случайных значений."
QString RandomRowNews(qint32 count);
// "В ручную": "Ряд: 5 пустых ячеек для ввода."
QString EmptyRowNews(qint32 count);
// A data file loaded: "Из файла: 5 значений."
QString FileRowNews(qint32 count);
// "Очистка".
QString ClearedWindowNews();
// "Прямой обмен": "Отсортировано прямым обменом: 4 прохода. " and the cost.
QString DirectExchangeNews(qint32 passes, const QString &cost);
// "Двоичное включение": "Отсортировано двоичным включением: 4 шага. " and
// the cost.
QString BinaryInsertionNews(qint32 steps, const QString &cost);
// "Действия".
QString ActionsShownNews();

// The count with the form of the words that agrees with it: `one` for 1, 21,
// 101; `few` for 2 to 4, 22 to 24; `many` for 0, 5 to 20, 25 and the rest.
QString CountedWords(qint32 count, const QString &one, const QString &few, const QString &many);
