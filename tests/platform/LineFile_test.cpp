/*
 * Checks the reading and writing of line files, which hold a FF FE mark and then UTF-16 text, low
 * byte first, with CR LF after each line. Tests build raw bytes with utf16(), put them in a
 * scratch folder and compare what the readers return, or write through the code and compare the
 * bytes on disk. Two readers are held to the same results: one gives a list of lines, the other
 * keeps the text whole for ForEachLine and CountLines to split. Failures must name the path, and a
 * failed write must leave the old file in place.
 */
#include "platform/LineFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace tavelor;
using tavelor::test::ReadBytes;
using tavelor::test::ScratchDir;
using tavelor::test::WriteBytes;

namespace {

// The bytes of a line file holding the given UTF-16 text after the BOM.
QByteArray utf16(const char16_t* text, bool bom = true) {
    QByteArray out;
    if (bom)
        out.append("\xFF\xFE", 2);
    // Stops at the first zero unit, so a text with U+0000 inside would be cut there. The low byte
    // goes first: u'5' (U+0035) becomes 35 00, and 御 (U+5FA1) becomes A1 5F.
    for (const char16_t* p = text; *p; ++p) {
        out.append(static_cast<char>(*p & 0xFF));
        out.append(static_cast<char>(*p >> 8));
    }
    return out;
}

} // namespace

TEST(LineFile, WritesTheExactLayoutAndReadsItBack) {
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("t.dax"));
    const QStringList lines{QStringLiteral("53"), QString(), QStringLiteral("御書　本文"),
                            QStringLiteral("524.1")};
    QString error;
    ASSERT_TRUE(WriteLines(path, lines, &error)) << error.toStdString();
    // The empty second value shows as two CR LF in a row. The last value is terminated too, so the
    // end of the file adds no fifth line when it is read back.
    EXPECT_EQ(ReadBytes(path), utf16(u"53\r\n\r\n御書　本文\r\n524.1\r\n"));

    QStringList back;
    ASSERT_TRUE(ReadLines(path, back, &error)) << error.toStdString();
    EXPECT_EQ(back, lines);
}

// Two bytes, FF FE, are a valid file without lines, while a file of zero bytes is refused as cut
// off (see BadFilesAreReportedWithTheirName). Passing nullptr for the error is allowed.
TEST(LineFile, AnEmptyListIsJustTheMark) {
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("e.dax"));
    ASSERT_TRUE(WriteLines(path, {}, nullptr));
    EXPECT_EQ(ReadBytes(path), QByteArray("\xFF\xFE", 2));
    LineFile file;
    ASSERT_TRUE(ReadLineFile(path, file, nullptr));
    EXPECT_TRUE(file.lines.empty());
}

TEST(LineFile, RefusesAValueWithALineBreakAndKeepsTheOldFile) {
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("t.dax"));
    ASSERT_TRUE(WriteLines(path, {QStringLiteral("old")}, nullptr));
    // Either half of a CR LF is refused by the writer, even alone, although the reader accepts
    // such a value. The bad value comes second, after a good one, so the message must count lines
    // from 1 and say 2, and the good first line must not have reached the file.
    for (const QString& bad :
         {QStringLiteral("a\nb"), QStringLiteral("a\rb"), QStringLiteral("\r\n")}) {
        QString error;
        EXPECT_FALSE(WriteLines(path, {QStringLiteral("x"), bad}, &error));
        EXPECT_TRUE(error.contains(path));
        EXPECT_TRUE(error.contains(QStringLiteral("2 行目")));
    }
    EXPECT_EQ(ReadBytes(path), utf16(u"old\r\n"));
}

