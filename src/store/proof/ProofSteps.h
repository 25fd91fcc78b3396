#pragma once
// The steps of the proof of a memo cache that no fingerprint describes
// (MemoCacheProof.h) after its rows were tried at their places in the grid
// of the file: a damaged file's rows are looked for wherever the damage
// moved them (RowSearch.cpp), the table is assembled of the rows found,
// and what is wrong with the file is named (DamagedFile.cpp).

#include "store/proof/MemoCacheProof.h"
#include "store/proof/RowProof.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tavelor::proof {

// Calls progress at most every tenth of a second, the clock read every
// `every` ticks (a power of two).
class Progress {
public:
    Progress(const std::function<void()>& progress, quint32 every)
        : m_progress(progress)
        , m_mask(every - 1) {
        m_timer.start();
    }
    void tick() {
        if (m_progress && (++m_ticks & m_mask) == 0 && m_timer.elapsed() >= 100) {
            m_progress();
            m_timer.restart();
        }
    }

private:
    const std::function<void()>& m_progress;
    quint32 m_mask;
    QElapsedTimer m_timer;
    quint32 m_ticks = 0;
};

// Where a row was proven.
struct Place {
    int reading = -1;
    qsizetype at = 0;
    How how = How::Exact;
    // How well the place proves the row: the fingerprint's hashes above all,
    // else the count of values that are the built row's.
    int score = 0;
    bool found() const { return reading >= 0; }
};

// The rows of a damaged file proven at one width of a row.
struct Proof {
    qint32 colMax = 0;
    qsizetype perRow = 0;
    std::unordered_map<QString, Place> places; // by identity
    std::vector<QString> order;                // identities in the order found
    // Identities proven at two places equally well: neither is taken.
    std::unordered_set<QString> ambiguous;
};

// Every row of the file at this width, wherever it stands, in every reading.
Proof ProveEverywhere(ProofInputs& in, const RowProver& rows);

// The place a row has in the file as written: the home reading's grid, at
// the slot of its index in the fingerprint (or of its row number for the
// sutra); any slot of the grid for a row the fingerprint does not know.
bool IsOwnPlace(const ProofInputs& in, const RowProver& rows, const QString& id, const Place& p);

// The damaged file's table: a row for every row of the table, each with its
// key, and the values of the rows proven; whether every row was; the cause.
void AssembleDamaged(ProofInputs& in, const RowProver* rows, const Proof& proof,
                     MemoCacheProof& out);

// --- Counts from the file (MemoCount.cpp)

// Whether every memo the damaged file holds is kept at its unit and field:
// some row is proven, and where rows that are not proven may stand (the
// stretches of the file between the rows proven, and after the last), no
// text stands at a memo line's place, nor a text no order is at a stored
// order's place, counted from either end; and every row of the table
// (`table`, by identity) that is not proven has room there. A fingerprint
// that does not prove a row says nothing of its memos.
bool EveryMemoKept(const ProofInputs& in, const RowProver& rows, const Proof& proof,
                   const std::vector<QString>& table);

// The memos that putting lines back moves into the memo lines of a row that
// begins at line `at` of r (a text at a memo line's place that the file
// holds elsewhere), added to out under the row's identity.
void AddMovedMemos(const RowProver& rows, const CacheReading& r, qsizetype at,
                   const QString& id, MemoCacheProof::MovedMemos& out);

// The largest 法華No. (field 5, at most six digits) of the rows of an
// outline cache (法華経総科.dax, 法華経科文.dax); 0 for a file that is not
// there or not one.
int LargestSutraNumberIn(const QString& path);

// The sutra's outline caches (beside the cache) name a 法華No. past the last
// one of the file's rows (a sutra cache that lost its last rows).
bool OutlinesPastTheEnd(const ProofInputs& in, const RowProver& rows);

} // namespace tavelor::proof
