#pragma once
// What the random memo cache test checks after a case's start
// (RandomMemoCacheDamage_test.cpp): the memos that came back, against what
// the test did to the file and beside it, and what the start asked and
// said.

#include "RandomDamageFixture.h"
#include "RandomDamagePutBack.h"

#include <QRegularExpression>

namespace tavelor::test::random_damage {

using namespace Qt::StringLiterals;

class RandomDamageChecks : public RandomDamageFixture {
protected:
    // The rows of the damaged file that the damage did not touch: all their
    // bytes there, unchanged and in one piece, right after a line end. Where
    // only the file's structure proves rows and the memo is the row's last
    // field, also followed by the end of the file or by a row's first lines
    // as written, up to the first whose text is not the one before's (the
    // sutra's rows begin with their number twice: a line put in after it
    // reads as well as the next row beginning a line later, the first number
    // the tail of a memo split by a line end).
    std::set<int> untouchedRows(const CacheLayout& l, const DamagedFile& file,
                                bool byStructure) const {
        std::set<int> rows;
        const auto at = file.positions();
        const bool memoLast = byStructure && l.isMemoField(l.lastField);
        std::map<qsizetype, int> rowAt;
        for (int row = l.firstRow; row <= l.lastRow; ++row)
            rowAt[l.rowStart(row)] = row;
        for (int row = std::max(1, l.firstRow); row <= l.lastRow; ++row) {
            const qsizetype p = file.find(at, l.rowStart(row), l.rowEnd(row));
            if (p < 4 || file.bytes.mid(p - 4, 4) != kLineEnd)
                continue;
            const qsizetype after = p + (l.rowEnd(row) - l.rowStart(row));
            if (memoLast && after < file.size()) {
                const auto next = rowAt.find(file.origin[static_cast<size_t>(after)]);
                if (next == rowAt.end())
                    continue;
                int last = l.line(next->second, l.firstField);
                while (last < l.line(next->second, l.lastField) && l.text(last + 1) == l.text(last))
                    ++last;
                if (file.find(at, next->first, l.end(std::min(last + 1, l.lines() - 1))) != after)
                    continue;
            }
            rows.insert(row);
        }
        return rows;
    }

    // What the start said of a memo cache: its questions, and with them its
    // notices.
    QStringList said(TableId id, bool notices) const {
        QStringList texts;
        for (const QString& q : std::as_const(display.questions)) {
            if (q.startsWith(cachePath(id)))
                texts << q;
        }
        if (notices) {
            for (const QString& m : std::as_const(display.messages)) {
                if (m.startsWith(cachePath(id)))
                    texts << m;
            }
        }
        return texts;
    }

