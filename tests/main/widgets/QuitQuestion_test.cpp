// The quit's question when caches could not be written, in a data folder
// where the memo journal could not be written either (read-only, full):
// it used to promise that the memos would come back at the next start, and
// "保存せずに終了" lost them untold. Now it names the memos that only memory
// holds and keeps them in a file the user picks; a signal to end answers
// "保存せずに終了" only while the journal holds every memo.
// Picture: build/screenshots/main_window_memos_only_in_memory.png.

#include "main/widgets/Form9.h"

#include "button/widgets/nqButtons_H.h"
#include "main/widgets/QuitSequence.h"
#include "store/CacheFiles.h"
#include "store/MemoJournal.h"
#include "store/MemoTransfer.h"
#include "store/Store.h"
#include "support/FakeNotices.h"
#include "support/FakeWindows.h"
#include "support/SmallCorpus.h"
#include "support/TestSupport.h"
#include "support/widgets/WindowTestSupport.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <unistd.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

namespace {

// Answers the modal dialogs of the quit as they come, one step each time one
// is up: a step gets the dialog and returns whether it is done with it.
class ModalSteps {
public:
    using Step = std::function<bool(QWidget* dialog)>;
    explicit ModalSteps(std::vector<Step> steps)
        : m_steps(std::move(steps)) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (m_busy || !modal || modal == m_last || m_next >= m_steps.size())
                return;
            m_busy = true; // a step may wait, and the timer goes on meanwhile
            const bool done = m_steps[m_next](modal);
            m_busy = false;
            if (done) {
                m_last = modal;
                ++m_next;
            }
        });
        m_timer.start();
    }
    size_t done() const { return m_next; }

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_busy = false;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

// Clicks the button of that caption of a message box.
bool Click(QWidget* dialog, const QString& caption) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (!box)
        return false;
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == caption) {
            b->click();
            return true;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
    return false;
}

QStringList Captions(QWidget* dialog) {
    QStringList captions;
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
    }
    return captions;
}

class QuitQuestion : public ::testing::Test {
protected:
    void SetUp() override {
        FillSmallCorpus();
        StartViews();
        Store().Helper = u"0"_s;
        Store().DataPath = dir.path() + u"/"_s;
        for (const TableDef& def : TableDefs()) {
            if (Store().colMax(def.id) != 0) {
                ASSERT_TRUE(WriteCache(def.id));
            }
        }
    }
    void TearDown() override {
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetStore();
    }

    // A memo changed as an editor changes it, its journal append tried.
    bool commitMemo(int field, int row, const QString& text) {
        Store().Dat.set(field, row, text);
        Store().DatMemoDirty = 1;
        return JournalMemoChange(Store(), TableId::Dat, field, row, nullptr);
    }
    // The main window, whose caches cannot be written (a full disk) unless
    // the disk itself refuses them.
    void open(bool failingWriter = true) {
        w = new Form9;
        w->Mpos = 1;
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        if (!failingWriter)
            return;
        w->cacheWriter = [this](TableId id, QString* error) {
            *error = u"ディスクの空きが足りないため書き込めません: "_s + dir.path() + u"/"_s +
                     QString::fromUtf16(Def(id).stem) + u".dax"_s;
            return false;
        };
    }

    ScratchDir dir;
    FakeNotices notices;
    FakeWorld world;
    QPointer<Form9> w;
};

} // namespace

