/*
 * Builds one memo table from a folder's export files into a store of its own and indexes its rows
 * by the hash of their key. While the build runs, the texts that the corrections overwrite are
 * logged; afterwards those that really changed are kept, so that exportGives can recognise the
 * export's own text. rowOfKey answers from the index, with a bit table in front of it.
 */
#include "store/proof/BuiltMemoTable.h"

#include "platform/LineFile.h"
#include "store/CacheFingerprint.h"
#include "store/ExportFiles.h"
#include "store/TableBuild.h"

#include <algorithm>

namespace tavelor {

namespace {

bool isDigits(QStringView v) {
    return !v.isEmpty() && std::all_of(v.begin(), v.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

} // namespace

bool BuiltMemoTable::exportGives(int field, int row, QStringView text) const {
    const auto hit = m_beforeCorrections.find(Table::cellKey(field, row));
    return hit != m_beforeCorrections.end() && hit->second == text;
}

std::optional<BuiltMemoTable> BuiltMemoTable::build(TableId id, const QString& folder,
                                                    const CorrectionSteps* corrections,
                                                    int keyField) {
    SideStore side;
    // A copy, because FixVovaz is wrapped below and the caller's steps must stay as they are.
    CorrectionSteps steps = corrections ? *corrections : CorrectionSteps();
    // The writings' cells that the corrections write, as the export gives
    // them (shared copies: no text is copied).
    Table::WriteLog before;
    // The log is on only while the correction itself runs, so the import's own writes stay out of
    // it. The wrapper holds a reference to before and must not be called after this function has
    // returned.
    if (id == TableId::Dat && steps.FixVovaz) {
        steps.FixVovaz = [&before, fix = steps.FixVovaz](const BuildFeedback& feedback) {
            Table& t = Store().table(TableId::Dat);
            t.logWrites(&before);
            fix(feedback);
            t.logWrites(nullptr);
        };
    }
    QString error;
    if (!BuildMemoTableAlone(id, folder, steps, &error)) {
        // A cache is not proven without the export for want of memory.
        ThrowWhenOutOfMemory(error, ExportPath(id, folder));
        return std::nullopt;
    }
    BuiltMemoTable built;
    built.m_id = id;
    built.m_keyField = keyField;
    built.m_store = side.finish();
    built.m_keyBits.assign(kKeyBitWords, 0);
    const Table& t = built.m_store->table(id);
    // Of those, the cells they changed.
    for (auto& [key, was] : before) {
        // The log's key holds the row in its high 32 bits and the field in the low ones:
        // 0x0000000500000002 is row 5, field 2.
        const int row = static_cast<int>(key >> 32);
        const int field = static_cast<int>(key & 0xffffffffu);
        // A cell rewritten with the text it already had is dropped here.
        if (was != t(field, row))
            built.m_beforeCorrections.emplace(key, std::move(was));
    }
    before = {};
    built.m_rowOfKey.reserve(static_cast<size_t>(built.rows()));
    for (int r = 1; r <= built.rows(); ++r) {
        const QString& key = t(keyField, r);
        if (key.isEmpty())
            continue;
        built.m_keysAreDigits = built.m_keysAreDigits && isDigits(key);
        built.m_shortestKey =
            built.m_shortestKey == 0 ? key.size() : std::min(built.m_shortestKey, key.size());
        built.m_longestKey = std::max(built.m_longestKey, key.size());
        const quint64 h = CacheLineHash(key);
        // emplace leaves an existing entry alone, so of rows with the same key the first one is
        // found.
        built.m_rowOfKey.emplace(h, r);
        // Bits 6 to 19 of the hash choose the word and bits 0 to 5 the bit in it: hash 65 sets bit
        // 1 of word 1. mayBeKey() must pick the bit in the same way.
        built.m_keyBits[(h >> 6) & (kKeyBitWords - 1)] |= quint64(1) << (h & 63);
    }
    return built;
}

int BuiltMemoTable::rowOfKey(QStringView key, quint64 hash) const {
    if (!mayBeKey(hash))
        return 0;
    const auto hit = m_rowOfKey.find(hash);
    // Different texts can share a hash, so the key's text decides.
    if (hit == m_rowOfKey.end() || value(m_keyField, hit->second) != key)
        return 0;
    return hit->second;
}

} // namespace tavelor
