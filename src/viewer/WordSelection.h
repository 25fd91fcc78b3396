#pragma once
// Word selection by double click in the text panes. The engine selects what
// it takes for a word; the viewers then trim trailing blanks from it and
// widen it to a whole run of word characters, so that a double click on a
// kanji compound selects the compound and nothing of the kana around it.
//
// Characters are classified by their code in code page 932 after a width
// fold: a character is a stop character when its folded form has a
// double-byte code from 0x8140 to 0x889E (punctuation, symbols, kana,
// full-width Latin and digits, Greek, Cyrillic, rules), "々" excepted. Kanji,
// "々", single-byte characters (control characters such as CR and LF) and
// characters without a code are word characters.
//   - The writings viewer folds to the wide form: ASCII (the space too) and
//     half-width katakana become full-width, so they stop a word.
//   - The sutra and documents viewers fold to the narrow form: full-width
//     Latin, the ideographic space and katakana become half-width, so they
//     belong to a word, while hiragana still stop it.
//
// The widening runs in the pane (WordWidenScript, injected as one of our
// scripts) right after the engine made its selection; WidenWord is the same
// rule on plain text.

#include <QChar>
#include <QString>

namespace tavelor {

enum class WordFold { Wide, Narrow };

bool IsStopCharacter(QChar c, WordFold fold);

// A selection [start, end) of a text.
struct TextSpan {
    qsizetype start = 0;
    qsizetype end = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// The selection after the double-click rule:
//   1. trailing blanks (" " and "　") leave it;
//   2. a selection that begins with a stop character stays as it is;
//   3. else its start moves left over word characters, stopping at a stop
//      character or a line break ("\r" or "\n": a line starts there), and its
//      end moves right over word characters, running on over line breaks.
// Positions outside the text are clamped.
TextSpan WidenWord(const QString& text, TextSpan selection, WordFold fold);

// The stop characters of the basic plane as the body of a regular-expression
// character class ("\u0020-\u007E..."), built once per fold.
const QString& StopCharacterClass(WordFold fold);

// The pane script that applies the rule to the engine's selection on every
// double click (nothing happens at the ends of the document or on an empty
// selection).
QString WordWidenScript(WordFold fold);

} // namespace tavelor
