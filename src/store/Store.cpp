/*
 * Keeps the process's one CorpusStore and decides which store a caller gets. Store() first looks
 * at the thread's own side pointer, which a SideStore sets and puts back, and otherwise makes the
 * process's store on first use. The lookups by TableId give references to the members themselves,
 * so writes through them change the store.
 */
#include "store/Store.h"

#include <memory>
#include <utility>

namespace tavelor {

namespace {

// clang-format off
const std::array<Edition, 11> kEditions = {{
    // Gk  name       Mok field  Dat order field
    {0,  u"ｼｽﾃﾑ", 0,  1},
    {22, u"定本", 42, 5},
    {23, u"新定", 43, 16},
    {24, u"縮冊", 44, 17},
    {25, u"全集", 45, 41},
    {26, u"録内", 46, 42},
    {27, u"録外", 47, 43},
    {28, u"新編", 48, 44},
    {29, u"新修", 49, 45},
    {31, u"対録", 50, 46},
    {35, u"集成", 51, 47},
}};

// Search scope (tab index) -> Dat field searched.
constexpr std::array<int, 12> kSearchScopeFields = {8, 15, 10, 11, 12, 13, 50, 51, 48, 49, 52, 9};
// clang-format on

std::unique_ptr<CorpusStore>& instance() {
    static std::unique_ptr<CorpusStore> store;
    return store;
}

// The side store this thread works in (SideStore), or null: the process's.
thread_local CorpusStore* t_side = nullptr;

} // namespace

const std::array<Edition, 11>& Editions() {
    return kEditions;
}

const Edition* FindEdition(int gk) {
    // The numbers have gaps: 31 finds an entry, 30 gives nullptr.
    for (const Edition& e : kEditions) {
        if (e.gk == gk)
            return &e;
    }
    return nullptr;
}

CorpusStore::CorpusStore() {
    // Gk is used directly as an index, so an edition's number must stay within 0 to 100, the
    // bounds of both arrays. Numbers without an edition keep an empty name and field 0.
    for (const Edition& e : kEditions) {
        GkName[static_cast<size_t>(e.gk)] = QString::fromUtf16(e.name);
        GkMokCol[static_cast<size_t>(e.gk)] = e.mokCol;
    }
    // Scope 0 thus searches Dat field 8 and scope 11 field 9.
    SrkCol = kSearchScopeFields;
}

Table& CorpusStore::table(TableId id) {
    switch (id) {
    case TableId::Dat:
        return Dat;
    case TableId::Mok:
        return Mok;
    case TableId::Dic:
        return Dic;
    case TableId::Hok:
        return Hok;
    case TableId::Sok:
        return Sok;
    case TableId::Kam:
        return Kam;
    case TableId::Nen:
        return Nen;
    case TableId::Nek:
        return Nek;
    case TableId::Tyu:
        return Tyu;
    case TableId::Hon:
        return Hon;
    case TableId::SDat:
        return SDat;
    case TableId::SMok:
        return SMok;
    }
    // Reached only by a value outside the enumerators; colMax() and itemCount() fall back to Dat
    // in the same way.
    return Dat;
}

const Table& CorpusStore::table(TableId id) const {
    // The cast holds because the other overload only picks a member and changes nothing.
    return const_cast<CorpusStore*>(this)->table(id);
}

qint32& CorpusStore::colMax(TableId id) {
    switch (id) {
    case TableId::Dat:
        return DatColMax;
    case TableId::Mok:
        return MokColMax;
    case TableId::Dic:
        return DicColMax;
    case TableId::Hok:
        return HokColMax;
    case TableId::Sok:
        return SokColMax;
    case TableId::Kam:
        return KamColMax;
    case TableId::Nen:
        return NenColMax;
    case TableId::Nek:
        return NekColMax;
    case TableId::Tyu:
        return TyuColMax;
    case TableId::Hon:
        return HonColMax;
    case TableId::SDat:
        return SDatColMax;
    case TableId::SMok:
        return SMokColMax;
    }
    return DatColMax;
}

qint32& CorpusStore::itemCount(TableId id) {
    switch (id) {
    case TableId::Dat:
        return DatItemCount;
    case TableId::Mok:
        return MokItemCount;
    case TableId::Dic:
        return DicItemCount;
    case TableId::Hok:
        return HokItemCount;
    case TableId::Sok:
        return SokItemCount;
    case TableId::Kam:
        return KamItemCount;
    case TableId::Nen:
        return NenItemCount;
    case TableId::Nek:
        return NekItemCount;
    case TableId::Tyu:
        return TyuItemCount;
    case TableId::Hon:
        return HonItemCount;
    case TableId::SDat:
        return SDatItemCount;
    case TableId::SMok:
        return SMokItemCount;
    }
    return DatItemCount;
}

qint32 CorpusStore::itemCount(TableId id) const {
    return const_cast<CorpusStore*>(this)->itemCount(id);
}

// While a side store is set, the process's store is neither touched nor made.
CorpusStore& Store() {
    if (t_side)
        return *t_side;
    auto& store = instance();
    if (!store)
        store = std::make_unique<CorpusStore>();
    return *store;
}

// Acts on the process's store even when this thread has a side store, which Store() then goes on
// giving.
void ReleaseStore() {
    instance().reset();
}

void ResetStore() {
    auto& store = instance();
    // The old store goes first, so two are not held at once. If making the new one throws, the
    // pointer stays null and the next Store() tries again.
    store.reset();
    store = std::make_unique<CorpusStore>();
}

SideStore::SideStore() {
    // Must be read before the switch below. In a nested SideStore this is the outer side store.
    const CorpusStore& before = Store();
    m_side = std::make_unique<CorpusStore>();
    m_side->DataPath = before.DataPath;
    m_side->TestMode = before.TestMode;
    // Switching comes last: an exception in the lines above leaves the thread's store as it was.
    // m_before is null when the process's store was in use.
    m_before = std::exchange(t_side, m_side.get());
}

SideStore::~SideStore() {
    finish();
}

std::unique_ptr<CorpusStore> SideStore::finish() {
    // A second call, such as the destructor's after an explicit finish(), gives nullptr and leaves
    // t_side alone.
    if (!m_active)
        return nullptr;
    m_active = false;
    // Nested side stores must therefore end in reverse order, or this puts back a pointer to one
    // already gone.
    t_side = m_before;
    // The caller now owns the store; the destructor drops the result, which frees it.
    return std::move(m_side);
}

} // namespace tavelor
