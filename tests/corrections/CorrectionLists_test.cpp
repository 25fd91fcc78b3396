// The correction lists built into the program: their shape, the order of
// their keys (a fingerprint that fails on an edited or reordered key), the
// values they hold, and the checks that only a complete list can pass (these
// are skipped while rows are pending).

#include "corrections/CorrectionList.h"
#include "corrections/DictionaryCategories.h"
#include "platform/Cp932.h"
#include "platform/NumberText.h"

#include <QSet>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tavelor;
using namespace Qt::StringLiterals;

namespace {

// Loads one list by its resource name. The load is checked with EXPECT_TRUE because the function
// returns a value, which gtest's ASSERT macros do not allow; after a failed load the test goes on
// with whatever the list then holds.
CorrectionList builtIn(const QString& name) {
    CorrectionList list;
    QString error;
    EXPECT_TRUE(LoadBuiltInList(name, &list, &error)) << error.toStdString();
    return list;
}

// One key per look-up (rows of a sequence number share their key).
std::vector<qint64> keysBySeq(const CorrectionList& list) {
    // A key is taken when seq differs from that of the row before, so rows of one look-up must
    // stand together: seqs 1, 2, 2, 3 give three keys. Grouping goes by seq and not by key, so two
    // neighbouring look-ups of the same entry stay two keys. The start value -1 must not occur as
    // a seq, since the else branch reads keys.back().
    std::vector<qint64> keys;
    int seq = -1;
    for (const Correction& c : list.rows) {
        if (c.seq != seq) {
            keys.push_back(c.key.toLongLong());
            seq = c.seq;
        } else {
            EXPECT_EQ(c.key.toLongLong(), keys.back()) << "seq " << seq;
        }
    }
    return keys;
}

// Count and sum cover the whole list without regard to order; the first and last three keys add
// the order at both ends.
struct Fingerprint {
    size_t count;
    qint64 sum;
    std::vector<qint64> first, last;
};

void expectFingerprint(const std::vector<qint64>& keys, const Fingerprint& f) {
    // Guards the iterator steps of three below, given an expected count of at least 3. A failure
    // leaves this helper only; the calling test continues.
    ASSERT_EQ(keys.size(), f.count);
    qint64 sum = 0;
    for (qint64 k : keys)
        sum += k;
    EXPECT_EQ(sum, f.sum);
    EXPECT_EQ(std::vector<qint64>(keys.begin(), keys.begin() + 3), f.first);
    EXPECT_EQ(std::vector<qint64>(keys.end() - 3, keys.end()), f.last);
}

std::map<CorrectionOp, int> opCounts(const CorrectionList& list) {
    // An operation that does not occur gets no entry, so comparing the whole map with an expected
    // one also fails on an operation nobody expected. Pending rows are counted too.
    std::map<CorrectionOp, int> n;
    for (const Correction& c : list.rows)
        ++n[c.op];
    return n;
}

// Sequence numbers run 1, 2, ... in list order (rows of one look-up repeat theirs).
void expectSequence(const CorrectionList& list) {
    int expected = 0;
    for (const Correction& c : list.rows) {
        if (c.seq != expected) {
            // The counter moves on one step when a row leaves the current number: 1, 1, 2 passes,
            // while 1, 3 fails at the 3, where 2 was due.
            EXPECT_EQ(c.seq, ++expected);
        }
    }
}

const char* const kKeyedLists[] = {"writings_fixes.tsv", "records_fixes.tsv",
                                   "dictionary_fixes.tsv", "dictionary_direct_fixes.tsv",
                                   "chronology_fixes.tsv"};

} // namespace

TEST(CorrectionLists, EveryListReadsWithItsValuesInCodePage932) {
    for (const char* name : kKeyedLists) {
        // Names the list in each failure message, since the same checks run for every file of the
        // loop.
        SCOPED_TRACE(name);
        const CorrectionList list = builtIn(QString::fromLatin1(name));
        EXPECT_FALSE(list.rows.isEmpty());
        expectSequence(list);
        for (const Correction& c : list.rows) {
            // The count of unmappable characters shows what the code page lacks; the way back
            // through decode also shows a character that was encoded as a different one.
            for (const QString& text : {c.oldText, c.newText}) {
                int unmappable = 0;
                const QByteArray bytes = cp932::encode(text, &unmappable);
                EXPECT_EQ(unmappable, 0) << text.toStdString();
                EXPECT_EQ(cp932::decode(bytes), text);
            }
            // An ok row knows what it does.
            if (!c.pending) {
                // dictionary_fixes.tsv is exempt, so its known rows may come without an operation
                // or a field. The std::string makes this a comparison of the characters instead of
                // two pointers.
                EXPECT_TRUE(name == std::string("dictionary_fixes.tsv") ||
                            (c.op != CorrectionOp::None && c.field > 0))
                    << "seq " << c.seq;
            }
        }
    }
    // A name's position is its category code, so the empty first name belongs to code 0 and must
    // stay, or 御書 would no longer be code 1.
    const QStringList names = ParseCategoryNames(BuiltInCategoryNamesBytes());
    EXPECT_EQ(names, (QStringList{u""_s, u"御書"_s, u"解題"_s, u"ｼｽﾃﾑ"_s, u"法華"_s, u"史料"_s,
                                  u"大論"_s, u"止観"_s, u"眼蔵"_s}));
}

