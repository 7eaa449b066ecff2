// The interface language: --lang over the setting over Japanese, the locale
// never counting; the compiled-in English translation, complete and in force
// once installed.
#include "interfacelanguage.h"

#include "testmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// Tests UTF-16 units, so one hit anywhere is enough: kana and CJK punctuation, ideographs, or
// full-width and half-width forms. Full-width punctuation counts as well, so an English text that
// keeps a "（" is reported as Japanese. An empty text gives false.
bool hasJapaneseScript(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

void removeTranslators()
{
    // findChildren returns its own list, so deleting the children inside the loop does not disturb
    // the iteration. Only translators with the application object as an ancestor are found.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

struct Message {
    QString context, source, translation;
};

// The messages of the translation file as written.
QVector<Message> readTranslationFile(const QString& path, QString* error)
{
    // The caller passes an empty string for the error. It is written only on failure, and that is
    // how success is told from failure.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return {};
    }
    QVector<Message> messages;
    QXmlStreamReader xml(&file);
    // A context's name element comes before its messages, so the last name read holds for each
    // source until the next one replaces it.
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            message = { context, xml.readElementText(), QString() };
        else if (xml.name() == QLatin1String("translation")) {
            // The message is stored only here, when its translation is reached; this relies on
            // source preceding translation within a message. An empty translation element is still
            // stored, with empty text, so the test can report it.
            message.translation = xml.readElementText();
            messages.append(message);
        }
    }
    // Ill-formed XML, a truncated file and a child element inside one of the three texts all end
    // here, the last because readElementText rejects nested elements by default. The messages read
    // so far are still returned, so check the error before using them.
    if (xml.hasError())
        *error = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
    return messages;
}

}

class TestInterfaceLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failed one.
    // Without it an installed English translator would stay in force for the tests that follow.
    void cleanup() { removeTranslators(); }
    void choose_data();
    void choose();
    void settingAsWritten_data();
    void settingAsWritten();
    void withoutSettings();
    void localeNeverChoosesEnglish();
    void japaneseInstallsNothing();
    void englishTranslatesEveryMessageOfTheFile();
};

void TestInterfaceLanguage::choose_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QVariant>("stored"); // invalid: no setting
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("problem");

    // A null string stands for a command line without --lang.
    const QString none;
    const QString ja = QStringLiteral("ja"), en = QStringLiteral("en");
    QTest::newRow("nothing: Japanese") << none << QVariant() << ja << false;
    QTest::newRow("--lang en") << en << QVariant() << en << false;
    QTest::newRow("--lang ja") << ja << QVariant() << ja << false;
    QTest::newRow("setting en") << none << QVariant(en) << en << false;
    QTest::newRow("setting ja") << none << QVariant(ja) << ja << false;
    QTest::newRow("setting in capitals, with blanks") << none << QVariant(QStringLiteral(" EN ")) << en << false;
    QTest::newRow("--lang ja over setting en") << ja << QVariant(en) << ja << false;
    QTest::newRow("--lang en over setting ja") << en << QVariant(ja) << en << false;
    // The option decides here, so the unusable setting is not even reported.
    QTest::newRow("--lang en over a bad setting") << en << QVariant(QStringLiteral("fr")) << en << false;
    QTest::newRow("setting not offered: Japanese, said") << none << QVariant(QStringLiteral("fr")) << ja << true;
    // A QVariant holding a null string is itself valid, so the key is written with an empty value.
    // That differs from the first row, where the key is absent and Japanese is chosen without a
    // message.
    QTest::newRow("setting empty: Japanese, said") << none << QVariant(QString()) << ja << true;
    QTest::newRow("setting a locale name: Japanese, said") << none << QVariant(QStringLiteral("en_US")) << ja << true;
}

void TestInterfaceLanguage::choose()
{
    QFETCH(QString, option);
    QFETCH(QVariant, stored);
    QFETCH(QString, language);
    QFETCH(bool, problem);
    QTemporaryDir dir;
    // The settings live in a file of their own, away from those of the person running the tests.
    // The directory is declared first, so it is removed only after the settings object has been
    // destroyed.
    QSettings settings(dir.filePath(QStringLiteral("fluvane.conf")), QSettings::IniFormat);
    if (stored.isValid())
        settings.setValue(QLatin1String(InterfaceLanguage::SettingKey), stored);

    const InterfaceLanguage::Choice choice = InterfaceLanguage::choose(option, settings);
    QCOMPARE(choice.language, language);
    QCOMPARE(!choice.problem.isEmpty(), problem);
    if (problem) {
        // The message names the setting, the file it is in and the value.
        QVERIFY2(choice.problem.contains(QLatin1String(InterfaceLanguage::SettingKey)), qPrintable(choice.problem));
        QVERIFY2(choice.problem.contains(settings.fileName()), qPrintable(choice.problem));
        // The value is expected in quotes, so for the empty setting the search is for two adjacent
        // quotes.
        QVERIFY2(choice.problem.contains(QLatin1Char('"') + stored.toString() + QLatin1Char('"')),
            qPrintable(choice.problem));
    }
    // Choosing writes nothing: --lang is for this run only.
    QCOMPARE(settings.contains(QLatin1String(InterfaceLanguage::SettingKey)), stored.isValid());
}

