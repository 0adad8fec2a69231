// Drawing a text where nobody sees it draws all of it, wrapped at the width
// it is given, so that every glyph a label or a row will show is ready.
#include "widgetkit/glyphrehearsal.h"
#include "widgetkit/sansface.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QTest>

#include <algorithm>

namespace {

// Whether any pixel of rows top..bottom-1 of the image was drawn on.
bool inkBetween(const QImage &image, int top, int bottom)
{
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

class TestGlyphRehearsal : public QObject
{
    Q_OBJECT

private slots:
    void drawsEveryRow_data();
    void drawsEveryRow();
};

void TestGlyphRehearsal::drawsEveryRow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("wraps");
    const QString costs = QStringLiteral("Сравнений: 1234567890, обменов: 9876543210. "
                                         "Сравнений: 1234567890, сдвигов: 9876543210.");
    QTest::newRow("two sentences in a label's width") << costs << 225.0 << true;
    QTest::newRow("a word a row") << costs << 10.0 << true;
    QTest::newRow("one row wide enough") << QStringLiteral("-0123456789 -9876543210") << 400.0 << false;
}

void TestGlyphRehearsal::drawsEveryRow()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(bool, wraps);
    const QFont face = SansFace(QApplication::font(), 11);
    const QFontMetricsF metrics(face);
    QImage image(int(width) + 2, int(metrics.lineSpacing() * 40), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        RehearseGlyphs(painter, face, text, width);
    }
    const int firstRow = int(metrics.lineSpacing());
    QVERIFY(inkBetween(image, 0, firstRow));
    QCOMPARE(inkBetween(image, firstRow + 1, image.height()), wraps);
}

QTEST_MAIN(TestGlyphRehearsal)
#include "tst_glyphrehearsal.moc"