TEST(CorrectionLists, Writings) {
    const CorrectionList list = builtIn(u"writings_fixes.tsv"_s);
    // Stops the test here if the size is wrong, because the fixed indexes below, up to 27, rely on
    // it.
    ASSERT_EQ(list.rows.size(), 44);
    EXPECT_EQ(list.pendingRows(), 0);
    std::set<qint64> keys;
    const std::set<int> fields = {8, 9, 15, 20, 27, 28, 31, 35, 50, 51};
    for (const Correction& c : list.rows) {
        keys.insert(c.key.toLongLong());
        EXPECT_TRUE(fields.count(c.field)) << c.field;
    }
    // The set folds repeated keys: 44 rows fall on 28 different writings, so some get several
    // corrections.
    EXPECT_EQ(keys.size(), 28u);
    // The counts add up to the 44 rows (5 + 2 + 2 + 16 + 19); a row that changes its operation
    // moves two of them.
    const std::map<CorrectionOp, int> ops = {{CorrectionOp::Set, 5},
                                             {CorrectionOp::Prefix, 2},
                                             {CorrectionOp::LeftTrim, 2},
                                             {CorrectionOp::Clear, 16},
                                             {CorrectionOp::Replace, 19}};
    EXPECT_EQ(opCounts(list), ops);
    // The exact characters: a half-width middle dot, a full-width tilde, an
    // ideographic space.
    EXPECT_EQ(list.rows[0].newText, u"◆聖愚問答抄\u3000下"_s);
    EXPECT_EQ(list.rows[25].oldText, u"18490\uFF6518491"_s);
    EXPECT_EQ(list.rows[27].newText, u"23868\uFF5E23870"_s);
    // These are compared as text, so 524.1 and 524.10 would count as different values.
    EXPECT_EQ(list.rows[2].newText, u"999.03"_s);
    EXPECT_EQ(list.rows[3].newText, u"524.1"_s);
    EXPECT_EQ(list.rows[4].newText, u"524.11"_s);
}

TEST(CorrectionLists, Records) {
    const CorrectionList list = builtIn(u"records_fixes.tsv"_s);
    const std::map<CorrectionOp, int> ops = {{CorrectionOp::Renumber, 2},
                                             {CorrectionOp::Set, 2},
                                             {CorrectionOp::Replace, 64},
                                             {CorrectionOp::Copy, 8}};
    EXPECT_EQ(opCounts(list), ops);
    // The fields that corrections may write to; the source field of a copy is checked separately,
    // through the pairs.
    const std::set<int> fields = {3, 4, 12, 13, 14, 16, 18, 20, 21, 23, 24, 26};
    std::vector<qint64> replacedFirst;
    std::vector<std::pair<qint64, int>> keyFields;
    int replacedLater = 0, known = 0;
    // Per record, the target field and then the source field, in list order. The later comparison
    // of vectors therefore fixes the order of the copies as well as their content.
    std::map<qint64, std::vector<std::pair<int, int>>> copies;
    for (const Correction& c : list.rows) {
        EXPECT_TRUE(fields.count(c.field)) << c.field;
        EXPECT_TRUE(c.phase == 1 || c.phase == 2) << c.seq;
        if (c.op == CorrectionOp::Replace) {
            // Known replacements are counted over both phases, whereas the keys for the
            // fingerprint come from phase 1 alone.
            known += c.pending ? 0 : 1;
            if (c.phase == 1) {
                replacedFirst.push_back(c.key.toLongLong());
                keyFields.emplace_back(c.key.toLongLong(), c.field);
            } else {
                ++replacedLater;
            }
        }
        if (c.op == CorrectionOp::Copy)
            copies[c.key.toLongLong()].emplace_back(c.field, c.fromField);
    }
    // The 62 replacements before the continuation pass, 2 after it.
    expectFingerprint(replacedFirst, {62, 2070940, {36922, 40249, 25678}, {36487, 36771, 42383}});
    // The fingerprint sees keys but not fields, so these lines tie the first three keys and the
    // last one to the field they correct.
    EXPECT_EQ(keyFields.front(), std::make_pair(qint64(36922), 14));
    EXPECT_EQ(keyFields[1], std::make_pair(qint64(40249), 14));
    EXPECT_EQ(keyFields[2], std::make_pair(qint64(25678), 20));
    EXPECT_EQ(keyFields.back(), std::make_pair(qint64(42383), 13));
    EXPECT_EQ(replacedLater, 2);
    EXPECT_EQ(known, 13);
    // Four records take their dating from a unit, field 12 from 20, then 26 from 19.
    ASSERT_EQ(copies.size(), 4u);
    for (const auto& [record, pairs] : copies)
        EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{12, 20}, {26, 19}})) << record;
    // The renumbering comes first, as a pair.
    EXPECT_EQ(list.rows[0].key, u"42291"_s);
    // The second row's key is the first row's new number (42291 to 42294, then 42294 to 42297), so
    // neither row can be changed without regard to the other.
    EXPECT_EQ(list.rows[0].newText, u"42294"_s);
    EXPECT_EQ(list.rows[1].key, u"42294"_s);
    EXPECT_EQ(list.rows[1].newText, u"42297"_s);
}

