// Two lines of a memo cache exchanged (a memo line with a value line, with
// the key line or with another memo line; of one row or of two rows, near or
// far), two rows' keys exchanged, a line moved within its row, and two odd
// byte changes rows apart:
//  - beside the folder's own fingerprint, which knows each memo line's text,
//    an exchange of two texts is told by both its ends: the two go back to
//    their places, every memo is kept, and the start asks how many rows
//    differ and which memos move where;
//  - an exchange one of whose ends is an empty line is no evidence of
//    anything (a memo moved to an empty field, a field the export fills or
//    empties): the file is taken as it holds the texts, after the question;
//  - without a fingerprint nothing tells an exchange from a backup whose
//    memo the new export agrees with: the start asks, and takes the file as
//    it holds the texts; a row whose key line is one end is not proven.
#include "MemoCacheStarts.h"

#include <set>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

// A writings row with a memo in both its fields.
constexpr int kBothMemosRow = 10;

class MemoExchanges : public MemoCacheStarts {
protected:
    void SetUp() override {
        MemoCacheStarts::SetUp();
        if (qEnvironmentVariableIsSet(kChildData))
            return;
        // One memo a row, and a writings row with two.
        plant([](const MemoFileDef& def, const Table& t, int row) {
            if (def.table == TableId::Dat && row == kBothMemosRow)
                return def.memoField == 48 ? u"一つ目の注記"_s : u"二つ目の注記"_s;
            return onePerRow(def, t, row);
        });
        original = FolderBytes(data());
    }

    // The text of line n of a cache.
    static QString lineText(const QByteArray& bytes, int n) {
        const QString t = cacheText(bytes);
        const auto [at, len] = lineSpan(t, n);
        return t.mid(at, len);
    }

    // The first field of a row after `from` whose line holds a value (or is
    // empty), that is neither a memo nor the key.
    int valueField(TableId id, int row, bool empty, int from = 3) const {
        const QByteArray bytes = ReadBytes(cachePath(id));
        const std::vector<int> memos = MemoFieldsOf(id);
        for (int f = from; f < Def(id).fields; ++f) {
            if (std::find(memos.begin(), memos.end(), f) != memos.end())
                continue;
            if (id == TableId::Dat && (f == 5 || f == 16 || f == 17 || (f >= 41 && f <= 47)))
                continue; // the editions' orders
            if (lineText(bytes, firstCachedLine(id, row, f)).isEmpty() == empty)
                return f;
        }
        ADD_FAILURE() << "no such field in row " << row;
        return 0;
    }

    // Every memo of the store is the one planted for its file and key.
    void expectOnlyOwnMemos() {
        const Memos mine = plantedMemos();
        for (const auto& [at, text] : storeMemos()) {
            const auto hit = mine.find(at);
            EXPECT_TRUE(hit != mine.end() && hit->second == text)
                << at.first.toStdString() << " " << at.second.toStdString() << ": "
                << text.toStdString();
        }
    }

    struct Exchange {
        const char* what;
        TableId id;
        int rowA, fieldA, rowB, fieldB;
    };