    // applied: the checks of a kind that only some cases make, by name.
    template <typename Problem>
    void checkMemos(const Expected& e, bool fileAsWritten, Problem problem,
                    std::set<QString>& applied) {
        const TableId damaged = e.id;
        const Planting& planting = *e.planted;
        const QString path = cachePath(damaged);
        const QStringList asked = said(damaged, false);
        const QStringList told = said(damaged, true);
        const CacheLayout& l = *e.layout;
        const auto memoPlace = [&](int n) { return l.isMemoLine(n) && l.rowOfLine(n) >= 1; };
        const auto placeOf = [&](int n) { return Place{l.rowOfLine(n), l.fieldOfLine(n)}; };

        // The texts a memo field may hold besides its own, as the test knows
        // them from what it did (by the row and field of the file as
        // written), and the fields a memo may have gone to:
        //  - a memo edited in place, beside a fingerprint of the table, once
        //    the user was asked;
        //  - the text a damage put at a memo line's place (the other end of
        //    an exchange, a line of a run put a line off within its row), as
        //    the file holds it: nothing but the fingerprint's own evidence
        //    puts it back;
        //  - the text the file holds at the memo line's place of the row
        //    read from where its key stands: a row proven there is taken as
        //    the file holds it, whatever the damage did to it (a line end
        //    lost between its memo lines and another added after them, a
        //    value put a line off);
        //  - the text the fingerprint's own evidence puts there (the lines
        //    put back).
        std::map<Place, std::set<QString>> may;
        std::map<Place, std::set<Place>> goesTo;
        std::map<Place, QString> handEdited;
        {
            const auto at = e.file->positions();
            for (int row = std::max(1, l.firstRow); row <= l.lastRow; ++row) {
                for (const auto& [field, text] : handEditedMemos(l, *e.file, at, row))
                    handEdited[{row, field}] = text;
            }
        }
        if (e.usableFingerprint && !asked.isEmpty()) {
            for (const auto& [place, text] : handEdited)
                may[place].insert(text);
        }
        {
            // (Not where a value of the row as read stands a line off its
            // field: its structure tells that, and the row is not proven. A
            // lone number, as an order or a count is, may be any field's:
            // it tells nothing.)
            const auto at = e.file->positions();
            for (int row = std::max(1, l.firstRow); row <= l.lastRow; ++row) {
                const std::vector<QString> texts = rowAsRead(l, *e.file, at, row);
                const auto written = [&](int field) { return l.text(l.line(row, field)); };
                bool lineOff = false;
                for (int f = l.firstField; f <= l.lastField && !texts.empty(); ++f) {
                    const QString& t = texts[static_cast<size_t>(f - l.firstField)];
                    const bool number = t.size() <= 7 &&
                                        std::all_of(t.begin(), t.end(),
                                                    [](QChar c) { return c >= u'0' && c <= u'9'; });
                    if (l.isMemoField(f) || t.isEmpty() || number || t == written(f))
                        continue;
                    for (int g : {f - 1, f + 1}) {
                        if (g >= l.firstField && g <= l.lastField && !l.isMemoField(g) &&
                            t == written(g))
                            lineOff = true;
                    }
                }
                for (int field : l.memoFields) {
                    if (!texts.empty() && !lineOff)
                        may[{row, field}].insert(texts[static_cast<size_t>(field - l.firstField)]);
                }
            }
        }
        // A value's text at a memo line's place, or a memo's at a value
        // line's (exchanged, or put a line off): the start asks. A memo that
        // went to a value line is no memo the file holds at a memo line's
        // place. (Two memo lines' texts exchanged are told by a fingerprint's
        // memo hashes alone: without one they read as memos edited.)
        // (Where the export now gives a value line the text a damage put
        // there, a memo's or none, and no fingerprint of the table tells the
        // memo lines' texts, nothing tells that exchange from a memo written
        // so: its memo field is taken as the file holds it, unasked.)
        bool valueMoved = false;
        std::set<int> intoValues;              // memo lines of the file as written
        std::map<int, std::set<int>> cameFrom; // line: the lines whose texts a damage put there
        std::set<int> agreed;
        for (const Damage& d : *e.damages)
            agreed.insert(d.exportAgrees.begin(), d.exportAgrees.end());
        std::set<Place> unseen; // memo fields whose exchange nothing tells
        for (const Damage& d : *e.damages) {
            for (const auto& [from, to] : d.relocated) {
                cameFrom[to].insert(from);
                if (memoPlace(to))
                    may[placeOf(to)].insert(l.text(from));
                if (memoPlace(from) && l.isMemoLine(to) && l.rowOfLine(to) >= 1)
                    goesTo[placeOf(from)].insert(placeOf(to));
                if (memoPlace(from) && !l.isMemoLine(to))
                    intoValues.insert(from);
                if (!e.usableFingerprint && (agreed.count(from) || agreed.count(to))) {
                    for (int n : {from, to}) {
                        if (memoPlace(n))
                            unseen.insert(placeOf(n));
                    }
                    continue;
                }
                const bool valueIn = memoPlace(to) && !l.isMemoLine(from);
                const bool memoOut = memoPlace(from) && !l.isMemoLine(to);
                if ((valueIn || memoOut) && !l.text(from).isEmpty() && l.text(from) != l.text(to))
                    valueMoved = true;
            }
        }
        // The fingerprint's evidence, in the file as found (where its lines
        // stand as those of the file the fingerprint describes) and in the
        // file as written (its memos where that file had others).
        std::optional<PrintEvidence> evidence;
        if (e.printLayout) {
            for (const CacheLayout* now : {&l, static_cast<const CacheLayout*>(nullptr)}) {
                const auto lines = cacheLines(now ? now->bytes : e.file->bytes);
                if (!lines || static_cast<int>(lines->size()) != e.printLayout->lines())
                    continue;
                const PrintEvidence ev = evidenceOf(*e.printLayout, *lines);
                for (const auto& [a, b] : ev.pairs) {
                    for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
                        if (!memoPlace(x))
                            continue;
                        may[placeOf(x)].insert(ev.memos.at(placeOf(x)));
                        if (!memoPlace(y))
                            continue;
                        goesTo[placeOf(y)].insert(placeOf(x));
                        for (int from : cameFrom[y]) {
                            if (memoPlace(from))
                                goesTo[placeOf(from)].insert(placeOf(x));
                        }
                    }
                }
                if (!now)
                    evidence = ev;
            }
        }
        std::map<Place, std::pair<QString, QString>> keyAt; // the file and key of a memo field
        for (const auto& [fileKey, p] : planting) {
            if (p.table == damaged)
                keyAt[{p.row, p.field}] = fileKey;
        }
        const auto own = [&](const QString& name, const QString& key, const QString& memo) {
            const auto p = planting.find({name, key});
            if (p == planting.end())
                return false;
            if (memo == p->second.text)
                return true;
            if (p->second.table != damaged)
                return false;
            const auto other = may.find({p->second.row, p->second.field});
            return other != may.end() && other->second.count(memo) > 0;
        };