TEST(CorrectionLists, Dictionary) {
    const CorrectionList list = builtIn(u"dictionary_fixes.tsv"_s);
    // 26285 appears twice in a row because seqs 2 and 3 are separate look-ups of the same entry.
    expectFingerprint(keysBySeq(list), {410, 5727618, {1656, 26285, 26285}, {27431, 26391, 5484}});
    std::vector<int> known;
    for (const Correction& c : list.rows) {
        if (!c.pending)
            known.push_back(c.seq);
    }
    // Filling in a pending row adds its seq here, so this vector has to grow together with the
    // list.
    EXPECT_EQ(known, (std::vector<int>{1, 2, 3, 8, 163, 169, 185, 393, 398, 404, 405}));
    // Two of the four bracket forms of entry 26285 that records 404 and 405
    // renumber.
    EXPECT_EQ(list.rows[1].oldText, u"[12487]"_s);
    EXPECT_EQ(list.rows[1].newText, u"〔12487〕"_s);
    EXPECT_EQ(list.rows[2].oldText, u"[12480]"_s);
    EXPECT_EQ(list.rows[2].newText, u"〔12480〕"_s);
    // Index 162 is seq 163, as this list has one row per look-up. The dot is U+30FB, unlike the
    // U+FF65 in the writings list; the two look much alike, hence the escapes.
    EXPECT_EQ(list.rows[162].oldText, u"36489\u30FB2"_s); // a full-width middle dot here
    EXPECT_EQ(list.rows[0].newText, u"〔19770〕"_s);
    // The known renumberings fit their stretches of the list.
    for (const Correction& c : list.rows) {
        if (c.pending)
            continue;
        if (c.seq >= 185 && c.seq <= 393) {
            EXPECT_EQ(Val(c.newText), Val(c.oldText) + 1) << c.seq;
        }
        if (c.seq >= 398 && c.seq <= 409) {
            EXPECT_EQ(Val(c.newText), Val(c.oldText) + 40000) << c.seq;
        }
    }

    const CorrectionList direct = builtIn(u"dictionary_direct_fixes.tsv"_s);
    // Five look-ups for six rows: one of them has two rows sharing a seq.
    EXPECT_EQ(keysBySeq(direct), (std::vector<qint64>{27958, 27954, 28442, 28450, 25657}));
    EXPECT_EQ(direct.rows.size(), 6);
    EXPECT_EQ(direct.pendingRows(), 1);
    EXPECT_EQ(direct.rows.last().op, CorrectionOp::SetIfEqual);
}

TEST(CorrectionLists, Chronology) {
    const CorrectionList list = builtIn(u"chronology_fixes.tsv"_s);
    expectFingerprint(keysBySeq(list), {143, 677260, {4945, 7173, 7174}, {6828, 6837, 1354}});
    std::set<int> withPending;
    int assignments = 0;
    for (const Correction& c : list.rows) {
        if (c.pending) {
            withPending.insert(c.seq);
            continue;
        }
        ++assignments;
        EXPECT_TRUE((std::set<int>{14, 15, 17, 19, 20, 23}).count(c.field)) << c.field;
        EXPECT_TRUE(c.op == CorrectionOp::Set || c.op == CorrectionOp::Replace);
    }
    // Assignments count rows and withPending counts look-ups, so the two need not add up to the
    // 143 look-ups: 65 + 83 is 148.
    EXPECT_EQ(assignments, 65);
    EXPECT_EQ(withPending.size(), 83u);
    EXPECT_EQ(list.rows.first().key, u"4945"_s);
    EXPECT_EQ(list.rows.first().newText, u"0"_s);
}

// --- Checks that need the complete lists ----------------------------------------

