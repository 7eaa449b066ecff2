/*
 * Drives the main window with clicks, keys and menu events and checks what leaves it: image files,
 * clipboard text, menus and proposed file names. Saves go through the window's ResultActions or
 * straight through a ChartExporter, and the output is read back and compared with the figure's
 * layout, the fixture tables and the chart's pixels. plotTwo() needs the two files that
 * addTables() writes, and leaves Lung as the current table in blue. All tests share one process
 * and one settings folder, so a loaded library or a remembered switch carries over to the tests
 * that follow.
 */
#include "chartexport.h"
#include "chartunits.h"
#include "controls.h"
#include "figurelayout.h"
#include "linestyles.h"
#include "mainwindow.h"
#include "platformnotes.h"
#include "resultactions.h"
#include "svgmodule.h"
#include "tablefixture.h"
#include "testmain.h"
#include "unprivileged.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QSettings>
#include <QTransform>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>

// Taking results out of the main window: the chart saved as PNG, SVG and PDF,
// and the data list copied as text, driven through the real window.
class TestExport : public QObject {
    Q_OBJECT

private:
    // Both tables span the same kerma values in opposite directions: falling starts at 1.0e-17 ×
    // 10^3.5, about 3.16e-14, and comes down to 1e-17. Those two ends are the texts expected of
    // the first and last row once Lung is plotted.
    const Fixture::Pairs rising = Fixture::standardPairs(1.0e-17, 3.5);
    const Fixture::Pairs falling = Fixture::standardPairs(1.0e-17 * std::pow(10.0, 3.5), -3.5);

    // The row is scrolled into view before its rectangle is read, because a click outside the
    // viewport would hit no item. Clicks go to the viewport, the widget in which an item view
    // receives its mouse events. A failed QVERIFY leaves just this helper, not the calling test,
    // though the test is still marked as failed.
    static void clickRow(QListWidget* list, int row)
    {
        QListWidgetItem* item = list->item(row);
        QVERIFY(item);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    // The chart menu's entries in order, a separator as "".
    static QStringList menuTexts(const QMenu& menu)
    {
        QStringList texts;
        for (const QAction* a : menu.actions())
            texts << (a->isSeparator() ? QString() : a->text());
        return texts;
    }
    // Saving, then reading values, ratios and averages over a neutron field.
    static QStringList chartMenuTexts()
    {
        return { QStringLiteral("グラフを保存…"), QStringLiteral("線種で区別"), QString(),
            QStringLiteral("ポインタの値を表示"), QStringLiteral("1 sd の帯を表示"), QStringLiteral("値を読む…"),
            QStringLiteral("比を表示…"), QStringLiteral("中性子場で平均…") };
    }

    static ResultActions& actionsOf(Form1& form)
    {
        auto* actions = form.findChild<ResultActions*>();
        // A reference cannot carry a failed check back, so a missing one ends the run.
        if (!actions)
            qFatal("the main window has no ResultActions");
        return *actions;
    }

    void addTables(Fixture::DataFolders& folders)
    {
        QVERIFY(folders.add(QStringLiteral("Data-A/Muscle.csv"),
            Fixture::tableText(QStringLiteral("Muscle, skeletal"), QStringLiteral("1.05"), rising)));
        QVERIFY(folders.add(QStringLiteral("Data-A/Lung.csv"),
            Fixture::tableText(QStringLiteral("Lung"), QStringLiteral("0.26"), falling)));
    }

    // Muscle in red, then Lung in blue; File1 lists Lung (row 0) before Muscle (row 1).
    static void plotTwo(Form1& form)
    {
        // The order of clicks fixes everything that follows: the colour is switched between the
        // two plots, so the first curve stays red and the second is blue. Afterwards the list, the
        // table to copy and the crosshair belong to Lung, whose values are those of falling.
        clickRow(form.File1, 1);
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QTest::mouseClick(form.Option2, Qt::LeftButton);
        clickRow(form.File1, 0);
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(form.viewState().PlotCount, 2);
    }

    // Every entry of a folder, hidden ones included.
    static QStringList entries(const QString& folder)
    {
        // Hidden and system entries count too, so a temporary file left behind by a save would
        // show up when a test compares the folder's contents.
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // One drawn element with its style already resolved. Points are filled in for polylines alone,
    // and width stays empty for rectangles, so code that reads points has to look at the element's
    // name or the number of points first.
    struct SvgStroke {
        QString element;
        QString color; // stroke for lines, fill for rectangles
        QString width;
        QList<QPointF> points;
    };

    // An SVG transform attribute of the form Qt's generator writes, "matrix(a,b,c,d,e,f)".
    static QTransform svgTransform(const QString& attribute)
    {
        // An attribute that is missing, has another form or does not hold six numbers gives the
        // identity, so a group without a transform changes nothing. QTransform takes the six
        // values in SVG's own order: matrix(1,0,0,1,74,20) becomes a shift by 74 to the right and
        // 20 down.
        static const QRegularExpression matrix(QStringLiteral("^\\s*matrix\\(([^)]*)\\)\\s*$"));
        const QRegularExpressionMatch m = matrix.match(attribute);
        if (!m.hasMatch())
            return QTransform();
        const QStringList v = m.captured(1).split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
        if (v.size() != 6)
            return QTransform();
        return QTransform(
            v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(), v[5].toDouble());
    }

    // The drawn elements of an SVG in document order, each with the stroke or
    // fill it inherits.
    static QList<SvgStroke> svgStrokes(const QByteArray& svg, QString* error)
    {
        QList<SvgStroke> strokes;
        QXmlStreamReader xml(svg);
        // Attributes of the elements still open at the current place, outermost first. It is the
        // source of both inherited colours and transforms, so pushes and pops have to match the
        // document's nesting exactly.
        QList<QXmlStreamAttributes> stack;
        // The element's own attribute wins, then that of the nearest open ancestor, searched from
        // the end of the stack outwards. A polyline without a stroke inside a group with stroke
        // #ff0000 thus counts as red; an empty string means that nobody set it.
        const auto inherited = [&stack](const QXmlStreamAttributes& own, const QString& name) {
            if (own.hasAttribute(name))
                return own.value(name).toString();
            for (qsizetype i = stack.size() - 1; i >= 0; --i) {
                if (stack[i].hasAttribute(name))
                    return stack[i].value(name).toString();
            }
            return QString();
        };
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const QXmlStreamAttributes attributes = xml.attributes();
                const QString name = xml.name().toString();
                if (name == QStringLiteral("polyline")) {
                    SvgStroke stroke { name, inherited(attributes, QStringLiteral("stroke")),
                        inherited(attributes, QStringLiteral("stroke-width")), {} };
                    // Points in the figure's units: the groups' transforms applied.
                    QTransform transform;
                    // Goes from the innermost group outwards, since QTransform applies the left
                    // factor of a product first. With an inner scale of 2 and an outer shift of
                    // 10, x = 3 becomes 6 and then 16; the opposite order would give 26.
                    for (qsizetype i = stack.size() - 1; i >= 0; --i)
                        transform *= svgTransform(stack[i].value(QStringLiteral("transform")).toString());
                    const QStringList pairs = attributes.value(QStringLiteral("points"))
                                                  .toString()
                                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    for (const QString& pair : pairs) {
                        const QStringList xy = pair.split(QLatin1Char(','));
                        // A malformed pair becomes a point of NaNs instead of being dropped. The
                        // number of points stays right, so the curve is still found by its count,
                        // and the distance check then fails at that very point because no
                        // comparison with NaN holds.
                        stroke.points.append(xy.size() == 2 ? transform.map(QPointF(xy[0].toDouble(), xy[1].toDouble()))
                                                            : QPointF(qQNaN(), qQNaN()));
                    }
                    strokes.append(stroke);
                } else if (name == QStringLiteral("path")) {
                    strokes.append({ name, inherited(attributes, QStringLiteral("stroke")),
                        inherited(attributes, QStringLiteral("stroke-width")), {} });
                } else if (name == QStringLiteral("rect")) {
                    strokes.append({ name, inherited(attributes, QStringLiteral("fill")), QString(), {} });
                }
                // Pushed after the element itself was handled, so that the stack then held its
                // ancestors alone. The reader reports an end for self-closing elements as well,
                // which keeps the pops below in step.
                stack.append(attributes);
            } else if (token == QXmlStreamReader::EndElement) {
                stack.removeLast();
            }
        }
        // The reader also counts as being at its end after a syntax error, so the loop stops there
        // and the strokes read so far are returned. The error text is written in that case alone;
        // callers pass in an empty string and check it before they trust the list.
        if (xml.hasError())
            *error = xml.errorString();
        return strokes;
    }