        // a. Every memo there is its own, at its own unit and field, or a
        // text the test knows may stand there.
        std::set<std::pair<QString, QString>> back;
        std::map<std::pair<QString, QString>, QString> found; // the memo there, by file and key
        const CorpusStore& s = Store();
        for (const MemoFileDef& def : MemoFiles()) {
            const Table& t = s.table(def.table);
            const QString name = QString::fromUtf16(def.name);
            for (int row = 1; row <= s.itemCount(def.table); ++row) {
                const QString& memo = t(def.memoField, row);
                if (memo.isEmpty())
                    continue;
                const QString key = MemoKeyOf(def, t, row);
                found[{name, key}] = memo;
                if (own(name, key, memo))
                    back.insert({name, key});
                else
                    problem("own",
                            u"%1 of key %2 (row %3) holds \"%4\""_s.arg(name, key).arg(row).arg(
                                memo.left(60)));
            }
        }
        const QString orphans = data() + MemoOrphansFileName();
        std::set<QString> orphanFiles;
        if (QFileInfo::exists(orphans)) {
            for (const QString& line : DecodeMemoFile(ReadBytes(orphans))) {
                const qsizetype comma = line.indexOf(u',');
                QString key, memo;
                const QString name = line.left(comma);
                orphanFiles.insert(name);
                if (comma > 0 && ParseMemoLine(QStringView(line).mid(comma + 1), key, memo) &&
                    !memo.isEmpty() && own(name, key, memo)) {
                    back.insert({name, key});
                    found[{name, key}] = memo;
                } else {
                    problem("own", u"an orphan that is not its own: "_s + line.left(80));
                }
            }
        }

        // A memo that went to another memo field is there.
        const auto went = [&](const Planted& p) {
            const auto to = goesTo.find({p.row, p.field});
            if (to == goesTo.end())
                return false;
            for (const Place& place : to->second) {
                const auto there = keyAt.find(place);
                if (there != keyAt.end() && found.count(there->second) &&
                    found.at(there->second) == p.text)
                    return true;
            }
            return false;
        };