TEST(LineFile, AWriteTheDiskRefusesKeepsTheOldFile) {
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("t.dax"));
    const QByteArray old = utf16(u"old\r\n");
    WriteBytes(path, old);
    // Smaller than a file's write buffer: the refusal comes in the last flush.
    const QByteArray bytes(8 * 1024, 'x');
    QString error;
    {
        // The limit holds for this block only; the write after it has to succeed with the same
        // bytes.
        tavelor::test::FileSizeLimit limit(4096); // a full disk after 4 KB
        EXPECT_FALSE(WriteFileAtomically(path, bytes, &error));
    }
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), old);
    // The old file must be the one file listed: a partly written temporary file beside it would
    // show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("t.dax")});

    ASSERT_TRUE(WriteFileAtomically(path, bytes, &error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST(LineFile, BadFilesAreReportedWithTheirName) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* expected; // a word of the message
    };
    QByteArray odd = utf16(u"12\r\nab\r\n");
    // The text is 8 units, so the file has 2 + 16 = 18 bytes. Dropping one leaves 17, which cuts
    // the final LF in half.
    odd.chop(1);
    const Case cases[] = {
        {"empty", QByteArray(), "途中で切れて"},
        {"odd byte count", odd, "途中で切れて"},
        {"last line without CR LF", utf16(u"12\r\nab"), "途中で切れて"},
        {"no byte-order mark", utf16(u"12\r\n", false), "UTF-16 のファイルではない"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        // The case name is also the file name, so each case has its own path and the check for the
        // path in the message cannot match another case's file.
        const QString path = dir.file(QString::fromUtf8(c.name) + QStringLiteral(".dax"));
        WriteBytes(path, c.bytes);
        LineFile file;
        QString error;
        EXPECT_FALSE(ReadLineFile(path, file, &error)) << c.name;
        EXPECT_TRUE(error.contains(path)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected)))
            << c.name << " " << error.toStdString();
        EXPECT_TRUE(file.lines.empty());
        // The reader that keeps the text whole checks the same.
        LineFileText text;
        QString textError;
        EXPECT_FALSE(ReadLineFileText(path, text, &textError)) << c.name;
        // Both readers must give the very same message, not just both fail.
        EXPECT_EQ(textError, error);
        EXPECT_TRUE(text.text().isEmpty());
    }
    QString error;
    LineFile file;
    EXPECT_FALSE(ReadLineFile(dir.file(QStringLiteral("missing.dax")), file, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("見つかりません")));
}

// Only the pair CR LF ends a line. Here "a\rb" and "c\nd" come back as two values, where splitting
// at either character would give four.
TEST(LineFile, ALoneCarriageReturnOrLineFeedStaysInItsValue) {
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("t.dax"));
    WriteBytes(path, utf16(u"a\rb\r\nc\nd\r\n"));
    QStringList lines;
    ASSERT_TRUE(ReadLines(path, lines, nullptr));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("a\rb"), QStringLiteral("c\nd")}));
}

TEST(LineFile, TheWholeTextReaderSplitsLikeTheLineReader) {
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("t.dax"));
    WriteBytes(path, utf16(u"a\rb\r\n\r\nc\nd\r\n御書\r\n"));
    LineFileText file;
    QString error;
    ASSERT_TRUE(ReadLineFileText(path, file, &error)) << error.toStdString();
    QStringList lines;
    // ForEachLine returns the number of lines it passed on. It hands out views, so each is copied
    // with toString() to be kept in the list.
    EXPECT_EQ(ForEachLine(file.text(), [&](QStringView line) { lines << line.toString(); }), 4);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("a\rb"), QString(), QStringLiteral("c\nd"),
                                  QStringLiteral("御書")}));
    EXPECT_EQ(CountLines(file.text()), 4);

    // A file of the mark alone has no line.
    WriteBytes(path, utf16(u""));
    // The same object still holds the four lines read before, so the count of 0 also shows that a
    // new read replaces the old text.
    ASSERT_TRUE(ReadLineFileText(path, file, &error));
    EXPECT_EQ(CountLines(file.text()), 0);
}

