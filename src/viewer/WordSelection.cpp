/*
 * Decides which characters end a word and widens a double-click selection to the whole word. Both
 * ways of widening rest on the same test, IsStopCharacter: WidenWord asks it directly on plain
 * text, while the pane script carries its answers for the basic plane as a regular-expression
 * class. A change to the test therefore reaches both, but a change to the order of the widening
 * steps has to be made in WidenWord and in the script body.
 */
#include "viewer/WordSelection.h"

#include "platform/Cp932.h"
#include "viewer/TextRules.h"

namespace tavelor {

namespace {

// Its code page 932 code, 0x8158, lies inside the stop range, so it has to be excepted by hand;
// otherwise a compound written with it would be cut in two.
constexpr char16_t kIterationMark = u'々';

// Single-byte codes lie below the range and the kanji begin right above it, at 0x889F.
bool isDoubleByteStop(quint16 code) {
    return code >= 0x8140 && code <= 0x889E;
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QChar(0x3000);
}

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

QString buildClass(WordFold fold) {
    QString out;
    int first = -1;
    auto close = [&](int last) {
        out += QString::asprintf("\\u%04X", first);
        if (last > first)
            out += QString::asprintf("-\\u%04X", last);
        first = -1;
    };
    for (int u = 0; u <= 0xFFFF; ++u) {
        // Surrogates are no characters by themselves; they count as no stop and close a run that
        // reaches them.
        const bool surrogate = u >= 0xD800 && u <= 0xDFFF;
        const bool stop = !surrogate && IsStopCharacter(QChar(char16_t(u)), fold);
        if (stop && first < 0)
            first = u;
        if (!stop && first >= 0)
            close(u - 1);
    }
    // A run that lasts to the end of the plane meets no character that would close it in the loop.
    if (first >= 0)
        close(0xFFFF);
    return out;
}

} // namespace

bool IsStopCharacter(QChar c, WordFold fold) {
    const char16_t u = c.unicode();
    if (u == kIterationMark)
        return false;
    if (fold == WordFold::Wide) {
        // ASCII (the space too) and half-width katakana turn into full-width
        // forms, every one of which has a code in the stop range.
        if ((u >= 0x20 && u <= 0x7E) || (u >= 0xFF61 && u <= 0xFF9F))
            return true;
        return isDoubleByteStop(cp932::code(c));
    }
    // A fold may give more than one character; the first one decides. An empty fold is no stop.
    const QString narrow = ToNarrow(QString(c));
    return !narrow.isEmpty() && narrow[0].unicode() != kIterationMark &&
           isDoubleByteStop(cp932::code(narrow[0]));
}

TextSpan WidenWord(const QString& text, TextSpan s, WordFold fold) {
    const qsizetype n = text.size();
    // The start is clamped first because it is the lower bound for the end; an end before the
    // start gives an empty selection.
    s.start = std::clamp<qsizetype>(s.start, 0, n);
    s.end = std::clamp<qsizetype>(s.end, s.start, n);
    while (s.end > s.start && isBlank(text[s.end - 1]))
        --s.end;
    // The test for an empty selection has to come first: at the end of the text there is no
    // character at s.start to look at.
    if (s.end == s.start || IsStopCharacter(text[s.start], fold))
        return s;
    // Example: in "の日蓮は" the selection [1, 2) keeps its start, since "の" is a stop, and the loop
    // below moves its end over "蓮" to "は", which gives [1, 3).
    while (s.start > 0 && !IsStopCharacter(text[s.start - 1], fold) &&
           !isLineBreak(text[s.start - 1]))
        --s.start;
    while (s.end < n && !IsStopCharacter(text[s.end], fold))
        ++s.end;
    return s;
}

const QString& StopCharacterClass(WordFold fold) {
    static const QString wide = buildClass(WordFold::Wide);
    static const QString narrow = buildClass(WordFold::Narrow);
    return fold == WordFold::Wide ? wide : narrow;
}

// The script only registers a listener, so it has to run once in each document. Each widening loop
// goes one character too far, looks at the character it has just taken in and steps back once if
// that ends the word. The limits of 1000 and 10000 steps keep the loops finite.
QString WordWidenScript(WordFold fold) {
    // The selection is turned so that its focus is the end being moved; each
    // step extends it by one character and reads it back. A step that adds
    // nothing is the end of the document.
    static const QLatin1String body(
        "(function(){"
        "var STOP=/[%1]/;"
        "function stop(c){return STOP.test(c);}"
        "function turn(s,forward){var r=s.getRangeAt(0);"
        " if(forward)s.setBaseAndExtent(r.startContainer,r.startOffset,r.endContainer,r.endOffset);"
        " else s.setBaseAndExtent(r.endContainer,r.endOffset,r.startContainer,r.startOffset);}"
        "function step(s,dir){var n=s.toString().length;s.modify('extend',dir,'character');"
        " var t=s.toString();return t.length===n?null:t;}"
        "document.addEventListener('dblclick',function(){"
        " try{"
        "  var s=window.getSelection();if(!s||s.rangeCount===0)return;"
        "  turn(s,true);var t=s.toString(),i;"
        "  for(i=0;i<1000&&t.length>0&&(t.slice(-1)===' '||t.slice(-1)==='\\u3000');i++){"
        "   var u=step(s,'backward');if(u===null||u.length>=t.length)break;t=u;}"
        "  if(t.length===0||stop(t.charAt(0)))return;"
        "  turn(s,false);"
        "  for(i=0;i<10000;i++){var l=step(s,'backward');if(l===null)break;"
        "   var "
        "c=l.charAt(0);if(stop(c)||c==='\\r'||c==='\\n'){s.modify('extend','forward','character');"
        "break;}}"
        "  turn(s,true);"
        "  for(i=0;i<10000;i++){var r=step(s,'forward');if(r===null)break;"
        "   if(stop(r.charAt(r.length-1))){s.modify('extend','backward','character');break;}}"
        " }catch(e){}"
        "},true);"
        "})();");
    return QString(body).arg(StopCharacterClass(fold));
}

} // namespace tavelor
