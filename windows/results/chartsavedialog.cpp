/*
 * Asks for the file to save to and settles its final name before the dialog may close. accept()
 * adds the suffix, refuses a name that is too long, asks about one that is taken, and only then
 * stores the target and calls the base class. A return without that call leaves the dialog open
 * for another name.
 */
#include "chartsavedialog.h"

#include "plaintext.h"
#include "savename.h"

#include <QDir>
#include <QFileInfo>

ChartSaveDialog::ChartSaveDialog(
    QWidget* parent, const QString& proposedPath, const QString& suffix, const QString& nameFilter)
    : QFileDialog(parent, QStringLiteral("グラフを保存"), proposedPath, nameFilter)
    , m_suffix(suffix)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setDefaultSuffix(suffix);
    // Its own question names the name as typed, and in markup: asked in accept().
    setOption(QFileDialog::DontConfirmOverwrite);
}

void ChartSaveDialog::accept()
{
    const QStringList files = selectedFiles();
    // A folder typed is opened by the dialog itself.
    if (files.isEmpty() || QFileInfo(files.constFirst()).isDir()) {
        QFileDialog::accept();
        return;
    }
    // The checks below use the name with its suffix, as that is the file written: a typed x.png
    // saved as PDF is looked up as x.png.pdf.
    const QString target = SaveName::withSuffix(files.constFirst(), m_suffix);
    const QString shown = QDir::toNativeSeparators(target);
    if (SaveName::nameTooLong(target)) {
        plainMessageBox(this, QMessageBox::Warning, QStringLiteral("Fluvane"),
            tr("%1\nこのファイル名は %2 バイトあります。ファイル名は %3 バイトまでです (日本語は 1 文字 3 バイト)。")
                .arg(shown)
                .arg(SaveName::bytes(QFileInfo(target).fileName()))
                .arg(SaveName::MaxFileNameBytes));
        return;
    }
    if (SaveName::isTaken(target)) {
        const QFileInfo info(target);
        const QString question = info.isSymLink() ? tr("%1 は既にあります (%2 へのリンク)。\n置き換えますか?")
                                                        .arg(shown, QDir::toNativeSeparators(info.symLinkTarget()))
                                                  : tr("%1 は既にあります。\n置き換えますか?").arg(shown);
        // No is the default button, so pressing Enter without reading does not replace the file.
        if (plainMessageBox(this, QMessageBox::Question, QStringLiteral("Fluvane"), question,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    // Set only once the checks have passed; until then targetPath() is empty.
    m_target = target;
    QFileDialog::accept();
}
