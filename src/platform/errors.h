#pragma once

#include <QString>

#include <exception>

// A command that cannot go on throws one of these; the window's dispatch point
// shows its message in the error box and the program carries on.
class ECommandError : public std::exception
{
public:
    explicit ECommandError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Raised by the strict integer conversion; carries the rejected text in its message.
class EConvertError : public ECommandError
{
public:
    using ECommandError::ECommandError;
};

// A conversion error of a text the person typed, naming where it stands, so
// that the window can take them there once they have read the error box.
class EInputConvertError : public EConvertError
{
public:
    static constexpr int CountField = -1;

    // column: the row's cell (from 0), or CountField.
    EInputConvertError(const EConvertError &error, int column) : EConvertError(error.message()), m_column(column) {}

    int column() const noexcept { return m_column; }

private:
    int m_column;
};