    // The cache of an exchange, from the folder as planted.
    void makeExchange(const Exchange& x) {
        const QString path = cachePath(x.id);
        WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                       const int a = firstCachedLine(x.id, x.rowA, x.fieldA);
                       const int b = firstCachedLine(x.id, x.rowB, x.fieldB);
                       const auto [i, n] = lineSpan(t, a);
                       const auto [j, m] = lineSpan(t, b);
                       ASSERT_NE(t.mid(i, n), t.mid(j, m)) << "an exchange that changes nothing";
                       exchangeLines(t, a, b);
                   }));
    }

    // Whether a field is one of a table's memo fields.
    static bool memoField(TableId id, int field) {
        const std::vector<int> memos = MemoFieldsOf(id);
        return std::find(memos.begin(), memos.end(), field) != memos.end();
    }
    // The planted memo of a row's field ("" for none).
    QString plantedAt(TableId id, int row, int field) const {
        for (const Planted& p : planted) {
            if (p.table == id && p.row == row && p.field == field)
                return p.text;
        }
        return QString();
    }
    // The memos the file holds after an exchange, each memo line's text at
    // its unit and field: a memo end holds the other end's text (none where
    // that was empty), and a row whose key line is an end has no key to
    // name it by (its memos stand nowhere).
    Memos asTheFileHolds(const Exchange& x) const {
        Memos memos = plantedMemos();
        const int keyField = FingerprintKeyField(x.id);
        const auto texts = [&](int row, int field) {
            const QByteArray bytes = ReadBytes(cachePath(x.id));
            return lineText(bytes, firstCachedLine(x.id, row, field));
        };
        std::map<std::pair<int, int>, QString> memoEnds;
        for (const auto& [row, field] : {std::pair{x.rowA, x.fieldA}, std::pair{x.rowB, x.fieldB}}) {
            if (memoField(x.id, field))
                memoEnds[{row, field}] = texts(row, field);
        }
        for (const auto& [at, text] : memoEnds) {
            const MemoFileDef* def = MemoFileOf(x.id, at.second);
            const std::pair key{QString::fromUtf16(def->name), keyOf(x.id, at.first)};
            if (text.isEmpty())
                memos.erase(key);
            else
                memos[key] = text;
        }
        for (const auto& [row, field] : {std::pair{x.rowA, x.fieldA}, std::pair{x.rowB, x.fieldB}}) {
            if (keyField > 0 && field == keyField) {
                for (const MemoFileDef& def : MemoFiles()) {
                    if (def.table == x.id)
                        memos.erase({QString::fromUtf16(def.name), keyOf(x.id, row)});
                }
            }
        }
        return memos;
    }

    // Beside the own fingerprint: a normal start and a new version's rebuild
    // ask how many rows differ and which memos move where; declined, the
    // folder is as it was; agreed, every memo is back at its place, in the
    // store and the caches, and the next start asks nothing.
    void expectPutBack(const Exchange& x) {
        const QString path = cachePath(x.id);
        const int rowsChanged = x.rowA == x.rowB ? 1 : 2;
        // The memos that go back to their own places: each memo end's, and
        // the memos of a row whose key line goes back (they stood at
        // another unit).
        std::set<std::pair<int, int>> moved;
        const int keyField = FingerprintKeyField(x.id);
        for (const auto& [row, field] : {std::pair{x.rowA, x.fieldA}, std::pair{x.rowB, x.fieldB}}) {
            for (const int m : MemoFieldsOf(x.id)) {
                if ((m == field || (keyField > 0 && field == keyField)) &&
                    !plantedAt(x.id, row, m).isEmpty())
                    moved.insert({row, m});
            }
        }
        QStringList units;
        for (const auto& [row, field] : moved) {
            if (!units.contains(keyOf(x.id, row)))
                units << keyOf(x.id, row);
        }
        const QString asked = differsMoving(path, rowsChanged, memosOf(x.id),
                                            static_cast<int>(moved.size()), units.join(u"、"_s));
        const auto prepared = FolderBytes(data());
        StartResult r = startAnswering({false});
        EXPECT_FALSE(r.started);
        EXPECT_EQ(display.questions, QStringList{asked});
        EXPECT_EQ(FolderBytes(data()), prepared);
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(rebuild ? "new version" : "normal start");
            restore(prepared);
            if (rebuild)
                newVersion();
            r = startAnswering({true, true, true});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_EQ(display.questions, QStringList{asked});
            EXPECT_EQ(storeMemos(), plantedMemos());
            EXPECT_EQ(memosOnDisk(), plantedMemos());
            // The file as found is kept beside it.
            EXPECT_EQ(ReadBytes(path + u".damaged"_s), prepared.at(QFileInfo(path).fileName()));
            normalStart();
            r = startAnswering({});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_EQ(display.questions, QStringList());
        }
    }

    // Without a fingerprint: the tools refuse the file, a normal start and
    // a new version's rebuild ask once about it, and every memo kept is its
    // own; the other tables' memos are all back.
    void expectAskedAboutDamage(TableId id) {
        const QString path = cachePath(id);
        const auto prepared = FolderBytes(data());
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(rebuild ? "new version" : "normal start");
            restore(prepared);
            if (rebuild)
                newVersion();
            else
                expectToolsRefuseNaming(path);
            startAskingOnceAboutDamage(path, rebuild);
            if (HasFatalFailure())
                return;
            expectOnlyOwnMemos();
            EXPECT_EQ(without(storeMemos(), id), without(plantedMemos(), id));
        }
    }

    std::map<QString, QByteArray> original;
};

} // namespace

