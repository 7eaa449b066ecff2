// Answers the modal windows an action opens, as a user would: the save
// dialog gets a name typed into its file name field and Enter; each message
// box is read and answered in turn; a save dialog that stays open after its
// name was refused is cancelled.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <functional>

// What a label shows: its text, or what that text renders to where the label
// takes it as markup.
inline QString shownText(const QLabel* label)
{
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

struct SeenBox {
    QString text; // as shown
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class ModalDriver {
public:
    QString typed; // typed into the save dialog's name field
    QList<QMessageBox::StandardButton> answers; // for the boxes in turn; then Escape
    QList<SeenBox> boxes;
    int dialogsSeen = 0;
    QStringList dialogFilters; // the name filter of each dialog seen

    void run(const std::function<void()>& action)
    {
        QTimer ticker; // ticks inside the modal windows' own event loops
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [this] { tick(); });
        ticker.start();
        action();
    }

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_busy)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            boxes.append({ label ? shownText(label) : box->text(), box->icon() });
            const QMessageBox::StandardButton answer = answers.isEmpty() ? QMessageBox::NoButton : answers.takeFirst();
            QAbstractButton* button = answer != QMessageBox::NoButton ? box->button(answer) : nullptr;
            if (button)
                button->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (m_filled.contains(dialog)) {
                dialog->reject(); // still open after a refusal
                return;
            }
            m_filled.append(dialog);
            ++dialogsSeen;
            dialogFilters << dialog->selectedNameFilter();
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!edit) {
                dialog->reject();
                return;
            }
            edit->setText(typed);
            // Enter from outside this timer's slot, so that the boxes it opens
            // are answered by the next ticks.
            m_busy = dialog;
            QTimer::singleShot(0, dialog, [this, edit] {
                m_busy = nullptr;
                QTest::keyClick(edit, Qt::Key_Return);
            });
        }
    }

    QList<QFileDialog*> m_filled;
    QWidget* m_busy = nullptr;
};
