// One stored form of a memo. A memo of two lines reaches the store through
// the memo editor, the memo journal and its replay, the write-back of the
// caches, or the memo files of a rebuild; whichever way it comes and
// whichever line break it holds (CR LF, CR, LF, U+2028, U+2029), it is stored
// as "一行目／二行目", each file carries it so, and every later way keeps it.

#include "main/WriteBack.h"

#include "platform/LineFile.h"
#include "store/CacheFiles.h"
#include "store/MemoForm.h"
#include "store/MemoJournal.h"
#include "store/MemoTransfer.h"
#include "store/Store.h"
#include "support/SmallCorpus.h"
#include "support/TestSupport.h"
#include "viewer/MemoEditing.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

const QString kStored = u"一行目／二行目"_s;
// The sutra's first line: its memo goes to "memoh.dat" under the key "1".
constexpr int kRow = 1;
constexpr int kMemoField = 36;
const QString kBefore = u"前のメモ"_s;

enum class Way { Editor, Journal, WriteBack, Transfer };
const char* NameOf(Way w) {
    switch (w) {
    case Way::Editor: return "editor";
    case Way::Journal: return "journal";
    case Way::WriteBack: return "write-back";
    case Way::Transfer: return "transfer";
    }
    return "";
}

class MemoStoredForm : public ::testing::Test {
protected:
    void SetUp() override {
        FillSmallCorpus();
        Store().DataPath = dir.path() + u'/';
        QString error;
        ASSERT_TRUE(WriteCache(TableId::Hok, &error)) << error.toStdString();
    }
    void TearDown() override { ResetStore(); }

    static QString memo() { return Store().Hok(kMemoField, kRow); }
    static void setMemo(const QString& text) { Store().Hok.set(kMemoField, kRow, text); }
    QString journal() const { return MemoJournalPath(Store().DataPath); }

    // Takes text into the sutra memo of row 1 one way; what that way wrote
    // to its file goes to written.
    void take(Way way, const QString& text, QString& written) {
        QFile::remove(journal());
        QStringList lines;
        QString error;
        switch (way) {
        case Way::Editor: {
            setMemo(kBefore);
            MemoEditing memos(TableId::Hok, {{4, kMemoField}}, [] { Store().HokMemoDirty = 1; });
            memos.open(Store(), 4, kRow);
            memos.save(Store(), text);
            ReadLines(journal(), lines, nullptr);
            written = lines.value(0);
            break;
        }
        case Way::Journal: {
            ASSERT_TRUE(AppendMemoJournal(Store().DataPath, {{u"memoh.dat"_s, u"1"_s, text}}, &error))
                << error.toStdString();
            ReadLines(journal(), lines, nullptr);
            written = lines.value(0);
            setMemo(kBefore);
            ApplyMemoJournal(Store().DataPath);
            break;
        }
        case Way::WriteBack: {
            setMemo(text);
            ASSERT_TRUE(WriteMemoCaches({TableId::Hok}).failed.isEmpty());
            ASSERT_TRUE(ReadLines(CachePath(TableId::Hok), lines, &error)) << error.toStdString();
            // The field count, then the fields of row 1.
            written = lines.value(kMemoField);
            break;
        }
        case Way::Transfer: {
            setMemo(text);
            ASSERT_TRUE(WriteMemoFiles(dir.path(), &error)) << error.toStdString();
            written = DecodeMemoFile(ReadBytes(dir.file(u"memoh.dat"_s))).value(0);
            setMemo(kBefore);
            MemoRestoreReport report;
            ASSERT_TRUE(RestoreMemos(dir.path(), report, &error)) << error.toStdString();
            break;
        }
        }
    }

    // What each way's file holds for the memo in its stored form.
    static QString expectedLine(Way way) {
        switch (way) {
        case Way::Editor:
        case Way::Journal: return EncodeJournalRecord({u"memoh.dat"_s, u"1"_s, kStored});
        case Way::WriteBack: return kStored;
        case Way::Transfer: return MemoLine(u"1", kStored);
        }
        return {};
    }

    ScratchDir dir;
};

} // namespace

TEST_F(MemoStoredForm, EveryWayStoresEveryLineBreakAsTheSolidusAndTheLaterWaysKeepIt) {
    const struct {
        const char* name;
        const char16_t* text;
    } breaks[] = {{"CR LF", u"\r\n"}, {"CR", u"\r"}, {"LF", u"\n"}, {"U+2028", u"\u2028"},
                  {"U+2029", u"\u2029"}};
    const Way ways[] = {Way::Editor, Way::Journal, Way::WriteBack, Way::Transfer};
    for (const auto& b : breaks) {
        for (std::size_t first = 0; first < std::size(ways); ++first) {
            SCOPED_TRACE(std::string(b.name) + " first through the " + NameOf(ways[first]));
            QString text = u"一行目"_s + QString::fromUtf16(b.text) + u"二行目"_s;
            // The way it came, then every way after it, in the order a memo
            // goes: typed, journalled, written back, carried over a rebuild.
            for (std::size_t i = first; i < std::size(ways); ++i) {
                SCOPED_TRACE(NameOf(ways[i]));
                QString written;
                take(ways[i], text, written);
                EXPECT_EQ(memo(), kStored);
                EXPECT_EQ(written, expectedLine(ways[i]));
                text = memo();
            }
        }
    }
}

// A journal or a memo file that an earlier version wrote may hold a memo
// with the line or paragraph separator (a line of either file cannot hold
// CR or LF): read back, the memo takes the stored form too.
TEST_F(MemoStoredForm, AnEarlierJournalOrMemoFileGivesTheStoredForm) {
    for (const char16_t* separator : {u"\u2028", u"\u2029"}) {
        SCOPED_TRACE(QString::fromUtf16(separator).toStdString());
        const QString raw = u"一行目"_s + QString::fromUtf16(separator) + u"二行目"_s;
        QString error;

        QFile::remove(journal());
        ASSERT_TRUE(AppendLinesDurably(
            journal(), {EncodeJournalRecord({u"memoh.dat"_s, u"1"_s, raw})}, &error))
            << error.toStdString();
        setMemo(kBefore);
        ApplyMemoJournal(Store().DataPath);
        EXPECT_EQ(memo(), kStored);

        WriteBytes(dir.file(u"memoh.dat"_s), EncodeMemoFile({MemoLine(u"1", raw)}));
        setMemo(kBefore);
        MemoRestoreReport report;
        ASSERT_TRUE(RestoreMemos(dir.path(), report, &error)) << error.toStdString();
        EXPECT_EQ(report.restored, 1);
        EXPECT_EQ(memo(), kStored);
    }
}
