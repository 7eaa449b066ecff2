// The dialog that asks where to save the chart. It settles, before it closes,
// the file really written: the name typed with the chosen format's suffix
// (x.png typed for a PDF writes x.png.pdf). A name longer than the file
// system takes is refused with the reason, and a file, folder or link of that
// name, even one that points nowhere, is asked about by that name.
#pragma once

#include <QFileDialog>
#include <QString>

class ChartSaveDialog : public QFileDialog {
    Q_OBJECT
public:
    // `suffix` without the dot; `nameFilter` as QFileDialog takes it.
    ChartSaveDialog(QWidget* parent, const QString& proposedPath, const QString& suffix, const QString& nameFilter);

    // The file to write, once the dialog was accepted.
    QString targetPath() const { return m_target; }

public Q_SLOTS:
    void accept() override;

private:
    QString m_suffix;
    QString m_target;
};
