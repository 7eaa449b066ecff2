// The design face's metrics carried with the program against the installed
// face they were taken from: the advances, ink and vertical metrics that lay
// out an SVG figure agree with what a painter measures; which texts the design
// face holds; and that an SVG laid out with it keeps its labels on their ticks.
#include "figurelayout.h"
#include "figuretext.h"
#include "linestyles.h"
#include "plotfigure.h"
#include "tablefixture.h"

#include "testmain.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

#include <cmath>

namespace {

constexpr qreal Points = 15.75; // the figures' own size

// Whether the figure font here is the face the metrics were taken from.
bool designFaceInstalled() { return FigureText::installed(Points)->family() == QLatin1String("Liberation Serif"); }

FigureRequest svgRequest(const QStringList& names, const QString& language)
{
    FigureRequest r;
    for (int i = 0; i < names.size(); ++i) {
        PlottedCurve c;
        c.name = names[i];
        c.colorIndex = LineStyles::defaultColourIndex(i);
        const Fixture::Pairs p = Fixture::standardPairs(1.0e-19 * std::pow(10.0, 0.5 * i), 4.0);
        c.energies = QVector<double>(p.energy.cbegin(), p.energy.cend());
        c.kermas = QVector<double>(p.kerma.cbegin(), p.kerma.cend());
        r.curves.append(c);
    }
    r.format = FigureRequest::Format::Svg;
    r.language = language;
    return r;
}

}

