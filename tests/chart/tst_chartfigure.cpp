// The figure made of a known set of curves: every axis text inside the image,
// a legend entry per curve in its colour and line style, the line styles on
// the canvas (off: the chart as before, pixel for pixel), the SVG as XML with
// one path per curve and the legend's texts, the PDF as a real reader draws it
// against the PNG, and a figure of a size asked for.
#include "chartcanvas.h"
#include "chartexport.h"
#include "chartfigure.h"
#include "chartframe.h"
#include "chartpixels.h"
#include "linestyles.h"
#include "plotfigure.h"
#include "tablefixture.h"

#include "testmain.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>
#include <memory>

namespace {

constexpr quint32 Palette[] = { 0xFF0000, 0x0000FF, 0x008000, 0x000000 };

// Curve i rises by 2 decades from a start that steps up the chart, so that no
// two overlap.
Fixture::Pairs curvePairs(int i) { return Fixture::standardPairs(1.0e-19 * std::pow(10.0, 0.25 * i), 2.0); }

struct Chart {
    std::unique_ptr<ChartCanvas> canvas;
    QVector<LegendEntry> legend;
};

// `count` curves in the four colours in turn, as the viewer plots them; with
// styles, every curve after the first in its line style.
Chart chartOf(int count, bool styles, const QStringList& names = {})
{
    Chart c;
    c.canvas = std::make_unique<ChartCanvas>(Client);
    c.canvas->setSeriesStyles(styles);
    DrawChartFrame(*c.canvas);
    for (int i = 0; i < count; ++i) {
        ViewState state;
        Fixture::fillState(state, curvePairs(i));
        state.ColorIndex = LineStyles::defaultColourIndex(i);
        c.canvas->setSeries(i);
        PlotCurve(*c.canvas, state);
        c.legend.append({ i < names.size() ? names[i] : QStringLiteral("Curve %1").arg(i + 1), Palette[i % 4],
            c.canvas->styleOfSeries(i) });
    }
    return c;
}

bool darkish(QRgb p) { return qGray(p) < 128; }

int countWhere(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// Colours alike within `tolerance` on each channel.
bool near(QRgb a, quint32 rgb, int tolerance)
{
    return std::abs(qRed(a) - int(rgb >> 16 & 0xFF)) <= tolerance
        && std::abs(qGreen(a) - int(rgb >> 8 & 0xFF)) <= tolerance && std::abs(qBlue(a) - int(rgb & 0xFF)) <= tolerance;
}

// Pixels along curve i's polyline, the middle of each segment.
QVector<QPoint> alongCurve(const QImage& chart, int i)
{
    const Fixture::Pairs p = curvePairs(i);
    QVector<QPoint> points;
    for (size_t k = 0; k + 1 < p.energy.size(); ++k) {
        const double x = (ChartUnits::energyToX(p.energy[k]) + ChartUnits::energyToX(p.energy[k + 1])) / 2;
        const double y = (ChartUnits::kermaToY(p.kerma[k]) + ChartUnits::kermaToY(p.kerma[k + 1])) / 2;
        points.append(pixelOf(chart, x, y));
    }
    return points;
}

}

class TestChartFigure : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyTextAndLegendEntryIsInTheImage_data()
    {
        QTest::addColumn<int>("curves");
        QTest::addColumn<bool>("styles");
        QTest::newRow("empty chart") << 0 << false;
        QTest::newRow("one curve") << 1 << false;
        QTest::newRow("six curves") << 6 << false;
        QTest::newRow("six curves, styled") << 6 << true;
        QTest::newRow("forty curves, several columns") << 40 << true;
    }
    void everyTextAndLegendEntryIsInTheImage()
    {
        QFETCH(int, curves);
        QFETCH(bool, styles);
        const Chart chart = chartOf(curves, styles);
        ChartExporter exporter(*chart.canvas);
        exporter.setLegend(chart.legend);
        const ChartFigure figure = exporter.figure();
        const QImage image = exporter.image(1.0).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), figure.size().toSize());
        const QRect chartRect = figure.chartRect().toRect();

        // Every axis text lies inside, with white all round the edge.
        const QRectF texts = chart.canvas->textBounds().translated(figure.chartRect().topLeft());
        QVERIFY(QRectF(image.rect()).contains(texts));
        for (const QRect& edge : { QRect(0, 0, image.width(), 2), QRect(0, image.height() - 2, image.width(), 2),
                 QRect(0, 0, 2, image.height()), QRect(image.width() - 2, 0, 2, image.height()) })
            QCOMPARE(countWhere(image, edge, [](QRgb p) { return (p & 0xFFFFFF) != 0xFFFFFF; }), 0);
        // "1.0E+2" reaches beyond the chart's right edge, and is drawn there whole.
        const QPoint label = chartRect.topLeft() + pixelOf(chart.canvas->image(), 23.5, -0.1);
        QVERIFY(texts.right() > figure.chartRect().right() + 4);
        QVERIFY(countWhere(image, QRect(label + QPoint(1, 2), QSize(20, 20)), darkish) > 4);
        // The chart is the canvas, pixel for pixel.
        QCOMPARE(image.copy(chartRect), chart.canvas->image().convertToFormat(QImage::Format_RGB32));

        // One row per curve, beside the chart and inside the image, in plot order.
        const QVector<QRectF> rows = figure.legendRows();
        QCOMPARE(rows.size(), curves);
        for (int i = 0; i < curves; ++i) {
            const QRect row = rows[i].toAlignedRect();
            QVERIFY(image.rect().contains(row));
            QVERIFY(row.left() > chartRect.right());
            if (i > 0 && rows[i].left() == rows[i - 1].left())
                QVERIFY(rows[i].top() > rows[i - 1].top());
            // The line sample in the curve's colour, with gaps where it is dashed.
            const QRect sample(row.left(), row.center().y() - 2, ChartFigure::LegendSampleLength, 5);
            const quint32 rgb = chart.legend[i].rgb;
            const int inColour = countWhere(image, sample, [rgb](QRgb p) { return (p & 0xFFFFFF) == rgb; });
            QVERIFY2(inColour >= 20, qPrintable(QString::number(i)));
            const int centre = int(std::floor(rows[i].center().y()));
            const int gaps = countWhere(image, QRect(row.left(), centre, ChartFigure::LegendSampleLength, 1),
                [](QRgb p) { return (p & 0xFFFFFF) == 0xFFFFFF; });
            QCOMPARE(gaps > 0, chart.legend[i].style != LineStyles::Solid);
            // The name, in the curve's colour too.
            const QRect name(row.left() + ChartFigure::LegendSampleLength, row.top(),
                row.width() - ChartFigure::LegendSampleLength, row.height());
            QVERIFY(countWhere(image, name, [rgb](QRgb p) { return near(p, rgb, 40); }) > 10);
        }
    }

    void lineStylesOnTheCanvas()
    {
        // Off is the chart as it always was.
        const Chart plain = chartOf(3, false);
        ChartCanvas before(Client);
        DrawChartFrame(before);
        for (int i = 0; i < 3; ++i) {
            ViewState state;
            Fixture::fillState(state, curvePairs(i));
            state.ColorIndex = LineStyles::defaultColourIndex(i);
            PlotCurve(before, state); // no series at all
        }
        QCOMPARE(plain.canvas->image(), before.image());

        // On: the first curve stays solid, the later ones get gaps.
        const Chart styled = chartOf(3, true);
        const QImage image = styled.canvas->image();
        QVERIFY(image != before.image());
        for (int i = 0; i < 3; ++i) {
            int off = 0;
            for (const QPoint& p : alongCurve(image, i))
                off += rgbAt(image, p) != Palette[i] ? 1 : 0;
            if (i == 0)
                QCOMPARE(off, 0);
            else
                QVERIFY2(off > 10, qPrintable(QString::number(i)));
        }

        // Switching on later draws the same pixels as drawing styled from the
        // start, and switching off again gives back the plain chart.
        plain.canvas->setSeriesStyles(true);
        QCOMPARE(plain.canvas->image(), image);
        plain.canvas->setSeriesStyles(false);
        QCOMPARE(plain.canvas->image(), before.image());
        // A replay at the canvas's size is its image, dashes and all.
        QImage replayed(Client, QImage::Format_RGB32);
        replayed.setDotsPerMeterX(image.dotsPerMeterX());
        replayed.setDotsPerMeterY(image.dotsPerMeterY());
        {
            QPainter p(&replayed);
            styled.canvas->replay(p, QSizeF(Client));
        }
        QCOMPARE(replayed, image);
    }

    void svgHasOnePathPerCurveAndTheLegendTexts()
    {
        const QStringList names { QStringLiteral("Muscle"), QStringLiteral("<b>Lung</b> & \"air\""),
            QStringLiteral("Bone\nnew line"), QStringLiteral("Water"), QStringLiteral("Muscle"),
            QStringLiteral("筋肉") };
        const Chart chart = chartOf(6, true, names);
        ChartExporter exporter(*chart.canvas);
        exporter.setLegend(chart.legend);
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY2(exporter.writeSvg(buffer), qPrintable(exporter.error().detail));

        QXmlStreamReader xml(buffer.data());
        QStringList texts;
        QList<QPair<QString, bool>> curves; // stroke, dashed
        QList<QXmlStreamAttributes> groups;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const QXmlStreamAttributes a = xml.attributes();
                if (xml.name() == QStringLiteral("text")) {
                    texts << xml.readElementText();
                    continue;
                }
                if (xml.name() == QStringLiteral("polyline")
                    && a.value(QStringLiteral("points")).split(u' ', Qt::SkipEmptyParts).size() == TablePointCount)
                    curves.append({ groups.constLast().value(QStringLiteral("stroke")).toString(),
                        groups.constLast().hasAttribute(QStringLiteral("stroke-dasharray")) });
                groups.append(a);
            } else if (token == QXmlStreamReader::EndElement) {
                groups.removeLast();
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // One path of 117 points per curve, in plot order, in its colour; dashed after the first.
        QCOMPARE(curves.size(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(curves[i].first, QColor::fromRgb(Palette[i % 4]).name());
            QCOMPARE(curves[i].second, i > 0);
        }
        // The legend's names as plain text, after the axis texts, in plot order.
        QVERIFY(texts.contains(QStringLiteral("1.0E+2")));
        QStringList expected;
        for (const QString& n : names)
            expected << ChartFigure::plainName(n);
        QCOMPARE(texts.mid(texts.size() - 6), expected);
        QCOMPARE(expected[2], QStringLiteral("Bone new line"));
    }

    void pdfAsAReaderDrawsItIsThePng()
    {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm (Debian's poppler-utils) is not installed");
        const Chart chart = chartOf(6, true);
        ChartExporter exporter(*chart.canvas);
        exporter.setLegend(chart.legend);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString pdf = out.filePath(QStringLiteral("figure.pdf"));
        QVERIFY2(exporter.save(pdf, ChartExporter::Format::Pdf), qPrintable(exporter.error().detail));
        QProcess reader;
        reader.start(pdftoppm,
            { QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                out.filePath(QStringLiteral("page")) });
        QVERIFY(reader.waitForFinished(60000));
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
        QImage page;
        QVERIFY(page.load(out.filePath(QStringLiteral("page.png"))));
        page = page.convertToFormat(QImage::Format_RGB32);
        const QImage png = exporter.image(1.0).convertToFormat(QImage::Format_RGB32);

        // The page is the figure's size (to a pixel, as points round).
        QVERIFY2(std::abs(page.width() - png.width()) <= 1 && std::abs(page.height() - png.height()) <= 1,
            qPrintable(QStringLiteral("%1x%2").arg(page.width()).arg(page.height())));
        // Where the PNG has a curve or a legend sample in its colour, the page
        // has that colour within a pixel.
        const ChartFigure figure = exporter.figure();
        const auto colourNear = [&page](const QPoint& at, quint32 rgb) {
            return countWhere(page, QRect(at - QPoint(1, 1), QSize(3, 3)), [rgb](QRgb p) { return near(p, rgb, 90); })
                > 0;
        };
        const QPoint origin = figure.chartRect().topLeft().toPoint();
        int checked = 0;
        for (int i = 0; i < 6; ++i) {
            for (const QPoint& p : alongCurve(chart.canvas->image(), i)) {
                if (rgbAt(png, origin + p) != Palette[i % 4])
                    continue; // a gap of a dash
                QVERIFY2(colourNear(origin + p, Palette[i % 4]),
                    qPrintable(QStringLiteral("curve %1 at %2,%3").arg(i).arg(p.x()).arg(p.y())));
                ++checked;
            }
            const QRectF row = figure.legendRows()[i];
            QVERIFY(colourNear(QPoint(int(row.left()) + 2, int(std::floor(row.center().y()))), Palette[i % 4]));
        }
        QVERIFY(checked > 300);
        // And on the whole the two are alike: few pixels differ much.
        const QRect common = png.rect() & page.rect();
        int far = 0;
        for (int y = common.top(); y <= common.bottom(); ++y)
            for (int x = common.left(); x <= common.right(); ++x)
                far += std::abs(qGray(png.pixel(x, y)) - qGray(page.pixel(x, y))) > 128 ? 1 : 0;
        QVERIFY2(far < common.width() * common.height() / 50, qPrintable(QString::number(far)));
    }

    void figureOfTheSizeAskedFor_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("default") << QSize() << true;
        QTest::newRow("wide") << QSize(1200, 600) << true;
        QTest::newRow("small") << QSize(660, 340) << true;
        QTest::newRow("too small for legible labels") << QSize(420, 300) << false;
        QTest::newRow("too small") << QSize(200, 150) << false;
    }
    void figureOfTheSizeAskedFor()
    {
        QFETCH(QSize, size);
        QFETCH(bool, drawn);
        FigureRequest request;
        for (int i = 0; i < 5; ++i) {
            PlottedCurve curve;
            const Fixture::Pairs p = curvePairs(i);
            curve.name = QStringLiteral("Curve %1").arg(i + 1);
            curve.colorIndex = LineStyles::defaultColourIndex(i);
            curve.energies = QVector<double>(p.energy.cbegin(), p.energy.cend());
            curve.kermas = QVector<double>(p.kerma.cbegin(), p.kerma.cend());
            request.curves.append(curve);
            request.styles.append(i / 4);
        }
        request.size = size;
        QByteArray bytes;
        const std::optional<FigureFailure> failure = renderFigure(request, &bytes);
        QCOMPARE(!failure, drawn);
        if (!drawn) {
            QVERIFY(failure->refused);
            QVERIFY2(failure->what.contains(QStringLiteral("too small")), qPrintable(failure->what));
            QVERIFY(bytes.isEmpty());
            return;
        }
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        if (size.isValid())
            QCOMPARE(image.size(), size);
        else
            QVERIFY(image.width() > Client.width() && image.height() >= Client.height());
        // The fifth curve is red again, dashed, as its legend row shows.
        QVERIFY(countWhere(image.convertToFormat(QImage::Format_RGB32), image.rect(), [](QRgb p) {
            return (p & 0xFFFFFF) == 0x008000;
        }) > 100);
    }
};

FLUVANE_TEST_MAIN(TestChartFigure)
#include "tst_chartfigure.moc"
