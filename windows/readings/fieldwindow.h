// The neutron-field window (Ctrl+F, "中性子場で平均…"): every plotted curve's
// kerma factor averaged over a neutron field, its ratio to a reference curve
// and, for a computed table, its 1 sd; the field is a built-in spectrum form
// with its parameters or a spectrum file. A chart shows the spectrum per unit
// lethargy with the curves faintly behind it. Ctrl+C copies the table in full
// precision; Escape, Ctrl+W and "閉じる" close the window.
#pragma once

#include "fluence.h"
#include "fluencechart.h"
#include "fold.h"
#include "viewstate.h"

#include <QVector>
#include <QWidget>

#include <optional>

class ChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// One curve's average over the field, or why it has none.
struct FieldAverage {
    std::optional<FoldResult> result;
    QString problem; // in the interface language; empty when there is a result
};

class FieldWindow : public QWidget {
    Q_OBJECT
public:
    explicit FieldWindow(QWidget* parent = nullptr);

    // The curves to average; the reference stays the same curve while it is
    // still plotted, else becomes the first.
    void setCurves(const QVector<PlottedCurve>& curves);
    int reference() const { return m_reference; }
    void setReference(int curve);

    // A spectrum file; on failure the message (file, line, field) is shown,
    // returned in errorMessage when given, and the spectrum stays as it was.
    bool openSpectrumFile(const QString& path, QString* errorMessage = nullptr);
    void chooseSpectrumFile();
    const Spectrum& spectrum() const { return m_spectrum; }
    // Each plotted curve's average over the spectrum, in plot order.
    const QVector<FieldAverage>& averages() const { return m_results; }

    // Curve, average, ratio to the reference and 1 sd, tab-separated under a
    // header line; "" with no curve.
    QString copiedText() const;
    bool copyTable();

    QComboBox* formBox() const { return m_form; }
    QLineEdit* parameterEdit(int index) const { return m_parameterEdits[index]; }
    QPushButton* fileButton() const { return m_fileButton; }
    QComboBox* referenceBox() const { return m_referenceBox; }
    QTableWidget* table() const { return m_table; }
    QLabel* spectrumLabel() const { return m_spectrumLabel; }
    QLabel* problemLabel() const { return m_problem; }
    QLabel* noteLabel() const { return m_note; }
    ChartView* chart() const { return m_chart; }
    QPushButton* closeButton() const { return m_close; }
    const SpectrumChartLayout& chartLayout() const { return m_layout; }

    // The interface texts of the built-in forms, in the order of spectrumForms().
    static QString formTitle(SpectrumForm form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int MaxParameters = 2;
    void formChosen(int index);
    void showParameterFields();
    void parametersEdited();
    void setSpectrum(const Spectrum& spectrum);
    void showProblem(const QString& text);
    void refold();
    void fillTable();
    void redrawChart();
    QString spectrumText() const;
    std::optional<double> ratioOf(int curve) const;

    QVector<PlottedCurve> m_curves;
    QVector<std::optional<QVector<double>>> m_sd; // per curve: a computed table's relative sd
    QVector<FieldAverage> m_results;
    int m_reference = -1;
    Spectrum m_spectrum;
    QString m_spectrumFile; // the file of a group spectrum, as opened
    int m_lastForm = 0; // the built-in form last chosen, for a cancelled file dialog
    QString m_lastFolder;
    SpectrumChartLayout m_layout;

    QComboBox* m_form = nullptr;
    QLabel* m_parameterLabels[MaxParameters] {};
    QLineEdit* m_parameterEdits[MaxParameters] {};
    QPushButton* m_fileButton = nullptr;
    QLabel* m_spectrumLabel = nullptr;
    QLabel* m_problem = nullptr;
    QComboBox* m_referenceBox = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_note = nullptr;
    ChartView* m_chart = nullptr;
    QPushButton* m_close = nullptr;
};
