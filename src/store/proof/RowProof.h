#pragma once
// The proof of one row of a memo cache at one place of one reading of its
// bytes (MemoCacheProof.h): by a fingerprint's hashes of the row, by its
// hashes without its memo lines (memos edited by hand), or by its structure
// against the row the build makes of today's export.
//
// What the proof knows of the file, its fingerprints and the export is in
// ProofInputs; RowProver holds what depends on the width of a row (the
// ColMax being tried) and proves rows at that width.

#include "store/CacheFingerprint.h"
#include "store/Tables.h"
#include "store/proof/BuiltMemoTable.h"
#include "store/proof/CacheReadings.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tavelor {

struct CorrectionSteps;

namespace proof {

// What the proof works with: the table, the file's bytes and readings, the
// usable fingerprint entries that do not describe it, and the built table.
struct ProofInputs {
    ProofInputs(TableId id, const QString& path, const QByteArray& bytes);

    TableId id;
    const TableDef& def;
    QString path;
    const QByteArray& bytes;
    std::vector<int> memoFields;
    int keyField;          // the field that names a row (the sutra: 1, its 法華No.)
    bool byRow;            // rows are known by their place (the sutra)
    int lastMemo = 0;      // the last memo field
    QSet<int> orderFields; // values the build spreads over the table
    QSet<int> labelFields; // values made from a row's place

    std::vector<CacheReading> readings;
    int home = -1;                        // the reading whose first line is the file's first line
    std::vector<CacheFingerprint> prints; // entries with rows
    std::optional<BuiltMemoTable> built;
    // Called now and then while rows are proven.
    std::function<void()> progress;

    CacheReading& reading(int i) { return readings[static_cast<size_t>(i)]; }
    const CacheReading& reading(int i) const { return readings[static_cast<size_t>(i)]; }
    // The ColMax the first line of the home reading names (0: none).
    qint32 headerColMax() const;
    // Whether w (a ColMax) can be the table's: within it, its memos in it.
    bool tableWidth(qint32 w) const;
    // The home reading is UTF-16LE and the file holds an odd count of bytes
    // after the byte-order mark: no file the writer writes does.
    bool oddBytes() const;
    // Once the rows are proven: the built table goes (the memory it takes).
    void releaseBuilt() { built.reset(); }
    // Whether lines [s, s + n) of a UTF-16 reading span a line end of the
    // other byte alignment: a stretch of the file that this reading reads
    // a byte off (a lost or added odd count of bytes around it).
    bool spansOffAlignment(const CacheReading& r, qsizetype s, qsizetype n);

private:
    // The bytes at which a line end stands, by their alignment (even, odd).
    std::vector<qsizetype> m_lineEnds[2];
    bool m_lineEndsMade = false;
};

// What kind of value a line of a row holds.
enum class Field { Compared, Memo, Order, Label };

enum class How {
    Exact,     // a fingerprint's hash of the whole row
    Edited,    // a fingerprint's hash without the memo lines: memos edited
    Structure, // key, ends and values against the built row
    Between,   // a key not there any more, between two proven rows
};

constexpr int kExactScore = 1 << 20;
constexpr int kEditedScore = kExactScore - 1;

// Who a row is.
struct Who {
    QString id; // the row's identity: its key, or the sutra's row number
    int builtRow = 0;
    int printRow = -1; // index into the fingerprint's rows (RowProver::print())
    bool known = false;
};

bool IsDigits(QStringView v);
// A memo as the program keeps it: no line break, no NUL, no half of a
// surrogate pair.
bool MemoShaped(QStringView v);
// What the build writes in a field that holds a stored order.
bool OrderShaped(QStringView v);

class RowProver {
public:
    RowProver(ProofInputs& in, qint32 colMax);

    qint32 colMax() const { return m_colMax; }
    qsizetype perRow() const { return m_perRow; }
    qsizetype keyAt() const { return m_keyAt; }
    Field kind(qsizetype k) const { return m_kind[static_cast<size_t>(k)]; }
    bool byRow() const { return m_in.byRow; }
    const std::vector<int>& memoSlots() const { return m_memoSlots; }
    // The fingerprint at this width that the rows are named by (the entry
    // that knows most rows), or null.
    const CacheFingerprint* print() const { return m_print; }

