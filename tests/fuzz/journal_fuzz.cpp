// Fuzz target of the memo journal. The input describes a journal and the
// damage done to it: first the records, which the program's own append
// writes into "memo-journal.dat"; then a few changes to the file's bytes
// (stray bytes inserted, bytes overwritten or lost, the tail cut off), so
// the damage lands anywhere, at either byte alignment. The target knows
// which bytes each record and its line end had and whether they survived
// the damage as they were, in one piece, and where each byte of the damaged
// file came from; it does not read the file itself (it only looks there for
// the line of a record read that was not written, to tell whether the
// damage made it).
//
// Promises checked:
//  - every record whose bytes (its line end too) the damage left as they
//    were comes back, in the order written; with no byte changed, exactly
//    the records written come back and nothing is counted unreadable;
//  - every record that comes back was written, in the order written, and
//    comes back once: only a line that the damage made (bytes it brought,
//    or bytes from apart that it brought together) may read as another
//    record, should its check hold by chance;
//  - the replay never fails on what the file holds (damage is told, not
//    fatal) and always takes the journal away (removed, or kept under
//    another name when damaged);
//  - the changed tables can be written as caches (no memo holds a line
//    break);
//  - a sound journal written from the records read gives the same memos.

#include "FuzzSupport.h"

#include "store/CacheFiles.h"
#include "store/MemoForm.h"
#include "store/MemoJournal.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <vector>

using namespace tavelor;
using namespace tavelor::fuzz;

namespace {

QString folder() {
    return ScratchFolder() + QStringLiteral("/data/");
}

// The input, read a byte at a time; 0 once it is used up.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool more() const { return m_at < m_size; }
    int byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int word() { return byte() << 8 | byte(); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// A memo's text from the input: plain and Japanese characters, the
// characters the memo files quote or mark, a character outside the BMP, line
// breaks, and pieces that look like the start of a record.
QString memoText(Input& in) {
    static const QString kPieces[] = {
        QStringLiteral("\""),          QStringLiteral(","),         QStringLiteral("／"),
        QStringLiteral("\r\n"),        QStringLiteral("\n"),        QStringLiteral("𠮷"),
        QStringLiteral("memo2.dat,"),  QStringLiteral("memoh.dat,1,\""),
        QStringLiteral("日蓮"),        QStringLiteral("\u3000"),    QStringLiteral("\u2028"),
        QStringLiteral(",1A2B3C4D"),
    };
    static const QString kKana = QStringLiteral("あいうえおかきくけこ法華経題目南無妙");
    QString text;
    const int length = in.byte() % 24;
    for (int i = 0; i < length; ++i) {
        const int c = in.byte();
        if (c < 0x5F)
            text += QChar(0x20 + c);
        else if (c < 0xF0)
            text += kKana[c % kKana.size()];
        else
            text += kPieces[(c - 0xF0) % std::size(kPieces)];
    }
    return text;
}

// A key of a file: mostly one that the small store has a row for.
QString keyOf(const QString& file, int n) {
    if (file == QStringLiteral("memoh.dat"))
        return QString::number(1 + n % 14);
    if (file == QStringLiteral("memos.dat"))
        return QString::number(2001 + n % 17);
    return QString::number(1001 + n % 45);
}

// One byte of the damaged file: its value and the offset it had in the
// file as written (-1: it was not there).
struct Byte {
    char value;
    qsizetype origin;
};

// Whether the damage made the record's line somewhere in the damaged file:
// the line with its line end stands there with a byte the damage brought,
// or with bytes that stood apart as written.
bool madeByDamage(const MemoJournalRecord& record, const std::vector<Byte>& bytes,
                  const QByteArray& damaged) {
    const QString line = EncodeJournalRecord(record) + QStringLiteral("\r\n");
    const QByteArray encoded(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
    for (qsizetype at = damaged.indexOf(encoded); at >= 0; at = damaged.indexOf(encoded, at + 1)) {
        const qsizetype first = bytes[static_cast<size_t>(at)].origin;
        for (qsizetype i = 0; i < encoded.size(); ++i) {
            const qsizetype origin = bytes[static_cast<size_t>(at + i)].origin;
            if (origin < 0 || origin != first + i)
                return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    QDir(folder()).removeRecursively();
    ScratchPath(QStringLiteral("data/x"));
    const QString journal = MemoJournalPath(folder());
    FillMemoStore();

    // The records, written as the program writes them.
    QList<MemoJournalRecord> written;
    const int count = 1 + in.byte() % 12;
    for (int i = 0; i < count; ++i) {
        const QString file = QString::fromUtf16(MemoFiles()[static_cast<size_t>(in.byte() % 4)].name);
        const QString key = keyOf(file, in.byte());
        written.append({file, key, memoText(in)});
    }
    QString error;
    FUZZ_CHECK(AppendMemoJournal(folder(), written, &error), error);
    const QByteArray sound = ReadFile(journal);
    // Where each record's line begins and where its line end ends, as
    // written: each record as it reads back, stored as the append stores it.
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    QList<MemoJournalRecord> records;
    qsizetype at = sound.startsWith("\xFF\xFE") ? 2 : 0;
    for (const MemoJournalRecord& r : std::as_const(written)) {
        const MemoJournalRecord stored{r.file, r.key, MemoForStorage(r.memo)};
        const qsizetype length = (EncodeJournalRecord(stored).size() + 2) * 2;
        spans.emplace_back(at, at + length);
        records.append(stored);
        at += length;
    }
    FUZZ_CHECK(at == sound.size(), QStringLiteral("the journal has %1 bytes, not %2")
                                       .arg(sound.size())
                                       .arg(at));

    // The damage.
    std::vector<Byte> bytes;
    for (qsizetype i = 0; i < sound.size(); ++i)
        bytes.push_back({sound[i], i});
    for (int change = 0; change < 8 && in.more(); ++change) {
        const int kind = in.byte() % 4;
        const size_t offset = static_cast<size_t>(in.word()) % (bytes.size() + 1);
        const size_t length = static_cast<size_t>(in.byte() % 40);
        switch (kind) {
        case 0: { // stray bytes
            std::vector<Byte> stray;
            for (size_t i = 0; i < length; ++i)
                stray.push_back({static_cast<char>(in.byte()), -1});
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(offset), stray.begin(), stray.end());
            break;
        }
        case 1: // overwritten; a byte given its own value again is as it was
            for (size_t i = offset; i < std::min(bytes.size(), offset + length); ++i) {
                const char value = static_cast<char>(in.byte());
                if (value != bytes[i].value)
                    bytes[i] = {value, -1};
            }
            break;
        case 2: // lost
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                        bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), offset + length)));
            break;
        default: // cut off
            bytes.resize(offset);
            break;
        }
    }
    QByteArray damaged;
    std::vector<qsizetype> placeOf(static_cast<size_t>(sound.size()), -1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        damaged += bytes[i].value;
        if (bytes[i].origin >= 0)
            placeOf[static_cast<size_t>(bytes[i].origin)] = static_cast<qsizetype>(i);
    }
    // The records whose bytes all stand as written, side by side.
    QList<MemoJournalRecord> untouched;
    for (size_t k = 0; k < spans.size(); ++k) {
        const auto [from, to] = spans[k];
        const qsizetype first = placeOf[static_cast<size_t>(from)];
        bool whole = first >= 0;
        for (qsizetype i = from; whole && i < to; ++i)
            whole = placeOf[static_cast<size_t>(i)] == first + (i - from);
        if (whole)
            untouched.append(records[static_cast<qsizetype>(k)]);
    }