// ---------------------------------------------------------------------------
// A memo line exchanged with another line.

TEST_F(MemoExchanges, AMemoLineExchangedWithAnotherLineIsPutBackBesideTheFingerprint) {
    const int title = 6;
    const Exchange cases[] = {
        {"the writings, with the next row's title", TableId::Dat, 7, 49, 8, title},
        {"the writings, with the previous row's title", TableId::Dat, 7, 49, 6, title},
        {"the writings, with a title far off", TableId::Dat, 3, 49, 20, title},
        {"the writings, with the row's own title", TableId::Dat, 7, 49, 7, title},
        {"the writings, with the row's key", TableId::Dat, 7, 49, 7, 2},
        {"the writings, with the next row's key", TableId::Dat, 7, 49, 8, 2},
        {"the sutra, with the next row's 法華No.", TableId::Hok, 1, 36, 2, 1},
        {"the sutra, with the next row's 蔵経頁行", TableId::Hok, 1, 36, 2, 10},
        {"the documents, with the next row's title", TableId::SDat, 3, 8, 4, title},
        {"the writings, memo 48 with memo 49 of one row", TableId::Dat, kBothMemosRow, 48,
         kBothMemosRow, 49},
        {"the writings, memo 48 of two rows", TableId::Dat, 4, 48, 12, 48},
        {"the documents, the memos of two rows", TableId::SDat, 2, 8, 5, 8},
    };
    for (const Exchange& x : cases) {
        SCOPED_TRACE(x.what);
        restore(original);
        makeExchange(x);
        expectPutBack(x);
    }
}

