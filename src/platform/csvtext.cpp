/*
 * Turns records into CSV bytes for spreadsheets and sets up the table's save dialog, whose chosen
 * file type decides which separator CsvSeparator gives.
 */
#include "csvtext.h"

namespace {

// The semicolon entry is the second file type in CsvSaveDialog's filter; filter indexes count from
// one.
constexpr int kSemicolonFilter = 2;

QString quotedField(QString field, QChar separator)
{
    static const QString formulaStarts = QStringLiteral("=+-@");
    // The apostrophe goes in before the quoting check, so a field such as =1,2 with a comma
    // separator comes out as "'=1,2".
    if (!field.isEmpty() && formulaStarts.contains(field.front()))
        field.prepend(QLatin1Char('\''));
    if (!field.contains(separator) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n'))
        && !field.contains(QLatin1Char('\r')))
        return field;
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

} // namespace

QByteArray CsvText(const std::vector<QStringList> &records, QChar separator)
{
    // The byte order mark is written once before any record; an empty list of records gives just
    // the mark.
    QByteArray csv = "\xEF\xBB\xBF";
    for (const QStringList &record : records) {
        QStringList fields;
        for (const QString &field : record)
            fields << quotedField(field, separator);
        csv += fields.join(separator).toUtf8();
        csv += "\r\n";
    }
    return csv;
}

TFileDialog CsvSaveDialog(const QString &title)
{
    return DocumentSaveDialog(
        title, QStringLiteral("таблица CSV (*.csv)|*.csv|таблица CSV для Excel, через точку с запятой (*.csv)|*.csv"),
        QStringLiteral("csv"));
}

QChar CsvSeparator(const TFileDialog &dialog)
{
    // Any other index, the comma entry among them, gives a comma.
    return dialog.filterIndex == kSemicolonFilter ? QLatin1Char(';') : QLatin1Char(',');
}
