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
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(sound.constData() + 2),
                                      (sound.size() - 2) / 2);
    text.replace(u"\r\n→10301 を参照\r\n"_s, u"\r\n@@\r\n"_s);
    text.replace(u"\r\n1264\r\n"_s, u"\r\n→10301 を参照\r\n"_s);
    text.replace(u"\r\n@@\r\n"_s, u"\r\n1264\r\n"_s);
    WriteBytes(cache, QByteArray("\xFF\xFE", 2) +
                          QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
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
