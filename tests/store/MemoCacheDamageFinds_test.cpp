// Damaged memo caches that longer runs of the random damages found (each
// seen going wrong before its mend): a memo that is the next field's value
// beside a line added before the row's orders, what follows a table's last
// row and when a file is called cut short, and a row no list of rows knows.

#include "MemoCacheStarts.h"

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

// A writings row whose second memo is the value of the field after it, and
// an empty line added before the row's edition orders (values that prove
// nothing of a row), the rest of the file a line further on: read a line
// off, the second memo field would hold the first memo and the field after
// the second memo. Without a fingerprint neither memo moves; the same file
// without the damage keeps both without a question.
TEST_F(MemoCacheProof, AMemoThatIsTheNextFieldsValueHidesNoAddedLine) {
    int chosen = 0;
    plant([&](const MemoFileDef& def, const Table& t, int row) {
        if (def.table != TableId::Dat)
            return onePerRow(def, t, row);
        if (!chosen && row >= 5 && row + 2 < Store().itemCount(TableId::Dat) &&
            !t(50, row).isEmpty())
            chosen = row;
        if (def.memoField == 49 && row == chosen) // a copy: the table's texts go with it
            return QString(t(50, row).constData(), t(50, row).size());
        return plantedMemo(QString::fromUtf16(def.name), MemoKeyOf(def, t, row));
    });
    ASSERT_GT(chosen, 0);
    ASSERT_TRUE(QFile::remove(printPath(TableId::Dat)));
    const QString path = cachePath(TableId::Dat);
    const Memos sound = plantedMemos();
    const auto original = FolderBytes(data());

    for (const bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "new version" : "normal start");
        restore(original);
        if (rebuild)
            newVersion();
        StartResult r = startAnswering({});
        ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
        EXPECT_EQ(display.questions, QStringList());
        EXPECT_EQ(storeMemos(), sound);

        restore(original);
        WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                       t.insert(lineSpan(t, firstCachedLine(TableId::Dat, chosen, 41)).first,
                                u"\r\n"_s);
                   }));
        if (rebuild)
            newVersion();
        r = startAnswering({true, true, true});
        ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
        ASSERT_EQ(display.questions.size(), 1);
        // Each memo kept is its own (the row's first memo not the second).
        const Memos back = storeMemos();
        for (const auto& [at, text] : back) {
            EXPECT_EQ(text.toStdString(), sound.at(at).toStdString())
                << at.first.toStdString() << " " << at.second.toStdString();
        }
        EXPECT_GT(back.size(), sound.size() / 2);
    }
}

// What follows a table's last row, and whether the question calls the file
// cut short: only a file that lost its end is.
TEST_F(MemoCacheProof, OnlyAFileThatLostItsEndIsCalledCutShort) {
    ASSERT_TRUE(QFile::remove(printPath(TableId::SDat)));
    const QString path = cachePath(TableId::SDat);
    const QByteArray sound = ReadBytes(path);
    const int last = rows[TableId::SDat];
    // Where a field of the last row begins in the file's bytes.
    const auto byteOf = [&](int field) {
        return 2 +
               2 * lineSpan(cacheText(sound), firstCachedLine(TableId::SDat, last, field)).first;
    };
    struct Case {
        const char* what;
        std::function<QByteArray()> damage;
        QString cause;
    };
    const QString cutShort = u"ファイルが途中で切れています"_s;
    const Case cases[] = {
        {"cut inside the last row", [&] { return sound.left(byteOf(6) + 3); }, cutShort},
        {"a byte lost in the last row",
         [&] {
             QByteArray b = sound;
             return b.remove(byteOf(4) + 1, 1);
         },
         u"ファイルの形式が正しくありません"_s},
        {"the last row's line ends zeroed",
         [&] {
             QByteArray b = sound;
             const qsizetype from = byteOf(4);
             return b.replace(from, b.size() - from - 6, QByteArray(b.size() - from - 6, '\0'));
         },
         u"ファイルの形式が正しくありません"_s},
        {"a line added at the end", [&] { return sound + QByteArray("0\0\r\0\n\0", 6); },
         u"ファイルの形式が正しくありません"_s},
    };
    const auto original = FolderBytes(data());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore(original);
        WriteBytes(path, c.damage());
        const StartResult r = startAnswering({true, true, true});
        ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
        ASSERT_EQ(display.questions.size(), 1);
        EXPECT_TRUE(display.questions[0].startsWith(cannotLoad(path, c.cause)))
            << display.questions[0].toStdString();
    }
}

// The documents cache's last row, of a unit the export no longer has, its
// key damaged: no list of rows knows it, so its memo is not kept, and the
// rebuild asks (it does not tell the user that every memo was kept).
TEST_F(MemoCacheProof, AnUnprovenRowThatNoListKnowsIsAskedAbout) {
    ASSERT_TRUE(QFile::remove(printPath(TableId::SDat)));
    const int last = rows[TableId::SDat];
    QString key;
    for (const Planted& p : planted) {
        if (p.table == TableId::SDat && p.row == last)
            key = p.key;
    }
    ASSERT_FALSE(key.isEmpty());
    const QString exportPath = data() + u"史料本文.dat"_s;
    QStringList lines = DecodeExportText(ReadBytes(exportPath)).split(u"\r\n"_s);
    const qsizetype before = lines.size();
    lines.removeIf([&](const QString& line) { return line.section(u',', 2, 2) == key; });
    ASSERT_EQ(lines.size(), before - 1);
    WriteBytes(exportPath, cp932::encode(lines.join(u"\r\n"_s)));
    const QString path = cachePath(TableId::SDat);
    WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                   const auto [at, n] = lineSpan(t, firstCachedLine(TableId::SDat, last, 2));
                   t.replace(at, n, u"x"_s);
               }));
    newVersion();
    const StartResult r = startAnswering({true, true, true});
    ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
    ASSERT_EQ(display.questions.size(), 1) << joined(display.messages).toStdString();
    EXPECT_TRUE(display.questions[0].startsWith(path + u" が壊れているため（"_s))
        << display.questions[0].toStdString();
    EXPECT_TRUE(display.questions[0].contains(u"読み取れた "_s +
                                              QString::number(memosOf(TableId::SDat) - 1) +
                                              u" 件のメモだけを引き継ぎます"_s))
        << display.questions[0].toStdString();
}
