/*
 * Settles which of two interface languages a run uses and loads the translator for it. choose
 * ranks the option above the stored setting and falls back to Japanese, filling in problem only
 * when a stored value was rejected. install then turns the language into a resource path and a
 * translator, and hands a load failure back to the caller as text.
 */
#include "interfacelanguage.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>

namespace InterfaceLanguage {

namespace {

    // Matches exactly, so an option of "EN" is not accepted, while a stored " EN " is, because
    // choose trims and lower-cases it first.
    bool offered(const QString& language)
    {
        return language == QLatin1String(Japanese) || language == QLatin1String(English);
    }

}

Choice choose(const QString& option, const QSettings& settings)
{
    if (offered(option))
        return { option, QString() };
    const QVariant stored = settings.value(QLatin1String(SettingKey));
    if (!stored.isValid())
        return { QString::fromLatin1(Japanese), QString() };
    // An unquoted comma makes QSettings read a list: "en, ja" is two words.
    if (stored.typeId() == QMetaType::QStringList) {
        QStringList words;
        // Each word gets its own quotes, so the message shows where the value was split.
        for (const QString& word : stored.toStringList())
            words << u'"' + word + u'"';
        return { QString::fromLatin1(Japanese),
            QStringLiteral("setting %1 in %2 is a list (%3), not one word: en or ja; the windows are in Japanese")
                .arg(QLatin1String(SettingKey), settings.fileName(), words.join(QStringLiteral(", "))) };
    }
    const QString value = stored.toString().trimmed().toLower();
    if (offered(value))
        return { value, QString() };
    // Quotes the value as stored, not the trimmed lower-case form compared above, so the user can
    // recognise it in the file.
    return { QString::fromLatin1(Japanese),
        QStringLiteral("setting %1 in %2 is \"%3\", not en or ja; the windows are in Japanese")
            .arg(QLatin1String(SettingKey), settings.fileName(), stored.toString()) };
}

Choice choose(const QString& option) { return { offered(option) ? option : QString::fromLatin1(Japanese), QString() }; }

QString translationFile(const QString& language)
{
    if (language == QLatin1String(English))
        return QStringLiteral(":/i18n/fluvane_en.qm");
    return QString();
}

bool install(const QString& language, QString* error)
{
    const QString file = translationFile(language);
    if (file.isEmpty())
        return true;
    // Owned by the application, so it lives as long as the windows do.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(file)) {
        // Not installed yet, so it can go at once instead of staying with the application until
        // exit.
        delete translator;
        if (error)
            *error = QStringLiteral("the %1 texts (%2) are missing from this build; the windows are in Japanese")
                         .arg(language, file);
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}
