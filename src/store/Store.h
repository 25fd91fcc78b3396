#pragma once
// The corpus store: the process-wide state that every part of the program
// reads and writes directly: the twelve tables with their counts, the views
// computed from them, the selection state, the process state and the
// settings values.
//
// How to use it:
//   #include "store/Store.h"
//   CorpusStore& s = Store();             // the one instance of the process
//   const QString& text = s.Dat(8, row);  // cell (field 8, row); "" outside
//   qint32 mok = s.MokList(i);            // view element; 0 outside
//   for (int p = 1; p <= s.DatOrderCount; ++p) { int row = s.DatOrder(p); ... }
//   double page = s.Dat.num(22, row);     // leading number of a cell (Val)
//   s.Dat.set(48, row, memo);             // refused (false) outside the capacity
//   s.DatMemoDirty = 1;
// Numbers in cells are texts: read them with num()/intAt() or the functions
// of platform/NumberText.h, write them with NumText().
//
// Tests start from an empty store with ResetStore(); a reference obtained
// from Store() is not valid after ResetStore().
//
// One thread (the user-interface thread) owns the store; there are no locks.
// A SideStore belongs to the thread that made it: the proof of a memo cache
// builds its table in one on a thread of its own while the window waits.

#include "store/Table.h"
#include "store/Tables.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace tavelor {

// One edition of the writings: its number Gk (the Dat field that holds the
// unit's page and line in it; 0 = the system's own order), its short name,
// the Mok field of a record's start in it, and the Dat field holding the
// stored unit order of it.
struct Edition {
    int gk;
    const char16_t* name;
    int mokCol;     // 0 for the system order (no Mok field)
    int orderField; // Dat column of the stored order
};

// The eleven editions, system order first.
const std::array<Edition, 11>& Editions();
// The edition with this Gk, or nullptr.
const Edition* FindEdition(int gk);

class CorpusStore {
public:
    CorpusStore();
    CorpusStore(const CorpusStore&) = delete;
    CorpusStore& operator=(const CorpusStore&) = delete;

    // --- The twelve tables and their counts --------------------------------
    Table Dat{TableId::Dat};   // text units of the writings
    Table Mok{TableId::Mok};   // records of the writings, one per writing
    Table Dic{TableId::Dic};   // dictionary entries
    Table Hok{TableId::Hok};   // sutra text, one row per line
    Table Sok{TableId::Sok};   // sutra outline
    Table Kam{TableId::Kam};   // sutra divisions
    Table Nen{TableId::Nen};   // chronology
    Table Nek{TableId::Nek};   // chronology relations
    Table Tyu{TableId::Tyu};   // annotated sutra
    Table Hon{TableId::Hon};   // objects of worship
    Table SDat{TableId::SDat}; // historical documents, one row per text line
    Table SMok{TableId::SMok}; // index of the historical documents

    // ColMax: the highest field stored; ItemCount: the last row in use.
    qint32 DatColMax = 0, DatItemCount = 0;
    qint32 MokColMax = 0, MokItemCount = 0;
    qint32 MokItemCount0 = 0; // Mok rows as loaded (cross-references come after)
    qint32 DicColMax = 0, DicItemCount = 0;
    qint32 HokColMax = 0, HokItemCount = 0;
    qint32 SokColMax = 0, SokItemCount = 0;
    qint32 KamColMax = 0, KamItemCount = 0;
    qint32 NenColMax = 0, NenItemCount = 0;
    qint32 NekColMax = 0, NekItemCount = 0;
    qint32 TyuColMax = 0, TyuItemCount = 0;
    qint32 HonColMax = 0, HonItemCount = 0;
    qint32 SDatColMax = 0, SDatItemCount = 0;
    qint32 SMokColMax = 0, SMokItemCount = 0;

    // The same tables and counts by id, for code that handles tables alike.
    Table& table(TableId id);
    const Table& table(TableId id) const;
    qint32& colMax(TableId id);
    qint32& itemCount(TableId id);
    qint32 itemCount(TableId id) const;

    // --- Views (entries from element 1) -----------------------------------
    View MokList{1500}; // Mok rows of the writings' table of contents
    qint32 MokListCount = 0;
    qint32 MokListTotal = 0; // contents entries before the category filter
    View DatOrder{35000};    // Dat rows in the order of the edition Gk
    qint32 DatOrderCount = 0;
    View DicList{40000}; // visible Dic rows in file order
    View DicYomi{40000}; // positions in DicList, ordered by reading
    qint32 DicListCount = 0;
    View NenList{7200}; // Nen rows shown by the chronology
    qint32 NenListCount = 0;
    View SDatOrder{38000}; // SDat rows in line order
    qint32 SDatOrderCount = 0;
    View SMokList{950}; // SMok rows of the documents index
    qint32 SMokListCount = 0;

