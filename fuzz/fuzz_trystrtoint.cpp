// The quiet conversion against the model, and against the strict form: the
// two must never disagree on a text, since commands pick one or the other.

#include "intmodel.h"
#include "platform/errors.h"
#include "platform/intconv.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = intmodel::decodeInput(data, size);
    const std::optional<std::int32_t> expected = intmodel::parse(intmodel::view(text));

    const std::optional<qint32> quiet = TryStrToInt(text);
    intmodel::expectSameAsModel("TryStrToInt", expected, quiet, text);

    // A view into the middle of a larger string must read only its own part.
    const QString framed = QStringLiteral("7") + text + QStringLiteral("7");
    const std::optional<qint32> inner = TryStrToInt(QStringView(framed).mid(1, text.size()));
    if (inner != quiet)
        intmodel::fail("TryStrToInt reads past the end of its view", text);

    std::optional<qint32> strict;
    try {
        strict = StrToInt(text);
    } catch (const EConvertError &) {
    }
    if (strict != quiet) {
        std::fprintf(stderr, "TryStrToInt %s, StrToInt %s\n", quiet ? "accepts" : "rejects",
                     strict ? "accepts" : "rejects");
        intmodel::fail("quiet and strict forms disagree", text);
    }
    return 0;
}
