// The arrow keys over any walker: a walker over plain group sizes, so that
// each viewer that pages with them (writings, sutra, documents) can rely on
// the steps without its own table.
#include "viewer/Paging.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavelor {
namespace {

// Groups of consecutive units 1..n; group g (1-based) has sizes[g-1] units.
// limit: the steps stay in the group.
class SizesWalker : public UnitWalker {
public:
    SizesWalker(std::vector<int> sizes, bool limit) : m_sizes(std::move(sizes)), m_limit(limit) {}

    // Adds up the sizes of the groups before g. With sizes 3, 2, 4 the first unit of group 3 is 1
    // + 3 + 2 = 6, and last(3) is 6 + 4 - 1 = 9.
    int first(int g) const {
        int u = 1;
        for (int i = 1; i < g; ++i)
            u += m_sizes[static_cast<size_t>(i - 1)];
        return u;
    }
    int last(int g) const { return first(g) + m_sizes[static_cast<size_t>(g - 1)] - 1; }
    int groups() const { return static_cast<int>(m_sizes.size()); }

    // Crossing a group's start lands on the last unit of the group before: {2, 4} becomes {1, 3}.
    // At the first unit of all, or at a group's start with the limit, the position stays as it is.
    void Up(UnitPos& pos) const override {
        if (pos.Lpos > first(pos.Mpos))
            --pos.Lpos;
        else if (pos.Mpos > 1 && !m_limit)
            pos = {pos.Mpos - 1, last(pos.Mpos - 1)};
    }
    // The mirror of Up: {1, 3} becomes {2, 4}, and the last unit of all stays where it is.
    void Down(UnitPos& pos) const override {
        if (pos.Lpos < last(pos.Mpos))
            ++pos.Lpos;
        else if (pos.Mpos < groups() && !m_limit)
            pos = {pos.Mpos + 1, first(pos.Mpos + 1)};
    }
    UnitPos groupStart(const UnitPos& pos) const override { return {pos.Mpos, first(pos.Mpos)}; }
    // Does not look at the limit, and neither does nextGroupStart. This is what lets the Ctrl keys
    // leave a group while the plain steps may not. Without a neighbouring group the position comes
    // back unchanged.
    UnitPos previousGroupStart(const UnitPos& pos) const override {
        return pos.Mpos > 1 ? UnitPos{pos.Mpos - 1, first(pos.Mpos - 1)} : pos;
    }
    UnitPos nextGroupStart(const UnitPos& pos) const override {
        return pos.Mpos < groups() ? UnitPos{pos.Mpos + 1, first(pos.Mpos + 1)} : pos;
    }

private:
    std::vector<int> m_sizes;
    // Read only by Up and Down.
    bool m_limit;
};

// Groups: 1 = units 1..3, 2 = units 4..5, 3 = units 6..9.
TEST(Paging, ArrowKeysOverAnyWalker) {
    struct Case {
        const char* what;
        UnitPos from;
        int key;
        int shift;
        bool okuri;
        bool vertical;
        int pageUnits;
        bool limit;
        // The expected return value of ArrowKey. It is not the same as "the position changed":
        // Down on the last unit and Ctrl+Up on the first still return true, while Up on the first
        // and Ctrl+Down in the last group return false.
        bool redisplay;
        UnitPos to;
        // A Down by one unit sets this to 1, as from 3 in the first case. A Down by a page and an
        // Up leave it as it was.
        int pageUnitsAfter;
        // 1 means that the page is built backward from the new position. An Up that pages sets it,
        // while Shift, Ctrl or the single-step box leaves 0.
        int pageBackAfter;
    };
    // A page down takes as many unit steps as the page has units: from unit 2 with 3 units it goes
    // 3, 4, 5 and crosses into group 2. With Limit the steps end at unit 3, short of a page, and
    // the position returns to unit 2. A page up moves only one unit, from 3 to 2, and leaves the
    // rest to building the page backward.
    const Case cases[] = {
        {"Down, horizontal: one unit", {1, 1}, kKeyDown, 0, false, false, 3, false, true, {1, 2}, 1, 0},
        {"Down, vertical: a page", {1, 1}, kKeyDown, 0, false, true, 2, false, true, {1, 3}, 2, 0},
        {"Down, vertical with Shift: one unit", {1, 1}, kKeyDown, kShiftMask, false, true, 2, false, true, {1, 2}, 1, 0},
        {"Down, vertical with the single-step box", {1, 1}, kKeyDown, 0, true, true, 2, false, true, {1, 2}, 1, 0},
        {"Down, a page over the group's end", {1, 2}, kKeyDown, 0, false, true, 3, false, true, {2, 5}, 3, 0},
        {"Down, a page the group's end cuts short with Limit", {1, 2}, kKeyDown, 0, false, true, 3, true, true, {1, 2}, 3, 0},
        {"Down, the last unit of all", {3, 9}, kKeyDown, 0, false, false, 1, false, true, {3, 9}, 1, 0},
        {"Down, over a group's end", {1, 3}, kKeyDown, 0, false, false, 1, false, true, {2, 4}, 1, 0},
        {"Down, Limit at a group's end", {1, 3}, kKeyDown, 0, false, false, 1, true, true, {1, 3}, 1, 0},
        {"Up, vertical: the page before", {1, 3}, kKeyUp, 0, false, true, 2, false, true, {1, 2}, 2, 1},
        {"Up with Shift: one unit, built forward", {1, 3}, kKeyUp, kShiftMask, false, true, 2, false, true, {1, 2}, 2, 0},
        {"Up with the single-step box", {1, 3}, kKeyUp, 0, true, true, 2, false, true, {1, 2}, 2, 0},
        {"Up, over a group's start", {2, 4}, kKeyUp, 0, false, false, 1, false, true, {1, 3}, 1, 1},
        {"Up, Limit at a group's start", {2, 4}, kKeyUp, 0, false, false, 1, true, false, {2, 4}, 1, 0},
        {"Up, the first unit of all", {1, 1}, kKeyUp, 0, false, false, 1, false, false, {1, 1}, 1, 0},
        {"Ctrl+Up inside a group: its start", {3, 8}, kKeyUp, kCtrlMask, false, false, 1, false, true, {3, 6}, 1, 0},
        {"Ctrl+Up at a group's start: the previous", {3, 6}, kKeyUp, kCtrlMask, false, false, 1, false, true, {2, 4}, 1, 0},
        {"Ctrl+Up ignores Limit", {3, 6}, kKeyUp, kCtrlMask, false, false, 1, true, true, {2, 4}, 1, 0},
        {"Ctrl+Up at the first unit", {1, 1}, kKeyUp, kCtrlMask, false, false, 1, false, true, {1, 1}, 1, 0},
        {"Ctrl+Down: the next group's start", {1, 2}, kKeyDown, kCtrlMask, false, false, 1, false, true, {2, 4}, 1, 0},
        {"Ctrl+Down in the last group", {3, 7}, kKeyDown, kCtrlMask, false, false, 1, false, false, {3, 7}, 1, 0},
        {"Another key", {1, 2}, 39, 0, false, false, 1, false, false, {1, 2}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SizesWalker walker({3, 2, 4}, c.limit);
        ArrowState s{c.from, c.vertical, c.pageUnits, 0};
        // ArrowKey changes s in place, so the checks of s have to come after this call.
        EXPECT_EQ(ArrowKey(s, walker, c.key, c.shift, c.okuri), c.redisplay);
        EXPECT_EQ(s.pos, c.to);
        EXPECT_EQ(s.PageUnits, c.pageUnitsAfter);
        EXPECT_EQ(s.PageBack, c.pageBackAfter);
    }
}

} // namespace
} // namespace tavelor
