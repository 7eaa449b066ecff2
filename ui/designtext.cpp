#include "designtext.h"

#include <QCoreApplication>
#include <QWidget>

QString designText(const QWidget* within, const char* sourceUtf8)
{
    const QByteArray context = within->window()->objectName().toLatin1();
    return designText(context.constData(), sourceUtf8);
}

QString designText(const char* context, const char* sourceUtf8)
{
    // Without an installed translation this gives the source text itself.
    return QCoreApplication::translate(context, sourceUtf8);
}
