#pragma once
// The fixture of the tests of damaged and changed memo caches: the rebuild's
// data folder (RebuildFixture.h) whose three memo caches hold one memo on
// every row, each naming its file and key, with their fingerprints; and the
// helpers that read and change a cache's lines.

#include "RebuildFixture.h"

#include "store/MemoTransfer.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace tavelor::test {

using namespace Qt::StringLiterals;

// One planted memo: its transfer file, its key (system or row number), its
// field and text.
struct Planted {
    QString file;
    TableId table;
    QString key;
    int field;
    int row; // row in the old cache
    QString text;
};

// The line of a cache (line 0: ColMax) that holds a field of a row.
inline int firstCachedLine(TableId id, int row, int field) {
    const TableDef& def = Def(id);
    const int perRow = def.fields - def.firstCachedField;
    return 1 + (row - def.firstCachedRow) * perRow + (field - def.firstCachedField);
}

// A cache's text (without its mark) and back.
inline QString cacheText(const QByteArray& bytes) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}
inline QByteArray cacheBytes(const QString& text) {
    return QByteArray("\xFF\xFE", 2) +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Where line n (from 0) of a text begins, and its length.
inline std::pair<qsizetype, qsizetype> lineSpan(const QString& text, int n) {
    qsizetype at = 0;
    for (int i = 0; i < n; ++i)
        at = text.indexOf(u"\r\n"_s, at) + 2;
    return {at, text.indexOf(u"\r\n"_s, at) - at};
}

// Where line n of a cache's text (line 0: ColMax) begins.
inline qsizetype lineAt(const QString& text, int n) {
    return lineSpan(text, n).first;
}

// The text of a cache without its mark, changed, and back to bytes.
inline QByteArray inText(const QByteArray& bytes, const std::function<void(QString&)>& change) {
    QString text = cacheText(bytes);
    change(text);
    return cacheBytes(text);
}

// Lines i and j of a cache's text exchanged (their texts: the line ends
// stay where they are, as when lines are exchanged in an editor).
inline void exchangeLines(QString& t, int i, int j) {
    const auto [a, n] = lineSpan(t, std::min(i, j));
    const auto [b, m] = lineSpan(t, std::max(i, j));
    const QString first = t.mid(a, n), second = t.mid(b, m);
    t.replace(b, m, first);
    t.replace(a, n, second);
}

// The planted memo of a file's row: its file and key in its text.
inline QString plantedMemo(const QString& file, const QString& key) {
    return u"%1の注記「%2」"_s.arg(file, key);
}

class PlantedMemoCaches : public Rebuild {
protected:
    void SetUp() override {
        Rebuild::SetUp();
        plant(onePerRow);
    }

    // One memo on every row of each memo table, the writings' alternating
    // between their two fields (field 48 on even rows).
    static QString onePerRow(const MemoFileDef& def, const Table& t, int row) {
        if (def.table == TableId::Dat && (row % 2 == 0) != (def.memoField == 48))
            return QString();
        return plantedMemo(QString::fromUtf16(def.name), MemoKeyOf(def, t, row));
    }

    // Every memo field emptied, then memoOf's text (when not empty) put into
    // each memo field of each row, and the three memo caches written with
    // their fingerprints. planted and rows tell what was written.
    void plant(const std::function<QString(const MemoFileDef&, const Table&, int row)>& memoOf) {
        ResetStore();
        CorpusStore& s = Store();
        s.DataPath = data();
        ASSERT_TRUE(ReadData(0));
        ASSERT_TRUE(ReadData(2));
        ASSERT_TRUE(ReadData(6));
        planted.clear();
        for (const MemoFileDef& def : MemoFiles()) {
            Table& t = s.table(def.table);
            for (int row = 1; row <= s.itemCount(def.table); ++row)
                t.set(def.memoField, row, QString());
        }
        for (const MemoFileDef& def : MemoFiles()) {
            Table& t = s.table(def.table);
            for (int row = 1; row <= s.itemCount(def.table); ++row) {
                const QString text = memoOf(def, t, row);
                if (text.isEmpty())
                    continue;
                t.set(def.memoField, row, text);
                planted.push_back({QString::fromUtf16(def.name), def.table, MemoKeyOf(def, t, row),
                                   def.memoField, row, text});
            }
        }
        for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat}) {
            ASSERT_TRUE(WriteCache(id));
            rows[id] = s.itemCount(id);
        }
        ResetStore();
    }

    QString cachePath(TableId id) const {
        return data() + QString::fromUtf16(Def(id).stem) + u".dax"_s;
    }
    // The stop after a declined rebuild that found the writings and the
    // documents caches damaged.
    QString declinedNamingWritingsAndDocuments() const {
        return u"データの作り直しを中止しました。データフォルダーは何も変更していません。"
               u"もう一度起動すると、もう一度尋ねます。"_s +
               cachePath(TableId::Dat) + u" と "_s + cachePath(TableId::SDat) +
               u" のメモをすべて引き継ぐには、"
               u"これらのファイルを元のファイルに戻してから起動し直してください。"_s;
    }
    int memoFieldOf(TableId id, int row) const {
        for (const Planted& p : planted) {
            if (p.table == id && p.row == row)
                return p.field;
        }
        return 0;
    }

    // After the start: every memo back is its own (memosBack), every memo
    // of the other tables is back, and a memo of table id is back where
    // keptRow(its row) says. The count of id's memos back.
    int expectBackWhere(TableId id, const std::function<bool(int row)>& keptRow) {
        const auto back = memosBack();
        int kept = 0;
        for (const Planted& p : planted) {
            const bool isBack = back.count({p.file, p.key}) > 0;
            if (p.table != id) {
                EXPECT_TRUE(isBack)
                    << "another file's memo " << p.file.toStdString() << " " << p.key.toStdString();
                continue;
            }
            kept += isBack ? 1 : 0;
            EXPECT_EQ(isBack, keptRow(p.row)) << "row " << p.row << " " << p.text.toStdString();
        }
        return kept;
    }

    // After the start: every memo of the new tables is a planted one, at its
    // own unit and field; the set of planted memos that came back, by
    // (file, key), and those kept in the orphans' file.
    std::set<std::pair<QString, QString>> memosBack() {
        std::set<std::pair<QString, QString>> back;
        const CorpusStore& s = Store();
        for (const MemoFileDef& def : MemoFiles()) {
            const Table& t = s.table(def.table);
            for (int row = 1; row <= s.itemCount(def.table); ++row) {
                const QString& memo = t(def.memoField, row);
                if (memo.isEmpty())
                    continue;
                const QString file = QString::fromUtf16(def.name);
                const QString key = MemoKeyOf(def, t, row);
                EXPECT_EQ(memo, plantedMemo(file, key))
                    << "a memo that is not this unit's own, " << file.toStdString() << " "
                    << key.toStdString();
                back.insert({file, key});
            }
        }
        const QString orphans = data() + u"memo-orphans.txt"_s;
        if (QFileInfo::exists(orphans)) {
            for (const QString& line : DecodeMemoFile(ReadBytes(orphans))) {
                const qsizetype comma = line.indexOf(u',');
                QString key, memo;
                EXPECT_TRUE(ParseMemoLine(line.mid(comma + 1), key, memo)) << line.toStdString();
                const QString file = line.left(comma);
                EXPECT_EQ(memo, plantedMemo(file, key))
                    << "an orphan that was never this memo: " << line.toStdString();
                back.insert({file, key});
            }
        }
        return back;
    }

    std::vector<Planted> planted;
    std::map<TableId, int> rows;
};

} // namespace tavelor::test
