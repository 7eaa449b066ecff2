/*
 * Finds the windows module on disk, resolves its two entry points and forwards calls to them with
 * plain pointers as arguments. Both public functions go through entries(), so the first call pays
 * for the search and load, and later calls reuse its result, a failure included. The two pointers
 * are either both set or both null with an error text. Each caller reports that text in its own
 * way: a line on stderr with status 1, or a returned FigureFailure.
 */
#include "windowsmodule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <cstdio>

#ifndef FLUVANE_WINDOWS_MODULE_NAME
#error "FLUVANE_WINDOWS_MODULE_NAME is the module's file name, defined by the build"
#endif
#ifndef FLUVANE_WINDOWS_MODULE_DIR
#error "FLUVANE_WINDOWS_MODULE_DIR is the installed module's folder relative to the executable's, defined by the build"
#endif

namespace WindowsModule {

namespace {

    struct Entries {
        WindowsModuleEntry::RunViewer runViewer = nullptr;
        WindowsModuleEntry::RenderFigure renderFigure = nullptr;
        QString error;
    };

    // Loaded once and kept to the end of the process (no application object
    // exists yet, so the executable's folder comes from /proc).
    const Entries& entries()
    {
        static QLibrary library;
        static const Entries loaded = [] {
            Entries e;
            const QString name = QStringLiteral(FLUVANE_WINDOWS_MODULE_NAME);
            // canonicalPath() follows the link, so a start through a symlink still searches the
            // real executable's folder.
            const QDir folder(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
            const QStringList candidates { folder.filePath(name),
                QDir::cleanPath(folder.filePath(QStringLiteral(FLUVANE_WINDOWS_MODULE_DIR) + u'/' + name)) };
            QStringList tried;
            for (const QString& path : candidates) {
                if (!QFileInfo::exists(path)) {
                    tried << QDir::toNativeSeparators(path);
                    continue;
                }
                // The first candidate that exists decides: if it cannot be loaded, its error is
                // returned and the next path is not tried.
                library.setFileName(path);
                e.runViewer = reinterpret_cast<WindowsModuleEntry::RunViewer>(
                    library.resolve(WindowsModuleEntry::RunViewerName));
                e.renderFigure = reinterpret_cast<WindowsModuleEntry::RenderFigure>(
                    library.resolve(WindowsModuleEntry::RenderFigureName));
                // resolve() loads the library on demand, so a null pointer covers both a failed
                // load and a missing symbol.
                if (!e.runViewer || !e.renderFigure) {
                    e.error = library.errorString();
                    e.runViewer = nullptr;
                    e.renderFigure = nullptr;
                }
                return e;
            }
            e.error = QStringLiteral("the windows module was not found (looked for %1)")
                          .arg(tried.join(QStringLiteral(", ")));
            return e;
        }();
        return loaded;
    }

}

int runViewer(int& argc, char** argv, const CommandLine::ViewerOptions& options)
{
    const Entries& e = entries();
    if (!e.runViewer) {
        std::fprintf(stderr, "fluvane: %s\n", e.error.toLocal8Bit().constData());
        return 1;
    }
    // argc goes by address because QApplication keeps a reference to it and lowers it when it
    // removes its own options.
    return e.runViewer(&argc, argv, &options);
}

std::optional<FigureFailure> renderFigure(const FigureRequest& request, QByteArray* bytes)
{
    const Entries& e = entries();
    if (!e.renderFigure)
        return FigureFailure { e.error, false };
    FigureFailure failure;
    if (e.renderFigure(&request, bytes, &failure))
        return std::nullopt;
    return failure;
}

}
