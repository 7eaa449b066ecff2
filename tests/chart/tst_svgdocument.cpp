/*
 * Paints onto an SvgDocument with an ordinary QPainter, then parses the resulting bytes and
 * compares elements and attributes with values worked out by hand. The painter must have finished
 * before the bytes are read, so the painting test keeps it in an inner block. Parsing flattens the
 * tree into a list in document order, which lets the checks address an element by its index.
 * Attributes are compared as strings, so the way numbers are formatted is tested along with their
 * values.
 */
#include "svgdocument.h"
#include "testmain.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>
#include <QXmlStreamReader>

// The SVG the chart's export writes: elements in painting order, in document
// units after the painter's transform, and well-formed whatever the texts hold.
class TestSvgDocument : public QObject {
    Q_OBJECT

    struct Element {
        QString name;
        QXmlStreamAttributes attributes;
        QString text;
    };

    // The error string is written only when parsing fails, so the caller must pass in an empty one
    // and check it before relying on the list. On malformed input the list holds the elements that
    // began before the fault.
    static QList<Element> elements(const QByteArray& svg, QString* error)
    {
        QList<Element> found;
        QXmlStreamReader xml(svg);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // The attributes are copied now because readElementText() below moves the reader on to
            // the end tag, where they can no longer be had.
            Element e { xml.name().toString(), xml.attributes(), QString() };
            if (e.name == QStringLiteral("text") || e.name == QStringLiteral("title"))
                e.text = xml.readElementText();
            found.append(e);
        }
        if (xml.hasError())
            *error = xml.errorString();
        return found;
    }

private Q_SLOTS:
    void writesWhatIsPaintedUnderTheTransform()
    {
        SvgDocument svg(QSize(200, 100), 96);
        // The \x02 is a control character that XML 1.0 does not allow even when escaped, so the
        // title is expected back without it, while <, > and & must survive the round trip.
        svg.setTitle(QStringLiteral("Lung <adult> & \"ICRU\"\x02"));
        svg.setFamilyList(QStringLiteral("Serif A"), QStringLiteral("'Design', 'Serif A', serif"));
        {
            QPainter p(&svg);
            p.scale(2, 2); // as the chart is replayed into a larger target
            p.fillRect(QRectF(1, 2, 3, 4), QColor(0xFF, 0, 0));
            p.setPen(QPen(QColor(0, 0, 0xFF), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(10, 10), QPointF(20, 15));
            p.drawPolyline(QPolygonF { QPointF(0, 0), QPointF(5, 5), QPointF(10, 0) });
            QFont font(QStringLiteral("Serif A"));
            // The scale applies to text as well: 12 pt * 96 / 72 = 16 px, doubled to the font-size
            // of 32 expected below.
            font.setPointSizeF(12); // 16 px at 96 dpi
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QPointF(30, 40), QStringLiteral("1.0E-8 <&>"));
        }
        QString error;
        const QList<Element> all = elements(svg.data(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList names;
        for (const Element& e : all)
            names << e.name;
        // The single line is expected as a polyline of two points, so the name occurs twice.
        QCOMPARE(names, QStringLiteral("svg title rect polyline polyline text").split(QLatin1Char(' ')));

        QCOMPARE(all[0].attributes.value(QLatin1String("viewBox")).toString(), QStringLiteral("0 0 200 100"));
        QCOMPARE(all[1].text, QStringLiteral("Lung <adult> & \"ICRU\""));
        const QXmlStreamAttributes& rect = all[2].attributes;
        QCOMPARE(rect.value(QLatin1String("x")).toString(), QStringLiteral("2"));
        QCOMPARE(rect.value(QLatin1String("y")).toString(), QStringLiteral("4"));
        QCOMPARE(rect.value(QLatin1String("width")).toString(), QStringLiteral("6"));
        QCOMPARE(rect.value(QLatin1String("height")).toString(), QStringLiteral("8"));
        QCOMPARE(rect.value(QLatin1String("fill")).toString(), QStringLiteral("#ff0000"));
        QCOMPARE(rect.value(QLatin1String("stroke")).toString(), QStringLiteral("none"));
        const QXmlStreamAttributes& line = all[3].attributes;
        // The end points are doubled, (10, 10) to 20,20 and (20, 15) to 40,30, and so is the pen's
        // width, 2 to 4.
        QCOMPARE(line.value(QLatin1String("points")).toString(), QStringLiteral("20,20 40,30"));
        QCOMPARE(line.value(QLatin1String("stroke")).toString(), QStringLiteral("#0000ff"));
        QCOMPARE(line.value(QLatin1String("stroke-width")).toString(), QStringLiteral("4"));
        QCOMPARE(line.value(QLatin1String("stroke-linecap")).toString(), QStringLiteral("round"));
        QCOMPARE(line.value(QLatin1String("fill")).toString(), QStringLiteral("none"));
        QCOMPARE(all[4].attributes.value(QLatin1String("points")).toString(), QStringLiteral("0,0 10,10 20,0"));
        const Element& text = all[5];
        QCOMPARE(text.text, QStringLiteral("1.0E-8 <&>"));
        QCOMPARE(text.attributes.value(QLatin1String("x")).toString(), QStringLiteral("60"));
        QCOMPARE(text.attributes.value(QLatin1String("y")).toString(), QStringLiteral("80"));
        QCOMPARE(text.attributes.value(QLatin1String("font-size")).toString(), QStringLiteral("32"));
        QCOMPARE(text.attributes.value(QLatin1String("font-family")).toString(), QStringLiteral("'Design', 'Serif A', serif"));
        QCOMPARE(text.attributes.value(QLatin1String("fill")).toString(), QStringLiteral("#000000"));
    }

    void emptyDocumentIsComplete()
    {
        // No painter is ever opened on this document, and no title is set, so data() has to yield
        // a complete file with just the root element.
        SvgDocument svg(QSize(605, 605), 96);
        QString error;
        const QList<Element> all = elements(svg.data(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(all.size(), 1);
        // 605 px at 96 dpi: 160.07 mm.
        QCOMPARE(all[0].attributes.value(QLatin1String("width")).toString(), QStringLiteral("160.072917mm"));
    }
};

FLUVANE_TEST_MAIN(TestSvgDocument)
#include "tst_svgdocument.moc"
