// How a figure measures its texts, in logical pixels at 96 dpi from the start
// of the baseline: with the installed fonts, as a painter draws them, or with
// the design face's metrics carried with the program (Liberation Serif, which
// has Times New Roman's metrics), which needs no font database. A vector
// figure (SVG, PDF) is measured with the design face whenever it holds every
// character of the figure's texts: it is drawn unhinted at any scale, so the
// face's own metrics are the true ones, and an SVG is then made without
// starting the font system at all.
#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class FigureText {
public:
    virtual ~FigureText() = default;
    virtual qreal ascent() const = 0;
    virtual qreal descent() const = 0;
    qreal height() const { return ascent() + descent(); }
    virtual qreal lineSpacing() const = 0;
    virtual qreal advance(const QString& text) const = 0;
    // The box of the text's ink, y downwards.
    virtual QRectF ink(const QString& text) const = 0;
    // The text shortened with "…" at its end to `width`, or as it is when it fits.
    QString elided(const QString& text, qreal width) const;

    // The family whose metrics these are.
    virtual QString family() const = 0;

    // The design face at `points`, or the installed figure font.
    static std::unique_ptr<FigureText> designFace(qreal points);
    static std::unique_ptr<FigureText> installed(qreal points);
    // Whether the design face measures every character of `texts`: its own
    // characters, and the full-width Japanese ones (kana, kanji, full-width
    // forms) that the Japanese faces draw one em wide.
    static bool designFaceHolds(const QStringList& texts);
    // Whether the installed figure font has the design face's metrics (it is
    // Liberation Serif or Times New Roman itself).
    static bool designFaceDrawn();
    // Whether a text has Japanese in it (kana, kanji, full-width forms).
    static bool hasJapanese(const QString& text);
    // A text in runs of Japanese and of the rest, as the installed fonts set
    // them one after another (figureFont), each run in one face.
    struct Run {
        QString text;
        bool japanese = false;
    };
    static QVector<Run> runs(const QString& text);
};
