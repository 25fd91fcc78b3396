/*
 * Builds one memo table apart from the shared tables and answers two questions about it: which row
 * holds a key, and whether the export gave a certain text in a cell. A snapshot taken as the
 * FixVovaz step starts is compared with the finished table, so only the cells that differ keep
 * their earlier text. Lookups go by hash first and are confirmed by the text itself.
 */
#include "store/BuiltMemoTable.h"

#include "store/CacheFingerprint.h"
#include "store/TableBuild.h"

#include <algorithm>

namespace tavelor {

namespace {

// Accepts ASCII digits only; an empty text is no number.
bool isDigits(QStringView v) {
    return !v.isEmpty() && std::all_of(v.begin(), v.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// The row fills the upper 32 bits and the field the lower ones, so no two cells share a key: row
// 2, field 3 gives 2 * 2^32 + 3 = 8589934595.
quint64 cellKey(int field, int row) {
    return (static_cast<quint64>(static_cast<quint32>(row)) << 32) | static_cast<quint32>(field);
}

} // namespace

// False also for a cell the corrections left alone, even when the text equals it: only changed
// cells are kept, and the table itself answers for the others.
bool BuiltMemoTable::exportGives(int field, int row, QStringView text) const {
    const auto hit = m_beforeCorrections.find(cellKey(field, row));
    return hit != m_beforeCorrections.end() && hit->second == text;
}

std::optional<BuiltMemoTable> BuiltMemoTable::build(TableId id, const QString& folder,
                                                    const CorrectionSteps* corrections,
                                                    int keyField) {
    SideStore side;
    CorrectionSteps steps = corrections ? *corrections : CorrectionSteps();
    // The writings' texts as the export gives them, just before the
    // corrections change some (shared copies: no text is copied).
    std::vector<QString> before;
    int fields = 0, rowsRead = 0;
    if (id == TableId::Dat && steps.FixVovaz) {
        // The wrapper holds the original step by value, because it takes that step's place in
        // steps. If the step does not run, rowsRead stays 0 and the comparison below has nothing
        // to do.
        steps.FixVovaz = [&before, &fields, &rowsRead,
                          fix = steps.FixVovaz](const BuildFeedback& feedback) {
            const Table& t = Store().table(TableId::Dat);
            fields = t.fieldCapacity();
            rowsRead = t.rowsAllocated();
            before.reserve(static_cast<size_t>(fields) * static_cast<size_t>(rowsRead));
            for (int r = 0; r < rowsRead; ++r)
                for (int f = 0; f < fields; ++f)
                    before.push_back(t(f, r));
            fix(feedback);
        };
    }
    if (!BuildMemoTableAlone(id, folder, steps, nullptr))
        return std::nullopt;
    BuiltMemoTable built;
    built.m_id = id;
    built.m_keyField = keyField;
    built.m_store = side.finish();
    built.m_keyBits.assign(kKeyBitWords, 0);
    const Table& t = built.m_store->table(id);
    for (int r = 0; r < rowsRead; ++r) {
        for (int f = 0; f < fields; ++f) {
            // Same order as the snapshot was filled, row after row: with 30 fields, row 2, field 8
            // is at 2 * 30 + 8 = 68.
            QString& was = before[static_cast<size_t>(r) * static_cast<size_t>(fields) +
                                  static_cast<size_t>(f)];
            if (was != t(f, r))
                built.m_beforeCorrections.emplace(cellKey(f, r), std::move(was));
        }
    }
    before = {};
    built.m_rowOfKey.reserve(static_cast<size_t>(built.rows()));
    // Row 0 is left out, which frees 0 to mean "no such row" in rowOfKey.
    for (int r = 1; r <= built.rows(); ++r) {
        const QString& key = t(keyField, r);
        if (key.isEmpty())
            continue;
        built.m_keysAreDigits = built.m_keysAreDigits && isDigits(key);
        // 0 stands for "no key yet"; empty keys were skipped above, so no real length is 0.
        built.m_shortestKey =
            built.m_shortestKey == 0 ? key.size() : std::min(built.m_shortestKey, key.size());
        built.m_longestKey = std::max(built.m_longestKey, key.size());
        const quint64 h = CacheLineHash(key);
        built.m_rowOfKey.emplace(h, r);
        // The low six bits choose the bit and the next ones the word: hash 200 sets bit 8 of word
        // 3. The mask needs kKeyBitWords to be a power of two.
        built.m_keyBits[(h >> 6) & (kKeyBitWords - 1)] |= quint64(1) << (h & 63);
    }
    return built;
}

// The hash must be CacheLineHash of the same key, as in build. Different texts can share a hash,
// so the stored key is compared before its row is given.
int BuiltMemoTable::rowOfKey(QStringView key, quint64 hash) const {
    if (!mayBeKey(hash))
        return 0;
    const auto hit = m_rowOfKey.find(hash);
    if (hit == m_rowOfKey.end() || value(m_keyField, hit->second) != key)
        return 0;
    return hit->second;
}

} // namespace tavelor
