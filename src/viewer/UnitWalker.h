#pragma once
// Stepping through the units of a text viewer: a position is a group (the
// writing, the document) and a unit inside the order of the whole text. Up
// and Down move one unit and change nothing else; a caller sees the end of a
// walk by the position not changing.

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

// The writings: units in DatOrder, writings in MokList; a unit starts a
// writing when its Dat field 9 holds "◆" (read from the heading flags that
// every build of the table of contents leaves, DatHeading), and Mok field 1
// of a writing is the DatOrder position of its first unit. With limit (the window's Limit box)
// the steps never leave the current writing.
class WritingsWalker : public UnitWalker {
public:
    WritingsWalker(const CorpusStore& store, bool limit) : m_store(store), m_limit(limit) {}

    void Up(UnitPos& pos) const override;
    void Down(UnitPos& pos) const override;
    UnitPos groupStart(const UnitPos& pos) const override;
    UnitPos previousGroupStart(const UnitPos& pos) const override;
    UnitPos nextGroupStart(const UnitPos& pos) const override;

    // Whether the unit at this DatOrder position starts a writing.
    bool startsWriting(int lpos) const;
    // The DatOrder position of the first unit of the writing at this MokList
    // position.
    int firstUnit(int mpos) const;

private:
    const CorpusStore& m_store;
    bool m_limit;
};

} // namespace tavelor
