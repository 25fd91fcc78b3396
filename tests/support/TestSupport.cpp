/*
 * Helpers that change process-wide state save the old value on construction and restore it on
 * destruction: an environment variable, the file-size limit with its signal handler.
 * IsolatedSettings redirects the settings store at both ends of its life instead. WriteBytes and
 * CopyFolderFiles turn a failed open or copy into a test failure, while ReadBytes answers with no
 * bytes.
 */
#include "support/TestSupport.h"

#include "platform/Settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <sys/resource.h>

namespace tavelor::test {

// The variable is read once, at the first call, so changing it later has no effect in this
// process. Text that is no number gives 1, as does 0.5; 2.5 stays 2.5.
double TimeScale() {
    static const double scale = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("TAVELOR_TEST_TIME_SCALE").toDouble(&ok);
        return ok && value > 1 ? value : 1.0;
    }();
    return scale;
}

// Clamped because casting a double beyond int's range is undefined: 30000 at scale 2.5 gives
// 75000, a product past the maximum gives the maximum.
int Scaled(int ms) {
    const double scaled = ms * TimeScale();
    return scaled >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                     : static_cast<int>(scaled);
}

QString Fixture(const QString& relative) {
    return QStringLiteral(TAVELOR_FIXTURES_DIR "/") + relative;
}

ScratchDir::ScratchDir()
    : m_dir(QDir::tempPath() + QStringLiteral("/tavelor-test-XXXXXX")) {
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

struct FileSizeLimit::Saved {
    rlimit limit{};
    void (*handler)(int) = nullptr;
};

FileSizeLimit::FileSizeLimit(qint64 bytes)
    : m_saved(std::make_unique<Saved>()) {
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &m_saved->limit), 0);
    // Ignored before the limit drops, since the signal's default action ends the process instead
    // of letting the write fail.
    m_saved->handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_saved->limit;
    // Only the soft limit goes down; the hard one stays, so lift() can raise the soft one again
    // without privileges.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
    lift();
}

void FileSizeLimit::lift() {
    // An empty m_saved means already lifted, so the destructor changes nothing after an early
    // lift().
    if (!m_saved)
        return;
    setrlimit(RLIMIT_FSIZE, &m_saved->limit);
    std::signal(SIGXFSZ, m_saved->handler);
    m_saved.reset();
}

// The name's pointer is kept, not its text, so that text must outlive the object. m_had tells a
// variable set to nothing from one that was unset.
EnvVar::EnvVar(const char* name, const QByteArray& value)
    : m_name(name)
    , m_old(qgetenv(name))
    , m_had(qEnvironmentVariableIsSet(name)) {
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

EnvVar::~EnvVar() {
    if (m_had)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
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

void CopyFolderFiles(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        // QFile::copy does not overwrite, so a name already present in the target fails here and
        // ends the copying.
        ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            << name.toStdString();
    }
}

std::map<QString, QByteArray> FolderBytes(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = ReadBytes(path);
    }
    return files;
}

} // namespace tavelor::test
