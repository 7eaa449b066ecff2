// SVG through Qt's generator, from a module loaded on first use: the viewer
// starts without Qt's SVG library, which only saving as SVG needs. The module
// is looked for beside the executable (the build tree) and in the installed
// library folder relative to it.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
class QPainter;

namespace SvgModule {

// Writes an SVG document of `size` pixels at `dpi` (its view box the same
// pixels) with what `paint` draws. False, with the reason in *error, when the
// module cannot be loaded or the document cannot be begun or ended.
bool write(QIODevice& device, const QSize& size, int dpi, const QString& title, const QString& description,
    const std::function<void(QPainter&)>& paint, QString* error);

// Where the module is looked for, in order.
QStringList candidates();
// Whether the module was loaded in this process.
bool isLoaded();

}