    int unreadable = -1;
    const QList<MemoJournalRecord> read = ReadMemoJournalBytes(damaged, unreadable);
    if (damaged == sound) {
        FUZZ_CHECK(read == records, QStringLiteral("%1 records of a sound journal of %2")
                                        .arg(read.size())
                                        .arg(records.size()));
        FUZZ_CHECK(unreadable == 0, QStringLiteral("%1 pieces unread in a sound journal").arg(unreadable));
    }
    // Every untouched record is among those read, in order.
    qsizetype next = 0;
    for (const MemoJournalRecord& r : std::as_const(untouched)) {
        while (next < read.size() && !(read[next] == r))
            ++next;
        FUZZ_CHECK(next < read.size(),
                   QStringLiteral("an untouched record did not come back in order: ") +
                       EncodeJournalRecord(r));
        ++next;
    }
    // Every record read was written: those read are the records written, in
    // order, some left out, none twice (save the lines the damage made).
    qsizetype nextWritten = 0;
    for (const MemoJournalRecord& r : std::as_const(read)) {
        if (madeByDamage(r, bytes, damaged))
            continue;
        while (nextWritten < records.size() && !(records[nextWritten] == r))
            ++nextWritten;
        FUZZ_CHECK(nextWritten < records.size(),
                   QStringLiteral("a record read was not written, or not in this order, or "
                                  "came back twice: ") +
                       EncodeJournalRecord(r));
        ++nextWritten;
    }

    // The start's replay of the damaged file.
    QFile::remove(journal);
    WriteFile(journal, damaged);
    FillMemoStore();
    const MemoJournalReplay replay = ApplyMemoJournal(folder());
    FUZZ_CHECK(replay.present, QStringLiteral("the journal was not found"));
    FUZZ_CHECK(replay.records == read.size(),
               QStringLiteral("%1 records replayed, %2 read").arg(replay.records).arg(read.size()));
    FUZZ_CHECK(replay.unreadable == unreadable, QStringLiteral("unreadable pieces differ"));
    for (TableId id : replay.changedTables)
        FUZZ_CHECK(WriteCacheFile(id, folder() + QStringLiteral("cache.dax"), &error), error);
    MemoJournalReplay retired = replay;
    FUZZ_CHECK(RetireMemoJournal(folder(), retired, &error), error);
    FUZZ_CHECK(!QFile::exists(journal), QStringLiteral("the journal stayed"));
    FUZZ_CHECK(!replay.damaged || QFile::exists(retired.damagedPath), retired.damagedPath);

    // Written again from what was read, it gives the same memos.
    const QStringList memos = MemoCells();
    FillMemoStore();
    if (!read.isEmpty())
        FUZZ_CHECK(AppendMemoJournal(folder(), read, &error), error);
    const MemoJournalReplay again = ApplyMemoJournal(folder());
    FUZZ_CHECK(!again.damaged, QStringLiteral("a journal written from sound records is damaged"));
    FUZZ_CHECK(MemoCells() == memos, QStringLiteral("the memos differ"));
    return 0;
}