// One end an empty line: an empty memo line with another row's title, a
// memo moved to its row's other (empty) memo field, a memo with the next
// row's empty value line. An empty line says nothing of where a text came
// from (a memo moved by the user, a field the export fills or empties
// since): nothing is put back, the user is asked how many rows differ, and
// agreed, the memos are what the file's memo lines hold, the file as found
// kept.
TEST_F(MemoExchanges, AnExchangeWithAnEmptyEndIsTakenAsTheFileHoldsItBesideTheFingerprint) {
    struct Case {
        const char* what;
        Exchange x;
        int rows; // that differ from the fingerprint
    };
    restore(original);
    const Case cases[] = {
        {"an empty memo line with the next row's title",
         {"", TableId::Dat, 7, 48, 8, 6}, 2},
        {"a memo moved to the row's other memo field",
         {"", TableId::Dat, 7, 48, 7, 49}, 1},
        {"a memo with the next row's empty value line",
         {"", TableId::Dat, 7, 49, 8, valueField(TableId::Dat, 8, true)}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore(original);
        makeExchange(c.x);
        const Memos held = asTheFileHolds(c.x);
        const QString path = cachePath(TableId::Dat);
        int memos = 0;
        for (const auto& [at, text] : held)
            memos += at.first == u"memo2.dat"_s || at.first == u"memo3.dat"_s ? 1 : 0;
        const auto prepared = FolderBytes(data());
        expectAskedThenKept({differs(path, c.rows, memos)}, held, path);
        EXPECT_EQ(ReadBytes(path + u".damaged"_s), prepared.at(QFileInfo(path).fileName()));
    }
}

// Without a fingerprint an exchange of a memo line with a value line is the
// same bytes as a backup whose memo the new export now agrees with: the
// start asks how many rows differ from what the build makes, and takes the
// memo lines as they stand. Where a key line is one end, that row has no key
// to be proven by: the file is damaged, the start asks about it, and the
// other row's memo line is taken as it stands.
TEST_F(MemoExchanges, WithoutAFingerprintAMemoLineExchangedWithAValueLineIsTakenAsTheFileHoldsIt) {
    const int title = 6;
    struct Case {
        Exchange x;
        int rows; // that differ from what the build makes; 0: damaged
    };
    const Case cases[] = {
        {{"the writings, with the next row's title", TableId::Dat, 7, 49, 8, title}, 1},
        {{"the writings, with the previous row's title", TableId::Dat, 7, 49, 6, title}, 1},
        {{"the writings, with a title far off", TableId::Dat, 3, 49, 20, title}, 1},
        {{"the writings, with the row's own title", TableId::Dat, 7, 49, 7, title}, 1},
        {{"the writings, an empty memo line with the next row's title", TableId::Dat, 7, 48, 8,
          title},
         1},
        {{"the writings, an empty memo line with the previous row's title", TableId::Dat, 8, 49,
          7, title},
         1},
        {{"the sutra, with the next row's 法華No.", TableId::Hok, 1, 36, 2, 1}, 1},
        {{"the sutra, with the previous row's 法華No.", TableId::Hok, 3, 36, 2, 1}, 1},
        {{"the documents, with the next row's title", TableId::SDat, 3, 8, 4, title}, 1},
        {{"the documents, with a title far off", TableId::SDat, 2, 8, 12, title}, 1},
        {{"the writings, with the row's key", TableId::Dat, 7, 49, 7, 2}, 0},
        {{"the writings, with the next row's key", TableId::Dat, 7, 49, 8, 2}, 0},
    };
    for (const Case& c : cases) {
        const Exchange& x = c.x;
        SCOPED_TRACE(x.what);
        restore(original);
        ASSERT_TRUE(QFile::remove(printPath(x.id)));
        makeExchange(x);
        const Memos held = asTheFileHolds(x);
        const QString path = cachePath(x.id);
        if (c.rows == 0) {
            const auto prepared = FolderBytes(data());
            for (const bool rebuild : {false, true}) {
                SCOPED_TRACE(rebuild ? "new version" : "normal start");
                restore(prepared);
                if (rebuild)
                    newVersion();
                else
                    expectToolsRefuseNaming(path);
                startAskingOnceAboutDamage(path, rebuild);
                if (HasFatalFailure())
                    return;
                EXPECT_EQ(storeMemos(), held);
            }
            continue;
        }
        int memos = 0;
        for (const MemoFileDef& def : MemoFiles()) {
            if (def.table == x.id)
                memos += static_cast<int>(only(held, QString::fromUtf16(def.name)).size());
        }
        expectAskedThenKept({differsByExport(path, c.rows, memos)}, held, path);
    }
}

// A memo exchanged with a neighbour's empty value line, without a
// fingerprint: the neighbour's value line holds a text where the build
// makes none (as after an export that emptied it), which is no memo; the
// start asks how many rows differ, and the memo stays in the file as found.
TEST_F(MemoExchanges, WithoutAFingerprintAMemoExchangedWithANeighboursEmptyLineIsAsked) {
    for (const int neighbour : {8, 6}) {
        SCOPED_TRACE(neighbour);
        restore(original);
        ASSERT_TRUE(QFile::remove(printPath(TableId::Dat)));
        const Exchange x{"", TableId::Dat, 7, 49, neighbour,
                         valueField(TableId::Dat, neighbour, true)};
        makeExchange(x);
        const Memos held = asTheFileHolds(x);
        const QString path = cachePath(TableId::Dat);
        const auto prepared = FolderBytes(data());
        expectAskedThenKept({differsByExport(path, 1, memosOf(TableId::Dat) - 1)}, held, path);
        EXPECT_EQ(ReadBytes(path + u".damaged"_s), prepared.at(QFileInfo(path).fileName()));
    }
}

// ---------------------------------------------------------------------------
// Keys exchanged, and bytes put in and taken out rows apart.

// The keys of documents rows 7 and 9 exchanged: no memo goes to the other
// unit, with the fingerprint or without.
TEST_F(MemoExchanges, TwoRowsKeysExchangedMoveNoMemo) {
    for (const bool print : {true, false}) {
        SCOPED_TRACE(print ? "beside the fingerprint" : "without it");
        restore(original);
        if (!print) {
            ASSERT_TRUE(QFile::remove(printPath(TableId::SDat)));
        }
        const QString path = cachePath(TableId::SDat);
        ASSERT_EQ(lineText(ReadBytes(path), firstCachedLine(TableId::SDat, 7, 2)), u"50202"_s);
        ASSERT_EQ(lineText(ReadBytes(path), firstCachedLine(TableId::SDat, 9, 2)), u"50204"_s);
        makeExchange({"", TableId::SDat, 7, 2, 9, 2});
        const auto prepared = FolderBytes(data());
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(rebuild ? "new version" : "normal start");
            restore(prepared);
            if (rebuild)
                newVersion();
            const StartResult r = startAnswering({true, true, true});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_FALSE(display.questions.isEmpty());
            expectOnlyOwnMemos();
            EXPECT_EQ(without(storeMemos(), TableId::SDat), without(plantedMemos(), TableId::SDat));
        }
    }
}

