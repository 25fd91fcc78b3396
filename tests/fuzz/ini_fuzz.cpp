// Fuzz target of the INI helper on "vovaz.ini": the input is the file.
//
// Promises checked:
//  - a read gives at most the longest value, in bytes of code page 932;
//  - a write succeeds, the key then reads back as written, writing it again
//    changes no byte, and no other key reads differently;
//  - after the bookmark file is completed at start, every bookmark group is
//    there.

#include "FuzzSupport.h"

#include "platform/Cp932.h"
#include "platform/Ini.h"
#include "platform/Settings.h"
#include "store/RegInit.h"
#include "store/Store.h"

#include <QList>
#include <QStringList>

using namespace tavelor;
using namespace tavelor::fuzz;

namespace {

struct Key {
    QString section;
    QString key;
};

// Keys the program reads, a few of another case or with blanks, and keys of
// no meaning.
const QList<Key>& keys() {
    static const QList<Key> list = {
        {QStringLiteral("BMark01"), QStringLiteral("Gk")},
        {QStringLiteral("BMark01"), QStringLiteral("T1")},
        {QStringLiteral("bmark02"), QStringLiteral("lpos")},
        {QStringLiteral("BMark10"), QStringLiteral("CSel")},
        {QStringLiteral("HMark01"), QStringLiteral("Lpos")},
        {QStringLiteral("HMark05"), QStringLiteral("T2")},
        {QStringLiteral("SMark01"), QStringLiteral("Lpos")},
        {QStringLiteral("SMark03"), QStringLiteral("Mpos")},
        {QStringLiteral(" 設定 "), QStringLiteral("文字")},
        {QStringLiteral("a"), QStringLiteral("b")},
    };
    return list;
}

// Values written: plain, Japanese, blanks inside, characters the profile
// rules treat specially.
const QStringList& values() {
    static const QStringList list = {
        QStringLiteral("12"),       QStringLiteral("立正安国論"), QStringLiteral("a b"),
        QStringLiteral("x=y;z[w]"), QStringLiteral("---"),        QString(),
        QStringLiteral("1\"2"),     QStringLiteral("ｶﾅ～－"),
    };
    return list;
}

constexpr char16_t kMissing[] = u"\u0001missing";

QList<QString> readAll(const QString& path) {
    QList<QString> read;
    for (const Key& k : keys())
        read.append(GetIni(path, k.section, k.key, QString::fromUtf16(kMissing)));
    return read;
}

void setUp() {
    static const bool done = [] {
        UseSettingsFolder(ScratchPath(QStringLiteral("settings/x")));
        return true;
    }();
    (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    const QString path = ScratchPath(QStringLiteral("vovaz.ini"));
    WriteFile(path, InputBytes(data, size));

    const QList<QString> before = readAll(path);
    for (const QString& v : before)
        FUZZ_CHECK(cp932::encode(v).size() <= kIniValueMaxBytes, v);

    // One write.
    const qsizetype which = static_cast<qsizetype>(size % keys().size());
    const Key& key = keys()[which];
    const QString value = values()[static_cast<qsizetype>(size / 7 % values().size())];
    FUZZ_CHECK(PutIni(path, key.section, key.key, value), path);
    const QByteArray written = ReadFile(path);
    const QList<QString> after = readAll(path);
    for (qsizetype i = 0; i < keys().size(); ++i) {
        if (i == which)
            FUZZ_CHECK(after[i] == value, after[i]);
        else
            FUZZ_CHECK(after[i] == before[i], keys()[i].section + QLatin1Char('/') + keys()[i].key);
    }
    FUZZ_CHECK(PutIni(path, key.section, key.key, value), path);
    FUZZ_CHECK(ReadFile(path) == written, QStringLiteral("a second write changed the file"));

    // The bookmark groups at start.
    ResetStore();
    CorpusStore& s = Store();
    s.DataPath = ScratchFolder() + QLatin1Char('/');
    RegInit();
    FUZZ_CHECK(s.IniPath == path, s.IniPath);
    for (const BookmarkStem& b : BookmarkStems()) {
        const QString stem = QString::fromUtf16(b.stem);
        const QString probe = GetIni(path, BookmarkSection(stem, 1), QString::fromUtf16(b.probeKey),
                                     QString::fromUtf16(kMissing));
        FUZZ_CHECK(probe != QString::fromUtf16(kMissing), stem);
    }
    return 0;
}