    // Heading flags: for each position p of DatOrder (1..DatOrderCount)
    // whether its unit starts a writing (Dat field 9 holds "◆"), as the last
    // build of the table of contents left the marks; for each position of
    // SDatOrder whether its line starts a document (SDat field 9 holds "◆").
    // Element 0 is 0. Views made without these builds have no flags (a
    // single element).
    std::vector<quint8> DatHeading{0};
    std::vector<quint8> SDatHeading{0};
    // By Dat row, the field 9 text the heading rule was last read from (a
    // copy, which keeps those characters where they are) and its answer: a
    // new flagging reads again only the rows whose cell holds another text.
    struct RowHeading {
        QString text;
        bool heading = false;
    };
    std::vector<RowHeading> DatRowHeading;

    // Each edition's unit order as read back from its stored Dat column
    // (ConvDat2), by the edition's place in Editions(); kept while that
    // column is unchanged (Table::stamp) and until ForgetLoadedGroups.
    struct StoredOrder {
        bool read = false;
        quint64 stamp = 0;        // of the Dat column when it was read
        qint32 itemCount = 0;     // DatItemCount when it was read
        std::vector<qint32> rows; // entries 1..count, element 0 unused
        // The groups of units of the same number that editions 31 and 35
        // make of this order (from the last unit back), as worked out from
        // rows and the Dat numbers (field 4) at numberStamp.
        struct Group {
            qint32 first = 0; // position of the group's first unit
            QString key;      // empty: a unit with no number to group by
        };
        bool grouped = false;
        quint64 numberStamp = 0;
        std::vector<Group> groups;
    };
    std::array<StoredOrder, 11> DatOrderRead;

    // By the text of Dat (SDat) field 2, the system number, the rows that
    // hold it, in row order, for finding a unit again in a new order; kept
    // while the field is unchanged (Table::stamp) and no row is added.
    struct UnitRows {
        bool built = false;
        quint64 stamp = 0;
        int rowsAllocated = 0;
        QHash<QString, std::vector<qint32>> rows;
    };
    UnitRows DatUnitRows;
    UnitRows SDatUnitRows;

    // --- Selection state ----------------------------------------------------
    int Gk = 0;                      // chosen edition (see Editions())
    int Kn = 0;                      // 1 = the writings' contents in chronological order
    int SKn = 0;                     // documents index order: 0 system, 1 chronological
    std::array<int, 11> CSel{};      // category flags; [10] = "真蹟検索"
    std::array<int, 10> CSelSave{};  // category flags kept per refine level
    std::array<QString, 101> GkName; // edition short name by Gk, "" elsewhere
    std::array<int, 101> GkMokCol{}; // Mok start-position field by Gk, 0 elsewhere
    int GkChanged = 0;
    std::array<int, 12> SrkCol{}; // search scope -> Dat field searched
    int DlgCancel = 0;
    std::array<int, 8> NenSel{};
    std::array<int, 8> NenSelSave{};
    int NenChanged = 0;