// One byte put into sutra row 15 and one taken out of row 16 (the rows
// between in the other byte alignment), and so for rows 14 and 17: no row's
// memo goes to another row.
TEST_F(MemoExchanges, AByteInAndAByteOutRowsApartMoveNoSutraMemo) {
    for (const bool print : {true, false}) {
        for (const auto& [in, out] : {std::pair{15, 16}, std::pair{14, 17}, std::pair{15, 18}}) {
          for (const int field : {9, 20, 30}) {
            SCOPED_TRACE(std::string(print ? "beside the fingerprint" : "without it") + ", rows " +
                         std::to_string(in) + " and " + std::to_string(out) + ", field " +
                         std::to_string(field));
            restore(original);
            if (!print) {
                ASSERT_TRUE(QFile::remove(printPath(TableId::Hok)));
            }
            const QString path = cachePath(TableId::Hok);
            QByteArray bytes = ReadBytes(path);
            const QString t = cacheText(bytes);
            // In the middle of a line of row `out`, and of the same line of
            // row `in`.
            const qsizetype outAt =
                2 + 2 * lineSpan(t, firstCachedLine(TableId::Hok, out, field)).first;
            const qsizetype inAt =
                2 + 2 * lineSpan(t, firstCachedLine(TableId::Hok, in, field)).first;
            bytes.remove(outAt + 1, 1);
            bytes.insert(inAt + 1, 'x');
            WriteBytes(path, bytes);
            const StartResult r = startAnswering({true, true, true});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_FALSE(display.questions.isEmpty());
            expectOnlyOwnMemos();
          }
        }
    }
}

// ---------------------------------------------------------------------------
// A line moved within a row.