// The line-end search looks at several code units at once: every position of
// a CR LF, a lone CR and a lone LF around those blocks is found as one unit
// at a time would find it.
TEST(LineFile, LineEndsAreFoundAndCountedAtEveryPosition) {
    // The plain search that FindLineEnd is measured against. It returns the position of the CR, or
    // end if there is no pair; a CR as the last unit is no line end, as its LF would lie outside
    // the range.
    auto reference = [](const char16_t* p, const char16_t* end) {
        for (; p < end; ++p) {
            if (*p == u'\r' && p + 1 < end && p[1] == u'\n')
                return p;
        }
        return end;
    };
    for (int length = 0; length <= 40; ++length) {
        for (int at = 0; at < length; ++at) {
            for (const char16_t* mark : {u"\r\n", u"\r", u"\n", u"\r\r\n"}) {
                std::u16string text(static_cast<size_t>(length), u'字');
                // Near the end the mark overhangs and the text grows; the resize below cuts it
                // back. With length 5 and at 4, "\r\n" gives 6 units and is cut to 5, leaving a
                // lone CR at the very end.
                text.replace(static_cast<size_t>(at), std::char_traits<char16_t>::length(mark),
                             mark);
                text.resize(static_cast<size_t>(length));
                const char16_t* begin = text.data();
                const char16_t* end = begin + text.size();
                // Starting at different offsets shifts the blocks against the mark. Some starts
                // fall inside a pair: with "\r\n" at 2, a start at 3 sees just the LF and must not
                // report a line end there.
                for (int from = 0; from <= length; from += 3)
                    ASSERT_EQ(FindLineEnd(begin + from, end), reference(begin + from, end))
                        << length << " " << at << " " << from;
                // CR and LF are counted one by one, not as pairs: an uncut "\r\n" counts 2 and
                // "\r\r\n" counts 3.
                const auto breaks = std::count_if(
                    text.begin(), text.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; });
                ASSERT_EQ(CountLineBreakUnits(QStringView(begin, end - begin)), breaks)
                    << length << " " << at;
            }
        }
    }
}

TEST(LineFile, NamesThatCannotBeReadAreToldBeforeAnythingIsAllocated) {
    ScratchDir dir;
    const QString fifo = dir.file(QStringLiteral("fifo.dax"));
    // Opening a FIFO for reading normally waits until someone writes to it, so a reader that
    // opened it before checking its kind would hang this test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.file(QStringLiteral("folder.dax"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString sparse = dir.file(QStringLiteral("sparse.dax"));
    {
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The mark is right, so the size is the one thing left to refuse the file for at this
        // point.
        file.write("\xFF\xFE", 2);
        ASSERT_TRUE(file.resize(qint64(600) * 1024 * 1024)); // a hole, not 600 MB of disk
    }
    const QString cp932 = dir.file(QStringLiteral("cp932.dax"));
    WriteBytes(cp932, QByteArray("36\r\n\x93\xFA\x96\x7B\r\n")); // 日本
    const QString utf8 = dir.file(QStringLiteral("utf8.dax"));
    // The literal is split because a hex escape takes all the hex digits that follow: "\xBF36"
    // would be read as one escape.
    WriteBytes(utf8, QByteArray("\xEF\xBB\xBF" "36\r\n"));
    const QString good = dir.file(QStringLiteral("good.dax"));
    WriteBytes(good, utf16(u"36\r\n"));
    const QString link = dir.file(QStringLiteral("link.dax"));
    ASSERT_TRUE(QFile::link(good, link));

    struct Case {
        QString path;
        QString message; // empty: read
    };
    const Case cases[] = {
        {fifo, QStringLiteral("通常のファイルではないため読み込めません: ") + fifo},
        {folder, QStringLiteral("通常のファイルではないため読み込めません: ") + folder},
        {sparse, QStringLiteral("ファイルが大きすぎるため読み込めません（600 MB）: ") + sparse},
        {cp932, QStringLiteral("UTF-16 のファイルではないため読み込めません: ") + cp932},
        {utf8, QStringLiteral("UTF-16 のファイルではないため読み込めません: ") + utf8},
        {link, QString()}, // a link to a regular file counts as one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        LineFile file;
        QString error;
        // The empty message doubles as the expected success, so the link case must return true and
        // also leave the error text empty.
        EXPECT_EQ(ReadLineFile(c.path, file, &error), c.message.isEmpty());
        EXPECT_EQ(error, c.message);
        LineFileText text;
        QString textError;
        EXPECT_EQ(ReadLineFileText(c.path, text, &textError), c.message.isEmpty());
        EXPECT_EQ(textError, c.message);
    }
}
