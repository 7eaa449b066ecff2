/*
 * Loads the SVG module on the first write and draws through the two C functions it exports.
 * write() gets them from module(), opens a generator on the caller's device, runs the paint
 * callback with a painter on it and closes it again. The outcome of the first load, good or bad,
 * serves every later call.
 */
#include "svgmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QLibrary>
#include <QPaintDevice>
#include <QPainter>

#ifndef FLUVANE_SVG_MODULE_NAME
#error "FLUVANE_SVG_MODULE_NAME is the module's file name, defined by the build"
#endif
#ifndef FLUVANE_SVG_MODULE_DIR
#error "FLUVANE_SVG_MODULE_DIR is the installed module's folder relative to the executable's, defined by the build"
#endif

namespace SvgModule {

namespace {

    using OpenFunction = QPaintDevice* (*)(QIODevice*, int, int, int, const QString*, const QString*);
    using CloseFunction = void (*)(QPaintDevice*);

    // Either both functions are set, or both are null and error says why.
    struct Module {
        OpenFunction open = nullptr;
        CloseFunction close = nullptr;
        QString error;
    };

    // applicationDirPath() needs an application object. Without one, the Linux link to the running
    // executable is resolved instead.
    QString executableFolder()
    {
        if (QCoreApplication::instance())
            return QCoreApplication::applicationDirPath();
        return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    }

    // Kept apart from module() so that asking isLoaded() does not itself load the library.
    bool loadedFlag = false;

    // Loaded once and kept to the end of the process.
    const Module& module()
    {
        // Destroying a QLibrary does not unload it: Qt's SVG library stays in use.
        static QLibrary library;
        static const Module loaded = [] {
            Module m;
            QStringList tried;
            for (const QString& path : candidates()) {
                if (!QFileInfo::exists(path)) {
                    tried << QDir::toNativeSeparators(path);
                    continue;
                }
                library.setFileName(path);
                m.open = reinterpret_cast<OpenFunction>(library.resolve("fluvaneSvgOpen"));
                m.close = reinterpret_cast<CloseFunction>(library.resolve("fluvaneSvgClose"));
                if (m.open && m.close) {
                    loadedFlag = true;
                    return m;
                }
                // A file that exists but cannot be used ends the search, so its own error is
                // reported and the next candidate is not tried.
                m.error = library.errorString();
                m.open = nullptr;
                m.close = nullptr;
                return m;
            }
            m.error
                = QStringLiteral("the SVG module was not found (looked for %1)").arg(tried.join(QStringLiteral(", ")));
            return m;
        }();
        return loaded;
    }

}

QStringList candidates()
{
    const QString name = QStringLiteral(FLUVANE_SVG_MODULE_NAME);
    const QDir folder(executableFolder());
    return { folder.filePath(name),
        QDir::cleanPath(folder.filePath(QStringLiteral(FLUVANE_SVG_MODULE_DIR) + u'/' + name)) };
}

bool isLoaded() { return loadedFlag; }

bool write(QIODevice& device, const QSize& size, int dpi, const QString& title, const QString& description,
    const std::function<void(QPainter&)>& paint, QString* error)
{
    // On failure error is written without a check, so it must not be null.
    const Module& m = module();
    if (!m.open) {
        *error = m.error;
        return false;
    }
    QPaintDevice* generator = m.open(&device, size.width(), size.height(), dpi, &title, &description);
    bool done = false;
    {
        QPainter painter;
        if (painter.begin(generator)) {
            paint(painter);
            done = painter.end();
        }
    }
    // The painter has gone out of scope by now; it must not outlive the device it paints on.
    m.close(generator);
    if (!done)
        *error = QStringLiteral("the SVG document could not be written");
    return done;
}

}
