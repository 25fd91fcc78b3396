#pragma once
// Stepping through the units of a text viewer: a position is a group (the
// writing, the document) and a unit inside the order of the whole text. Up
// and Down move one unit and change nothing else; a caller sees the end of a
// walk by the position not changing.

#include "store/Table.h"

#include <vector>

namespace tavelor {

class CorpusStore;

// A viewer's position: Mpos the group (for the writings the position in
// MokList), Lpos the unit (for the writings the position in DatOrder).
struct UnitPos {
    int Mpos = 0;
    int Lpos = 0;
    friend bool operator==(const UnitPos&, const UnitPos&) = default;
};

class UnitWalker {
public:
    virtual ~UnitWalker() = default;
    // The previous unit; from a group's first unit the previous group's last.
    virtual void Up(UnitPos& pos) const = 0;
    // The next unit; from a group's last unit the next group's first.
    virtual void Down(UnitPos& pos) const = 0;
    // Whether two positions lie in the same group.
    virtual bool sameGroup(const UnitPos& a, const UnitPos& b) const { return a.Mpos == b.Mpos; }
    // The first unit of pos's group.
    virtual UnitPos groupStart(const UnitPos& pos) const = 0;
    // The first unit of the group before / after pos's group; pos itself when
    // there is none.
    virtual UnitPos previousGroupStart(const UnitPos& pos) const = 0;
    virtual UnitPos nextGroupStart(const UnitPos& pos) const = 0;
};

// A side whose units run in one order and fall into groups that a list
// names: a unit starts a group when its field 9 holds "◆" (read from the
// heading flags that every build of the order or the list leaves), and field
// 1 of a group's row is the order position of its first unit.
struct HeadedOrder {
    const Table& units;        // Dat, SDat
    const View& order;         // DatOrder, SDatOrder
    const qint32& orderCount;  // DatOrderCount, SDatOrderCount
    const std::vector<quint8>& heading; // DatHeading, SDatHeading
    const Table& groups;       // Mok, SMok
    const View& list;          // MokList, SMokList
    const qint32& listCount;   // MokListCount, SMokListCount
};

// Steps over a headed order: Up from a group's first unit goes to the last
// unit of the previous listed group, Down from a group's last unit to the
// first unit of the next listed group. The steps stay inside the order and
// the list. With limit (the window's Limit box) the steps never leave the
// current group.
class HeadedGroupWalker : public UnitWalker {
public:
    HeadedGroupWalker(const HeadedOrder& data, bool limit) : m_data(data), m_limit(limit) {}

    void Up(UnitPos& pos) const override;
    void Down(UnitPos& pos) const override;
    UnitPos groupStart(const UnitPos& pos) const override;
    UnitPos previousGroupStart(const UnitPos& pos) const override;
    UnitPos nextGroupStart(const UnitPos& pos) const override;

    // Whether the unit at this order position starts a group.
    bool startsGroup(int lpos) const;
    // The order position of the first unit of the group at this list
    // position.
    int firstUnit(int mpos) const;

private:
    HeadedOrder m_data;
    bool m_limit;
};

// The writings: units in DatOrder, writings in MokList (Dat field 9, Mok
// field 1).
class WritingsWalker : public HeadedGroupWalker {
public:
    WritingsWalker(const CorpusStore& store, bool limit);
    bool startsWriting(int lpos) const { return startsGroup(lpos); }
};

} // namespace tavelor
