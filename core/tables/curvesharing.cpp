#include "curvesharing.h"

namespace {

// The newest earlier copy equal to `value`, shared into it; the search stops
// at the first equal one (comparing a shared copy costs a pointer test).
template <typename T, typename Field> void share(const QVector<PlottedCurve>& curves, T& value, Field field)
{
    for (qsizetype i = curves.size(); i-- > 0;) {
        const T& earlier = curves[i].*field;
        if (earlier == value) {
            value = earlier;
            return;
        }
    }
}

}

void appendSharingCurve(QVector<PlottedCurve>& curves, PlottedCurve curve)
{
    share(curves, curve.energies, &PlottedCurve::energies);
    share(curves, curve.kermas, &PlottedCurve::kermas);
    share(curves, curve.path, &PlottedCurve::path);
    share(curves, curve.name, &PlottedCurve::name);
    share(curves, curve.title, &PlottedCurve::title);
    curves.append(std::move(curve));
}