TEST_F(QuitQuestion, MemosThatOnlyMemoryHoldsAreNamedAndKeptInAChosenFile) {
    // The journal cannot take anything (a folder in its place).
    ASSERT_TRUE(QDir().mkpath(MemoJournalPath(Store().DataPath)));
    ASSERT_FALSE(commitMemo(48, 2, u"記録できなかったメモ"_s));
    ASSERT_FALSE(commitMemo(49, 3, QString()));
    const QByteArray oldWritings = ReadBytes(CachePath(TableId::Dat));
    open();
    const QString chosen = dir.path() + u"/保存先/残したメモ.txt"_s;
    ASSERT_TRUE(QDir().mkpath(dir.path() + u"/保存先"_s));

    QString question;
    QStringList captions;
    ModalSteps steps({
        [&](QWidget* d) {
            question = qobject_cast<QMessageBox*>(d) ? qobject_cast<QMessageBox*>(d)->text() : QString();
            captions = Captions(d);
            SaveScreenshotNow(d, u"main_window_memos_only_in_memory"_s);
            return Click(d, u"ファイルに保存して終了"_s);
        },
        // No file chosen: the question comes back.
        [&](QWidget* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            if (files)
                files->reject();
            return files != nullptr;
        },
        [&](QWidget* d) { return Click(d, u"ファイルに保存して終了"_s); },
        [&](QWidget* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            if (!files)
                return false;
            // Typed into its name box, as the user does.
            auto* name = files->findChild<QLineEdit*>(u"fileNameEdit"_s);
            if (!name)
                return false;
            name->setText(chosen);
            static_cast<QDialog*>(files)->accept();
            return true;
        },
    });
    QTest::mouseClick(w->Command2, Qt::LeftButton); // 終了
    EXPECT_EQ(steps.done(), 4u);

    EXPECT_EQ(question,
              u"次のファイルにメモを書き込めませんでした。元のファイルはそのまま残っています。\n\n"
              u"ディスクの空きが足りないため書き込めません: "_s +
                  dir.path() +
                  u"/御書本文.dax\n\n"
                  u"次のメモはメモの記録にも書き込めなかったため、このまま終了すると失われます:\n"
                  u"御書「旅客来りて」 ｼｽﾃﾑNo. 1002: 記録できなかったメモ\n"
                  u"御書「主人の曰く」 ｼｽﾃﾑNo. 1003: （メモを消した変更）\n\n"
                  u"「再試行」でもう一度書き込みます。\n"
                  u"「ファイルに保存して終了」で、これらのメモを選んだファイルに書き出してから終了します"
                  u"（ほかのメモは記録に残り、次の起動時に戻します）。\n"
                  u"「キャンセル」で終了を取りやめます（メモはそのまま残ります）。"_s);
    // No end that would lose them untold.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{u"キャンセル"_s, u"ファイルに保存して終了"_s, u"再試行"_s}));
    // The memos are in the file, in the form "memo-orphans.txt" keeps them.
    EXPECT_EQ(DecodeMemoFile(ReadBytes(chosen)),
              (QStringList{u"memo2.dat,1002,\"記録できなかったメモ\""_s, u"memo3.dat,1003,\"\""_s}));
    EXPECT_FALSE(WindowRegistry::instance().contains(w));
    EXPECT_EQ(ReadBytes(CachePath(TableId::Dat)), oldWritings);
}

TEST_F(QuitQuestion, WhenTheJournalHoldsEveryMemoTheQuestionSaysTheyComeBack) {
    ASSERT_TRUE(commitMemo(48, 2, u"記録したメモ"_s));
    const QByteArray journal = ReadBytes(MemoJournalPath(Store().DataPath));
    open();
    QString question;
    QStringList captions;
    ModalSteps steps({[&](QWidget* d) {
        question = qobject_cast<QMessageBox*>(d) ? qobject_cast<QMessageBox*>(d)->text() : QString();
        captions = Captions(d);
        return Click(d, u"保存せずに終了"_s);
    }});
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(steps.done(), 1u);
    EXPECT_TRUE(question.endsWith(
        u"「保存せずに終了」で終了します。書き込めなかったメモは記録に残り、次の起動時に戻します。\n"
        u"「キャンセル」で終了を取りやめます（メモはそのまま残ります）。"_s))
        << question.toStdString();
    captions.sort();
    EXPECT_EQ(captions, (QStringList{u"キャンセル"_s, u"保存せずに終了"_s, u"再試行"_s}));
    EXPECT_FALSE(WindowRegistry::instance().contains(w));
    EXPECT_EQ(ReadBytes(MemoJournalPath(Store().DataPath)), journal);
}

// SIGTERM while the question waits: it used to be ignored. While the journal
// holds every memo it ends the program as "保存せずに終了" does (the journal
// kept); while some memo only memory holds, the question stays for the user,
// and the error output says why.
TEST_F(QuitQuestion, ASignalToEndAnswersTheQuestionWhenTheJournalHoldsEveryMemo) {
    InstallSessionEndHandling();
    // Everything in the journal.
    ASSERT_TRUE(commitMemo(48, 2, u"記録したメモ"_s));
    const QByteArray journal = ReadBytes(MemoJournalPath(Store().DataPath));
    open();
    ModalSteps ended({[&](QWidget* d) {
        if (!qobject_cast<QMessageBox*>(d))
            return false;
        ::raise(SIGTERM);
        return true;
    }});
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(ended.done(), 1u);
    EXPECT_FALSE(WindowRegistry::instance().contains(w));
    EXPECT_EQ(ReadBytes(MemoJournalPath(Store().DataPath)), journal);
}

