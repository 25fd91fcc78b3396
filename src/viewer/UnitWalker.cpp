#include "viewer/UnitWalker.h"

#include "store/Store.h"

namespace tavelor {

namespace {
constexpr QChar kHeadingMark(0x25C6); // ◆
}

WritingsWalker::WritingsWalker(const CorpusStore& store, bool limit)
    : HeadedGroupWalker({store.Dat, store.DatOrder, store.DatOrderCount, store.DatHeading,
                         store.Mok, store.MokList, store.MokListCount},
                        limit) {}

bool HeadedGroupWalker::startsGroup(int lpos) const {
    if (lpos < 1 || lpos > m_data.orderCount)
        return false;
    // The flags of the last build; an order made without one (it has no
    // flags for its positions) is read from the marks.
    const std::vector<quint8>& flags = m_data.heading;
    if (flags.size() == static_cast<size_t>(m_data.orderCount) + 1)
        return flags[static_cast<size_t>(lpos)] != 0;
    return m_data.units(9, m_data.order(lpos)).contains(kHeadingMark);
}

int HeadedGroupWalker::firstUnit(int mpos) const {
    if (mpos < 1 || mpos > m_data.listCount)
        return 0;
    return m_data.groups.intAt(1, m_data.list(mpos));
}

UnitPos HeadedGroupWalker::groupStart(const UnitPos& pos) const {
    return {pos.Mpos, firstUnit(pos.Mpos)};
}

UnitPos HeadedGroupWalker::previousGroupStart(const UnitPos& pos) const {
    if (pos.Mpos <= 1)
        return pos;
    return {pos.Mpos - 1, firstUnit(pos.Mpos - 1)};
}

UnitPos HeadedGroupWalker::nextGroupStart(const UnitPos& pos) const {
    if (pos.Mpos >= m_data.listCount)
        return pos;
    return {pos.Mpos + 1, firstUnit(pos.Mpos + 1)};
}

void HeadedGroupWalker::Up(UnitPos& pos) const {
    if (!startsGroup(pos.Lpos)) {
        // Never below the first position, also when bad data leaves the
        // first unit without its heading mark.
        if (pos.Lpos > 1)
            --pos.Lpos;
        return;
    }
    if (pos.Mpos <= 1 || m_limit)
        return;
    const int mpos = pos.Mpos - 1;
    int lpos = firstUnit(mpos);
    if (lpos < 1 || lpos > m_data.orderCount)
        return; // a group without a valid start: stay
    while (lpos < m_data.orderCount && !startsGroup(lpos + 1))
        ++lpos;
    pos = {mpos, lpos};
}

void HeadedGroupWalker::Down(UnitPos& pos) const {
    if (pos.Lpos <= 0)
        return;
    const int next = pos.Lpos + 1;
    if (next <= m_data.orderCount && !startsGroup(next)) {
        pos.Lpos = next;
        return;
    }
    // The group ends here: the next listed group, unless there is none or
    // the steps are limited to this group.
    const int mpos = pos.Mpos + 1;
    if (mpos > m_data.listCount || m_limit)
        return;
    const int lpos = firstUnit(mpos);
    if (lpos < 1 || lpos > m_data.orderCount)
        return;
    pos = {mpos, lpos};
}

} // namespace tavelor
