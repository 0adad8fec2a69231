// The strict conversion against the model: the same texts accepted, the same
// values, and for every rejected text exactly the message the user sees.

#include "intmodel.h"
#include "platform/errors.h"
#include "platform/intconv.h"

#include <cstdio>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = intmodel::decodeInput(data, size);
    const std::optional<std::int32_t> expected = intmodel::parse(intmodel::view(text));

    std::optional<qint32> actual;
    QString message;
    QByteArray what;
    try {
        actual = StrToInt(text);
    } catch (const EConvertError &error) {
        message = error.message();
        what = QByteArray(error.what());
    }

    if (expected && !actual)
        std::fprintf(stderr, "StrToInt threw \"%s\"\n", message.toUtf8().constData());
    intmodel::expectSameAsModel("StrToInt", expected, actual, text);
    if (!expected) {
        const QString wanted = intmodel::rejectionMessage(text);
        if (message != wanted) {
            std::fprintf(stderr, "expected message \"%s\"\ngot message      \"%s\"\n", wanted.toUtf8().constData(),
                         message.toUtf8().constData());
            intmodel::fail("StrToInt message", text);
        }
        // what() is what a log or a crash report would carry; it must be the
        // same message, not a stale copy. Being a C string, it necessarily
        // ends at a NUL the text may hold.
        QByteArray wantedUtf8 = wanted.toUtf8();
        if (const qsizetype nul = wantedUtf8.indexOf('\0'); nul >= 0)
            wantedUtf8.truncate(nul);
        if (what != wantedUtf8) {
            std::fprintf(stderr, "what() \"%s\"\n", what.constData());
            intmodel::fail("EConvertError::what()", text);
        }
    }
    return 0;
}
