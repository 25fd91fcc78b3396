// The program's own texts hold no character that code page 932 cannot carry
// in its place: the wave dash, the double vertical line, the minus sign, the
// cent, pound and not signs and the em dash each have a full-width twin that
// the corpus and every Japanese keyboard use ("～", "∥", "－", "￠", "￡",
// "￢", "―"). A text written with the look-alike never matches the corpus and
// is lost on the way through the code page. Scanned: the string and
// character literals of src/ (comments are not texts of the program) and the
// data files compiled into it.

#include "platform/Cp932.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringConverter>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

const char16_t kLookAlikes[] = {u'\u301C', u'\u2016', u'\u2212', u'\u00A2',
                                u'\u00A3', u'\u00AC', u'\u2014'};

bool isLookAlike(char32_t c) {
    for (char16_t l : kLookAlikes) {
        if (c == l)
            return true;
    }
    return false;
}

// A place a look-alike may stand, with the reason. Path relative to the
// scanned folder.
struct Allowed {
    const char* path;
    char32_t codePoint;
    const char* reason;
};
// No literal or data file of the program needs one today. An entry names its
// file, the character and why the program must write that character (for
// instance a text that a peer sends in that form).
const std::vector<Allowed> kAllowed = {};

struct Finding {
    QString path; // relative to the scanned folder
    int line = 0;
    char32_t codePoint = 0;
};

QString describe(const Finding& f) {
    return QStringLiteral("%1:%2: U+%3")
        .arg(f.path)
        .arg(f.line)
        .arg(QString::number(static_cast<uint>(f.codePoint), 16).toUpper().rightJustified(4, u'0'));
}

bool allowed(const Finding& f) {
    for (const Allowed& a : kAllowed) {
        if (f.path == QLatin1String(a.path) && f.codePoint == a.codePoint)
            return true;
    }
    return false;
}

int hexValue(const QString& text, qsizetype from, int digits) {
    bool ok = false;
    const int v = text.mid(from, digits).toInt(&ok, 16);
    return ok && text.mid(from, digits).size() == digits ? v : -1;
}

// Whether the quote at i separates the digits of a number (1'000, 0xFF'FF)
// rather than opening a character literal (u'x', u8'x').
bool inNumber(const QString& text, qsizetype i) {
    qsizetype k = i;
    while (k > 0 && (text[k - 1].isLetterOrNumber() || text[k - 1] == QLatin1Char('_')))
        --k;
    return k < i && text[k].isDigit();
}

// The look-alikes inside the string and character literals of a C++ source
// (written as themselves or as \u / \U escapes).
void scanSource(const QString& text, const QString& path, std::vector<Finding>& out) {
    enum State { Code, LineComment, BlockComment, Literal, RawLiteral } state = Code;
    int line = 1;
    QChar quote;
    QString rawEnd;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == QLatin1Char('\n'))
            ++line;
        switch (state) {
        case Code:
            if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                state = LineComment;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = BlockComment;
                ++i;
            } else if (c == QLatin1Char('"') && i > 0 && text[i - 1] == QLatin1Char('R')) {
                const qsizetype open = text.indexOf(QLatin1Char('('), i);
                rawEnd = QLatin1Char(')') + text.mid(i + 1, open - i - 1) + QLatin1Char('"');
                state = RawLiteral;
                i = open;
            } else if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && !inNumber(text, i))) {
                quote = c;
                state = Literal;
            }
            break;
        case LineComment:
            if (c == QLatin1Char('\n'))
                state = Code;
            break;
        case BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = Code;
                ++i;
            }
            break;
        case RawLiteral:
            if (text.mid(i, rawEnd.size()) == rawEnd) {
                i += rawEnd.size() - 1;
                state = Code;
            } else if (isLookAlike(c.unicode())) {
                out.push_back({path, line, c.unicode()});
            }
            break;
        case Literal:
            if (c == quote || c == QLatin1Char('\n')) {
                state = Code;
            } else if (c == QLatin1Char('\\')) {
                const int digits = next == QLatin1Char('u') ? 4 : next == QLatin1Char('U') ? 8 : 0;
                const int v = digits ? hexValue(text, i + 2, digits) : -1;
                if (v >= 0 && isLookAlike(static_cast<char32_t>(v)))
                    out.push_back({path, line, static_cast<char32_t>(v)});
                ++i; // the escaped character
            } else if (isLookAlike(c.unicode())) {
                out.push_back({path, line, c.unicode()});
            }
            break;
        }
    }
}