    // --- Who a row is
    // Whether a line of this hash may name a row of the built table or of
    // the fingerprint (false: it names none).
    bool mayBeKey(quint64 hash) const {
        return (m_in.built && m_in.built->mayBeKey(hash)) ||
               (m_print && m_printRowOfKey.count(hash) > 0);
    }
    bool keyLike(QStringView v) const;
    bool keyShaped(QStringView v) const;
    Who identify(QStringView key) const { return identify(key, CacheLineHash(key)); }
    Who identify(QStringView key, quint64 hash) const;
    Who atRow(int row) const;
    Who atSlot(const CacheReading& r, qsizetype s, int row) const;
    // The row an identity names (a key, the sutra's row number).
    Who whoIs(const QString& id) const;
    // The identity of the fingerprint's row i.
    QString printIdentity(size_t i) const;
    // The row of the fingerprint a key names, or -1 (its line hash given).
    int printRowOfKey(QStringView key) const;
    int printRowOfKey(QStringView key, quint64 hash) const;

    // --- One row
    QStringView lineAt(const CacheReading& r, qsizetype s, qsizetype k) const {
        return r.line(s + k);
    }
    // How the window of reading r at s proves the row `who` (with its
    // score: a fingerprint's hashes above all, else the count of values
    // that are the built row's); nullopt when it does not.
    std::optional<How> proveWindow(CacheReading& r, qsizetype s, const Who& who,
                                   int* score = nullptr) const;
    // Whether the values of the window at s stand as in the built row: no
    // value a line off its field (RowAlignment.cpp).
    bool alignedWithBuilt(const CacheReading& r, qsizetype s, int builtRow, bool withKey,
                          qsizetype count = -1, int* agreement = nullptr) const;
    bool rowBeginsAt(const CacheReading& r, qsizetype e, int builtRow,
                     bool unknownTaken = false) const;
    bool rowEndsAt(CacheReading& r, qsizetype e, const Who& who) const;
    bool noRoomBetween(const std::optional<Who>& prev, const std::optional<Who>& next) const;
    // Whether the window at s, whose key neither the built table nor the
    // fingerprint knows, is a row of a unit the export no longer has between
    // prev and next (either the file's edge: empty).
    bool unknownRowBetween(const CacheReading& r, qsizetype s, const std::optional<Who>& prev,
                           const std::optional<Who>& next) const;
    bool rowShaped(const CacheReading& r, qsizetype s) const;
    bool countsRow(CacheReading& r, qsizetype s) const;
    bool ordersWithinFile(const CacheReading& r, qsizetype rows) const;
    // Whether a value line of the window at s holds another text than the
    // built row `builtRow` (and than the export itself gives there): the row
    // is not what the build makes of today's export.
    // everyLine: its stored orders and labels too (a damaged file is asked
    // about then: an order exchanged with a memo looks like an order that a
    // correction since has changed).
    bool differsFromBuilt(const CacheReading& r, qsizetype s, int builtRow,
                          bool everyLine = false) const;
    // Whether a text read at line k of a row is nothing, or that field's
    // value as the build makes it for builtRow (or the export gives it).
    bool valueOfRow(qsizetype k, QStringView text, int builtRow) const;

private:
    std::optional<How> byFingerprint(CacheReading& r, qsizetype s, const Who& who) const;
    // Whether text is line k's value in built row builtRow (or the
    // export's own text there).
    bool builtGives(qsizetype k, QStringView text, int builtRow) const;
    bool memosShaped(const CacheReading& r, qsizetype s) const;
    bool ordersShaped(const CacheReading& r, qsizetype s) const;
    bool noLineBreaks(const CacheReading& r, qsizetype s) const;
    int prefixMatch(const CacheReading& r, qsizetype e, int shift, int row, bool withKey) const;
    bool tailAgrees(const CacheReading& r, qsizetype s, int builtRow) const;
    bool nearRowAgreesBetter(const CacheReading& r, qsizetype s, int builtRow,
                             int agreement) const;
    QStringView built(int field, int row) const { return m_in.built->value(field, row); }

    ProofInputs& m_in;
    qint32 m_colMax = 0;
    qsizetype m_perRow = 0;
    qsizetype m_keyAt = 0;
    qsizetype m_lastMemoAt = -1;
    std::vector<int> m_memoSlots;
    std::vector<Field> m_kind;
    const CacheFingerprint* m_print = nullptr;
    // Every entry of this width, with its rows by their key's line hash.
    struct Entry {
        const CacheFingerprint* print;
        std::unordered_map<quint64, int> rowOfKey;
    };
    std::vector<Entry> m_entries;
    std::unordered_map<quint64, int> m_printRowOfKey; // m_print's, by the key's line hash
};

} // namespace proof
} // namespace tavelor
