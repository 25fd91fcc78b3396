#include "strings/Query.h"

#include "platform/Cp932.h"
#include "strings/ItaiTable.h"

#include <QList>
#include <QStringView>
#include <utility>

namespace tavelor {

int SplitMode = 0;

namespace {

constexpr char16_t kIdeographicBlank = u'\u3000';
constexpr char16_t kIterationMark = u'\u309D';       // ゝ
constexpr char16_t kVoicedIterationMark = u'\u309E'; // ゞ
constexpr char16_t kPerson = u'人';
constexpr char16_t kRepeatMark = u'々';
constexpr char16_t kReplacementCharacter = u'\uFFFD';

// The voiced hiragana, which a voiced iteration mark repeats as they are.
constexpr QStringView kVoicedKana = u"がぎぐげござじずぜぞだぢづでどばびぶべぼ";

// Characters with a meaning of their own in a pattern. Each belongs to a group
// in slots 1-36, so it can always be written as that group's class.
constexpr QStringView kPatternSyntax = u"\\^$.|?*+()[]{}";

// One piece of a word's pattern: a character (or a surrogate pair) as itself,
// or the bracket class of the group of its source character.
struct Piece {
    QString text;
    char16_t source = 0; // the character the piece stands for (not set for a pair)
    bool isClass = false;
    bool isPair = false; // a character outside the BMP, which has no code page 932 code

    bool isLiteral(char16_t c) const { return !isClass && text.size() == 1 && text[0] == c; }
};

QString classOf(int slot) {
    return QLatin1Char('[') + ItaiTable(slot).toString() + QLatin1Char(']');
}

Piece literalPiece(char16_t c) {
    return Piece{QString(QChar(c)), c, false};
}

// The piece for a character that must stand for itself: its class when it has
// a meaning of its own in a pattern, else the character.
Piece selfPiece(char16_t c) {
    if (kPatternSyntax.contains(QChar(c)))
        return Piece{classOf(ItaiSlotOf(QChar(c), kItaiAlwaysLastSlot)), c, true};
    return literalPiece(c);
}

// What a voiced iteration mark after the character c stands for: c itself for
// a voiced kana, else the character whose code page 932 code follows c's (the
// voiced kana for the unvoiced kana of the ka, sa, ta and ha rows). Null when
// c has no code or the next code is not assigned.
QChar voicedRepeat(char16_t c) {
    if (kVoicedKana.contains(QChar(c)))
        return QChar(c);
    if (!cp932::hasCode(QChar(c)))
        return QChar();
    return cp932::fromCode(static_cast<quint16>(cp932::code(QChar(c)) + 1));
}

QList<Piece> splitIntoPieces(const QString& word, int lastSlot) {
    QList<Piece> pieces;
    pieces.reserve(word.size());
    const qsizetype n = word.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = word[i];
        if (c.isSurrogate()) {
            if (c.isHighSurrogate() && i + 1 < n && word[i + 1].isLowSurrogate()) {
                pieces.append(Piece{word.mid(i, 2), 0, false, true});
                ++i;
            } else {
                // A lone surrogate can never be matched and would spoil the pattern.
                pieces.append(literalPiece(kReplacementCharacter));
            }
            continue;
        }
        const int slot = ItaiSlotOf(c, lastSlot);
        if (slot != 0)
            pieces.append(Piece{classOf(slot), c.unicode(), true});
        else
            pieces.append(literalPiece(c.unicode()));
    }
    return pieces;
}

} // namespace

QString NormQuery(QString& query) {
    query.remove(QLatin1Char('\r'));
    query.remove(QLatin1Char('\n'));

    QStringView rest(query);
    while (!rest.isEmpty() && rest.front() == u' ')
        rest = rest.sliced(1);
    while (!rest.isEmpty() && rest.back() == u' ')
        rest.chop(1);

    QString out;
    out.reserve(rest.size());
    bool inBlanks = false;
    for (QChar c : rest) {
        if (c == u' ' || c == kIdeographicBlank) {
            if (!inBlanks)
                out += QLatin1Char(' ');
            inBlanks = true;
        } else {
            out += c;
            inBlanks = false;
        }
    }
    return out;
}

QString NormQuery(const QString& query) {
    QString copy = query;
    return NormQuery(copy);
}

QStringList SplitQuery(const QString& normalised) {
    return normalised.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool BlankQuery(const QString& query) {
    return SplitQuery(NormQuery(query)).isEmpty();
}

void SortByLen(QStringList& words) {
    const qsizetype n = words.size();
    for (qsizetype i = 0; i < n - 1; ++i) {
        for (qsizetype j = i + 1; j < n; ++j) {
            if (words[i].size() < words[j].size())
                words.swapItemsAt(i, j);
        }
    }
}

QString ItaiExpand(const QString& word, bool itaiji) {
    QList<Piece> pieces = splitIntoPieces(word, ItaiLastSlotInUse(itaiji));
    const qsizetype n = pieces.size();

    // "人人" stays apart from the variant classes: with every slot in use 人 has
    // already become its class; otherwise the second one becomes 々.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (pieces[i].isLiteral(kPerson) && pieces[i + 1].isLiteral(kPerson)) {
            pieces[i + 1] = literalPiece(kRepeatMark);
            ++i;
        }
    }

    // ゞ repeats the character before it, voiced. After a class the mark stands
    // for the class's own character, voiced, and is not folded again.
    for (qsizetype i = 1; i < n; ++i) {
        if (!pieces[i].isLiteral(kVoicedIterationMark))
            continue;
        const Piece& before = pieces[i - 1];
        if (before.isPair)
            continue; // no code to voice: the mark stays as it is
        const QChar voiced = voicedRepeat(before.source);
        if (!voiced.isNull())
            pieces[i] = selfPiece(voiced.unicode());
    }

    // ゝ repeats the piece before it, a class as a class.
    for (qsizetype i = 1; i < n; ++i) {
        if (pieces[i].isLiteral(kIterationMark))
            pieces[i] = pieces[i - 1];
    }

    QString pattern;
    pattern.reserve(word.size() * 4);
    for (const Piece& piece : pieces)
        pattern += piece.text;
    return pattern;
}

QString ItaiExpand(QString& word, bool itaiji) {
    word = ItaiExpand(std::as_const(word), itaiji);
    return word;
}

QString JoinPattern(const QStringList& patterns, SearchOp op) {
    if (patterns.isEmpty())
        return QString();
    switch (op) {
    case SearchOp::And:
        return QStringLiteral("^(?=.*") + patterns.join(QStringLiteral(")(?=.*")) +
               QStringLiteral(")");
    case SearchOp::Or:
        return QStringLiteral("^((?=.*") + patterns.join(QStringLiteral(")|(?=.*")) +
               QStringLiteral("))");
    case SearchOp::Not:
        // "No word after any position of the line" is "no word in the line": one
        // scan of the line, where a lookahead at every position would cost the
        // square of the line's length.
        return QStringLiteral("^(?!.*(?:") + patterns.join(QLatin1Char('|')) + QStringLiteral("))");
    }
    return QString();
}

QStringList QueryWords(const QString& query, bool itaiji) {
    QStringList words = SplitQuery(NormQuery(query));
    SortByLen(words);
    for (QString& word : words)
        ItaiExpand(word, itaiji);
    return words;
}

QString QueryPattern(const QString& query, SearchOp op, bool itaiji) {
    return JoinPattern(QueryWords(query, itaiji), op);
}

} // namespace tavelor