    // --- Process state ------------------------------------------------------
    QString DataPath; // data folder, ending with "/"
    int TestMode = 0;
    int QuitFlag = 0;
    int ConvBusy = 0;
    int MemoRestore = 0;
    int DatMemoDirty = 0;
    int HokMemoDirty = 0;
    int SDatMemoDirty = 0;
    int MemoJournalFailureTold = 0; // a failed journal append was told this run
    // Memo cells whose last change the memo journal could not take: until
    // their table's cache is written, nothing on the disk holds them.
    struct MemoCell {
        TableId table;
        int field;
        int row;
        bool operator==(const MemoCell&) const = default;
    };
    std::vector<MemoCell> UnjournaledMemos;
    std::array<int, 11> DataLoaded{}; // load group already requested
    // The message of a load group that failed ("" while none did).
    std::array<QString, 11> DataLoadError;
    // What the load found of a memo cache that no fingerprint described
    // (CacheFiles.h, MemoCacheFinding), by TableId: the start acts on it
    // (writes its fingerprint, asks about a changed file, asks about a
    // damaged one), and the memo save before a rebuild takes it instead of
    // proving the same file again.
    struct MemoCacheFinding {
        enum Kind {
            None,     // described by its fingerprint, or not loaded
            Unproven, // no fingerprint and no export files to prove it by
            Proven,   // proven row by row, whole; see the fields
            Damaged,  // proven row by row, not whole: the load stopped
        };
        Kind kind = None;
        // A usable fingerprint was there and did not describe the file.
        bool fingerprinted = false;
        // The file is in the program's own form (UTF-16LE with its mark,
        // CR LF): its fingerprint alone is written, else the cache too.
        bool ownForm = true;
        // Rows that are not as its fingerprint knows them (without one: as
        // the build makes them of today's export, byExport).
        int rowsDiffering = 0;
        bool byExport = false;
        // Lines exchanged with each other that the proof put back (lines of
        // the file's text, in order): the table holds them at their places.
        std::vector<std::pair<qsizetype, qsizetype>> putBack;
        // Whether lines were put back (of a damaged file too), the memos
        // that putting them back moves, and the units they move to.
        bool linesPutBack = false;
        int movedMemos = 0;
        QStringList movedUnits;
        int memos = 0; // of the file (Proven), or that can be kept (Damaged)
        // The file's hash and size when it was read (the fingerprint is
        // written for exactly those bytes).
        quint64 fileHash = 0;
        qint64 fileSize = 0;
        // What it was proven against: the export folder and the build's
        // corrections (null: the program's).
        QString exportFolder;
        const void* corrections = nullptr;
        // Damaged: what is wrong (a message naming the file), whether a
        // fingerprint or the export found it, whether every memo is kept,
        // and the rows that were proven (Table::Cells of lastRow + 1 rows).
        QString damage;
        bool named = false;
        bool allKept = false;
        bool edited = false;
        std::shared_ptr<Table::Cells> cells;
        int lastRow = 0;
        qint32 colMax = 0;

        // Proven whole, but not what the program last wrote (without a
        // fingerprint: not what the build makes): the start asks before it
        // takes the file, and keeps the file as found.
        bool differs() const { return kind == Proven && rowsDiffering > 0; }
        // Taking it writes the cache again (the file as found kept): it is in
        // another form, or lines were put back.
        bool rewritten() const { return !ownForm || !putBack.empty(); }
    };
    std::array<MemoCacheFinding, 12> MemoCacheFindings{};
    int KiriVer = 0;
    qint32 MaxTrackW = 0;
    qint32 MaxTrackH = 0;
    // Dat rows whose field 9 gained (On) or lost (Off) its heading mark in the
    // last table-of-contents build; entries from element 1, growable.
    std::vector<qint32> MokMarkOn{0};
    std::vector<qint32> MokMarkOff{0};
    qint32 MokMarkOnCount = 0;
    qint32 MokMarkOffCount = 0;
    QString IniPath;

    // --- Settings values (replaced at start by the stored settings) ---------
    QString AutoDiv = QStringLiteral("1");
    QString Itaiji = QStringLiteral("1");
    QString Helper = QStringLiteral("1");
    QString Gcm1 = QStringLiteral("0");
    qint32 DispN = 0;
    qint32 BTFont = 0;
    qint32 GmL1 = 16, GmL2 = 18;
    qint32 HmL1 = 16, HmL2 = 18;
    qint32 SmL1 = 16, SmL2 = 18;
};

// The store of the process.
CorpusStore& Store();

// Replaces the store of the process by an empty one (for tests and
// benchmarks). References to the old store are no longer valid.
void ResetStore();

// Frees the store of the process and all it holds, making none in its
// place (the next Store() does): what a stop for want of memory does first.
// References to the old store are no longer valid.
void ReleaseStore();

// A store of its own for a while, on this thread: from its construction
// Store() gives this thread a new, empty store (with the DataPath and
// TestMode of the one before), and again the one before once finish() is
// called or the object is destroyed (on the same thread). The store before
// is not touched meanwhile, references to it stay valid, and other threads
// go on seeing it. For work that fills tables the store must not keep (the
// proof of a cache against its export, on a thread of its own while the
// start-up window waits).
class SideStore {
public:
    SideStore();
    ~SideStore();
    SideStore(const SideStore&) = delete;
    SideStore& operator=(const SideStore&) = delete;
    // Ends the while and gives the side store.
    std::unique_ptr<CorpusStore> finish();

private:
    std::unique_ptr<CorpusStore> m_side;
    CorpusStore* m_before = nullptr; // this thread's side store before, if any
    bool m_active = true;
};

} // namespace tavelor