    // The number of points tells a table's curve from other lines of the same colour: a curve has
    // TablePointCount points, while a legend sample or a crosshair line has 2.
    static QList<SvgStroke> strokesIn(const QList<SvgStroke>& all, const QString& color, qsizetype pointCount)
    {
        QList<SvgStroke> found;
        for (const SvgStroke& s : all) {
            if (s.element == QStringLiteral("polyline") && s.color == color && s.points.size() == pointCount)
                found.append(s);
        }
        return found;
    }

    // Position of the first match in document order, which in SVG is also the drawing order: a
    // larger index is painted on top. Gives -1 when there is no such polyline.
    static qsizetype indexOf(const QList<SvgStroke>& all, const QString& color, qsizetype pointCount)
    {
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i].element == QStringLiteral("polyline") && all[i].color == color
                && all[i].points.size() == pointCount)
                return i;
        }
        return -1;
    }

    // Goes the way the chart does: energy and kerma to chart units, rounded to single precision,
    // then to pixels of the chart's client area. The border is not included, so a caller sending
    // events to the widget has to add the top left corner of contentsRect().
    static QPointF clientPoint(const Form1& form, double energy, double kerma)
    {
        return ChartUnits::chartToDevice(ChartUnits::toSingle(ChartUnits::energyToX(energy)),
            ChartUnits::toSingle(ChartUnits::kermaToY(kerma)), QSizeF(form.Picture1->canvas().clientSize()));
    }

    // What the chart shows on the screen, border left out.
    static QImage onScreen(Form1& form)
    {
        return form.Picture1->grab(form.Picture1->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // A file that cannot be opened gives the same empty bytes as an empty file, so the checks on
    // its contents fail without a separate one for the opening.
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_settings; // the user's settings stay untouched

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        // Affects QSettings objects created from here on, so it has to happen before the first
        // window is built. The folder is a member and therefore lasts until the last test is over.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }

    // Runs first: the window's saves, SVG included, never load Qt's SVG
    // library (the SVG is written as text); the replayed chart loads it for
    // its first SVG.
    void svgLibraryLoadsOnlyToSaveSvg()
    {
        // The list of files mapped into this process shows the library whether it was linked or
        // loaded later. A list that cannot be read counts as not loaded, which would satisfy the
        // early checks, but the last check of the test expects true and catches it.
        const auto svgMapped = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Svg");
        };
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        plotTwo(form);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        ResultActions& actions = actionsOf(form);
        QVERIFY(actions.saveChart(out.filePath(QStringLiteral("a.png")), { ChartExporter::Format::Png, 2.0 }));
        QVERIFY(actions.saveChart(out.filePath(QStringLiteral("a.pdf")), { ChartExporter::Format::Pdf, 1.0 }));
        // Checked once before the SVG save and once after it, so that a failure tells whether PNG
        // and PDF or the SVG text brought the library in. Once loaded it could not serve as
        // evidence any more, which is why the replayed chart comes last.
        QVERIFY(!svgMapped());
        QVERIFY(!SvgModule::isLoaded());
        QVERIFY(actions.saveChart(out.filePath(QStringLiteral("a.svg")), { ChartExporter::Format::Svg, 1.0 }));
        QVERIFY(!SvgModule::isLoaded());
        QVERIFY(!svgMapped());
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(ChartExporter(*form.Picture1).writeSvg(buffer));
        QVERIFY(SvgModule::isLoaded());
        QVERIFY(svgMapped());
    }

    void svgHoldsEveryCurveInItsColour_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("included");
        QTest::newRow("crosshair hidden") << false << false;
        QTest::newRow("crosshair hidden, included") << false << true;
        QTest::newRow("crosshair shown, not included") << true << false;
        QTest::newRow("crosshair shown and included") << true << true;
    }
    void svgHoldsEveryCurveInItsColour()
    {
        QFETCH(bool, shown);
        QFETCH(bool, included);
        // The expected outcome for the four rows: including the crosshair has no effect while it
        // is hidden, and a visible one is left out unless asked for.
        const bool crosshair = shown && included;
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        plotTwo(form);
        if (shown)
            clickRow(form.List1, 40); // in the current colour, blue
        QCOMPARE(form.Line1().isVisible(), shown);

        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        ChartExporter exporter(*form.Picture1);
        // Legend and figure request come from the window's own actions, so this exporter lays the
        // figure out as a save from the menu would. The layout is asked for after both are set,
        // because the expected positions below are computed from it.
        exporter.setLegend(actionsOf(form).legend());
        exporter.setFigureRequest(actionsOf(form).figureRequest());
        exporter.setCrosshairIncluded(included);
        const FigureLayout figure = exporter.layout(FigureRequest::Format::Svg);
        QVERIFY(!figure.failure());
        QVERIFY2(exporter.writeSvg(buffer), qPrintable(chartErrorMessage(exporter.error())));
        QString error;
        const QList<SvgStroke> strokes = svgStrokes(buffer.data(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        const QString red = QStringLiteral("#ff0000"), blue = QStringLiteral("#0000ff");
        const QList<SvgStroke> redCurves = strokesIn(strokes, red, TablePointCount);
        const QList<SvgStroke> blueCurves = strokesIn(strokes, blue, TablePointCount);
        QCOMPARE(redCurves.size(), 1);
        QCOMPARE(blueCurves.size(), 1);
        QCOMPARE(redCurves[0].width, QStringLiteral("2"));
        // Each point where the figure's axes put it, in SVG units of a logical pixel.
        const auto at
            = [&figure](double energy, double kerma) { return QPointF(figure.xOf(energy), figure.yOf(kerma)); };
        // Compares all points of both curves by distance, with the index as the message on
        // failure. A hundredth of a pixel leaves room for the digits lost in writing the
        // coordinates as text, but not for a shifted axis.
        for (int i = 0; i < TablePointCount; ++i) {
            const QPointF r = at(rising.energy[size_t(i)], rising.kerma[size_t(i)]);
            const QPointF b = at(falling.energy[size_t(i)], falling.kerma[size_t(i)]);
            QVERIFY2(QLineF(redCurves[0].points[i], r).length() < 0.01, qPrintable(QString::number(i)));
            QVERIFY2(QLineF(blueCurves[0].points[i], b).length() < 0.01, qPrintable(QString::number(i)));
        }
        // In drawing order: the grid, minor lines lighter, then the red curve under the blue one.
        const qsizetype redAt = indexOf(strokes, red, TablePointCount);
        const qsizetype blueAt = indexOf(strokes, blue, TablePointCount);
        QVERIFY(redAt < blueAt);
        // Finds the first path of a colour, or -1. Both returns have to be qsizetype, as a lambda
        // without a stated return type must deduce the same one from each of them.
        const auto pathAt = [&strokes](const QString& color) {
            for (qsizetype i = 0; i < strokes.size(); ++i) {
                if (strokes[i].element == QStringLiteral("path") && strokes[i].color == color)
                    return i;
            }
            return qsizetype(-1);
        };
        QVERIFY(pathAt(QStringLiteral("#e1e1e1")) >= 0);
        QVERIFY(pathAt(QStringLiteral("#e1e1e1")) < pathAt(QStringLiteral("#b4b4b4")));
        QVERIFY(pathAt(QStringLiteral("#b4b4b4")) < redAt);

        // The crosshair lines, two 2-point blue lines over the chart, are drawn
        // right after the curves, and only when shown and asked for; the
        // legend's blue sample lies beside the chart.
        QList<SvgStroke> lines;
        qsizetype firstLineAt = -1;
        for (qsizetype i = 0; i < strokes.size(); ++i) {
            const SvgStroke& s = strokes[i];
            // Three conditions single out the crosshair: the current colour, two points, and a
            // start inside the plot area. The last one is what drops the legend's sample line,
            // which shares the other two.
            if (s.element == QStringLiteral("polyline") && s.color == blue && s.points.size() == 2
                && figure.plotRect().contains(s.points[0])) {
                lines.append(s);
                if (firstLineAt < 0)
                    firstLineAt = i;
            }
        }
        QCOMPARE(lines.size(), crosshair ? 2 : 0);
        if (crosshair) {
            QCOMPARE(firstLineAt, blueAt + 1);
            // At the point in the chart's single precision: a hundredth of a pixel.
            const QPointF point = at(falling.energy[40], falling.kerma[40]);
            QVERIFY(std::abs(lines[0].points[0].x() - point.x()) < 0.05); // vertical line at the point's x
            QVERIFY(std::abs(lines[1].points[0].y() - point.y()) < 0.05);
        }

        // The axis texts, the titles with quantity and unit in the interface's
        // language and the legend's names are there as text, in the design
        // face first, and the document is the figure's size in pixels.
        const QString text = QString::fromUtf8(buffer.data());
        // With the closing bracket of one tag before it and the opening bracket of the next behind
        // it, a label has to be the whole text of its element. Muscle would not be found in a
        // legend that read Muscle, skeletal.
        for (const char* label : { "1.0E-8", "1.0E+2", "1.0E-13", "1.0E-20", "中性子エネルギー (MeV)",
                 "カーマ係数 (Gy m²)", "Muscle", "Lung" })
            QVERIFY2(text.contains(QLatin1Char('>') + QString::fromUtf8(label) + QLatin1Char('<')), label);
        QVERIFY(text.contains(QStringLiteral("font-family=\"'Times New Roman', ")));
        const QSize size = figure.size();
        QVERIFY(text.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(size.width()).arg(size.height())));
    }

    void svgTitleIsEscaped()
    {
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        ChartExporter exporter(*form.Picture1);
        // Holds the characters XML gives a meaning to, and U+0001, which XML 1.0 does not allow
        // even in escaped form. The expected title below is therefore the same text without that
        // last character.
        const QString title = QStringLiteral("A&B <\"water\"> 'x'\x01");
        exporter.setTitle(title);
        QVERIFY(exporter.writeSvg(buffer));
        // Reading the document back with a parser leaves open how the characters were escaped. It
        // also proves that the file as a whole stays well formed, since a stray control character
        // would end in a parser error.
        QXmlStreamReader xml(buffer.data());
        QString seen;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("title"))
                seen = xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(seen, QStringLiteral("A&B <\"water\"> 'x'"));
    }

    void pdfHasOnePageOfTheChart()
    {
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        plotTwo(form);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString path = out.filePath(QStringLiteral("chart.pdf"));
        QString error;
        QVERIFY2(actionsOf(form).saveChart(path, { ChartExporter::Format::Pdf, 1.0 }, &error), qPrintable(error));
        QCOMPARE(entries(out.path()), QStringList { QStringLiteral("chart.pdf") });
        const QByteArray pdf = readAll(path);
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
        // The lookahead keeps out /Pages, the node of the page tree, which would otherwise be
        // counted along with the page itself. Blanks between the two names are optional in PDF.
        const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
        QCOMPARE(QString::fromLatin1(pdf).count(page), 1);
        QVERIFY(pdf.contains("/Count 1"));
        // A page of the figure's size on the screen (pixels at 96 DPI: 3/4 of a point each).
        const QRegularExpressionMatch box
            = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                  .match(QString::fromLatin1(pdf));
        QVERIFY(box.hasMatch());
        ChartExporter exporter(*form.Picture1);
        exporter.setFigureRequest(actionsOf(form).figureRequest());
        const QSizeF figure = exporter.layout(FigureRequest::Format::Pdf).size();
        // A point is 1/72 inch, so a figure 960 pixels wide gives a page of 960 × 72 / 96 = 720
        // points. Half a point of tolerance allows for a page size rounded to whole points.
        const double points = 72.0 / 96; // the figure's pixels are at 96 dpi
        QVERIFY(std::abs(box.captured(1).toDouble() - figure.width() * points) <= 0.5);
        QVERIFY(std::abs(box.captured(2).toDouble() - figure.height() * points) <= 0.5);
    }

    void pngAtScreenRatioIsTheScreen_data()
    {
        QTest::addColumn<int>("plots");
        QTest::addColumn<int>("crosshairRow");
        QTest::addColumn<bool>("included");
        QTest::newRow("empty chart") << 0 << -1 << false;
        QTest::newRow("two curves") << 2 << -1 << false;
        // A crosshair row of -1 means that no list row is clicked. Rows with a crosshair need
        // curves as well, since without a plot the list has no row to click.
        QTest::newRow("two curves, crosshair left out") << 2 << 100 << false;
        QTest::newRow("two curves, crosshair included") << 2 << 100 << true;
    }
    void pngAtScreenRatioIsTheScreen()
    {
        QFETCH(int, plots);
        QFETCH(int, crosshairRow);
        QFETCH(bool, included);
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        if (plots > 0)
            plotTwo(form);
        if (crosshairRow >= 0)
            clickRow(form.List1, crosshairRow);
        QCOMPARE(form.Line1().isVisible(), crosshairRow >= 0);

        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString path = out.filePath(QStringLiteral("chart.png"));
        QVERIFY(Fixture::writeFile(path, "an older file")); // replaced as a whole
        QString error;
        ResultActions& actions = actionsOf(form);
        actions.setCrosshairIncluded(included);
        QVERIFY2(actions.saveChart(path, { ChartExporter::Format::Png, 1.0 }, &error), qPrintable(error));
        QCOMPARE(entries(out.path()), QStringList { QStringLiteral("chart.png") });
        QImage saved;
        QVERIFY(saved.load(path, "PNG"));
        // The file may load in another pixel format than the exporter's image, and QImage treats
        // images of different formats as unequal, so both sides are brought to RGB32 first.
        saved = saved.convertToFormat(QImage::Format_RGB32);

        // The figure laid out from the chart's size, with the crosshair only
        // when shown and asked for; the chart on the screen as it was.
        ChartExporter exporter(*form.Picture1);
        exporter.setFigureRequest(actions.figureRequest());
        const FigureLayout figure = exporter.layout(FigureRequest::Format::Png);
        QCOMPARE(saved.size(), figure.size());
        QCOMPARE(figure.plotRect().size(), QSizeF(FigureLayout::DefaultPlotWidth, FigureLayout::DefaultPlotHeight));
        exporter.setCrosshairIncluded(included);
        QCOMPARE(saved, exporter.image(1.0).convertToFormat(QImage::Format_RGB32));
        exporter.setCrosshairIncluded(false);
        const QImage without = exporter.image(1.0).convertToFormat(QImage::Format_RGB32);
        exporter.setCrosshairIncluded(true);
        const QImage withCrosshair = exporter.image(1.0).convertToFormat(QImage::Format_RGB32);
        // The saved file equals the picture without a crosshair exactly when none was on the chart
        // or it was not asked for: for row 100 and false they are equal, for row 100 and true they
        // differ, and for row -1 they are equal again.
        QCOMPARE(saved == without, crosshairRow < 0 || !included);
        QCOMPARE(without == withCrosshair, crosshairRow < 0);
        if (crosshairRow >= 0) {
            // The crosshair's vertical line in its colour, through the data area.
            const QPointF top = figure.plotRect().topLeft() + QPointF(0, 5);
            // Line1 holds its place in chart units, the natural logarithm of the energy plus an
            // offset. Taking the offset off and the exponential gives the energy back, which is
            // what the figure's xOf() expects.
            const double x = std::exp(form.Line1().x1() - ChartUnits::EnergyOffset);
            const QRgb colour = rgbColor(form.Line1().color()).rgb();
            bool found = false;
            // One column to either side is looked at too, because int() cuts the fraction off
            // while the drawn line may be rounded to the next pixel.
            for (int dx = -1; dx <= 1; ++dx)
                found = found || withCrosshair.pixel(int(figure.xOf(x)) + dx, int(top.y())) == colour;
            QVERIFY(found);
        }
        const QImage canvas = form.Picture1->canvas().image().convertToFormat(QImage::Format_RGB32);
        if (crosshairRow < 0)
            QCOMPARE(onScreen(form), canvas);
    }

    // The menu's line-style switch: the screen and the legend follow it, Redraw
    // keeps the last curve's style, a new window starts as the last one left it,
    // and off gives back the chart's old pixels.
    void lineStyleSwitchIsRememberedAndReversible()
    {
        Fixture::DataFolders folders;
        addTables(folders);
        // Declared outside the block because they outlive the first window. That window is gone
        // before the second is built, so a switch still on there can have come from the stored
        // settings alone.
        QImage plain, styled;
        {
            ViewState state;
            Form1 form(state);
            plotTwo(form);
            plain = form.Picture1->canvas().image();
            const std::unique_ptr<QMenu> menu = actionsOf(form).createChartMenu();
            QAction* styles = menu->actions()[1];
            QVERIFY(!styles->isChecked());
            styles->trigger();
            QVERIFY(actionsOf(form).lineStylesShown());
            styled = form.Picture1->canvas().image();
            // Guards the comparisons that follow: if the switch changed nothing on the chart,
            // plain and styled would be the same image and the later checks would prove nothing.
            QVERIFY(styled != plain);
            const QVector<LegendEntry> legend = actionsOf(form).legend();
            QCOMPARE(legend.size(), 2);
            QCOMPARE(legend[0].style, LineStyles::Solid);
            QCOMPARE(legend[1].style, 1);
            QCOMPARE(legend[1].rgb, 0x0000FFu);
            QTest::mouseClick(form.Command4, Qt::LeftButton); // Redraw, same colour: the same dashes
            QCOMPARE(form.Picture1->canvas().image(), styled);
        }
        ViewState state;
        Form1 form(state);
        QVERIFY(actionsOf(form).lineStylesShown()); // remembered
        plotTwo(form);
        QCOMPARE(form.Picture1->canvas().image(), styled);
        // Besides bringing the old pixels back, this stores the switch as off. The settings folder
        // is shared, so windows in later tests, which expect the switch to be off at first, depend
        // on it.
        actionsOf(form).setLineStylesShown(false);
        QCOMPARE(form.Picture1->canvas().image(), plain);
        ViewState again;
        Form1 next(again);
        QVERIFY(!actionsOf(next).lineStylesShown());
    }

    void pngAtTwiceTheScreen()
    {
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        plotTwo(form);
        ChartExporter exporter(*form.Picture1);
        exporter.setLegend(actionsOf(form).legend());
        exporter.setFigureRequest(actionsOf(form).figureRequest());
        const QImage screen = exporter.image(form.Picture1->canvas().devicePixelRatio());
        const QImage twice = exporter.image(2 * form.Picture1->canvas().devicePixelRatio());
        QCOMPARE(twice.size(), screen.size() * 2);
        // The resolution doubles together with the pixel count, so the picture keeps its physical
        // size when it is placed in a document or printed.
        QCOMPARE(twice.dotsPerMeterX(), 2 * screen.dotsPerMeterX());
        // Drawn anew at the larger size: the curves keep their 2-pixel width on
        // the screen's scale, so the middle of a segment is in its colour.
        const FigureLayout figure = exporter.layout(FigureRequest::Format::Png);
        for (int i : { 10, 60, 110 }) {
            const QPointF a(figure.xOf(rising.energy[size_t(i)]), figure.yOf(rising.kerma[size_t(i)]));
            const QPointF b(figure.xOf(rising.energy[size_t(i) + 1]), figure.yOf(rising.kerma[size_t(i) + 1]));
            // The layout counts in logical pixels, so the middle of the segment has to be scaled
            // to image pixels: at a ratio of 2 the point (100.5, 40) becomes (201, 80). The mask
            // in the comparison then drops the alpha byte.
            const QPointF mid = (a + b) / 2 * twice.devicePixelRatio();
            QCOMPARE(twice.pixel(mid.toPoint()) & 0xFFFFFFu, 0xFF0000u);
        }
        // Ratios of zero, NaN and a size beyond what can be drawn are answered with a null image,
        // so callers have to test for isNull() before they use the result.
        QVERIFY(exporter.image(0).isNull());
        QVERIFY(exporter.image(qQNaN()).isNull());
        QVERIFY(exporter.image(1000).isNull());
    }

    void copiedTableHasTheFileValues()
    {
        // Values with more digits than the list shows; the copy must keep them all.
        Fixture::DataFolders folders;
        QByteArray text = "Water, liquid\r\n1.00\r\n";
        std::vector<double> energy, kerma;
        // Writes 116 pairs and leaves the last for the line added by hand. The factors keep both
        // columns rising: the energies end near 1.76, below the closing 19.999999999999996.
        // Seventeen significant digits are enough to give back any double exactly.
        for (int i = 0; i < TablePointCount - 1; ++i) {
            energy.push_back(2.53123456789012e-8 * std::pow(1.17, i));
            kerma.push_back(1.23456789012345e-17 * std::pow(1.07, i));
            text += QByteArray::number(energy.back(), 'g', 17) + ',' + QByteArray::number(kerma.back(), 'g', 17)
                + "\r\n";
        }
        // The last pair as a file may give it: 17 digits, of which the double keeps fewer.
        text += "19.999999999999996,3.1622776601683794E-14\r\n";
        energy.push_back(19.999999999999996);
        kerma.push_back(3.1622776601683794e-14);
        QVERIFY(folders.add(QStringLiteral("Data-B/Water.csv"), text));
        ViewState state;
        Form1 form(state);
        clickRow(form.File2, 0);
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(form.List1->item(0)->text(), QStringLiteral("  2.53E-08   1.23E-17"));

        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // decimal comma
        // The default locale belongs to the whole process. The guard puts it back even when a
        // failed check returns early, so that later tests do not run with a decimal comma.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        const QString copied = actionsOf(form).tableText();
        QVERIFY(copied.endsWith(QLatin1Char('\n')));
        const QStringList lines = copied.split(QLatin1Char('\n'));
        // The title, the column heads and 117 rows make 119 lines, each with a line end, so
        // splitting gives 120 parts of which the last is empty.
        QCOMPARE(lines.size(), 2 + TablePointCount + 1); // the last line end leaves an empty part
        QCOMPARE(lines[0], QStringLiteral("Water, liquid"));
        QCOMPARE(lines[1], QStringLiteral("Energy (MeV)\tKerma factor (Gy m²)"));
        QCOMPARE(lines[2], QStringLiteral("2.53123456789012e-08\t1.23456789012345e-17"));
        for (int r = 0; r < TablePointCount; ++r) {
            const QStringList fields = lines[2 + r].split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 2);
            // Read back as the same doubles the file gave.
            QCOMPARE(fields[0].toDouble(), *state.EnergyTable[size_t(r + 1)]);
            QCOMPARE(fields[1].toDouble(), *state.KermaTable[size_t(r + 1)]);
            QCOMPARE(std::strtod(fields[0].toLatin1().constData(), nullptr), energy[size_t(r)]);
            QCOMPARE(std::strtod(fields[1].toLatin1().constData(), nullptr), kerma[size_t(r)]);
        }
        QCOMPARE(form.List1->item(116)->text(), QStringLiteral("  2.00E+01   3.16E-14"));
        // The copy writes digits that read back to the same double and does not repeat the file's
        // text. The file's ...6794E-14 and the ...6796e-14 here name the same double, so the last
        // digit differs though no value was changed.
        QCOMPARE(lines[2 + TablePointCount - 1], QStringLiteral("19.999999999999996\t3.1622776601683796e-14"));
    }

    void ctrlCInTheListCopiesTheTable()
    {
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("before"));
        // Nothing to copy yet: the clipboard keeps what it had.
        QTest::keyClick(form.List1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("before"));

        plotTwo(form);
        clickRow(form.List1, 7);
        const float lineX = form.Line1().x1();
        QTest::keyClick(form.List1, Qt::Key_C, Qt::ControlModifier);
        const QString copied = clipboard->text();
        QCOMPARE(copied, actionsOf(form).tableText());
        // Lung was plotted last and is the table that gets copied, so the first row shows the high
        // end of the falling values. The line ends counted next are two for the heads and one for
        // each of the 117 rows.
        QVERIFY(copied.startsWith(QStringLiteral("Lung\nEnergy (MeV)\tKerma factor (Gy m²)\n2.53e-08\t3.16e-14\n")));
        QCOMPARE(copied.count(QLatin1Char('\n')), 2 + TablePointCount);
        // Copying leaves the selection and the crosshair where they were.
        QCOMPARE(form.List1->selectedIndex(), 7);
        QCOMPARE(form.Line1().x1(), lineX);
        // Other keys still move the selection, and the crosshair with it.
        QTest::keyClick(form.List1, Qt::Key_Down);
        QCOMPARE(form.List1->selectedIndex(), 8);
        // Energies rise from row to row, so one row further down means a crosshair further to the
        // right.
        QVERIFY(form.Line1().x1() > lineX);
    }

    void listMenuCopiesTableAndRow()
    {
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        ResultActions& actions = actionsOf(form);
        QCOMPARE(form.List1->contextMenuPolicy(), Qt::CustomContextMenu);
        {
            // The argument is the row under the pointer, with -1 for none, and the caller owns the
            // menu. With no table plotted both entries are off; with a table, the row entry still
            // needs a valid row.
            const std::unique_ptr<QMenu> menu = actions.createListMenu(-1);
            const QList<QAction*> items = menu->actions();
            QCOMPARE(items.size(), 2);
            QCOMPARE(items[0]->text(), QStringLiteral("表をコピー"));
            QCOMPARE(items[1]->text(), QStringLiteral("行をコピー"));
            QVERIFY(!items[0]->isEnabled()); // an empty list
            QVERIFY(!items[1]->isEnabled());
        }
        plotTwo(form);
        QClipboard* clipboard = QGuiApplication::clipboard();
        {
            const std::unique_ptr<QMenu> menu = actions.createListMenu(116);
            const QList<QAction*> items = menu->actions();
            QVERIFY(items[0]->isEnabled());
            QVERIFY(items[1]->isEnabled());
            items[1]->trigger();
            // Row 116 is the last one: the fixture's highest energy, 29, beside the low end of the
            // falling values. A copied row carries its own line end, as the rows of the whole
            // table do.
            QCOMPARE(clipboard->text(), QStringLiteral("29\t1e-17\n"));
            items[0]->trigger();
            QCOMPARE(clipboard->text(), actions.tableText());
        }
        {
            const std::unique_ptr<QMenu> menu = actions.createListMenu(-1);
            QVERIFY(menu->actions()[0]->isEnabled());
            QVERIFY(!menu->actions()[1]->isEnabled()); // no row to copy
        }
        QCOMPARE(actions.rowText(0), QStringLiteral("2.53e-08\t3.16e-14\n"));
        // One past the last index gives an empty text rather than an error, and so does any row
        // once the list has been cleared.
        QCOMPARE(actions.rowText(117), QString());
        // After Reset the list is empty and so is the table to copy, though the
        // tables still hold the last file.
        QTest::mouseClick(form.Command3, Qt::LeftButton);
        QCOMPARE(actions.tableText(), QString());
        QCOMPARE(actions.rowText(0), QString());
        QVERIFY(!actions.copyTable());
    }

    void rightClickInTheListOpensItsMenu()
    {
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        plotTwo(form);
        clickRow(form.List1, 3);
        const float lineX = form.Line1().x1();
        QWidget* viewport = form.List1->viewport();
        const QPoint at = form.List1->visualItemRect(form.List1->item(10)).center();
        const QPoint global = viewport->mapToGlobal(at);
        // The right button selects nothing: the selection and the crosshair stay on row 3.
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(at), QPointF(global), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        QMouseEvent release(
            QEvent::MouseButtonRelease, QPointF(at), QPointF(global), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &release);
        QCOMPARE(form.List1->selectedIndex(), 3);
        QCOMPARE(form.Line1().x1(), lineX);

        // A context menu request is an event of its own, which the platform normally sends after a
        // right click. Mouse events sent by hand do not bring it about, so it has to be sent
        // separately.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, global);
        PlatformNotes::expectPopupMenu();
        QCoreApplication::sendEvent(viewport, &request);
        // The menu is looked up after the event has returned, so it has to be opened without
        // blocking; a handler waiting in exec() would stop the test here. QPointer turns null once
        // the menu is deleted, which is checked at the end.
        QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[1]->text(), QStringLiteral("行をコピー"));
        items[1]->trigger(); // the row under the pointer, not the selected one
        QCOMPARE(QGuiApplication::clipboard()->text(), actionsOf(form).rowText(10));
        QCOMPARE(actionsOf(form).rowText(10), ResultText::row(state, 10) + QLatin1Char('\n'));
        menu->close();
        // Deletions asked for with deleteLater() wait for an event loop, and none is running here,
        // so they are carried out by hand. Without this line the menu would still exist and the
        // next check would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!menu); // menus do not pile up
        QCOMPARE(form.List1->selectedIndex(), 3);
    }

    void rightClickOnTheChartOpensTheSaveMenu()
    {
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        const QPoint at = form.Picture1->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, form.Picture1->mapToGlobal(at));
        PlatformNotes::expectPopupMenu();
        QCoreApplication::sendEvent(form.Picture1, &request);
        QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menuTexts(*menu), chartMenuTexts());
        QCOMPARE(menu->actions()[0]->text(), QStringLiteral("グラフを保存…"));
        // The formats sit in a submenu of the first entry, so a right click reaches them in two
        // steps. Picking entries by position relies on the order just compared with
        // chartMenuTexts().
        QCOMPARE(menu->actions()[0]->menu()->actions().size(), 6); // four formats, a separator, the crosshair
        QCOMPARE(menu->actions()[1]->text(), QStringLiteral("線種で区別"));
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!menu);
    }

    void chartMenuOffersTheFormats()
    {
        Fixture::DataFolders folders;
        ViewState state;
        Form1 form(state);
        QCOMPARE(form.Picture1->contextMenuPolicy(), Qt::CustomContextMenu);
        const std::unique_ptr<QMenu> menu = actionsOf(form).createChartMenu();
        QCOMPARE(menuTexts(*menu), chartMenuTexts());
        QAction* save = menu->actions()[0];
        QCOMPARE(save->text(), QStringLiteral("グラフを保存…"));
        QVERIFY(save->menu());
        QStringList texts;
        for (const QAction* a : save->menu()->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts,
            (QStringList { QStringLiteral("PNG 画像…"), QStringLiteral("PNG 画像（2 倍）…"),
                QStringLiteral("SVG 画像…"), QStringLiteral("PDF 文書…"), QStringLiteral("-"),
                QStringLiteral("照準線を含める") }));
        // Both switches are off at first and checkable.
        QAction* crosshair = save->menu()->actions().constLast();
        QVERIFY(crosshair->isCheckable());
        QVERIFY(!crosshair->isChecked());
        QAction* styles = menu->actions()[1];
        QCOMPARE(styles->text(), QStringLiteral("線種で区別"));
        QVERIFY(styles->isCheckable());
        QVERIFY(!styles->isChecked());
    }

    void pointerStillDrivesTheCrosshair()
    {
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        plotTwo(form);
        const QRect client = form.Picture1->contentsRect();
        // The kerma is fixed at 1e-16 because the row is expected to follow the energy, the
        // horizontal place, alone. The button argument stays NoButton, as for any move; buttons
        // held down during it are passed in the next argument.
        const auto move = [&](double energy, Qt::MouseButtons buttons) {
            const QPointF local = QPointF(client.topLeft()) + clientPoint(form, energy, 1e-16);
            QMouseEvent event(
                QEvent::MouseMove, local, form.Picture1->mapToGlobal(local), Qt::NoButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(form.Picture1, &event);
        };
        move(falling.energy[60], Qt::NoButton);
        QCOMPARE(form.List1->selectedIndex(), 60);
        QVERIFY(form.Line1().isVisible());
        // With the right button held, as before a context menu, as well.
        move(falling.energy[20], Qt::RightButton);
        QCOMPARE(form.List1->selectedIndex(), 20);
    }

    void defaultFileName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("fileName");
        const int png = int(ChartExporter::Format::Png), svg = int(ChartExporter::Format::Svg),
                  pdf = int(ChartExporter::Format::Pdf);
        QTest::newRow("no curve") << QStringList() << png << 1.0 << "chart.png";
        QTest::newRow("one curve, svg") << QStringList { QStringLiteral("Muscle") } << svg << 1.0 << "Muscle.svg";
        QTest::newRow("two curves, pdf") << QStringList { QStringLiteral("Muscle"), QStringLiteral("Lung") } << pdf
                                         << 1.0 << "Muscle_Lung.pdf";
        QTest::newRow("png at twice") << QStringList { QStringLiteral("Muscle") } << png << 2.0 << "Muscle@2x.png";
        // One underscore for each refused character, without merging neighbours: between c and d
        // stand seven of them, so seven underscores come out.
        QTest::newRow("refused characters")
            << QStringList { QStringLiteral("a/b:c*?\"<>|\\d") } << png << 1.0 << "a_b_c_______d.png";
        // Blanks and dots are taken off both ends while the blank inside stays, giving x y. In the
        // row below nothing is left after that, and the name falls back to the one used without
        // curves.
        QTest::newRow("blanks and dots at the ends")
            << QStringList { QStringLiteral(" .x y. ") } << png << 1.0 << "x y.png";
        QTest::newRow("only dots") << QStringList { QStringLiteral("..") } << png << 1.0 << "chart.png";
        QTest::newRow("japanese") << QStringList { QStringLiteral("筋肉"), QStringLiteral("肺") } << png << 1.0
                                  << "筋肉_肺.png";
        // Cut so that the whole name, suffix included, has at most 255 bytes.
        QTest::newRow("long name") << QStringList { QString(300, QLatin1Char('m')) } << svg << 1.0
                                   << QString(251, QLatin1Char('m')) + QStringLiteral(".svg");
        QTest::newRow("long name, png at twice") << QStringList { QString(300, QLatin1Char('m')) } << png << 2.0
                                                 << QString(248, QLatin1Char('m')) + QStringLiteral("@2x.png");
        // Each of these characters takes 3 bytes in UTF-8. The first name has 50 of them, 150
        // bytes, then comes the underscore, and 33 more take 99, which makes 250 and with .png
        // 254. A 34th would reach 257, so the cut falls between whole characters, one byte short
        // of the limit.
        QTest::newRow("long japanese names, cut in bytes")
            << QStringList { QStringLiteral("筋肉").repeated(25), QStringLiteral("肺").repeated(60) } << png << 1.0
            << QStringLiteral("筋肉").repeated(25) + QStringLiteral("_") + QStringLiteral("肺").repeated(33)
                + QStringLiteral(".png");
        // 251 bytes are left beside .pdf, so the cut drops the x and leaves 249 letters, a blank
        // and a dot. Those two are then at the end and go as well, which shows that the ends are
        // trimmed after cutting.
        QTest::newRow("cut before blanks and dots at the end")
            << QStringList { QString(249, QLatin1Char('m')) + QStringLiteral(" .x") } << pdf << 1.0
            << QString(249, QLatin1Char('m')) + QStringLiteral(".pdf");
    }
    void defaultFileName()
    {
        QFETCH(QStringList, names);
        QFETCH(int, format);
        QFETCH(double, scale);
        QFETCH(QString, fileName);
        QCOMPARE(defaultChartFileName(names, { ChartExporter::Format(format), scale }), fileName);
    }

    void proposedPathFollowsLegendAndLastFolder()
    {
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        ResultActions& actions = actionsOf(form);
        const ChartSaveChoice svg { ChartExporter::Format::Svg, 1.0 };
        QCOMPARE(QFileInfo(actions.proposedPath(svg)).fileName(), QStringLiteral("chart.svg"));
        plotTwo(form);
        // The same file plotted again is named once.
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(form.Label18->text(), QStringLiteral("Lung"));
        QCOMPARE(actions.curveNames(), (QStringList { QStringLiteral("Muscle"), QStringLiteral("Lung") }));
        QCOMPARE(QFileInfo(actions.proposedPath(svg)).fileName(), QStringLiteral("Muscle_Lung.svg"));

        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString before = actions.lastFolder();
        // The folder named here does not exist, so the save fails. The folder remembered before
        // has to survive that, or the next proposal would point to a place that cannot be written.
        QVERIFY(!actions.saveChart(out.filePath(QStringLiteral("missing/x.svg")), svg));
        QCOMPARE(actions.lastFolder(), before); // a failed save is not remembered
        QVERIFY(actions.saveChart(out.filePath(QStringLiteral("x.svg")), svg));
        QCOMPARE(actions.lastFolder(), QFileInfo(out.path()).absoluteFilePath());
        QCOMPARE(actions.proposedPath(svg), QDir(out.path()).filePath(QStringLiteral("Muscle_Lung.svg")));
    }

    void failedSaveLeavesNoFile_data()
    {
        QTest::addColumn<QString>("target"); // relative to a fresh folder
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("reason");
        const int png = int(ChartExporter::Format::Png), svg = int(ChartExporter::Format::Svg),
                  pdf = int(ChartExporter::Format::Pdf);
        QTest::newRow("missing folder, png") << "missing/chart.png" << png << 1.0 << "がありません";
        QTest::newRow("missing folder, svg") << "missing/chart.svg" << svg << 1.0 << "がありません";
        QTest::newRow("missing folder, pdf") << "missing/chart.pdf" << pdf << 1.0 << "がありません";
        QTest::newRow("folder is a file") << "file.txt/chart.svg" << svg << 1.0 << "フォルダではありません";
        QTest::newRow("target is a folder") << "sub" << pdf << 1.0 << "同じ名前のフォルダ";
        QTest::newRow("image too large") << "chart.png" << png << 1000.0 << "倍率 1000";
        QTest::newRow("read-only folder") << "locked/chart.png" << png << 1.0 << "書き込めません";
        QTest::newRow("read-only file") << "locked.png" << png << 1.0 << "書き込みが禁止";
        QTest::newRow("no name") << "" << png << 1.0 << "ファイル名がありません";
    }
    void failedSaveLeavesNoFile()
    {
        QFETCH(QString, target);
        QFETCH(int, format);
        QFETCH(double, ratio);
        QFETCH(QString, reason);
        // Permission bits bind every user but root: as root, these rows run as an unprivileged user.
        if (target == QStringLiteral("locked/chart.png") || target == QStringLiteral("locked.png"))
            FLUVANE_RUN_UNPRIVILEGED();
        Fixture::DataFolders folders;
        addTables(folders);
        ViewState state;
        Form1 form(state);
        plotTwo(form);

        QTemporaryDir out;
        QVERIFY(out.isValid());
        QDir dir(out.path());
        QVERIFY(Fixture::writeFile(dir.filePath(QStringLiteral("file.txt")), "text"));
        QVERIFY(dir.mkdir(QStringLiteral("sub")));
        QVERIFY(dir.mkdir(QStringLiteral("locked")));
        QVERIFY(Fixture::writeFile(dir.filePath(QStringLiteral("chart.png")), "an older file"));
        QVERIFY(Fixture::writeFile(dir.filePath(QStringLiteral("locked.png")), "a locked file"));
        // Reading and entering stay allowed, so listing() still works in the folder, but no file
        // can be created in it.
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
        QFile::setPermissions(dir.filePath(QStringLiteral("locked.png")), QFile::ReadOwner);
        // Declared after out and dir, the guard runs before either is destroyed, on skipped and
        // failed runs too. The write permission is thus back when the temporary folder gets
        // removed.
        const auto unlock = qScopeGuard([&dir] {
            QFile::setPermissions(
                dir.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(dir.filePath(QStringLiteral("locked.png")), QFile::ReadOwner | QFile::WriteOwner);
        });
        // A user other than root may hold the capability to write through them all the same.
        if (target == QStringLiteral("locked/chart.png")
            && QFileInfo(dir.filePath(QStringLiteral("locked"))).isWritable())
            QSKIP("this user may write into a read-only folder");
        if (target == QStringLiteral("locked.png") && QFileInfo(dir.filePath(target)).isWritable())
            QSKIP("this user may write a read-only file");

        // Looks one level down as well, so that a stray file in one of the subfolders is noticed.
        // Names inside a folder are listed with it in front, such as locked/chart.png.
        auto listing = [&dir] {
            QStringList all;
            for (const QString& entry : entries(dir.path())) {
                all << entry;
                if (QFileInfo(dir.filePath(entry)).isDir())
                    for (const QString& inner : entries(dir.filePath(entry)))
                        all << entry + QLatin1Char('/') + inner;
            }
            return all;
        };
        const QStringList before = listing();
        // An empty target has to stay an empty path, since filePath() would turn it into the path
        // of the folder itself and test another failure.
        const QString path = target.isEmpty() ? QString() : dir.filePath(target);
        ChartExporter exporter(*form.Picture1);
        QVERIFY(!exporter.save(path, ChartExporter::Format(format), ratio));
        const QString message = chartErrorMessage(exporter.error());
        QVERIFY2(message.contains(reason), qPrintable(message));
        // Without a name there is no path to mention, so this part is left out for that row.
        if (!path.isEmpty())
            QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message)); // says where
        QCOMPARE(listing(), before);
        // The listing compares names alone. For the row with the oversized image chart.png is the
        // target itself, so its old contents have to be checked too: a file opened for writing
        // before the failure would have been emptied.
        QCOMPARE(readAll(dir.filePath(QStringLiteral("chart.png"))), QByteArray("an older file"));
    }
};

// Tool windows, the pointer readout and message boxes throughout: the
// offscreen platform notes what it cannot do for each of them.
FLUVANE_TOLERATE_OFFSCREEN_PLATFORM_NOTES;
FLUVANE_TEST_MAIN(TestExport)
#include "tst_export.moc"
