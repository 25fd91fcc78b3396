// The start's questions about memo caches as the user reads them in the
// program's own boxes, over the start-up window.

#include "platform/LineFile.h"
#include "store/CacheFiles.h"
#include "store/Store.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"
#include "support/widgets/ProgramRun.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/widgets/Startup.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

// A cache's text without its byte order mark, and back to the file.
QString cacheTextOf(const QString& path) {
    const QByteArray bytes = ReadBytes(path);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}
void writeCacheText(const QString& path, const QString& text) {
    WriteBytes(path, QByteArray("\xFF\xFE", 2) +
                         QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
}

} // namespace

// The memos of two writings units (rows 2 and 5), their lines exchanged,
// beside the cache's own fingerprint: the real start asks, over the
// start-up window, naming the two rows, the memos that go back to their
// units and those units, and the copy it keeps of the file as found;
// いいえ stops the start and changes nothing. Picture:
// startup-memo-cache-lines-put-back.png.
TEST(ProgramMemoQuestions, LinesPutBackAreNamedWithTheMemosTheyMove) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    Store().DataPath = data;
    ASSERT_TRUE(ReadData(0));
    // (Copies: a cell's text goes with its table.)
    const QString first(Store().Dat(2, 2).constData(), Store().Dat(2, 2).size());
    const QString second(Store().Dat(2, 5).constData(), Store().Dat(2, 5).size());
    Store().Dat.set(48, 2, u"→10301 を参照"_s);
    Store().Dat.set(48, 5, u"1264"_s);
    ASSERT_TRUE(WriteCache(TableId::Dat));
    ResetStore();
    const QString cache = data + u"御書本文.dax"_s;
    const QByteArray sound = ReadBytes(cache);
    QString text = cacheTextOf(cache);
    text.replace(u"\r\n→10301 を参照\r\n"_s, u"\r\n@@\r\n"_s);
    text.replace(u"\r\n1264\r\n"_s, u"\r\n→10301 を参照\r\n"_s);
    text.replace(u"\r\n@@\r\n"_s, u"\r\n1264\r\n"_s);
    writeCacheText(cache, text);
    ASSERT_NE(ReadBytes(cache), sound);
    const auto before = FolderBytes(data);

    QString question;
    std::shared_ptr<ModalSeen> stopSeen;
    const auto seen = ActOnNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        question = box->text();
        SaveScreenshot(box, u"startup-memo-cache-lines-put-back"_s);
        stopSeen = ActOnNextModal(); // the stop, closed once seen
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == u"いいえ"_s)
                b->click();
        }
    });
    {
        InProcessProgram program(data);
        int exitCode = -1;
        EXPECT_FALSE(StartProgram(exitCode, ProgramStartOptions()));
        EXPECT_EQ(exitCode, 1);
    }
    EXPECT_TRUE(seen->seen);
    ASSERT_TRUE(stopSeen && WaitFor([&] { return stopSeen->seen; }, 10000));
    EXPECT_EQ(question.toStdString(),
              (cache + u" は、このプログラムが最後に書き込んだ内容と 2 行が違います"
                       u"（バックアップから戻したファイルや手で直したファイルなど）。"
                       u"入れ替わっていた行を指紋（.sum）のとおりに元へ戻すので、メモ 2 件の場所が"
                       u"変わります（移る先: "_s +
               first + u"、"_s + second +
               u"）。このファイルのメモ 2 件を、行を戻したうえで使って続けますか？"
               u"元のファイルは "_s +
               cache + u".damaged に残します。"_s)
                  .toStdString());
    auto after = FolderBytes(data);
    after.erase(u"tavelor.lock"_s);
    EXPECT_TRUE(after == before);
}

// A damaged writings cache without its fingerprint (a line put in after its
// last row), in which unit 2's memo line and a value line of unit 3 were
// exchanged, at a new version's start: nothing but a fingerprint tells that
// from an export changed since, so the start asks, naming the row that is
// not what the build makes of today's export and saying the memos are taken
// as the file holds them; いいえ stops the start and changes nothing.
// Picture: startup-damaged-memo-cache-rows-differ.png.
TEST(ProgramMemoQuestions, ADamagedFileWhoseRowsDifferFromTheExportIsAskedAboutAtANewVersion) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    Store().DataPath = data;
    ASSERT_TRUE(ReadData(0));
    Store().Dat.set(48, 2, u"1264"_s);
    ASSERT_TRUE(WriteCache(TableId::Dat));
    const QString cache = data + u"御書本文.dax"_s;
    QString text = cacheTextOf(cache);
    // (A value of unit 3 that stands once in the file.)
    QString value;
    for (int field = 3; field < 48 && value.isEmpty(); ++field) {
        const QString v(Store().Dat(field, 3).constData(), Store().Dat(field, 3).size());
        if (!v.isEmpty() && !v.front().isDigit() && text.count(u"\r\n"_s + v + u"\r\n"_s) == 1)
            value = v;
    }
    ResetStore();
    ASSERT_FALSE(value.isEmpty());
    ASSERT_EQ(text.count(u"\r\n1264\r\n"_s), 1);
    text.replace(u"\r\n1264\r\n"_s, u"\r\n@@\r\n"_s);
    text.replace(u"\r\n"_s + value + u"\r\n"_s, u"\r\n1264\r\n"_s);
    text.replace(u"\r\n@@\r\n"_s, u"\r\n"_s + value + u"\r\n"_s);
    text += u"＃\r\n"_s;
    writeCacheText(cache, text);
    ASSERT_TRUE(QFile::remove(cache + u".sum"_s));
    WriteBytes(data + u"ver.dax"_s, "0.9.0\r\n");
    const auto before = FolderBytes(data);

    // はい to every question before the one about the damaged file.
    QString question;
    std::shared_ptr<ModalSeen> stopSeen;
    std::function<void(QWidget*)> answer = [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        const bool ours = box->text().contains(u"読み取れた行のうち"_s);
        if (ours) {
            question = box->text();
            SaveScreenshot(box, u"startup-damaged-memo-cache-rows-differ"_s);
        }
        stopSeen = ActOnNextModal(ours ? std::function<void(QWidget*)>() : answer);
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == (ours ? u"いいえ"_s : u"はい"_s))
                b->click();
        }
    };
    const auto seen = ActOnNextModal(answer);
    {
        InProcessProgram program(data);
        int exitCode = -1;
        EXPECT_FALSE(StartProgram(exitCode, ProgramStartOptions()));
        EXPECT_EQ(exitCode, 1);
    }
    EXPECT_TRUE(seen->seen);
    ASSERT_FALSE(question.isEmpty());
    EXPECT_TRUE(question.startsWith(cache + u" は壊れていましたが（ファイルの形式が正しくありません）、"_s))
        << question.toStdString();
    EXPECT_TRUE(question.endsWith(u"読み取れた行のうち 1 行は、いまの書き出しファイル（.dat）から作る内容と"
                                  u"違います（前の書き出しから作ったファイルやバックアップから戻した"
                                  u"ファイルなど）。メモはファイルにあるとおりに引き継ぎます。"
                                  u"見つかったときのままのファイルを "_s +
                                  cache + u".damaged に残します。続けますか？"_s))
        << question.toStdString();
    auto after = FolderBytes(data);
    after.erase(u"tavelor.lock"_s);
    EXPECT_TRUE(after == before);
}
