#include "support/TestSupport.h"

#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace tavelor::test {

QString Fixture(const QString& relative) {
    return QStringLiteral(TAVELOR_FIXTURES_DIR "/") + relative;
}

ScratchDir::ScratchDir() : m_dir(QDir::tempPath() + QStringLiteral("/tavelor-test-XXXXXX")) {
    EXPECT_TRUE(m_dir.isValid());
}

IsolatedSettings::IsolatedSettings() {
    UseSettingsFolder(m_dir.path());
}

IsolatedSettings::~IsolatedSettings() {
    // Any later use without isolation would reach the user's settings: point
    // the store at a folder that is never read.
    UseSettingsFolder(QDir::tempPath() + QStringLiteral("/tavelor-test-settings-unused"));
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace tavelor::test
