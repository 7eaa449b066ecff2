// Taking results out of the main window: the chart's context menu saves the
// chart as a figure (a PNG image, an SVG image or a PDF document, with the
// crosshair only when asked) and switches line styles for the curves; the data list's
// context menu and Ctrl+C copy its numbers as tab-separated text that a
// spreadsheet reads as the values of the file, not the rounded display.
// The actions are given the chart, the data list, the view state (the curve
// model and the table) and the listed table's title; they know no window.
#pragma once

#include "chartexport.h"
#include "resulttext.h"
#include "viewstate.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ChartView;
class ClickList;
class QAction;
class QMenu;
class QPoint;
class QWidget;

// A choice of the chart's save menu.
struct ChartSaveChoice {
    ChartExporter::Format format = ChartExporter::Format::Png;
    // PNG: image pixels to a pixel of the chart on the screen.
    qreal scale = 1.0;
};

// A failed save of the chart in words, naming the file and what failed.
QString chartErrorMessage(const ChartExporter::Error& error);

// The file name (without folder) proposed for the chart: the curve names joined
// by "_", with characters that file systems refuse replaced by "_", "@2x" for
// a PNG at twice the screen's pixels (and so on), and the format's suffix; cut
// to 255 bytes of UTF-8 in all, at a character boundary. "chart" when no curve
// is named.
QString defaultChartFileName(const QStringList& curveNames, const ChartSaveChoice& choice);

// What the actions work on. The chart and the list must outlive the actions.
struct ResultSources {
    ChartView* chart = nullptr; // what is saved
    ClickList* list = nullptr; // its rows are what is copied
    const ViewState* state = nullptr; // the table behind the list, and the curves on the chart
    std::function<QString()> tableTitle; // the title shown with the listed table
};

class ResultActions : public QObject {
    Q_OBJECT
public:
    // Adds the context menus of the chart and the list and Ctrl+C in the
    // list. A right click in the list opens its menu and selects no row.
    // Dialogs and menus open over `window`, which owns the actions.
    ResultActions(const ResultSources& sources, QWidget* window);

    // The data list's table and one of its rows as copied; "" while the list
    // is empty or for a row it does not have.
    QString tableText() const;
    QString rowText(int row) const;
    // Put the text on the clipboard; false, leaving it unchanged, when there is nothing to copy.
    bool copyTable();
    bool copyRow(int row);

    // The names of the curves on the chart, in plot order, each once.
    QStringList curveNames() const;
    // Every curve on the chart, in plot order, as a saved figure's legend names it.
    QVector<LegendEntry> legend() const;
    // The saved figure's curves, their line styles and its axis titles
    // language, laid out from the chart's size.
    FigureRequest figureRequest() const;
    // The language of the saved figures' axis titles: the interface's ("ja", "en").
    static QString figureLanguage();
    // Whether a saved figure shows the crosshair (where it is shown); off at first.
    void setCrosshairIncluded(bool included) { m_includeCrosshair = included; }
    // Curves after the first dashed, dotted ... on the chart and in every
    // figure; remembered between runs. Other charts of the curves (the ratio
    // window's) follow lineStylesShownChanged.
    bool lineStylesShown() const;
    void setLineStylesShown(bool shown);
    // The last folder saved to (at first the one remembered from an earlier
    // run, else the user's documents) and the proposed name.
    QString proposedPath(const ChartSaveChoice& choice) const;
    QString lastFolder() const { return m_lastFolder; }
    // Writes the chart without asking; on success the folder becomes the last
    // folder, on failure errorMessage says what failed and where.
    bool saveChart(const QString& path, const ChartSaveChoice& choice, QString* errorMessage = nullptr);
    // Asks for the file, then saves and shows any failure in a message box.
    void saveChartWithDialog(const ChartSaveChoice& choice);

    // The context menus, made anew for each request and deleted when they
    // close. The list menu's row copy takes `row` (-1: none).
    std::unique_ptr<QMenu> createChartMenu();
    // Entries of other features, added to the chart's menu after its own.
    void addChartActions(const QList<QAction*>& actions) { m_chartActions += actions; }
    std::unique_ptr<QMenu> createListMenu(int row);

    // Source texts of the menu entries, shown through tr().
    static constexpr const char* SaveMenuText = "グラフを保存…";
    static constexpr const char* CopyTableText = "表をコピー";
    static constexpr const char* CopyRowText = "行をコピー";
    static QString lineStylesText() { return tr("線種で区別"); }
    static QString includeCrosshairText() { return tr("照準線を含める"); }

Q_SIGNALS:
    void lineStylesShownChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showChartMenu(const QPoint& pos);
    void showListMenu(const QPoint& pos);

    ResultSources m_sources;
    QWidget* m_window;
    // What the event filter watches.
    QObject* m_listObject;
    QObject* m_listViewport;
    QString m_lastFolder;
    QList<QAction*> m_chartActions;
    bool m_includeCrosshair = false;
};