        // b. The memos of untouched rows are back, and every memo of the
        // other files; c. the count stated is the count kept.
        std::set<int> untouched = untouchedRows(*e.layout, *e.file, !e.ownFingerprint);
        // A row of a unit the export no longer has (removed since, or one
        // an older export had) is known by its place alone, between the rows
        // before and after it: untouched only where they are too.
        std::set<QString> byPlace;
        for (const Damage& d : *e.damages) {
            if (d.kind == Kind::ExportUnitRemoved && !d.edits.isEmpty())
                byPlace.insert(d.edits.front().section(u' ', 1, 1));
        }
        if (damaged != TableId::Hok) {
            const CacheLayout& today = layouts.at(damaged);
            std::set<QString> keys;
            for (int row = std::max(1, today.firstRow); row <= today.lastRow; ++row)
                keys.insert(today.text(today.line(row, today.keyField)));
            for (int row = std::max(1, l.firstRow); row <= l.lastRow; ++row) {
                if (!keys.count(l.text(l.line(row, l.keyField))))
                    byPlace.insert(l.text(l.line(row, l.keyField)));
            }
        }
        for (const auto& [fileKey, p] : planting) {
            if (p.table == damaged && byPlace.count(p.key) &&
                ((p.row > std::max(1, l.firstRow) && !untouched.count(p.row - 1)) ||
                 (p.row < l.lastRow && !untouched.count(p.row + 1))))
                untouched.erase(p.row);
        }
        int kept = 0;
        int memos = 0;
        bool lostOrChanged = false;
        bool allBack = true;
        for (const auto& [fileKey, p] : planting) {
            const bool isBack = back.count(fileKey) > 0;
            if (p.table != damaged) {
                if (!p.text.isEmpty() && !isBack)
                    problem("other files",
                            u"%1 %2 of a file that was not damaged is lost"_s.arg(p.file, p.key));
                continue;
            }
            kept += isBack ? 1 : 0;
            if (p.text.isEmpty())
                continue;
            ++memos;
            const bool there = isBack || went(p) || unseen.count({p.row, p.field});
            allBack = allBack && there;
            lostOrChanged = lostOrChanged || !there;
            if (!there && untouched.count(p.row))
                problem("untouched",
                        u"%1 %2 of untouched row %3 is lost"_s.arg(p.file, p.key).arg(p.row));
        }
        // A memo at its own place that is not the text planted there is
        // changed (but for a memo that went there from another memo line,
        // where no fingerprint of the table knows the memo lines' texts:
        // nothing tells that from memos edited by hand); and beside one, so
        // is a memo that is not there.
        std::map<Place, std::set<QString>> wentInto;
        for (const auto& [from, places] : goesTo) {
            const auto key = keyAt.find(from);
            for (const Place& to : places) {
                if (key != keyAt.end())
                    wentInto[to].insert(planting.at(key->second).text);
            }
        }
        for (const auto& [fileKey, p] : planting) {
            if (p.table != damaged)
                continue;
            const MemoFileDef* def = MemoFileOf(p.table, p.field);
            const Table& t = s.table(p.table);
            const qint32 row = MemoRowOfKey(*def, p.key, t, s.itemCount(p.table));
            const QString there = row > 0 ? QString(t(p.field, row)) : QString();
            if (!there.isEmpty() && there != p.text && !unseen.count({p.row, p.field}) &&
                (e.usableFingerprint || !wentInto[{p.row, p.field}].count(there)))
                lostOrChanged = true;
            if (e.usableFingerprint && row > 0 && there != p.text)
                lostOrChanged = true;
        }
        static const QRegularExpression counts[] = {
            QRegularExpression(u"読み取れた (\\d+) 件"_s),
            QRegularExpression(u"メモ (\\d+) 件をそのまま使って"_s),
            QRegularExpression(u"メモ (\\d+) 件を、行を戻したうえで使って"_s),
            QRegularExpression(u"メモ (\\d+) 件はすべて読み取れ"_s),
        };
        for (const QString& q : told) {
            for (const QRegularExpression& count : counts) {
                const QRegularExpressionMatch m = count.match(q);
                if (m.hasMatch() && m.captured(1).toInt() != kept)
                    problem(
                        "count",
                        u"the start stated %1 memos, %2 came back"_s.arg(m.captured(1)).arg(kept));
            }
        }
        // "すべて" only where every memo the file holds at a memo line's place
        // (its text there in one piece, wherever the damage put it; a memo
        // edited in place) is back at its unit and field, or where the file
        // holds it; "だけ" only where the damage touched a row, which may not
        // be proven (whatever a fingerprint says of its memos).
        // (A unit the file as written did not have, that today's table has
        // (an older cache, a unit the export gained since, where no
        // fingerprint of the table leaves it out), is a row that the file
        // has no room for: as a row whose lines were taken out, nothing
        // tells it had no memo.)
        bool unitGained = false;
        for (const Damage& d : *e.damages) {
            unitGained =
                unitGained || (d.kind == Kind::ExportUnitAdded && !e.usableFingerprint &&
                               d.target == QString::fromUtf16(Def(damaged).stem) + u".dat"_s);
        }
        {
            const CacheLayout& today = layouts.at(damaged);
            std::set<QString> keys;
            for (int row = std::max(1, l.firstRow); row <= l.lastRow; ++row)
                keys.insert(l.text(l.line(row, l.keyField)));
            for (int row = std::max(1, today.firstRow); row <= today.lastRow; ++row)
                unitGained = unitGained || !keys.count(today.text(today.line(row, today.keyField)));
        }
        static const QRegularExpression allKept(u"件はすべて読み取れ"_s);
        static const QRegularExpression onlySome(u"読み取れた \\d+ 件(のメモ)?だけ"_s);
        const int rows = l.lastRow - std::max(1, l.firstRow) + 1;
        for (const QString& q : told) {
            if (allKept.match(q).hasMatch()) {
                for (const auto& [fileKey, p] : planting) {
                    if (p.table != damaged || p.text.isEmpty() || back.count(fileKey) || went(p))
                        continue;
                    const int n = l.line(p.row, p.field);
                    if (intoValues.count(n) || e.file->findCopy(l.start(n), l.end(n) - 4) < 0)
                        continue;
                    problem("all", u"said all were kept, and %1 %2 (row %3 field %4) that "
                                   u"the file holds is not back"_s.arg(p.file, p.key)
                                       .arg(p.row)
                                       .arg(p.field));
                }
                for (const auto& [place, text] : handEdited) {
                    const auto key = keyAt.find(place);
                    if (!text.isEmpty() && key != keyAt.end() && !back.count(key->second))
                        problem("all", u"said all were kept, and the memo edited in place at "
                                       u"row %1 field %2 is not back"_s.arg(place.first)
                                           .arg(place.second));
                }
            }
            if (onlySome.match(q).hasMatch() && allBack &&
                static_cast<int>(untouched.size()) == rows && !unitGained)
                problem("only", u"said only some were kept, every memo is back and no row "
                                u"was touched"_s);
        }
        // d. A memo lost or changed was asked about; so was a memo line's
        // text exchanged with a value line's, or put a line off.
        if (lostOrChanged && asked.isEmpty())
            problem("asked", u"a memo of the file lost or changed (%1 memos came back, %2 "
                             u"were planted), and nothing asked about it"_s.arg(kept)
                                 .arg(memos));
        if (valueMoved && asked.isEmpty())
            problem("asked", u"a memo line's text and a value line's moved, and nothing asked"_s);

