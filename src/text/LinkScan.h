#pragma once
// Turning numbers in an HTML text into links, text only: the scanner walks
// the text character by character and hands each position of the text
// itself to a step that says whether a link starts there. Tags (attribute
// values in quotes included), entities and the whole of an anchor, its
// content too, are passed over, so markup is never changed and no link ever
// lands inside another one. Used by the writings' pages, the records'
// sections and the dictionary's explanations.
//
//   QString html = ScanLinks(text, [](const QString& s, qsizetype& i) {
//       FoundLink link;
//       if (startsANumberAt(s, i)) { link.length = 5; link.target = "D12"; }
//       return link;
//   });

#include <QString>
#include <functional>

namespace tavelor {

// What a step found at position i of the text.
struct FoundLink {
    // The characters i .. i + length - 1 become the link; 0: no link here.
    qsizetype length = 0;
    // The link's href; empty: the linked characters themselves.
    QString target;
    // What the link shows; empty: the linked characters themselves.
    QString shown;
    // Whether the character right after the link is passed over (it never
    // starts another link); markup there is passed over as markup.
    bool skipNext = true;
};

// A step may move i forward over characters it looks at (they are then not
// offered again); the link it reports starts at the i it leaves.
using LinkStep = std::function<FoundLink(const QString& text, qsizetype& i)>;

// The text with every link the step found written as
// <a href='target'>shown</a>.
QString ScanLinks(const QString& text, const LinkStep& step);

// Moves i past markup that starts at i: a tag (to its closing ">", quoted
// attribute values read whole), an entity ("&", letters, digits or "#", and
// ";", at most ten characters), or an anchor with its content through its
// "</a>" (the rest of the text when it has none). Returns whether i stood on such markup; i is
// then on its last character.
bool SkipMarkup(const QString& text, qsizetype& i);

// Whether the text at i reads as the pattern: '#' stands for an ASCII
// digit, any other character for itself.
bool MatchesAt(const QString& text, qsizetype i, QLatin1String pattern);
bool IsAsciiDigit(QChar c);

// The anchor the scanner writes.
QString LinkHtml(const QString& target, const QString& shown);

} // namespace tavelor
