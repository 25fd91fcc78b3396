/*
 * Supplies the start's tests with their input: caches built from the sample, exports rewritten in
 * the outside program's two formats or spoiled on purpose, and a scratch drive holding that
 * program's files. The sample builds run in the one shared store and reset it, so they belong
 * before a test fills it. A KiriSide has to be alive while Windows paths are mapped to its root,
 * since it holds the variable that names the drive.
 */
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

// The list is built on the first call and kept, so the reference stays valid between calls. Each
// spoil function takes a file's bytes and returns new ones; the sample itself is not changed.
const std::vector<SpoiledExport>& SpoiledExports() {
    using namespace Qt::StringLiterals;
    static const std::vector<SpoiledExport> cases = {
        {"re-saved as UTF-8 without a byte-order mark", u"御書本文.dat"_s, u"ｼｽﾃﾑNo."_s,
         [](const QByteArray& b) { return DecodeExportText(b).toUtf8(); }},
        {"a stray first line", u"年表.dat"_s, u"年表No"_s,
         [](const QByteArray& b) { return cp932::encode(u"年表データ\r\n"_s) + b; }},
        {"re-saved as UTF-16 without a byte-order mark: NULs in the header", u"御書資料.dat"_s,
         u"ｼｽﾃﾑNo."_s,
         [](const QByteArray& b) {
             const QString text = DecodeExportText(b);
             // size() counts 16-bit units, hence the doubling. QByteArray copies the bytes, so the
             // result outlives text.
             return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
         }},
        {"the sutra outline without its 科文 column", u"法華経総科.dat"_s, u"科文"_s,
         [](const QByteArray& b) {
             QString text = DecodeExportText(b);
             // Only the column's name changes. The number of columns stays the same, so the rows
             // still fit the header.
             text.replace(u"\"品名\",\"印\",\"科文\""_s, u"\"品名\",\"印\",\"科目\""_s);
             return cp932::encode(text);
         }},
    };
    return cases;
}

QString StandInScript() {
    return QStringLiteral(TAVELOR_SOURCE_DIR "/tools/kiri-standin/kiri-standin.sh");
}

// The first line ends at the UTF-16LE line break, four bytes long, and body is the offset just
// after it. Whole blocks of rows are added until size is reached, so the file may end up larger by
// less than one block: with a first line of 10 bytes, 40 bytes of rows and a size of 100, it grows
// 10, 50, 90, 130.
void GrowCacheByItsRows(const QString& path, qsizetype size) {
    const QByteArray sound = ReadBytes(path);
    const qsizetype body = sound.indexOf(QByteArray("\r\0\n\0", 4)) + 4;
    const QByteArray rowsOnce = sound.mid(body);
    ASSERT_FALSE(rowsOnce.isEmpty()) << path.toStdString();
    QByteArray large = sound.left(body);
    large.reserve(size + rowsOnce.size());
    while (large.size() < size)
        large += rowsOnce;
    WriteBytes(path, large);
}

// DataPath gets its closing slash here, whether or not folder has one. A failed ASSERT returns at
// once, so the version file is written only after a build that succeeded.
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

// The build runs inside the initializer of a static, so later calls return the kept number and
// leave the store alone. The first call resets the store before and after building.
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

QStringList MissingKeyCorrectionMessages() {
    return {
        QStringLiteral("not found 27958、27954、28442、28450、25657"),
        QStringLiteral(
            u"年表№見つからない4945、7173、7174、7175、7176、7178、7179、1238、7180、7181"
            u"、7182、1224、926、1812、1813、1814、571、1002、1256、594、620、1093、537"
            u"、2940、2974、3149、3167、3185、518、7172、6896、7117、4661、7159、6877"
            u"、6893、6895、7073、644、511、2636、2725、2792、2793、2842、2843、3178"
            u"、3189、3200、4158、4186、4195、4220、4222、4307、4604、4653、4555、4726"
            u"、4727、4799、7157、4471、7145、6641、6654、6662、6663、6676、6678、6699"
            u"、6718、7165、6736、7168、7146、7154、7161、6417、6597、6682、6675、6566"
            u"、3159、5239、2551、2610、5439、5486、5648、5704、3235、3605、6036、6229"
            u"、6265、6926、6975、6725、6982、6985、6995、7000、1995、1996、2104、2305"
            u"、5317、5318、5337、2761、2835、5529、5558、5634、5635、5656、3389、3458"
            u"、5936、6011、6022、6060、3921、6238、6249、3998、6427、6507、6749、6776"
            u"、6817、6828、6837、1354"),
    };
}

// The sample keeps its files flat while the export tables may lie in a subfolder: the stem after
// the last slash finds the .dat file, and the whole relative path names the output. Any version
// but 10 takes the .k3 branch, where bom has no effect.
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
                // Low byte first, whatever the byte order of the machine: "A" (U+0041) becomes 41
                // 00.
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

// index must be a valid position in KiriPrograms(). The script's bytes are copied without its
// permissions, so the execute bits are set afterwards; without them the program could not be
// started.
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

// An option has a member pointer for text or one for a number, and the text pointer decides which
// is written. A numeric default is stored as text and converted; toInt gives 0 when it is not a
// number.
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
