// The values window: the user types energies in MeV and reads every plotted
// curve there, one row per energy and one column per curve, interpolated as
// the chart draws the curves; Ctrl+C copies the table in full precision.
// Escape, Ctrl+W and its "閉じる" button close it. The table's texts are made
// when the view or a screen reader asks for a cell, so that a list of a hundred
// thousand energies holds its values and no object per cell.
#pragma once

#include "curvereadout.h"
#include "energylist.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class ValueTableModel;

class ValuesWindow : public QWidget {
    Q_OBJECT
public:
    explicit ValuesWindow(QWidget* parent = nullptr);

    // The curves to read, with their stated sds (one per curve, or none);
    // the table is made again at the typed energies.
    void setCurves(const QVector<PlottedCurve>& curves, const CurveSds& sds = {});

    QPlainTextEdit* energyEdit() const { return m_edit; }
    QTableView* table() const { return m_table; }
    QLabel* problemLabel() const { return m_problem; }
    QPushButton* closeButton() const { return m_close; }

    // Writes the energies into the field, one a line, as if typed.
    void setEnergies(const QVector<double>& mev);

    // What the table shows: a cell's text and tooltip ("" where it has none),
    // a column's header; read through the view's model.
    QString cellText(int row, int column) const;
    QString cellToolTip(int row, int column) const;
    QString headerText(int column) const;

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
    QPlainTextEdit* m_edit = nullptr;
    QLabel* m_problem = nullptr;
    ValueTableModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QPushButton* m_close = nullptr;
};