TEST_F(QuitQuestion, ASignalToEndLeavesTheQuestionToTheUserWhenAMemoWouldBeLost) {
    InstallSessionEndHandling();
    // A memo the journal could not take.
    ASSERT_TRUE(QDir().mkpath(MemoJournalPath(Store().DataPath)));
    ASSERT_FALSE(commitMemo(48, 3, u"記録できなかったメモ"_s));
    open();
    ScratchDir errors;
    const QString errorFile = errors.file(u"stderr"_s);
    bool stayed = false;
    ModalSteps waited({[&](QWidget* d) {
        if (!qobject_cast<QMessageBox*>(d))
            return false;
        // The error output into a file while the signal is handled.
        std::fflush(stderr);
        const int saved = ::dup(2);
        FILE* out = std::fopen(QFile::encodeName(errorFile).constData(), "w");
        ::dup2(::fileno(out), 2);
        ::raise(SIGTERM);
        const bool told = WaitFor([&] {
            std::fflush(stderr);
            return ReadBytes(errorFile).contains("答えを待ちます");
        });
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        std::fclose(out);
        EXPECT_TRUE(told);
        stayed = d->isVisible() && QApplication::activeModalWidget() == d;
        return Click(d, u"キャンセル"_s);
    }});
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(waited.done(), 1u);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(errorFile)),
              u"終了の合図を受けましたが、書き込めなかったメモの扱いを画面で尋ねているため、答えを待ちます。\n"_s);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Store().Dat(48, 3), u"記録できなかったメモ"_s);
}

namespace {

// A small tmpfs mounted for the life of the object (root only); mounted()
// is false, with why, where that cannot be done.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& at)
        : m_at(at) {
        QDir().mkpath(at);
        m_mounted = run({u"mount"_s, u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=2m"_s, u"tmpfs"_s, at});
    }
    ~SmallFileSystem() {
        if (m_mounted)
            run({u"umount"_s, u"-l"_s, m_at});
    }
    bool mounted() const { return m_mounted; }
    const QString& why() const { return m_why; }
    // Every byte taken (a file fills what is left).
    void fill() {
        QFile filler(m_at + u"/filler"_s);
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    bool readOnly() { return run({u"mount"_s, u"-o"_s, u"remount,ro"_s, m_at}); }

private:
    bool run(const QStringList& command) {
        QProcess p;
        p.start(command.first(), command.mid(1));
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            m_why = command.join(u' ') + u": "_s + QString::fromLocal8Bit(p.readAllStandardError());
            return false;
        }
        return true;
    }
    QString m_at;
    QString m_why;
    bool m_mounted = false;
};

} // namespace

// The same on a real data folder that is full, and on one that is read-only
// (a small tmpfs; skipped where nothing can be mounted): the journal cannot
// take the memo, the caches cannot be written, and the question names the
// memo instead of promising it back.
TEST_F(QuitQuestion, OnAFullOrReadOnlyFolderTheQuestionNamesTheMemo) {
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full" : "read-only");
        const QString at = dir.path() + (full ? u"/full"_s : u"/readonly"_s);
        SmallFileSystem fs(at);
        if (!fs.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here (" << fs.why().toStdString()
                         << "); the injected failures above stand for it";
        Store().DataPath = at + u"/"_s;
        for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat}) {
            QString error;
            ASSERT_TRUE(WriteCache(id, &error)) << error.toStdString();
        }
        if (full)
            fs.fill();
        else
            ASSERT_TRUE(fs.readOnly()) << fs.why().toStdString();
        ASSERT_FALSE(commitMemo(48, 2, u"記録できなかったメモ"_s));
        open(false);
        QString question;
        ModalSteps steps({[&](QWidget* d) {
            question = qobject_cast<QMessageBox*>(d) ? qobject_cast<QMessageBox*>(d)->text() : QString();
            return Click(d, u"キャンセル"_s);
        }});
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        EXPECT_EQ(steps.done(), 1u);
        const QString cause = full ? u"ディスクの空きが足りないため書き込めません: "_s
                                   : u"書き込みが許可されていないため書き込めません: "_s;
        EXPECT_TRUE(question.contains(cause + at + u"/御書本文.dax"_s)) << question.toStdString();
        EXPECT_TRUE(question.contains(
            u"次のメモはメモの記録にも書き込めなかったため、このまま終了すると失われます:\n"
            u"御書「旅客来りて」 ｼｽﾃﾑNo. 1002: 記録できなかったメモ"_s))
            << question.toStdString();
        EXPECT_FALSE(question.contains(u"保存せずに終了"_s));
        // キャンセル: the program goes on with the memo.
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(Store().Dat(48, 2), u"記録できなかったメモ"_s);
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Store().QuitFlag = 0;
        Store().UnjournaledMemos.clear();
    }
}