class TestFigureText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void agreesWithTheInstalledFace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("label"); // its ink places it
        for (const char* text : { "1.0E-8", "1.0E+2", "1.0E-20", "5.0E-13", "10", "\u22128", "2\u00D710", "0.75" })
            QTest::newRow(text) << QString::fromUtf8(text) << true;
        for (const char* text : { "Neutron energy (MeV)", "Kerma factor (Gy m\u00B2)", "Muscle", "Bone-cortical",
                 "AVATAR Wave Yo", "Water (reference = 1)" })
            QTest::newRow(text) << QString::fromUtf8(text) << false;
    }
    void agreesWithTheInstalledFace()
    {
        if (!designFaceInstalled())
            QSKIP("Liberation Serif is not the figure font here");
        QFETCH(QString, text);
        QFETCH(bool, label);
        const auto design = FigureText::designFace(Points);
        const auto installed = FigureText::installed(Points);
        QVERIFY2(std::abs(design->advance(text) - installed->advance(text)) < 0.5,
            qPrintable(
                QStringLiteral("advance %1 against %2").arg(design->advance(text)).arg(installed->advance(text))));
        if (!label)
            return;
        // The installed face's ink is whole pixels, each glyph's box rounded outwards.
        const QRectF a = design->ink(text), b = installed->ink(text);
        for (const auto& [mine, theirs] : { std::pair { a.left(), b.left() }, { a.right(), b.right() },
                 { a.top(), b.top() }, { a.bottom(), b.bottom() } })
            QVERIFY2(std::abs(mine - theirs) < 1.5,
                qPrintable(QStringLiteral("ink %1,%2 %3x%4 against %5,%6 %7x%8")
                               .arg(a.x())
                               .arg(a.y())
                               .arg(a.width())
                               .arg(a.height())
                               .arg(b.x())
                               .arg(b.y())
                               .arg(b.width())
                               .arg(b.height())));
    }

    void verticalMetricsAgree()
    {
        if (!designFaceInstalled())
            QSKIP("Liberation Serif is not the figure font here");
        const auto design = FigureText::designFace(Points);
        const auto installed = FigureText::installed(Points);
        QVERIFY(std::abs(design->ascent() - installed->ascent()) < 1.01);
        QVERIFY(std::abs(design->descent() - installed->descent()) < 1.01);
        QVERIFY(std::abs(design->lineSpacing() - installed->lineSpacing()) < 1.01);
    }

    void elidesToTheWidth()
    {
        const auto design = FigureText::designFace(Points);
        const QString name = QStringLiteral("A tissue-substitute material with a long name");
        QCOMPARE(design->elided(name, 10000), name);
        const QString shortened = design->elided(name, 150);
        QVERIFY(shortened.endsWith(QChar(0x2026)));
        QVERIFY(design->advance(shortened) <= 150);
        QVERIFY(design->advance(shortened + QLatin1Char('x')) > 150 - design->advance(QStringLiteral("x")) - 30);
    }

    // What the design face measures, and what falls to the installed fonts.
    void holds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("held");
        QTest::newRow("Latin") << QStringLiteral("Bone-cortical (ICRU)") << true;
        QTest::newRow("Japanese title") << FigureLayout::kermaTitle(QStringLiteral("ja")) << true;
        QTest::newRow("full-width digits") << QStringLiteral("筋肉１２") << true;
        QTest::newRow("Greek") << QStringLiteral("Ω-phantom") << true;
        QTest::newRow("Devanagari") << QStringLiteral("ऊतक") << false;
        QTest::newRow("outside the plane") << QStringLiteral("tissue \U0001F9EA") << false;
        QTest::newRow("half-width katakana") << QStringLiteral("ｶｰﾏ") << false;
    }
    void holds()
    {
        QFETCH(QString, text);
        QFETCH(bool, held);
        QCOMPARE(FigureText::designFaceHolds({ text }), held);
        QCOMPARE(
            FigureLayout::measuresWithDesignFace(svgRequest({ QStringLiteral("Water"), text }, QStringLiteral("ja"))),
            held);
    }

    // The vector formats, drawn unhinted at any scale, are measured with the
    // design face (a PDF where the installed face has its metrics); an image
    // with the fonts that draw its pixels.
    void vectorFiguresAreMeasuredWithTheDesignFace()
    {
        FigureRequest request = svgRequest({ QStringLiteral("Water") }, QStringLiteral("en"));
        QVERIFY(FigureLayout::measuresWithDesignFace(request));
        QCOMPARE(FigureLayout(request).textFamily(), QStringLiteral("Liberation Serif"));
        request.format = FigureRequest::Format::Pdf; // drawn with the installed fonts
        QCOMPARE(FigureLayout::measuresWithDesignFace(request), FigureText::designFaceDrawn());
        request.format = FigureRequest::Format::Png;
        QVERIFY(!FigureLayout::measuresWithDesignFace(request));
    }

    // A figure with Japanese titles is set in the design face and one
    // Japanese face, not in a face a script from the system's fallback order:
    // its PDF embeds those two.
    void japaneseTitlesAreSetInOneJapaneseFace()
    {
        if (!designFaceInstalled())
            QSKIP("Liberation Serif is not the figure font here");
        FigureRequest request = svgRequest({ QStringLiteral("Muscle") }, QStringLiteral("ja"));
        request.format = FigureRequest::Format::Pdf;
        QByteArray pdf;
        QVERIFY(!renderFigure(request, &pdf));
        QSet<QString> faces;
        QRegularExpressionMatchIterator it
            = QRegularExpression(QStringLiteral("/BaseFont\\s*/([^\\s/]+)")).globalMatch(QString::fromLatin1(pdf));
        while (it.hasNext())
            faces.insert(it.next().captured(1));
        QVERIFY2(faces.size() == 2, qPrintable(QStringList(faces.cbegin(), faces.cend()).join(QStringLiteral(", "))));
        QVERIFY(std::any_of(
            faces.cbegin(), faces.cend(), [](const QString& f) { return f.contains(QLatin1String("Liberation")); }));
    }

    // Laid out with the design face, an SVG keeps its labels centred on
    // their ticks, and its data area within two pixels of the painted
    // figure's (whose label ink is rounded out to whole pixels).
    void svgLayoutMatchesThePaintedOne()
    {
        if (!designFaceInstalled())
            QSKIP("Liberation Serif is not the figure font here");
        for (const QString& language : { QStringLiteral("en"), QStringLiteral("ja") }) {
            FigureRequest svg = svgRequest({ QStringLiteral("Muscle"), QStringLiteral("Bone-cortical") }, language);
            FigureRequest png = svg;
            png.format = FigureRequest::Format::Png;
            for (const QSize size : { QSize(), QSize(1600, 1300), QSize(700, 560) }) {
                svg.size = png.size = size;
                const FigureLayout a(svg), b(png);
                QVERIFY(!a.failure());
                QVERIFY(!b.failure());
                QCOMPARE(a.xLabels().size(), b.xLabels().size());
                QCOMPARE(a.yLabels().size(), b.yLabels().size());
                for (const auto& [mine, theirs] : { std::pair { a.plotRect().left(), b.plotRect().left() },
                         { a.plotRect().right(), b.plotRect().right() }, { a.plotRect().top(), b.plotRect().top() },
                         { a.plotRect().bottom(), b.plotRect().bottom() } })
                    QVERIFY2(std::abs(mine - theirs) <= 2,
                        qPrintable(QStringLiteral("%1 against %2").arg(mine).arg(theirs)));
                for (const FigureLayout::Label& l : a.xLabels())
                    QVERIFY(std::abs(l.ink.center().x() - a.xOf(l.value)) < 0.01);
            }
        }
    }
};

FLUVANE_TEST_MAIN(TestFigureText)
#include "tst_figuretext.moc"
