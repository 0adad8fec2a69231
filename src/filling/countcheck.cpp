#include "countcheck.h"

#include "platform/countlimit.h"
#include "platform/intconv.h"

namespace {

std::nullopt_t refuse(TMessageBoxes &boxes, TCountFocus &focus, const QString &message, bool selectAll)
{
    boxes.showInformation(message);
    focus.focusCountField(selectAll);
    return std::nullopt;
}

} // namespace

std::optional<qint32> CheckCountText(const TCountField &count, TMessageBoxes &boxes, TCountFocus &focus)
{
    const QString incorrect = QStringLiteral("введено некорректное значение");
    const QString &text = count.text();

    // Only the one character "0" is refused as zero; "00" or "-0" pass on and
    // give an empty one-column row, which is how the program has always behaved.
    if (text == QLatin1String("0"))
        return refuse(boxes, focus, incorrect, true);
    if (text.isEmpty())
        return refuse(boxes, focus, QStringLiteral("задайте количество строк"), false);
    const std::optional<qint32> n = TryStrToInt(text);
    if (!n)
        return refuse(boxes, focus, incorrect, true);
    if (*n > MaxCount)
        return refuse(boxes, focus, CountLimitMessage(), true);
    return n;
}
