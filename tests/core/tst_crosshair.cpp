/*
 * Checks how the crosshair turns table slots into plot coordinates and a pointer's x back into the
 * nearest slot. searchX and pointY give a slot's logarithmic coordinates or nothing, and
 * nearestSlot searches those x values for a single-precision pointer x. The tests work on their
 * own copies of the fixture's loaded state, so a test may change energies without affecting the
 * next.
 */
#include "crosshair.h"
#include "tablefixture.h"
#include "testmain.h"

#include <QtTest>

#include <cmath>

class TestCrosshair : public QObject {
    Q_OBJECT

private:
    // Dereferences unchecked, so it may be used only for slots with a positive, finite energy.
    static double xs(const ViewState& s, int slot) { return *Crosshair::searchX(s, slot); }

    // A table whose slots 50 and 51 lie exactly as far, in double precision,
    // from a single-precision x between them; returns that x.
    static float makeTie(ViewState& state)
    {
        // Rounding to float moves mid off the true midpoint, so slot 51 has to be shifted to make
        // the distances equal again.
        const float mid = float((xs(state, 50) + xs(state, 51)) / 2);
        const double d = double(mid) - xs(state, 50);
        // Walk slot 51's energy by single steps until its search x is mid + d exactly.
        double e = std::exp(double(mid) + d - 18.421);
        for (int step = 0; step < 2000; ++step) {
            state.EnergyTable[51] = e;
            const double x = xs(state, 51);
            // Exact equality is meant here: a difference in the last bit would already decide the
            // search and leave no tie.
            if (x - double(mid) == d)
                return mid;
            e = std::nextafter(e, x < double(mid) + d ? INFINITY : 0.0);
        }
        return NAN;
    }

private Q_SLOTS:
    void searchXUsesItsOwnConstant()
    {
        const ViewState s = Fixture::loadedState();
        QCOMPARE(xs(s, 1), std::log(2.53e-8) + 18.421);
        // The constant is not quite 8 ln 10 = 18.42068, which would give 0.92822; the tolerance is
        // tight enough to tell the two apart.
        QVERIFY(std::fabs(xs(s, 1) - 0.92854) < 1e-5);
        QVERIFY(std::fabs(xs(s, 117) - 21.7883) < 1e-4);
        QCOMPARE(*Crosshair::pointY(s, 1), std::log(1.0e-17) - std::log(1.0e-20));
    }

    void failingSlots_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<double>("value");
        QTest::newRow("slot 0 is never written") << 0 << qQNaN();
        QTest::newRow("slot 118 is outside the table") << 118 << qQNaN();
        QTest::newRow("slot -1 is outside the table") << -1 << qQNaN();
        QTest::newRow("zero has no logarithm") << 5 << 0.0;
        QTest::newRow("negative has no logarithm") << 5 << -1.0;
        QTest::newRow("infinity is not finite") << 5 << qInf();
    }
    void failingSlots()
    {
        QFETCH(int, slot);
        QFETCH(double, value);
        ViewState s = Fixture::loadedState();
        // NaN means that the table is left as loaded. The rows with slots -1 and 118 rely on this,
        // as writing there would be out of bounds.
        if (!std::isnan(value)) {
            s.EnergyTable[size_t(slot)] = value;
            s.KermaTable[size_t(slot)] = value;
        }
        QVERIFY(!Crosshair::searchX(s, slot));
        QVERIFY(!Crosshair::pointY(s, slot));
    }

    void nearestSlot_data()
    {
        const ViewState s = Fixture::loadedState();
        QTest::addColumn<float>("pointerX");
        QTest::addColumn<int>("expected"); // 0: no slot
        // The first point is at 0.92854, so this x lies before it, and no slot is given although
        // slot 1 is very near.
        QTest::newRow("between the pointer limit and the first point") << 0.9282f << 0;
        QTest::newRow("exactly on the first point") << float(xs(s, 1)) << 1;
        QTest::newRow("on a point's single-rounded x") << float(xs(s, 60)) << 60;
        QTest::newRow("a little right of a point") << float(xs(s, 60) + 0.01) << 60;
        QTest::newRow("a little left of the next point") << float(xs(s, 61) - 0.01) << 61;
        QTest::newRow("at the upper pointer limit") << 21.788f << 117;
        QTest::newRow("past the last point") << float(xs(s, 117) + 0.01) << 0;
    }
    void nearestSlot()
    {
        QFETCH(float, pointerX);
        QFETCH(int, expected);
        const auto slot = Crosshair::nearestSlot(Fixture::loadedState(), pointerX);
        // Slot 0 is never written, so 0 is free to stand for no slot.
        QCOMPARE(slot.value_or(0), expected);
    }

    void tieGoesToTheRight()
    {
        ViewState s = Fixture::loadedState();
        const float mid = makeTie(s);
        QVERIFY2(!std::isnan(mid), "could not build an exact tie");
        QCOMPARE(std::fabs(double(mid) - xs(s, 50)), std::fabs(xs(s, 51) - double(mid)));
        // The search has to use the state makeTie changed, as the tie exists only there.
        QCOMPARE(Crosshair::nearestSlot(s, mid).value_or(0), 51);
    }

    void emptyTableHasNoSlot() { QVERIFY(!Crosshair::nearestSlot(ViewState {}, 5.0f)); }

    // A table read after a search is searched as read, in the same state or another.
    void searchFollowsTheTable()
    {
        ViewState s = Fixture::loadedState();
        const float at51 = float(xs(s, 51));
        QCOMPARE(Crosshair::nearestSlot(s, at51).value_or(0), 51);
        // Ten times the energy adds ln 10 = 2.3026 to x, so the old x of slot 51 now falls to a
        // lower slot.
        for (auto& energy : s.EnergyTable)
            energy = energy ? std::optional<double>(*energy * 10.0) : std::nullopt; // each x moves by ln 10
        QCOMPARE(Crosshair::nearestSlot(s, float(xs(s, 51))).value_or(0), 51);
        // value_or(51) makes an empty result fail too: a lower slot must really be found.
        QVERIFY(Crosshair::nearestSlot(s, at51).value_or(51) < 51);
        s.EnergyTable[30].reset(); // the search now stops at the empty slot
        QVERIFY(!Crosshair::nearestSlot(s, at51));
        // A fresh state gives 51 again, so nothing of the changed table is carried over.
        QCOMPARE(Crosshair::nearestSlot(Fixture::loadedState(), at51).value_or(0), 51);
    }
};

FLUVANE_TEST_GUILESS_MAIN(TestCrosshair)
#include "tst_crosshair.moc"
