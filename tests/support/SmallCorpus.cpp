/*
 * Fills the store by hand with a tiny corpus and runs the order and contents builds over it.
 * FillSmallCorpus copies the constant tables into the store's tables, with rows counted from 1,
 * sets their counts, then runs ConvDat and ConvSDat and copies the orders they leave into table
 * columns. StartViews and Select set the selection fields of the same shared store and rebuild the
 * views from it, so a fill has to come first. ContentsRows and HeadingTexts read back what the
 * store then holds.
 */
#include "support/SmallCorpus.h"

#include "platform/NumberText.h"
#include "store/CacheFiles.h"
#include "store/DictionaryViews.h"
#include "store/Store.h"

namespace tavelor::test {

namespace {

// One Dat row as FillSmallCorpus spreads it: sysNo goes into fields 2 and 3, text into 6 and 8,
// and p22, p29 and p35 into the fields of those numbers. An empty page keeps the unit out of that
// edition, as with 6001, whose p22 is empty.
struct Unit {
    const char16_t* sysNo;
    const char16_t* number;
    const char16_t* category;
    const char16_t* text;  // field 8
    const char16_t* text2; // field 9 (the heading mark)
    const char16_t* date;
    const char16_t* dating;
    const char16_t* p22;
    const char16_t* p29;
    const char16_t* p35;
};

// clang-format off
const Unit kUnits[] = {
    {u"1001", u"101", u"0", u"立正安国論", u"◆立正安国論", u"1260.07.16", u"文応元年", u"209.01", u"17.01", u"5.01"},
    {u"1002", u"101", u"0", u"旅客来りて", u"旅客来りて嘆いて曰く", u"1260.07.16", u"文応元年", u"209.05", u"17.05", u"5.05"},
    {u"1003", u"101", u"0", u"主人の曰く", u"主人の曰く", u"1260.07.16", u"文応元年", u"210.02", u"18.02", u"6.02"},
    {u"2001", u"102", u"1", u"開目抄上", u"◆開目抄上", u"1272.02", u"文永九年", u"535.01", u"50.01", u"40.01"},
    {u"2002", u"102", u"1", u"夫れ", u"夫れ一切衆生の尊敬すべき者三あり", u"1272.02", u"文永九年", u"535.08", u"50.08", u"40.08"},
    {u"2003", u"102", u"1", u"開目抄下", u"開目抄下", u"1272.02", u"文永九年", u"560.01", u"51.01", u"90.01"},
    {u"3001", u"103", u"2", u"聖愚問答抄上", u"◆聖愚問答抄上", u"1265", u"文永二年", u"350.01", u"30.01", u"20.01"},
    {u"3002", u"103", u"2", u"問うて云く", u"問うて云く", u"1265", u"文永二年", u"350.09", u"30.09", u"20.09"},
    {u"3003", u"103", u"2", u"聖愚問答抄下", u"◆聖愚問答抄下", u"1265", u"文永二年", u"380.01", u"33.01", u"22.01"},
    {u"3004", u"103", u"2", u"答えて云く", u"答えて云く", u"1265", u"文永二年", u"380.06", u"33.06", u"22.06"},
    {u"4001", u"104", u"3", u"報恩抄", u"◆報恩抄", u"1276.07.21", u"建治二年", u"1192.01", u"90.01", u"60.01"},
    {u"4002", u"104", u"3", u"夫れ老狐は", u"夫れ老狐は", u"1276.07.21", u"建治二年", u"1192.07", u"90.07", u"60.07"},
    {u"5001", u"105", u"1", u"観心本尊抄", u"◆観心本尊抄", u"1273.04.25", u"文永十年", u"702.01", u"60.01", u"50.01"},
    {u"5002", u"105", u"1", u"摩訶止観", u"摩訶止観第五に云く", u"1273.04.25", u"文永十年", u"702.1", u"60.1", u"50.1"},
    {u"14611", u"105", u"1", u"観心本尊抄送状", u"観心本尊抄送状", u"1273.04.26", u"文永十年", u"721.01", u"61.01", u"51.01"},
    {u"6001", u"106", u"3", u"撰時抄", u"◆撰時抄", u"1275.06.10", u"建治元年", u"", u"80.01", u"70.01"},
    {u"6002", u"106", u"3", u"夫れ仏法を", u"夫れ仏法を学せん法は", u"1275.06.10", u"建治元年", u"", u"80.05", u"70.05"},
    {u"7001", u"付録 X107", u"6", u"三大秘法稟承事", u"◆三大秘法稟承事", u"1282.04.08", u"弘安五年", u"続1.01", u"95.01", u"80.01"},
    {u"7002", u"付録 X107", u"6", u"夫れ法華経の", u"夫れ法華経の", u"1282.04.08", u"弘安五年", u"続1.08", u"95.08", u"80.08"},
    {u"8001", u"108", u"4", u"断簡", u"◆ 断簡 ", u"", u"", u"続2.01", u"", u"85.01"},
    {u"8002", u"108", u"4", u"断簡の続き", u"  ", u"", u"", u"", u"", u"85.03"},
    {u"9001", u"108", u"4", u"", u"", u"", u"", u"続3.01", u"", u""},
};

// One Mok row. Its sysNo is that of the Dat unit where the writing starts: 1001 is Dat row 1,
// 14611 is Dat row 15.
struct Record {
    const char16_t* sysNo;
    const char16_t* number;
    const char16_t* category;
    const char16_t* title;
    const char16_t* dating;
    const char16_t* date;
    const char16_t* start22; // as exported; the contents build recomputes it
};

// The two 6001 rows differ only in start22 (999.01 and empty), and neither value comes from a
// unit, since the units of that writing have no page in edition 22. The last row has the number
// 107 where its units have "付録 X107", so the two are not equal as text.
const Record kRecords[] = {
    {u"1001", u"101", u"0", u"立正安国論", u"文応元年", u"1260.07.16", u"209.01"},
    {u"2001", u"102", u"1", u"開目抄", u"", u"", u"535.01"},
    {u"3001", u"103", u"2", u"聖愚問答抄", u"文永二年", u"1265", u"350.01"},
    {u"4001", u"104", u"3", u"報恩抄", u"建治二年", u"1276.07.21", u"1192.01"},
    {u"5001", u"105", u"1", u"観心本尊抄", u"文永十年", u"1273.04.25", u"702.01"},
    {u"14611", u"105", u"1", u"観心本尊抄送状", u"文永十年", u"1273.04", u"721.01"},
    {u"6001", u"106", u"3", u"撰時抄", u"建治元年", u"1275.06.10", u"999.01"},
    {u"6001", u"106", u"3", u"撰時抄", u"建治元年", u"1275.06.10", u""},
    {u"7001", u"107", u"6", u"三大秘法稟承事", u"弘安五年", u"1282.04.08", u"続1.01"},
};

struct DocLine {
    const char16_t* sysNo;
    const char16_t* text;
    const char16_t* shaped; // field 11
};

const DocLine kDocLines[] = {
    {u"50001", u"◆書状甲", u"甲"}, {u"50002", u"本文一", u"一"}, {u"50003", u"本文二", u""},
    {u"50004", u"◆書状乙", u"乙"}, {u"50005", u"本文三", u"三"}, {u"50006", u"◆書状丙", u"丙"},
    {u"50007", u"本文四", u"四"},
};

// One SMok row, tied by sysNo to the ◆ line of kDocLines that opens the document: 50004 is line
// row 4. No line has 59999.
struct Document {
    const char16_t* sysNo;
    const char16_t* title;
    const char16_t* date;
    const char16_t* refine;
};

const Document kDocuments[] = {
    {u"50001", u"書状甲", u"1271.09.12", u"0"},
    {u"50004", u"書状乙", u"1268", u"0"},
    {u"50006", u"書状丙", u"1271.09", u"-1"},
    {u"59999", u"書状丁", u"1250", u"0"},
};
// clang-format on

QString t(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The fill loops raise row before they write, so after a loop it equals the number of rows written
// and can be passed as rows: 22 after kUnits.
void setCounts(CorpusStore& s, TableId id, int rows) {
    s.colMax(id) = ListColMax(id);
    s.itemCount(id) = rows;
}

} // namespace

// Starts from ResetStore, so nothing of an earlier test's corpus remains and a second call gives
// the same rows. Each table gets its rows, then its counts, and only then the Conv call that
// orders it.
void FillSmallCorpus() {
    ResetStore();
    CorpusStore& s = Store();

    int row = 0;
    for (const Unit& u : kUnits) {
        ++row;
        Table& d = s.Dat;
        d.set(0, row, RowText(row));
        d.set(2, row, t(u.sysNo));
        d.set(3, row, t(u.sysNo));
        d.set(4, row, t(u.number));
        d.set(6, row, t(u.text));
        d.set(7, row, t(u.category));
        d.set(8, row, t(u.text));
        d.set(9, row, t(u.text2));
        d.set(19, row, t(u.date));
        d.set(20, row, t(u.dating));
        d.set(22, row, t(u.p22));
        d.set(29, row, t(u.p29));
        d.set(35, row, t(u.p35));
    }
    setCounts(s, TableId::Dat, row);
    // The stored unit orders, one column per edition.
    for (const Edition& e : Editions()) {
        // Gk names the edition that ConvDat orders by. Each pass replaces DatOrder, so the result
        // is copied into the edition's own column before the next pass. Row 0 takes the length and
        // the entries follow: an order of 21 units fills rows 0 to 21.
        s.Gk = e.gk;
        ConvDat();
        s.Dat.set(e.orderField, 0, NumText(s.DatOrderCount));
        for (int i = 1; i <= s.DatOrderCount; ++i)
            s.Dat.set(e.orderField, i, NumText(s.DatOrder(i)));
    }

    row = 0;
    for (const Record& r : kRecords) {
        ++row;
        Table& m = s.Mok;
        m.set(0, row, RowText(row));
        m.set(2, row, NumText(row));
        m.set(3, row, t(r.sysNo));
        m.set(4, row, t(r.number));
        m.set(9, row, t(r.category));
        m.set(10, row, t(r.title));
        m.set(12, row, t(r.dating));
        m.set(26, row, t(r.date));
        m.set(41, row, QStringLiteral("0"));
        m.set(42, row, t(r.start22));
    }
    setCounts(s, TableId::Mok, row);
    s.MokItemCount0 = row;

    row = 0;
    for (const DocLine& l : kDocLines) {
        ++row;
        s.SDat.set(0, row, RowText(row));
        s.SDat.set(2, row, t(l.sysNo));
        s.SDat.set(9, row, t(l.text));
        s.SDat.set(11, row, t(l.shaped));
        s.SDat.set(14, row, QStringLiteral("0"));
    }
    setCounts(s, TableId::SDat, row);
    // Same layout as the unit orders, but there is a single order, kept in column 1. It must be
    // copied out here, because SDatOrder is cleared at the end of the fill.
    ConvSDat();
    s.SDat.set(1, 0, NumText(s.SDatOrderCount));
    for (int i = 1; i <= s.SDatOrderCount; ++i)
        s.SDat.set(1, i, NumText(s.SDatOrder(i)));

    row = 0;
    for (const Document& d : kDocuments) {
        ++row;
        s.SMok.set(0, row, RowText(row));
        s.SMok.set(2, row, NumText(row));
        s.SMok.set(3, row, t(d.sysNo));
        s.SMok.set(4, row, t(d.title));
        s.SMok.set(8, row, t(d.date));
        s.SMok.set(12, row, t(d.refine));
    }
    setCounts(s, TableId::SMok, row);

    const QString entries[][3] = {
        {QStringLiteral("1"), QStringLiteral("一念三千"), QStringLiteral("いちねんさんぜん")},
        {QStringLiteral("2"), QStringLiteral("阿闍世"), QStringLiteral("あじゃせ")}};
    row = 0;
    // The entry's number e[0] goes into both fields 1 and 2. ConvDic comes after the rows and the
    // count, and nothing is copied out after it, unlike the two orders above.
    for (const auto& e : entries) {
        ++row;
        s.Dic.set(0, row, RowText(row));
        s.Dic.set(1, row, e[0]);
        s.Dic.set(2, row, e[0]);
        s.Dic.set(3, row, e[1]);
        s.Dic.set(6, row, e[2]);
        s.Dic.set(7, row, e[1] + QStringLiteral("の解説"));
    }
    setCounts(s, TableId::Dic, row);
    ConvDic();

    for (TableId id : {TableId::Hok, TableId::Sok, TableId::Kam}) {
        s.table(id).set(0, 1, RowText(1));
        s.table(id).set(1, 1, QStringLiteral("1"));
        setCounts(s, id, 1);
    }

    // As after a cache build: the selection of the start, no views yet.
    s.Gk = 0;
    // The edition loop leaves the last edition's order in DatOrder. The stored columns keep every
    // edition's order, so clearing the working copies loses nothing, and a test that forgets
    // StartViews or Select finds empty orders instead of a leftover one.
    s.DatOrder.clear();
    s.DatOrderCount = 0;
    s.SDatOrder.clear();
    s.SDatOrderCount = 0;
}

// The sequence matters: the selection is set first, ConvDat2 reads back the unit order for it, and
// ConvMok then builds the contents, with GkChanged at 1. The documents follow the same pattern,
// SKn first, then ConvSDat2, then ConvSMok.
void StartViews() {
    CorpusStore& s = Store();
    s.CSel = kAllCategories;
    s.Gk = 0;
    s.Kn = 0;
    ConvDat2();
    s.GkChanged = 1;
    ConvMok();
    s.SKn = 0;
    ConvSDat2();
    ConvSMok();
}

// Rebuilds the writings' side only: it calls neither ConvSDat2 nor ConvSMok. Categories left out
// go back to kAllCategories; they are not carried over from the previous call.
ContentsBuildReport Select(int gk, int kn, const Categories& categories) {
    CorpusStore& s = Store();
    s.Gk = gk;
    s.Kn = kn;
    s.CSel = categories;
    s.GkChanged = 1;
    ConvDat2();
    return ConvMok();
}

// MokList counts from 1 and the vector from 0, so entry 1 is rows[0]. With nothing listed the
// vector is empty.
std::vector<int> ContentsRows() {
    const CorpusStore& s = Store();
    std::vector<int> rows;
    for (int i = 1; i <= s.MokListCount; ++i)
        rows.push_back(s.MokList(i));
    return rows;
}

// Row r lands at index r - 1. Rows with an empty field 9 are kept, so the indexes stay in step:
// the empty unit in row 22 is texts[21].
QStringList HeadingTexts() {
    const CorpusStore& s = Store();
    QStringList texts;
    for (int r = 1; r <= s.DatItemCount; ++r)
        texts.append(s.Dat(9, r));
    return texts;
}

} // namespace tavelor::test
