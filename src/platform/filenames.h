#pragma once

#include <QByteArray>
#include <QString>

// File names as Linux has them: any bytes but NUL and '/'. A name copied from
// another system may not be valid UTF-8, and Qt's own decoding turns each
// such byte into U+FFFD, after which the file can no longer be named. Here
// the valid UTF-8 decodes as ever and each byte that is not part of it
// becomes the lone surrogate U+DC80 to U+DCFF, which EncodeFileName turns
// back into that byte: decoding and encoding again gives the name's bytes.
QString DecodeFileName(const QByteArray &bytes);
QByteArray EncodeFileName(const QString &name);