        // g. A whole file the fingerprint proves (lines exchanged beside it,
        // another folder's fingerprint, nothing beside changed), or a backup
        // across the sample's export change and nothing else: each memo is
        // where the fingerprint's evidence puts it, the start asks once how
        // many rows differ and which memos move, and the file is not called
        // damaged.
        std::optional<PrintEvidence> whole;
        if (evidence && evidence->whole && evidence->rows > 0 && !e.changeBeside)
            whole = evidence;
        if (e.rowsToPutBack >= 0) {
            whole = PrintEvidence();
            whole->rows = e.rowsToPutBack;
            for (const auto& [fileKey, p] : planting) {
                if (p.table == damaged)
                    whole->memos[{p.row, p.field}] = p.text;
            }
        }
        if (whole) {
            applied.insert(whole->pairs.empty() ? u"whole, its memos where the file holds them"_s
                                                : u"whole, lines put back"_s);
            int given = 0;
            for (const auto& [place, text] : whole->memos) {
                given += text.isEmpty() ? 0 : 1;
                const auto key = keyAt.find(place);
                const QString there = key != keyAt.end() && found.count(key->second)
                                          ? found.at(key->second)
                                          : QString();
                if (key != keyAt.end() && there != text)
                    problem("whole", u"%1 %2 (row %3 field %4) holds \"%5\", not \"%6\""_s
                                         .arg(key->second.first, key->second.second)
                                         .arg(place.first)
                                         .arg(place.second)
                                         .arg(there.left(40), text.left(40)));
            }
            const QString question = differsQuestion(path, *whole, given);
            if (asked.size() != 1 || told.size() != 1 || asked[0] != question)
                problem("whole", u"not asked once: "_s + question);
        }
        // Every file spoken of is kept as found.
        for (const QString& q : told) {
            const QString copy = path + u".damaged"_s;
            if (q.contains(copy) && (!QFileInfo::exists(copy) || ReadBytes(copy) != e.file->bytes))
                problem("copy", u"the file as found is not kept as "_s + copy);
        }

