#pragma once
// A small table of contents for the records tests: six writings whose
// records carry the numbers the references name, each with two units
// (system numbers 10001..10012 at DatOrder positions 1..12).
//
//   position  number (Mok 4)  other number (Mok 5)  title
//   1         1-101                                   山居消息
//   2         12                                      題目功徳抄
//   3         1-23                                    雪中御返事
//   4         4-9             1-77                    兄弟同心書＜四条家へ＞
//   5         1-123                                   法門問答記
//   6         2-5                                     年譜略

#include "viewer/WritingsFixture.h"

namespace tavelor::test {

inline void BuildRecords() {
    const char16_t* titles[] = {u"山居消息", u"題目功徳抄", u"雪中御返事",
                                u"兄弟同心書＜四条家へ＞", u"法門問答記", u"年譜略"};
    const char16_t* numbers[] = {u"1-101", u"12", u"1-23", u"4-9", u"1-123", u"2-5"};
    std::vector<FixtureWriting> writings;
    for (int i = 0; i < 6; ++i) {
        const QString title = QString::fromUtf16(titles[i]);
        writings.emplace_back(title, std::vector<FixtureUnit>{Unit(QStringLiteral("◆") + title),
                                                             Unit(QStringLiteral("本文"))},
                              QString::fromUtf16(numbers[i]));
    }
    BuildWritings(writings);
    Store().Mok.set(5, 4, QStringLiteral("1-77"));
}

} // namespace tavelor::test
