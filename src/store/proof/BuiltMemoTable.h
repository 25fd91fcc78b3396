#pragma once
// A memo table (the writings, the sutra, the documents) as the cache build
// makes it of the export files of a folder, with the build's corrections, in
// a store of its own: what the proof of a memo cache compares the cache's
// rows with (MemoCacheProof.h). Its keys (the sutra's: its 法華No.) are
// looked up by the hash of their line, so that a line of a cache is told a
// key without a copy.

#include "store/Store.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tavelor {

struct CorrectionSteps;

class BuiltMemoTable {
public:
    // The table of export folder's files, keyed by field keyField; nullopt
    // when the folder's export cannot be built (missing, malformed).
    // corrections: the program's when null.
    static std::optional<BuiltMemoTable> build(TableId id, const QString& folder,
                                               const CorrectionSteps* corrections, int keyField);

    int rows() const { return m_store->itemCount(m_id); }
    QStringView value(int field, int row) const { return m_store->table(m_id)(field, row); }
    // Whether the export itself gives this text at (field, row) where the
    // program's corrections make another: a cache written before such a
    // correction (or by a version without it) holds the export's text there.
    bool exportGives(int field, int row, QStringView text) const;
    // The first row whose key is this line (its hash given), or 0.
    int rowOfKey(QStringView key, quint64 hash) const;
    // Whether a line of this hash may be a key (false: it is none).
    bool mayBeKey(quint64 hash) const {
        return (m_keyBits[(hash >> 6) & (kKeyBitWords - 1)] >> (hash & 63)) & 1;
    }
    // Every key is digits; the shortest and the longest key, in letters.
    bool keysAreDigits() const { return m_keysAreDigits; }
    qsizetype shortestKey() const { return m_shortestKey; }
    qsizetype longestKey() const { return m_longestKey; }

private:
    BuiltMemoTable() = default;

    std::unique_ptr<CorpusStore> m_store;
    TableId m_id = TableId::Dat;
    int m_keyField = 1;
    std::unordered_map<quint64, int> m_rowOfKey;
    // The export's text of each cell the corrections changed, by row and field.
    std::unordered_map<quint64, QString> m_beforeCorrections;
    bool m_keysAreDigits = true;
    qsizetype m_shortestKey = 0, m_longestKey = 0;
    // A bit for each key's hash (its low bits): most lines that are no key
    // are told without a lookup.
    static constexpr size_t kKeyBitWords = size_t(1) << 14; // 2^20 bits
    std::vector<quint64> m_keyBits;
};

} // namespace tavelor
