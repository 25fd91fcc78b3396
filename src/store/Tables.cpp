/*
 * Holds the fixed definitions of the tables in one constant array and answers lookups from it.
 * Def() goes straight to an entry by its id, while the two Find functions compare texts entry by
 * entry. All of them hand out references or pointers into that array, which stay valid for the
 * whole run. Field numbers are not stored anywhere: ColumnNames() and FieldOf() derive them from
 * the position of a name in the column list, so inserting or moving a name renumbers the fields
 * after it.
 */
#include "store/Tables.h"

namespace tavelor {

namespace {

// clang-format off
const std::array<TableDef, kTableCount> kTables = {{
//   id              code     stem         fields rows firstRow firstField group lastRecordRow
//   column list
    {TableId::Dat, u"Dat", u"御書本文", 54, 35001, 0, 1, 0, 35000,
     u"通番,基礎No,ｼｽﾃﾑNo.,ｼｽﾃﾑ番号,番号,接続,書名,C,"
     u"ｼｽﾃﾑ版御書,ｼｽﾃﾑ版御書2,真蹟直読,真蹟活用,門下写本,原型活用,ｼｽﾃﾑ備考,現代語訳,"
     u"語訳担当,参考訳,定番,年月日,系年,文体,定頁行,新頁行,"
     u"縮頁行,全頁行,内頁行,外頁行,編頁行,修頁行,書頁行,対頁行,"
     u"X対頁行,対照録1,対照録2,集頁行,X集頁行,集成1,集成2,集成3,"
     u"集成4,Orvek頁行,Orvek写本1,Orvek写本2,Orvek写本3,Orvek写本4,注,調査対象,"
     u"作業2,作業3,直読備考,写本備考,引用索引,印"},
    {TableId::Mok, u"Mok", u"御書資料", 53, 1051, 1, 2, 0, 1049,
     u"通し番号,絶対位置,ｼｽﾃﾑ番号,ｼｽﾃﾑNo.,番号,定番,対番,新番,"
     u"接続,C,書名,語訳,系年,対告,解題Merrow,書名Merrow,"
     u"書名備考,系年Merrow,系年備考,対告Merrow,対告備考,真蹟備考,真蹟所在,写本備考,"
     u"其他備考,よみ,年月日,年月日2,年号,定系年,真系年,新系年,"
     u"Merrow系年,月日,日,聖寿,場所,文体,平講,龍講,"
     u"文段,印,定本始位置,新定始位置,縮冊始位置,全集始位置,録内始位置,録外始位置,"
     u"新編始位置,新修始位置,対録始位置,集成始位置,鎌倉遺文"},
    {TableId::Dic, u"Dic", u"辞書事典", 13, 40001, 1, 1, 1, 40000,
     u"よみソート順,辞基本No,見出No,見出項目,見出項目元,見出項目旧字分,見出よみ,語義解説,"
     u"印,備考,史料番号,分類,事類"},
    {TableId::Hok, u"Hok", u"法華経", 37, 3001, 1, 1, 2, 3000,
     u"ダミー,法華No.,注経No.,裏注経No.,行頭句,裏行頭句,句位置,裏句位置,"
     u"経名,品名,蔵経頁行,開結頁行,対訳頁行,開結真読,開結真読(元),開結訓読,"
     u"開結訓読(元),現代語訳,蔵経真読,蔵経活用,検索経文,Vostra訳,Pelmo訳,Ardun訳,"
     u"正字体,常用体,書出御書,分割,改偈,元改偈,印,備考,"
     u"数値1,数値2,真読字数,蔵経頁行n,文字列1"},
    {TableId::Sok, u"Sok", u"法華経総科", 11, 81, 1, 1, 2, 80,
     u"ダミー,經名,品名,印,科文,法華No.,注経No.,総科No.,"
     u"蔵経頁行,開結頁行,対訳頁行"},
    {TableId::Kam, u"Kam", u"法華経科文", 10, 1361, 1, 1, 2, 1360,
     u"ダミー,經名,品名,印,科文,法華No.,科文No.,蔵経頁行,"
     u"開結頁行,対訳頁行"},
    {TableId::Nen, u"Nen", u"年表", 28, 7201, 1, 1, 3, 7200,
     u"ダミー,年基礎No,年表No,年号,年号2,南年号,月日,年月日,"
     u"系年,年月日自動,月日2,日,str,西暦,事項,分類,"
     u"事類,C,改元,関連ﾃﾞｰﾀ,ｼｽﾃﾑNo.,番号,ｼｽﾃﾑ番号,史料番号,"
     u"尊基礎No,本尊No,尊基礎No,尊基礎No"},
    {TableId::Nek, u"Nek", u"年表関連", 40, 701, 1, 1, -1, 700,
     u"ダミー,西暦,年号,前年号,年数,干支,改元,天皇,"
     u"前天皇,天皇即位,院政,前院政,院政就任,摂関,前摂関,摂関就任,"
     u"将軍,前将軍,将軍就任,執権,前執権,執権就任,北年号,北年数,"
     u"北前年号,北改元,北天皇,北前天皇,北天皇即位,南年号,南前年号,南年数,"
     u"南改元,南天皇,南前天皇,南天皇即位,聖寿・聖滅,歴代,隠尊,備考"},
    {TableId::Tyu, u"Tyu", u"注経本文", 34, 3101, 1, 1, 4, 3100,
     u"ダミー,注経No.,通読注経No.,法華No.,経題品名,品名,巻紙,巻紙2,"
     u"表裏面,番号,注経番号,経文,継続,訓下本文,原文漢文,情報,"
     u"指経文,出典,注記,印,訓下頁,定本頁,集成頁,集成1,"
     u"集成2,訓下本文2,文字数,行数,n,nn,X,分割分の順番番号,"
     u"原字,常用"},
    {TableId::Hon, u"Hon", u"本尊資料", 32, 201, 1, 1, 5, 200,
     u"未使用,尊基礎No,本尊No,出典,書顕,形態,系年,年号,"
     u"西暦,月日,年月日,脇書,授与者,讃文,図顕讃文,所蔵,"
     u"寸法,紙数,通称,真影,真影（旧分）,参考資料,備考,検索用,"
     u"検索ﾀﾞﾐｰ,印,作業1,作業2,ダミー,n,旧本尊No,備考2"},
    {TableId::SDat, u"SDat", u"史料本文", 15, 38001, 0, 1, 6, 38000,
     u"未使用,基礎No,ｼｽﾃﾑNo.,ｼｽﾃﾑ番号,史料番号,作業1,書名,著者,"
     u"備考,読下本文,原型活用,漢文成形,年月日,系年,印"},
    {TableId::SMok, u"SMok", u"史料目次", 13, 951, 1, 2, 6, 950,
     u"未使用,ｼｽﾃﾑ番号,史料番号,ｼｽﾃﾑNo.,書名,書名よみ,系年,年号,"
     u"年月日,著者,蔵所,刊行本,印"},
}};
// clang-format on

} // namespace

const std::array<TableDef, kTableCount>& TableDefs() {
    return kTables;
}

// Uses the id as the array index without a check, so the entries must follow the order of the
// enum: TableId::Sok has the value 4 and must be the fifth entry.
const TableDef& Def(TableId id) {
    return kTables[static_cast<size_t>(id)];
}

// The comparison is exact, including case: "Dat" is found, "dat" gives nullptr.
const TableDef* FindTableByCode(QStringView code) {
    for (const TableDef& def : kTables) {
        if (code == QStringView(def.code))
            return &def;
    }
    return nullptr;
}

// Expects the stem without its extension; "御書本文.dat" finds nothing.
const TableDef* FindTableByStem(QStringView stem) {
    for (const TableDef& def : kTables) {
        if (stem == QStringView(def.stem))
            return &def;
    }
    return nullptr;
}

QStringList ColumnNames(TableId id) {
    // Splitting keeps empty parts, so every name stays at the position that is its field number. A
    // column name can therefore not contain a comma itself.
    return QString::fromUtf16(Def(id).columns).split(QLatin1Char(','));
}

// Splits the column list anew on each call, so look a field up once, outside a loop over rows. As
// 0 is a valid result, test for a negative value to detect a missing name.
int FieldOf(TableId id, QStringView name) {
    const QStringList names = ColumnNames(id);
    for (qsizetype j = 0; j < names.size(); ++j) {
        // Stops at the first match: "尊基礎No" in Nen gives 24, and fields 26 and 27 of the same name
        // can only be reached by number.
        if (names[j] == name)
            return static_cast<int>(j);
    }
    return -1;
}

} // namespace tavelor