// Field 53 put before field 42 of a writings row (fields 42-52 one line
// on): no two lines hold each other's texts, so nothing is put back, with the
// fingerprint or without it; the row's values stand a line off their fields,
// so it is not proven: no memo goes to another field, the row's memos are
// not kept, and the question says so, counting those kept.
TEST_F(MemoExchanges, ALineMovedWithinARowMovesNoMemo) {
    const QString path = cachePath(TableId::Dat);
    for (const int row : {kBothMemosRow, 7, 8}) {
        const auto moveLine = [&] {
            WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                           const auto [from, n] =
                               lineSpan(t, firstCachedLine(TableId::Dat, row, 53));
                           const QString moved = t.mid(from, n);
                           t.remove(from - 2, n + 2); // with the line end before it
                           const auto [to, m] = lineSpan(t, firstCachedLine(TableId::Dat, row, 42));
                           t.insert(to, moved + u"\r\n"_s);
                       }));
        };
        for (const bool print : {true, false}) {
            SCOPED_TRACE("row " + std::to_string(row) +
                         (print ? ", beside the fingerprint" : ", without it"));
            restore(original);
            if (!print) {
                ASSERT_TRUE(QFile::remove(printPath(TableId::Dat)));
            }
            moveLine();
            const auto prepared = FolderBytes(data());
            int rowMemos = 0;
            for (const Planted& p : planted)
                rowMemos += p.table == TableId::Dat && p.row == row ? 1 : 0;
            for (const bool rebuild : {false, true}) {
                SCOPED_TRACE(rebuild ? "new version" : "normal start");
                restore(prepared);
                if (rebuild)
                    newVersion();
                startAskingOnceAboutDamage(path, rebuild);
                if (HasFatalFailure())
                    return;
                expectOnlyOwnMemos();
                const int kept = static_cast<int>(only(storeMemos(), u"memo2.dat"_s).size() +
                                                  only(storeMemos(), u"memo3.dat"_s).size());
                EXPECT_EQ(kept, memosOf(TableId::Dat) - rowMemos);
                const QString question = display.questions.value(0);
                EXPECT_TRUE(
                    question.contains(u"読み取れた "_s + QString::number(kept) + u" 件"_s) &&
                    question.contains(u"だけ"_s))
                    << question.toStdString();
            }
        }
    }
}

// Writings rows 9 and 10 hold no memo, beside the fingerprint, which knows
// them so; line ends lost and added in them keep them from being proven. The
// fingerprint does not prove them, so it says nothing of their memos: the
// count is taken from the file. The stretch where they stand holds texts
// that are no value of their rows (the halves of the field a line end was
// put into, two fields run together), which may be memos: the question says
// only the memos read are kept, with the true count, and every memo comes
// back.
TEST_F(MemoExchanges, ADamagedRowWithoutAMemoIsCountedFromTheFile) {
    struct Case {
        const char* what;
        int lostRow, lostField, addedRow, addedField;
        bool all;
    };
    const Case cases[] = {
        {"both in row 10", 10, 30, 10, 20, false},
        {"lost in row 9, added in row 10", 9, 30, 10, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore(original);
        plant([](const MemoFileDef& def, const Table& t, int row) {
            return row == 9 || row == 10 ? QString() : onePerRow(def, t, row);
        });
        const QString path = cachePath(TableId::Dat);
        WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                       const auto [lost, m] =
                           lineSpan(t, firstCachedLine(TableId::Dat, c.lostRow, c.lostField));
                       t.remove(lost + m, 2);
                       const auto [at, n] =
                           lineSpan(t, firstCachedLine(TableId::Dat, c.addedRow, c.addedField));
                       t.insert(at + n / 2, u"\r\n"_s);
                   }));
        const auto prepared = FolderBytes(data());
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(rebuild ? "new version" : "normal start");
            restore(prepared);
            if (rebuild)
                newVersion();
            const StartResult r = startAnswering({true, true, true});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            const int memos = memosOf(TableId::Dat);
            const QString told = (display.questions + display.messages).join(u" | "_s);
            EXPECT_EQ(told.contains(u"メモ "_s + QString::number(memos) + u" 件はすべて読み取れた"_s),
                      c.all)
                << told.toStdString();
            EXPECT_EQ(told.contains(u"読み取れた "_s + QString::number(memos) + u" 件のメモだけ"_s) ||
                          told.contains(u"読み取れた "_s + QString::number(memos) + u" 件だけ"_s),
                      !c.all)
                << told.toStdString();
            // A lost memo is asked about, at a new version's rebuild too.
            EXPECT_EQ(display.questions.isEmpty(), c.all && rebuild) << told.toStdString();
            EXPECT_EQ(storeMemos(), plantedMemos());
        }
    }
}
