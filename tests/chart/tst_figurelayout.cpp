// Figures laid out from their size, read back from the PNG as a reader reads
// them: at every size each tick label's ink is centred on the grid line of its
// tick within a pixel, and no two labels run together; a size that the labels
// or the legend do not fit is refused; a curve of ratio 2 lies on the row of 2.
#include "figurelayout.h"
#include "linestyles.h"
#include "palette.h"
#include "plotfigure.h"
#include "tablefixture.h"

#include "testmain.h"

#include <QImage>
#include <QTest>

#include <cmath>

namespace {

// The index picks only the colour, by the default order. The energy and kerma lists are copied
// whole, so a caller may scale its pairs beforehand, as the ratio test does.
PlottedCurve curveOf(const QString& name, int index, const Fixture::Pairs& p)
{
    PlottedCurve c;
    c.name = name;
    c.colorIndex = LineStyles::defaultColourIndex(index);
    c.energies = QVector<double>(p.energy.cbegin(), p.energy.cend());
    c.kermas = QVector<double>(p.kerma.cbegin(), p.kerma.cend());
    return c;
}

// Four tables as the command line reads them, styled.
FigureRequest fourCurves()
{
    FigureRequest r;
    // Each table's scale is the square root of ten times the one before: 1.0e-19, about 3.2e-19,
    // 1.0e-18, about 3.2e-18. The four curves therefore stand apart on the kerma axis.
    for (int i = 0; i < 4; ++i)
        r.curves.append(curveOf(
            QStringLiteral("Table %1").arg(i + 1), i, Fixture::standardPairs(1.0e-19 * std::pow(10.0, 0.5 * i), 4.0)));
    r.styles = LineStyles::figureStyles({ 0, 1, 2, 3 }, true);
    r.language = QStringLiteral("en");
    return r;
}

// Renders to PNG bytes and decodes them again, so the tests measure the file and not the painter's
// state. After a failure the bytes hold no picture and the image comes back null, which the
// callers must catch: one checks isNull, the other gets no grid row from gridLine.
QImage drawn(const FigureRequest& request)
{
    QByteArray bytes;
    const std::optional<FigureFailure> failure = renderFigure(request, &bytes);
    if (failure)
        qWarning("%s", qPrintable(failure->what));
    QImage image;
    image.loadFromData(bytes, "PNG");
    // One fixed format lets the callers compare the low 24 bits of a pixel with a colour.
    return image.convertToFormat(QImage::Format_RGB32);
}

// Dark means below the middle grey, so the pale rim of an antialiased glyph does not widen its
// run.
bool ink(QRgb p) { return qGray(p) < 128; }

// Runs of positions holding ink, split where `gap` positions hold none.
QVector<std::pair<int, int>> runs(const QVector<bool>& inked, int gap)
{
    // Each pair is the first and last inked position, both included. With a gap of 3 and ink at 2,
    // 3, 6 and 10, the two blanks before 6 keep it in the first run and the three before 10 start
    // another: (2, 6) and (10, 10).
    QVector<std::pair<int, int>> out;
    int blank = gap;
    for (int i = 0; i < inked.size(); ++i) {
        if (!inked[i]) {
            ++blank;
            continue;
        }
        if (blank >= gap || out.isEmpty())
            out.append({ i, i });
        else
            out.last().second = i;
        blank = 0;
    }
    return out;
}

// The pixel column (vertical: row) near `at` that holds most of the major grid colour.
int gridLine(const QImage& image, const QRect& plot, double at, bool vertical)
{
    // Stays -1 when no pixel nearby has the colour; callers must test for that before using the
    // result as a position.
    int best = -1, most = 0;
    for (int c = int(at) - 3; c <= int(at) + 3; ++c) {
        int n = 0;
        // The three pixels at either end are left out, to keep the frame and what joins it there
        // out of the count.
        for (int k = (vertical ? plot.top() : plot.left()) + 3; k < (vertical ? plot.bottom() : plot.right()) - 3;
             ++k) {
            const QPoint p = vertical ? QPoint(c, k) : QPoint(k, c);
            // Only the exact colour counts, not a blend of it. The bounds test comes first because
            // a candidate line may lie outside the image, and every one does when the image is
            // null.
            n += image.rect().contains(p) && (image.pixel(p) & 0xFFFFFF) == FigureLayout::MajorGridColor ? 1 : 0;
        }
        // Strictly more is needed to replace the best, so of two equal lines the left or upper one
        // is kept.
        if (n > most) {
            most = n;
            best = c;
        }
    }
    return best;
}

}

class TestFigureLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void labelsCentredOnTheirTicks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("fontSize");
        QTest::addColumn<bool>("power");
        // The sizes are worked out from the layout itself, so these rows follow when the default
        // or the smallest size changes.
        const QSize standard = FigureLayout(fourCurves()).size();
        const QSize smallest = FigureLayout::smallestSize(fourCurves(), QSize(1, 1));
        QTest::newRow("default") << QSize() << 0.0 << false;
        QTest::newRow("twice the default") << standard * 2 << 0.0 << false;
        QTest::newRow("wide") << QSize(1600, 600) << 0.0 << false;
        QTest::newRow("tall") << QSize(700, 1300) << 0.0 << false;
        QTest::newRow("poster") << QSize(1600, 1300) << 0.0 << false;
        QTest::newRow("smallest accepted") << smallest << 0.0 << false;
        QTest::newRow("journal column, power ticks") << QSize(990, 800) << 24.0 << true;
        // This size is measured on the request before the test sets power ticks, so the test may
        // have to enlarge it.
        QTest::newRow("power ticks, small") << FigureLayout::smallestSize(fourCurves(), QSize(1, 1)) << 0.0 << true;
    }
    void labelsCentredOnTheirTicks()
    {
        // The layout says where each label and tick should be, and the image shows where the ink
        // is. Both must come from the same request, so every change to it is made before laidOut
        // is built.
        QFETCH(QSize, size);
        QFETCH(qreal, fontSize);
        QFETCH(bool, power);
        FigureRequest request = fourCurves();
        request.size = size;
        request.fontSize = fontSize;
        request.ticks = power ? FigureRequest::Ticks::Power : FigureRequest::Ticks::Decimal;
        const FigureLayout layout(request);
        if (power && size.isValid() && layout.failure()) {
            // Power labels take other widths: their own smallest size.
            request.size = FigureLayout::smallestSize(request, size);
        }
        const FigureLayout laidOut(request);
        // The message repeats the condition because the reason may be read only when there is a
        // failure.
        QVERIFY2(!laidOut.failure(), qPrintable(laidOut.failure() ? laidOut.failure()->what : QString()));
        const QImage image = drawn(request);
        QVERIFY(!image.isNull());
        // An invalid size asks for the default one, so there is no requested size to compare with.
        if (request.size.isValid())
            QCOMPARE(image.size(), request.size);
        const QRect plot = laidOut.plotRect().toRect();

        // Energy labels: ink columns in the band below the frame, down to the title.
        const QVector<FigureLayout::Label>& xs = laidOut.xLabels();
        QVERIFY(xs.size() >= 5);
        // Starts inside out, so the first label sets both limits. Each is then rounded outwards
        // with one pixel to spare, so that no glyph is cut.
        int bandTop = image.height(), bandBottom = 0;
        for (const FigureLayout::Label& l : xs) {
            bandTop = std::min(bandTop, int(std::floor(l.ink.top())) - 1);
            bandBottom = std::max(bandBottom, int(std::ceil(l.ink.bottom())) + 1);
        }
        // Were the frame's bottom line inside the band, every column under it would count as ink
        // and the labels would merge into one run.
        QVERIFY(bandTop > plot.bottom() + 1);
        QVector<bool> columns(image.width(), false);
        for (int x = 0; x < image.width(); ++x)
            for (int y = bandTop; y <= bandBottom && !columns[x]; ++y)
                columns[x] = ink(image.pixel(x, y));
        // Up to five blank columns between glyphs stay within one label. Labels with fewer than
        // six between them merge, and the count below fails.
        const auto xRuns = runs(columns, 6);
        QCOMPARE(xRuns.size(), xs.size()); // labels that ran together would be fewer
        for (int i = 0; i < xs.size(); ++i) {
            // A tick at either end is the frame's edge itself.
            const double at = laidOut.xOf(xs[i].value);
            // The right edge is taken from the unrounded rectangle, since QRect::right() is the
            // last column inside: a left of 80 and a width of 500 give 579 there, but 580 here.
            const bool edge = std::abs(at - plot.left()) < 1 || std::abs(at - laidOut.plotRect().right()) < 1;
            // At an edge the pixel just before the position stands for the line: 580.0 gives
            // column 579, whose middle is 579.5.
            const int grid = edge ? int(std::lround(at)) - 1 : gridLine(image, plot, at, true);
            QVERIFY2(grid >= 0, qPrintable(xs[i].text));
            // The last column is included, hence the added one: ink in columns 10 to 14 covers 10
            // to 15 and is centred at 12.5, the middle of column 12.
            const double centre = (xRuns[i].first + xRuns[i].second + 1) / 2.0;
            QVERIFY2(std::abs(centre - (grid + 0.5)) <= 1.0,
                qPrintable(QStringLiteral("%1%2 centred at %3, its grid line at %4")
                               .arg(xs[i].text, xs[i].exponent)
                               .arg(centre)
                               .arg(grid)));
        }

        // Kerma labels: ink rows in the band left of the frame, right of the title.
        const QVector<FigureLayout::Label>& ys = laidOut.yLabels();
        QVERIFY(ys.size() >= 4);
        int bandLeft = image.width(), bandRight = 0, bandLow = 0;
        for (const FigureLayout::Label& l : ys) {
            bandLeft = std::min(bandLeft, int(std::floor(l.ink.left())) - 1);
            bandRight = std::max(bandRight, int(std::ceil(l.ink.right())) + 1);
            bandLow = std::max(bandLow, int(std::ceil(l.ink.bottom())) + 1);
        }
        QVERIFY(bandRight < plot.left() - 1);
        // The row scan starts at the image's top and ends at bandLow. An energy label under the
        // frame's left corner can reach into these columns, so the scan must stop above it.
        QVERIFY(bandLow < bandTop); // above the energy labels
        QVector<bool> rows(image.height(), false);
        for (int y = 0; y <= bandLow; ++y)
            for (int x = bandLeft; x <= bandRight && !rows[y]; ++x)
                rows[y] = ink(image.pixel(x, y));
        // Rows need a smaller gap than columns: three blank rows already separate two labels.
        const auto yRuns = runs(rows, 3);
        QCOMPARE(yRuns.size(), ys.size());
        for (int i = 0; i < ys.size(); ++i) {
            // Rows run downwards, values upwards.
            const auto& run = yRuns[ys.size() - 1 - i];
            const double at = laidOut.yOf(ys[i].value);
            const bool edge = std::abs(at - plot.top()) < 1 || std::abs(at - laidOut.plotRect().bottom()) < 1;
            const int grid = edge ? int(std::lround(at)) - 1 : gridLine(image, plot, at, false);
            QVERIFY2(grid >= 0, qPrintable(ys[i].text));
            const double centre = (run.first + run.second + 1) / 2.0;
            QVERIFY2(std::abs(centre - (grid + 0.5)) <= 1.0,
                qPrintable(QStringLiteral("%1%2 centred at %3, its grid line at %4")
                               .arg(ys[i].text, ys[i].exponent)
                               .arg(centre)
                               .arg(grid)));
        }

        // No label's ink meets another's, nor the legend's rows.
        QVector<QRectF> inks;
        // The numbers in a failure message count through this list: energy labels first, then
        // kerma labels, then legend rows.
        for (const FigureLayout::Label& l : xs + ys)
            inks.append(l.ink);
        inks += laidOut.legendRows();
        for (int i = 0; i < inks.size(); ++i)
            for (int j = i + 1; j < inks.size(); ++j)
                QVERIFY2(!inks[i].intersects(inks[j]), qPrintable(QStringLiteral("%1 meets %2").arg(i).arg(j)));
        for (const QRectF& r : inks)
            QVERIFY(QRectF(QPointF(), QSizeF(image.size())).contains(r));
    }

    void tooSmallIsRefusedNamingASizeThatFits_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("legend");
        QTest::newRow("the issue's 400x330") << QSize(400, 330) << int(FigureRequest::Legend::Outside);
        QTest::newRow("the issue's 500x420") << QSize(500, 420) << int(FigureRequest::Legend::Outside);
        QTest::newRow("low") << QSize(1200, 150) << int(FigureRequest::Legend::Outside);
        QTest::newRow("legend inside a small area") << QSize(330, 260) << int(FigureRequest::Legend::Inside);
    }
    // Refusal has to be usable: the message names a size, that size is no smaller than the request
    // either way, and drawing at it succeeds.
    void tooSmallIsRefusedNamingASizeThatFits()
    {
        QFETCH(QSize, size);
        QFETCH(int, legend);
        FigureRequest request = fourCurves();
        request.size = size;
        request.legend = FigureRequest::Legend(legend);
        QByteArray bytes;
        const std::optional<FigureFailure> failure = renderFigure(request, &bytes);
        QVERIFY(failure);
        QVERIFY(failure->refused);
        // A refused figure must leave the caller's buffer untouched, not half written.
        QVERIFY(bytes.isEmpty());
        const QSize least = FigureLayout::smallestSize(request, size);
        QVERIFY2(failure->what.contains(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())),
            qPrintable(failure->what));
        QVERIFY(least.width() >= size.width() && least.height() >= size.height());
        request.size = least;
        // renderFigure returns a failure or nothing, so an empty result is the success.
        QVERIFY(!renderFigure(request, &bytes));
    }

    void ratioOfTwoLiesOnTheRowOfTwo_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("default") << QSize();
        QTest::newRow("wide") << QSize(1400, 500);
        QTest::newRow("tall") << QSize(700, 1100);
    }
    void ratioOfTwoLiesOnTheRowOfTwo()
    {
        QFETCH(QSize, size);
        // The other two tables are exact multiples of this one at the same energies, so their
        // ratios to it are 2 and 3 throughout and the curve under test should be level.
        const Fixture::Pairs base = Fixture::standardPairs(1.0e-18, 3.0);
        Fixture::Pairs twice = base, thrice = base;
        for (double& k : twice.kerma)
            k *= 2;
        for (double& k : thrice.kerma)
            k *= 3;
        FigureRequest request;
        // The first curve is the reference that ratioReference names by index, and the second is
        // the one measured. The third adds a value above 2, so that 2 is not the highest ratio
        // drawn.
        request.curves = { curveOf(QStringLiteral("Base"), 3, base), curveOf(QStringLiteral("Twice"), 0, twice),
            curveOf(QStringLiteral("Thrice"), 1, thrice) };
        request.styles = { 0, 0, 0 };
        request.ratioReference = 0;
        request.size = size;
        const FigureLayout layout(request);
        QVERIFY(!layout.failure());
        bool two = false;
        // Without a label at exactly 2 there need be no major grid line there, and the search
        // below would have nothing to find.
        for (const FigureLayout::Label& l : layout.yLabels())
            two = two || l.value == 2.0;
        QVERIFY(two);
        const QImage image = drawn(request);
        const QRect plot = layout.plotRect().toRect();
        const int gridRow = gridLine(image, plot, layout.yOf(2.0), false);
        QVERIFY(gridRow >= 0);
        const quint32 red = PaletteColor(request.curves[1].colorIndex);
        int checked = 0;
        // Every seventh column is sampled, a little inside the frame so that its lines are not
        // touched.
        for (int x = plot.left() + 5; x < plot.right() - 5; x += 7) {
            int first = -1, last = -1;
            for (int y = plot.top() + 2; y < plot.bottom() - 1; ++y) {
                if ((image.pixel(x, y) & 0xFFFFFF) == red) {
                    first = first < 0 ? y : first;
                    last = y;
                }
            }
            if (first < 0)
                continue; // before the table's first energy
            // A level curve takes at most three rows in a column. A wider spread means that it
            // slopes, or that something else of its colour was met.
            QVERIFY2(
                last - first <= 2, qPrintable(QStringLiteral("column %1: rows %2 to %3").arg(x).arg(first).arg(last)));
            // Rows 199 to 201 are centred at 200.5, which is the middle of grid row 200.
            QVERIFY2(std::abs((first + last + 1) / 2.0 - (gridRow + 0.5)) <= 1.0,
                qPrintable(QStringLiteral("column %1: rows %2 to %3, the row of 2 is %4")
                               .arg(x)
                               .arg(first)
                               .arg(last)
                               .arg(gridRow)));
            ++checked;
        }
        // Columns without the curve are skipped, so a curve that was never drawn would pass the
        // loop. More than 30 hits at a step of 7 mean that it spans at least 210 pixels.
        QVERIFY(checked > 30);
    }
};

FLUVANE_TEST_MAIN(TestFigureLayout)
#include "tst_figurelayout.moc"