// The look-alikes anywhere in a data file: UTF-8, else code page 932.
void scanData(const QByteArray& bytes, const QString& path, std::vector<Finding>& out) {
    auto utf8 = QStringDecoder(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = cp932::decode(bytes);
    int line = 1;
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            ++line;
        else if (isLookAlike(c.unicode()))
            out.push_back({path, line, c.unicode()});
    }
}

// Every look-alike of the folder that the allow-list does not name.
std::vector<Finding> Scan(const QString& root) {
    std::vector<Finding> found;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString path = QDir(root).relativeFilePath(file);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        if (path.endsWith(QLatin1String(".cpp")) || path.endsWith(QLatin1String(".h")))
            scanSource(QString::fromUtf8(bytes), path, found);
        else if (path.startsWith(QLatin1String("corrections/data/")))
            scanData(bytes, path, found);
    }
    std::vector<Finding> kept;
    for (const Finding& f : found) {
        if (!allowed(f))
            kept.push_back(f);
    }
    return kept;
}

QString Report(const std::vector<Finding>& found) {
    QStringList lines;
    for (const Finding& f : found)
        lines << describe(f);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TEST(Cp932LookAlikes, NoneInTheProgramsLiteralsOrDataFiles) {
    const std::vector<Finding> found = Scan(QStringLiteral(TAVELOR_SOURCE_DIR "/src"));
    EXPECT_TRUE(found.empty()) << Report(found).toStdString();
}

TEST(Cp932LookAlikes, ThePlantedOnesAreNamedByFileLineAndCodePoint) {
    ScratchDir scratch;
    // A copy of a source of the program with "〜" planted in a literal.
    QFile source(QStringLiteral(TAVELOR_SOURCE_DIR "/src/dictionary/Explanation.cpp"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(source.readAll());
    const QString note = QStringLiteral("次頁をご覧ください。");
    ASSERT_TRUE(text.contains(note));
    text.replace(note, QStringLiteral("次頁〜をご覧ください。"));
    const int line = static_cast<int>(text.left(text.indexOf(u'〜')).count(QLatin1Char('\n'))) + 1;
    WriteBytes(scratch.file(QStringLiteral("dictionary/Explanation.cpp")), text.toUtf8());

    WriteBytes(scratch.file(QStringLiteral("a/Texts.cpp")),
          QStringLiteral("// A comment may say 1 − 2 — and \\u2212.\n"
                         "const char16_t* a = u\"1\\u2212 2\";\n"
                         "/* ¢ */ const int n = 1'000; const QChar c(u'\\u2016');\n"
                         "const char* raw = R\"x(「£」 \" ¬)x\"; const char* b = \"―～\";\n")
              .toUtf8());
    // Data files: UTF-8 and code page 932 (where the look-alike cannot be
    // written at all, so the full-width forms are found clean).
    WriteBytes(scratch.file(QStringLiteral("corrections/data/list.tsv")),
          QStringLiteral("seq\tkey\n1\t〜—\n").toUtf8());
    WriteBytes(scratch.file(QStringLiteral("corrections/data/list.csv")),
          cp932::encode(QStringLiteral("番号,～－￠\r\n")));

    const std::vector<Finding> found = Scan(scratch.path());
    QStringList got;
    for (const Finding& f : found)
        got << describe(f);
    got.sort();
    EXPECT_EQ(got, (QStringList{QStringLiteral("a/Texts.cpp:2: U+2212"),
                                QStringLiteral("a/Texts.cpp:3: U+2016"),
                                QStringLiteral("a/Texts.cpp:4: U+00A3"),
                                QStringLiteral("a/Texts.cpp:4: U+00AC"),
                                QStringLiteral("corrections/data/list.tsv:2: U+2014"),
                                QStringLiteral("corrections/data/list.tsv:2: U+301C"),
                                QStringLiteral("dictionary/Explanation.cpp:%1: U+301C").arg(line)}))
        << Report(found).toStdString();
}
