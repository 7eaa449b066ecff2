// What the viewer remembers between runs: written by one settings object,
// read back by a new one over the same file, as the next run reads it.
#include "viewersettings.h"

#include "testmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestViewerSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void nothingRememberedAtFirst();
    void rememberedInTheFile();

private:
    QTemporaryDir m_config;
};

void TestViewerSettings::initTestCase()
{
    QVERIFY(m_config.isValid());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    QCoreApplication::setOrganizationName(QLatin1String(ViewerSettings::OrganizationName));
    QCoreApplication::setApplicationName(QLatin1String(ViewerSettings::ApplicationName));
}

void TestViewerSettings::nothingRememberedAtFirst()
{
    QCOMPARE(ViewerSettings::lastSaveFolder(), QString());
    QCOMPARE(ViewerSettings::distinguishByLineStyle(), false);
}

void TestViewerSettings::rememberedInTheFile()
{
    const QString folder = QStringLiteral("/tmp/図 and \"quotes\"");
    ViewerSettings::setLastSaveFolder(folder);
    ViewerSettings::setDistinguishByLineStyle(true);
    // Each call opens the settings anew, as a later run does; the file is in
    // the test's folder under the names main sets.
    QCOMPARE(ViewerSettings::lastSaveFolder(), folder);
    QCOMPARE(ViewerSettings::distinguishByLineStyle(), true);
    const QString file = m_config.filePath(QStringLiteral("fluvane/fluvane.conf"));
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QSettings reread(file, QSettings::NativeFormat);
    QCOMPARE(reread.value(QStringLiteral("chart/lastSaveFolder")).toString(), folder);
}

FLUVANE_TEST_GUILESS_MAIN(TestViewerSettings)
#include "tst_viewersettings.moc"
