#include "viewer/UnitWalker.h"

#include "store/Store.h"

namespace tavelor {

namespace {
constexpr QChar kHeadingMark(0x25C6); // ◆
}

bool WritingsWalker::startsWriting(int lpos) const {
    if (lpos < 1 || lpos > m_store.DatOrderCount)
        return false;
    // The flags of the last table-of-contents build; an order made without
    // one (it has no flags for its positions) is read from the marks.
    const std::vector<quint8>& flags = m_store.DatHeading;
    if (flags.size() == static_cast<size_t>(m_store.DatOrderCount) + 1)
        return flags[static_cast<size_t>(lpos)] != 0;
    return m_store.Dat(9, m_store.DatOrder(lpos)).contains(kHeadingMark);
}

int WritingsWalker::firstUnit(int mpos) const {
    return m_store.Mok.intAt(1, m_store.MokList(mpos));
}

UnitPos WritingsWalker::groupStart(const UnitPos& pos) const {
    return {pos.Mpos, firstUnit(pos.Mpos)};
}

UnitPos WritingsWalker::previousGroupStart(const UnitPos& pos) const {
    if (pos.Mpos <= 1)
        return pos;
    return {pos.Mpos - 1, firstUnit(pos.Mpos - 1)};
}

UnitPos WritingsWalker::nextGroupStart(const UnitPos& pos) const {
    if (pos.Mpos >= m_store.MokListCount)
        return pos;
    return {pos.Mpos + 1, firstUnit(pos.Mpos + 1)};
}

void WritingsWalker::Up(UnitPos& pos) const {
    if (!startsWriting(pos.Lpos)) {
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
    if (lpos < 1 || lpos > m_store.DatOrderCount)
        return; // a writing without a valid start: stay
    while (lpos < m_store.DatOrderCount && !startsWriting(lpos + 1))
        ++lpos;
    pos = {mpos, lpos};
}

void WritingsWalker::Down(UnitPos& pos) const {
    if (pos.Lpos <= 0)
        return;
    const int next = pos.Lpos + 1;
    if (next <= m_store.DatOrderCount && !startsWriting(next)) {
        pos.Lpos = next;
        return;
    }
    // The writing ends here: the next listed writing, unless there is none or
    // the steps are limited to this writing.
    const int mpos = pos.Mpos + 1;
    if (mpos > m_store.MokListCount || m_limit)
        return;
    const int lpos = firstUnit(mpos);
    if (lpos < 1 || lpos > m_store.DatOrderCount)
        return;
    pos = {mpos, lpos};
}

} // namespace tavelor
