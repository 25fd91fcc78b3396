#include "support/StartupFixtures.h"

#include "platform/Cp932.h"
#include "platform/Paths.h"
#include "store/CacheBuild.h"
#include "store/ExportFiles.h"
#include "store/FirstRun.h"
#include "store/RegInit.h"
#include "store/Store.h"
#include "store/Version.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tavelor::test {

QString SampleFolder() {
    return QStringLiteral(TAVELOR_SOURCE_DIR "/sample");
}

QString StandInScript() {
    return QStringLiteral(TAVELOR_SOURCE_DIR "/tools/kiri-standin/kiri-standin.sh");
}

void BuildSampleData(const QString& folder) {
    ResetStore();
    Store().DataPath = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    CacheBuildOptions options;
    options.exportFolder = SampleFolder();
    options.cacheFolder = Store().DataPath;
    options.copyExports = true;
    QString error;
    ASSERT_TRUE(ReadDataFirst(options, &error)) << error.toStdString();
    ASSERT_TRUE(WriteVersionFile(Store().DataPath, &error)) << error.toStdString();
    ResetStore();
}

int SampleBuildMarks() {
    static const int marks = [] {
        ScratchDir dir;
        ResetStore();
        Store().DataPath = dir.path() + QStringLiteral("/");
        CacheBuildOptions options;
        options.exportFolder = SampleFolder();
        options.cacheFolder = Store().DataPath;
        int n = 0;
        options.feedback.progress = [&] { ++n; };
        EXPECT_TRUE(ReadDataFirst(options));
        ResetStore();
        return n;
    }();
    return marks;
}

void WriteFixtureExports(const QString& folder, int version, bool bom,
                         const std::function<void(const QString&, QString&)>& edit) {
    for (const QString& table : KiriExportTables()) {
        QString relative = table;
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString stem = relative.mid(relative.lastIndexOf(QLatin1Char('/')) + 1);
        QString text = DecodeExportText(
            ReadBytes(SampleFolder() + QLatin1Char('/') + stem + QStringLiteral(".dat")));
        if (edit)
            edit(stem, text);
        QByteArray bytes;
        if (version == 10) {
            if (bom)
                bytes.append("\xFF\xFE", 2);
            for (QChar c : text) {
                bytes.append(static_cast<char>(c.unicode() & 0xFF));
                bytes.append(static_cast<char>(c.unicode() >> 8));
            }
            WriteBytes(folder + QLatin1Char('/') + relative + QStringLiteral(".k3x"), bytes);
        } else {
            WriteBytes(folder + QLatin1Char('/') + relative + QStringLiteral(".k3"),
                       cp932::encode(text));
        }
    }
}

KiriSide::KiriSide(const QString& root)
    : m_root(root)
    , m_drive("TAVELOR_DRIVE_C", root.toUtf8()) {
    QDir().mkpath(corpus());
}

QString KiriSide::installProgram(int index) {
    const QString path =
        MapWindowsPath(QString::fromUtf16(KiriPrograms()[static_cast<size_t>(index)].windowsPath));
    WriteBytes(path, ReadBytes(StandInScript()));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup);
    return path;
}

void KiriSide::createDatabase(const QString& extension) {
    WriteBytes(corpus() + QStringLiteral("/御書資料") + extension, "database");
}

QString KiriSide::corpus() const {
    return m_root + QStringLiteral("/K3/Data/Tavelor");
}

void StoreDefaultOptions() {
    CorpusStore& s = Store();
    for (const OptionKey& o : OptionKeys()) {
        const QString def = QString::fromUtf16(o.defaultValue);
        if (o.text)
            s.*o.text = def;
        else
            s.*o.number = def.toInt();
    }
}

} // namespace tavelor::test