TEST(CorrectionLists, DictionaryKindsOnceComplete) {
    const CorrectionList list = builtIn(u"dictionary_fixes.tsv"_s);
    // The skip leaves the test at once, so the checks below start to run by themselves when the
    // last pending row is filled in.
    if (list.pendingRows() > 0)
        GTEST_SKIP() << list.pendingRows() << " of 410 dictionary corrections pending";
    int plain = 0, textNumber = 0, next = 0, plus40000 = 0, decimal = 0, other = 0;
    for (const Correction& c : list.rows) {
        const double from = Val(c.oldText), to = Val(c.newText);
        // The order of the branches decides the kind. A change from 100 to 101 is next, 100 to
        // 40100 is plus40000, and 100 to 100.5 reaches decimal because neither sum fits. The six
        // totals add up to 410, one kind per row.
        if (from == 0)
            ++plain;
        else if (!ReadsAsNumber(c.oldText))
            ++textNumber;
        else if (to == from + 1)
            ++next;
        else if (to == from + 40000)
            ++plus40000;
        else if (c.newText.contains(u'.'))
            ++decimal;
        else
            ++other;
        if (c.seq >= 185 && c.seq <= 393) {
            EXPECT_EQ(to, from + 1) << c.seq;
            EXPECT_GE(from, 41944);
            EXPECT_LE(from, 42257);
        }
    }
    EXPECT_EQ(std::vector<int>({plain, textNumber, next, plus40000, decimal, other}),
              std::vector<int>({5, 2, 223, 12, 33, 135}));
}

TEST(CorrectionLists, ChronologyFieldsOnceComplete) {
    const CorrectionList list = builtIn(u"chronology_fixes.tsv"_s);
    if (list.pendingRows() > 0)
        GTEST_SKIP() << list.pendingRows() << " chronology look-ups pending";
    // The expected totals add up to 173 rows, more than the 143 look-ups, since one look-up may
    // set several fields.
    std::map<int, int> fields;
    for (const Correction& c : list.rows) {
        ++fields[c.field];
        const double v = Val(c.newText);
        if (c.field == 23) {
            EXPECT_GE(v, 1012);
            EXPECT_LE(v, 1902);
        } else if (c.field == 20) {
            EXPECT_GE(v, 10182);
            EXPECT_LE(v, 42273);
        } else if (c.field == 17) {
            // Compared as text, so a value such as 01 fails although its number is in the set.
            EXPECT_TRUE(
                (QSet<QString>{u"0"_s, u"1"_s, u"3"_s, u"6"_s, u"9"_s}).contains(c.newText));
        }
    }
    const std::map<int, int> expected = {{15, 67}, {17, 14}, {19, 5}, {20, 11}, {23, 74}, {14, 2}};
    EXPECT_EQ(fields, expected);
}

TEST(CorrectionLists, CategoryListOnceComplete) {
    const QByteArray bytes = BuiltInCategoryListBytes();
    const CategoryList list = ParseCategoryList(bytes);
    if (!list.complete())
        GTEST_SKIP() << "the category list holds " << list.records << " of 36515 records";
    // The records as written, after the header.
    QList<QByteArray> lines = bytes.split('\n');
    // The raw lines are read again because the parsed list keeps one code per entry number, the
    // later one, and would hide numbers that occur twice.
    lines.removeFirst();
    std::map<int, std::vector<int>> codesOf;
    std::array<int, 9> histogram{};
    int records = 0;
    for (QByteArray line : lines) {
        // Trimming removes the carriage return left by the split at the newline; the loop then
        // drops trailing NUL bytes, so a last line made of them becomes empty and is skipped.
        line = line.trimmed();
        while (line.endsWith('\0'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QList<QByteArray> v = line.split(',');
        ASSERT_EQ(v.size(), 2) << line.constData();
        const int n = v[0].toInt(), code = v[1].toInt();
        ++records;
        codesOf[n].push_back(code);
        // Must come before the count, as the code is the index into the nine-element histogram.
        ASSERT_TRUE(code >= 0 && code <= 8);
        ++histogram[static_cast<size_t>(code)];
    }
    EXPECT_EQ(records, 36515);
    EXPECT_EQ(codesOf.begin()->first, 1);
    EXPECT_EQ(codesOf.rbegin()->first, 37375);
    // 37375 - 862 leaves 36513 different numbers for 36515 records. The two extra records are the
    // second codes of 24843 and 25680 below. The size is taken before those look-ups because
    // operator[] would insert a missing number.
    EXPECT_EQ(37375 - static_cast<int>(codesOf.size()), 862);
    EXPECT_EQ(codesOf[24843], (std::vector<int>{1, 8}));
    EXPECT_EQ(codesOf[25680], (std::vector<int>{7, 2}));
    // Counts records, not entries, so both codes of a doubled number are included; the sum is
    // 36515.
    EXPECT_EQ(histogram, (std::array<int, 9>{11, 24780, 497, 358, 959, 2096, 4773, 1068, 1973}));
}
