// The values window: the user types energies in MeV and reads every plotted
// curve there, one row per energy and one column per curve, interpolated as
// the chart draws the curves; Ctrl+C copies the table in full precision.
// Escape, Ctrl+W and its "閉じる" button close it.
#pragma once

#include "curvereadout.h"
#include "energylist.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class ValuesWindow : public QWidget {
    Q_OBJECT
public:
    explicit ValuesWindow(QWidget* parent = nullptr);

    // The curves to read, with their stated sds (one per curve, or none);
    // the table is made again at the typed energies.
    void setCurves(const QVector<PlottedCurve>& curves, const CurveSds& sds = {});

    QPlainTextEdit* energyEdit() const { return m_edit; }
    QTableWidget* table() const { return m_table; }
    QLabel* problemLabel() const { return m_problem; }
    QPushButton* closeButton() const { return m_close; }

    // The table as copied, "" while it has no row.
    QString copiedText() const;
    bool copyTable();

    // Why a cell has no value, in the window's words.
    static QString noValueReason(const InterpolationError& error);
    // Why the typed text was refused, naming the place.
    static QString energyListProblem(const EnergyListError& error);
    // An energy as the window shows it: every digit, "1E-09" style.
    static QString energyText(double mev);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void energiesEdited();
    void fillTable();

    CurveSet m_curves;
    QVector<double> m_energies; // the last list that read whole
    CurveReadout::ValueTable m_values;
    QPlainTextEdit* m_edit = nullptr;
    QLabel* m_problem = nullptr;
    QTableWidget* m_table = nullptr;
    QPushButton* m_close = nullptr;
};