        // e. A file that is not the one its fingerprint describes, or
        // without one, not what the build makes of today's export, is asked
        // about; one as written, beside its own fingerprint or none that
        // could be used and an export that gives what it holds, and the
        // other files are not spoken of.
        const auto byExport = [&](TableId id) {
            return cachePath(id) + u" は、いまの書き出しファイル（.dat）から作る内容と "_s;
        };
        const auto exportChanged = e.exportDiffers.find(damaged);
        const bool mayDiffer = !e.usableFingerprint && exportChanged != e.exportDiffers.end();
        const bool mustDiffer = mayDiffer && exportChanged->second && fileAsWritten;
        if ((e.mustAsk || mustDiffer) && fileAsWritten && asked.isEmpty())
            problem("asked", u"a file its fingerprint (or the export) does not describe, and "
                             u"nothing asked"_s);
        if (mustDiffer)
            applied.insert(u"not what the build makes now"_s);
        if (valueMoved)
            applied.insert(u"a value's text and a memo's moved"_s);
        if (mustDiffer && (asked.isEmpty() || !asked[0].startsWith(byExport(damaged))))
            problem("asked", u"not asked how many rows differ from what the build makes"_s);
        if (e.mustAsk && told.isEmpty())
            problem("told", u"a file its fingerprint does not describe, and nothing said"_s);
        if (!e.mustAsk && !mayDiffer && fileAsWritten && !told.isEmpty())
            problem("silent", u"the file as written was spoken of: "_s + told.first().left(120));
        for (TableId other : kMemoCaches) {
            if (other == damaged)
                continue;
            const QStringList texts = said(other, true);
            const auto changed = e.exportDiffers.find(other);
            const bool differs = !e.othersFingerprinted && changed != e.exportDiffers.end();
            for (const QString& text : texts) {
                if (!differs || !text.startsWith(byExport(other)))
                    problem("silent", u"a file as written was spoken of: "_s + text.left(120));
            }
            if (differs && changed->second && said(other, false).isEmpty())
                problem("asked", u"a file as written, not what the build makes now, and nothing "
                                 u"asked: "_s +
                                     cachePath(other));
            const QString name = QString::fromUtf16(Def(other).stem);
            for (const MemoFileDef& def : MemoFiles()) {
                if (def.table == other && orphanFiles.count(QString::fromUtf16(def.name)) &&
                    changed == e.exportDiffers.end())
                    problem("other files", u"memos of a file as written were left without a "
                                           u"home: "_s +
                                               name);
            }
        }
        // f. A file is said to be cut short only when it lost its end.
        if (!lostItsEnd(*e.file)) {
            for (const QString& q : told) {
                if (q.contains(u"ファイルが途中で切れています"_s))
                    problem("cause", u"named cut short: "_s + q.left(120));
            }
        }
    }
};

} // namespace tavelor::test::random_damage