// The setting as a person writes it in the file: an unquoted comma makes
// QSettings read a list, which is named as one.
void TestInterfaceLanguage::settingAsWritten_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("said"); // in the problem; empty: none
    const QString none;
    QTest::newRow("en") << none << QByteArray("language=en") << QStringLiteral("en") << QString();
    QTest::newRow("a list") << none << QByteArray("language=en, ja") << QStringLiteral("ja")
                            << QStringLiteral("is a list (\"en\", \"ja\"), not one word: en or ja");
    QTest::newRow("a list without blanks")
        << none << QByteArray("language=en,ja") << QStringLiteral("ja") << QStringLiteral("is a list (\"en\", \"ja\")");
    // The quotes keep the comma inside one string, so the complaint shows a single value and does
    // not speak of a list.
    QTest::newRow("quoted, one value") << none << QByteArray("language=\"en, ja\"") << QStringLiteral("ja")
                                       << QStringLiteral("is \"en, ja\", not en or ja");
    QTest::newRow("--lang en over a list")
        << QStringLiteral("en") << QByteArray("language=en, ja") << QStringLiteral("en") << QString();
}

void TestInterfaceLanguage::settingAsWritten()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, line);
    QFETCH(QString, language);
    QFETCH(QString, said);
    QTemporaryDir dir;
    // The file is written as raw bytes because QSettings would quote a value with a comma itself,
    // and the list case could not arise.
    QFile file(dir.filePath(QStringLiteral("fluvane.conf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[interface]\n" + line + '\n');
    // Closing flushes the line to disk before QSettings opens the same path.
    file.close();
    const QSettings settings(file.fileName(), QSettings::IniFormat);
    const InterfaceLanguage::Choice choice = InterfaceLanguage::choose(option, settings);
    QCOMPARE(choice.language, language);
    // An empty expectation demands that there is no problem at all; otherwise the expected words
    // need only occur somewhere in the message.
    QVERIFY2(said.isEmpty() ? choice.problem.isEmpty() : choice.problem.contains(said), qPrintable(choice.problem));
    if (!said.isEmpty())
        QVERIFY2(choice.problem.contains(file.fileName()), qPrintable(choice.problem));
}

// A run that does not use its settings: --lang, else Japanese.
void TestInterfaceLanguage::withoutSettings()
{
    QCOMPARE(InterfaceLanguage::choose(QString()).language, QStringLiteral("ja"));
    QCOMPARE(InterfaceLanguage::choose(QStringLiteral("en")).language, QStringLiteral("en"));
    QCOMPARE(InterfaceLanguage::choose(QStringLiteral("ja")).language, QStringLiteral("ja"));
    QVERIFY(InterfaceLanguage::choose(QString()).problem.isEmpty());
}

void TestInterfaceLanguage::localeNeverChoosesEnglish()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("fluvane.conf")), QSettings::IniFormat);
    const QString language = InterfaceLanguage::choose(QString(), settings).language;
    // The default locale is restored before the comparison, because a failing QCOMPARE returns at
    // once and would leave the English locale to later tests.
    QLocale::setDefault(before);
    QCOMPARE(language, QStringLiteral("ja"));
}

void TestInterfaceLanguage::japaneseInstallsNothing()
{
    QVERIFY(InterfaceLanguage::install(QStringLiteral("ja")));
    // With no translator installed, translate() hands back its source text, which is what the next
    // check sees.
    QVERIFY(QCoreApplication::instance()->findChildren<QTranslator*>().isEmpty());
    QCOMPARE(QCoreApplication::translate("Form1", "終了"), QStringLiteral("終了"));
}

void TestInterfaceLanguage::englishTranslatesEveryMessageOfTheFile()
{
    QString error;
    const QVector<Message> messages
        = readTranslationFile(QStringLiteral(FLUVANE_SOURCE_DIR "/translations/fluvane_en.ts"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Guards against a loop that passes because it had next to nothing to check.
    QVERIFY(messages.size() > 40);

    QVERIFY2(InterfaceLanguage::install(QStringLiteral("en"), &error), qPrintable(error));
    for (const Message& m : messages) {
        const QString where = m.context + QStringLiteral(" \"") + m.source + QLatin1Char('"');
        QVERIFY2(hasJapaneseScript(m.source), qPrintable(where + QStringLiteral(": not a Japanese source text")));
        QVERIFY2(!m.translation.isEmpty() && !hasJapaneseScript(m.translation),
            qPrintable(where + QStringLiteral(": ") + m.translation));
        // What the program looks up (the UTF-8 text of its tables) finds the translation.
        const QByteArray context = m.context.toLatin1();
        const QByteArray source = m.source.toUtf8();
        // Looks the text up through the installed translator, so a compiled translation that lags
        // behind the file fails here.
        QCOMPARE(QCoreApplication::translate(context.constData(), source.constData()), m.translation);
        // Placeholders and line breaks survive translation.
        for (const QString& mark : { QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("\n") })
            QVERIFY2(m.source.count(mark) == m.translation.count(mark), qPrintable(where));
    }
}

// The tests use QCoreApplication::instance(), so an application object must exist before they run.
FLUVANE_TEST_GUILESS_MAIN(TestInterfaceLanguage)
#include "tst_interfacelanguage.moc"
