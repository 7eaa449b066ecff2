// The SVG writer as a module of its own, loaded by svgmodule.cpp the first time
// a chart is saved as SVG: it is all that links Qt's SVG library, so the
// viewer's start-up never loads that library.
#include <QIODevice>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QSvgGenerator>

extern "C" {

// A generator writing to `device`: `size` in pixels at `dpi`, the same view
// box, the title and description as given (Qt writes them unescaped).
Q_DECL_EXPORT QPaintDevice* fluvaneSvgOpen(
    QIODevice* device, int width, int height, int dpi, const QString* title, const QString* description)
{
    auto* generator = new QSvgGenerator;
    generator->setOutputDevice(device);
    generator->setResolution(dpi);
    generator->setSize(QSize(width, height));
    generator->setViewBox(QRectF(0, 0, width, height));
    generator->setTitle(*title);
    generator->setDescription(*description);
    return generator;
}

// Deletes a generator made by fluvaneSvgOpen, once its painter has ended.
Q_DECL_EXPORT void fluvaneSvgClose(QPaintDevice* generator) { delete static_cast<QSvgGenerator*>(generator); }
}
