// Curves appended with what they share stored once, every value kept exact.
#include "curvesharing.h"

#include "testmain.h"

#include <QTest>

class TestCurveSharing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void equalPartsAreStoredOnce()
    {
        const auto curve = [](const char* path, double scale) {
            PlottedCurve c;
            c.path = QString::fromLatin1(path);
            c.name = c.path.left(c.path.size() - 4);
            c.title = c.name + QStringLiteral(" (a title line)");
            for (int i = 1; i <= TablePointCount; ++i) {
                c.energies.append(i * 0.5); // a fresh copy each time
                c.kermas.append(i * scale);
            }
            return c;
        };
        QVector<PlottedCurve> curves;
        appendSharingCurve(curves, curve("a.csv", 1.0));
        appendSharingCurve(curves, curve("b.csv", 2.0));
        appendSharingCurve(curves, curve("a.csv", 1.0));
        QCOMPARE(curves.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(curves[i].kermas.at(9), (i == 1 ? 2.0 : 1.0) * 10);
        // One energy grid for all; a's values and names once.
        QCOMPARE(curves[1].energies.constData(), curves[0].energies.constData());
        QCOMPARE(curves[2].energies.constData(), curves[0].energies.constData());
        QCOMPARE(curves[2].kermas.constData(), curves[0].kermas.constData());
        QVERIFY(curves[1].kermas.constData() != curves[0].kermas.constData());
        QCOMPARE(curves[2].path.constData(), curves[0].path.constData());
        QCOMPARE(curves[2].title.constData(), curves[0].title.constData());
        QVERIFY(curves[1].title.constData() != curves[0].title.constData());
        // A change to one curve leaves the others as they were.
        curves[2].kermas[0] = 7;
        QCOMPARE(curves[0].kermas.at(0), 1.0);
    }
};

FLUVANE_TEST_GUILESS_MAIN(TestCurveSharing)
#include "tst_curvesharing.moc"
