#pragma once
// The texts of the start: the start-up window's banner and progress lines and
// the messages of the first run, the rebuild and the memo restore.

#include "store/MemoJournal.h"

#include <QString>
#include <QStringList>

namespace tavelor::msg {

// The banner of the start-up window's text box, followed by two line ends.
inline QString startupBanner(const QString& version) {
    return QStringLiteral("■■■ TavelorViewer") + version + QStringLiteral(" ■■■\r\n\r\n");
}

inline const QString kRebuildNotice = QStringLiteral("『Tavelor』データの再構成を行います");
inline const QString kConversionNotice = QStringLiteral("『Tavelor』データの変換作業を行います");
inline const QString kPleaseWait = QStringLiteral("しばらくお待ちください");
// After a first run or a rebuild; the two lines are joined by a CR.
inline const QString kConversionDone =
    QStringLiteral("変換作業が完了しました\r『TavelorViewer』を起動します");

// The settings file could not be read as a whole; copy is where it was kept.
inline QString settingsFileDamaged(const QString& copy) {
    return QStringLiteral("設定ファイルの一部が読み取れませんでした。読み取れた設定で続けます。"
                          "元のファイルは次の名前で残してあります:\n%1")
        .arg(copy);
}

// The settings file is there but cannot be read at all (reason names it):
// it is left as it is, and the run goes on with the default settings.
inline QString settingsFileUnusable(const QString& reason) {
    return QStringLiteral(
               "設定ファイルを読み込めないため、既定の設定で続けます。"
               "ファイルはそのまま残してあり、この起動の間に変えた設定は保存されません:\n%1")
        .arg(reason);
}

// The bookmark file "vovaz.ini" is there but cannot be read at all.
inline QString bookmarkFileUnusable(const QString& reason) {
    return QStringLiteral("しおりのファイルを読み込めないため、しおりは使えません。"
                          "ファイルはそのまま残してあります:\n%1")
        .arg(reason);
}

// The checks of the first run.
inline const QString kKiriRunning =
    QStringLiteral("『桐』が起動中です。終了させてから再度実行してください。");
inline const QString kKiriNotInstalled = QStringLiteral("『桐』がインストールされていません");
// Added to kKiriNotInstalled when the data folder is missing or empty.
inline QString dataFolderEmpty(const QString& folder) {
    return QStringLiteral("データフォルダー %1 にデータがありません。"
                          "書き出しファイル（.dat）をここに置いてから起動してください。")
        .arg(folder);
}
// Something other than a folder stands where the data folder should be.
inline QString dataFolderIsAFile(const QString& folder) {
    return QStringLiteral("データフォルダーの場所にファイルがあります: %1").arg(folder);
}
inline const QString kTavelorNotInstalled = QStringLiteral("Tavelorがインストールされていません");

// The outside database program could not be started at all (the system's
// own text of the failure is not shown).
inline QString kiriNotStarted(const QString& program) {
    return QStringLiteral("『桐』を起動できませんでした: %1").arg(program);
}
// The outside database program is a Windows program and nothing runs it.
inline const QString kWineMissing =
    QStringLiteral("『桐』を動かすための wine が見つかりません。wine を入れてから起動してください");
// The program was built without the data owner's command file.
inline const QString kCommandFilePlaceholder = QStringLiteral(
    "書き出し用のコマンドファイルが組み込まれていないため、『桐』からデータを書き出せません。"
    "書き出しファイル（.dat）をデータフォルダーに置いてください");

// The outside database program ended without writing every export file.
inline QString exportsMissing(const QStringList& paths) {
    return QStringLiteral("『桐』の書き出したファイルがそろっていないため、データを変換できません。"
                          "データフォルダーには何も書き込んでいません:\n%1")
        .arg(paths.join(QLatin1Char('\n')));
}

// A rebuild needs the export files of the earlier conversion.
inline QString rebuildExportsMissing(const QStringList& paths) {
    return QStringLiteral("データの再構成に必要なファイルがないため、再構成を中止しました。"
                          "データフォルダーは元のままです:\n%1")
        .arg(paths.join(QLatin1Char('\n')));
}

// Memory ran out while a start or a tool worked: it stops, and what it had
// written is undone (the folder is as it was before it began).
inline const QString kOutOfMemoryStop =
    QStringLiteral("メモリが足りないため、処理を続けられません。データフォルダーは何も変更していません。");
// Memory ran out once a rebuild had replaced the caches: the memos wait in
// the memo files for the next start, which restores them.
inline const QString kOutOfMemoryAfterRebuild =
    QStringLiteral("メモリが足りないため、処理を続けられません。データは作り直してあり、"
                   "メモは次に起動したときに引き継ぎます。");
// Memory ran out once memo changes of this run were in the memo journal
// (and not yet in every cache): they stay there, and the next start puts
// them back.
inline const QString kOutOfMemoryJournalKept =
    QStringLiteral("メモリが足りないため、処理を続けられません。保存したメモの変更はメモの記録に"
                   "残してあり、次に起動したときに戻ります。");
// Memory ran out once a start or a tool had written part of its work into
// the data folder (memos restored or replayed into their caches, a
// fingerprint): each file is whole, and no memo is lost.
inline const QString kOutOfMemoryPartlyWritten =
    QStringLiteral("メモリが足りないため、処理を続けられません。データフォルダーには途中まで"
                   "書き込みましたが、メモは失われていません。");
// Memory ran out in a rebuild whose steps could not all be undone: the
// memos wait in the memo files (or the old caches), and the next start
// finishes the rebuild.
inline const QString kOutOfMemoryRebuildUnfinished =
    QStringLiteral("メモリが足りないため、処理を続けられません。データの作り直しは途中ですが、"
                   "メモは失われていません。次に起動したときに作り直しを終えます。");

// A conversion or a build stopped; what it left is as before.
inline QString conversionStopped(const QString& reason) {
    return QStringLiteral("データの変換を中止しました。元のデータはそのままです:\n%1").arg(reason);
}

// Memos whose unit or line no longer exists after a rebuild.
inline QString memosKept(int count, const QString& path) {
    return QStringLiteral("%1 件のメモは書き込み先の本文が見つからなかったため、"
                          "次のファイルに保存しました:\n%2")
        .arg(count)
        .arg(path);
}

// Memos that an earlier rebuild kept without a home found their rows in
// the new data.
inline QString orphanMemosReturned(int count) {
    return QStringLiteral(
               "書き込み先が見つからずに保存してあったメモ %1 件を、見つかった本文に戻しました。")
        .arg(count);
}

// The new tables would leave over half of a table's memos without a row:
// the user decides before the new caches replace the old ones.
inline QString memosWithoutHome(const QString& orphansPath, int memos, int homeless) {
    return QStringLiteral("%2 件のメモのうち %3 件の書き込み先が新しいデータに見つかりません。"
                          "このまま続けますか？（見つからないメモは %1 に残し、"
                          "のちの再構成で書き込み先が見つかれば戻します）")
        .arg(orphansPath)
        .arg(memos)
        .arg(homeless);
}

// "ver.dax" is gone from a data folder with caches, and neither the export
// files nor the outside database program can rebuild them.
inline QString versionFileMissing(const QString& folder) {
    return QStringLiteral(
               "ver.dax がないため起動できません。データはそのまま残っています。"
               "ver.dax を元に戻すか、書き出しファイル（.dat）を置いてから起動してください: %1")
        .arg(folder);
}

// "ver.dax" is there but cannot be read (reason names it): nothing is
// touched until it is taken away.
inline QString versionFileUnreadable(const QString& reason) {
    return QStringLiteral("ver.dax を読み込めないため起動できません。データはそのまま残っています。"
                          "ver.dax を取り除くか正しいファイルに戻してから起動し直してください:\n%1")
        .arg(reason);
}

// Where the memos that a damaged memo cache does not give stay: the file as
// it was found, kept under the name copy.
inline QString memosNotKeptStayIn(const QString& copy) {
    return QStringLiteral("読み取れなかったメモは、見つかったときのままのファイル %1 に残します。")
        .arg(copy);
}

// A memo cache of the old data is damaged: the memos of the rows proven are
// all the rebuild can keep.
// The memos that lines put back move (MemoMoves), named in a question: how
// many, and the units they move to (the first five, then how many more).
struct MemoMoves {
    bool putBack = false; // lines were put back
    int count = 0;
    QStringList units;
};
inline QString memosMove(const MemoMoves& moves) {
    if (!moves.putBack)
        return QString();
    if (moves.count <= 0)
        return QStringLiteral("入れ替わっていた行を指紋（.sum）のとおりに元へ戻します"
                              "（メモの場所は変わりません）。");
    constexpr qsizetype kNamed = 5;
    QString units = moves.units.mid(0, kNamed).join(QStringLiteral("、"));
    if (moves.units.size() > kNamed)
        units += QStringLiteral(" ほか %1 件").arg(moves.units.size() - kNamed);
    return QStringLiteral("入れ替わっていた行を指紋（.sum）のとおりに元へ戻すので、"
                          "メモ %1 件の場所が変わります（移る先: %2）。")
        .arg(moves.count)
        .arg(units);
}

inline QString memoCacheDamaged(const QString& path, const QString& cause, int memos,
                                const QString& copy, const MemoMoves& moves = MemoMoves()) {
    return QStringLiteral("%1 が壊れているため（%2）、読み取れた %3 件のメモだけを引き継ぎます。")
               .arg(path, cause)
               .arg(memos) +
           memosMove(moves) + memosNotKeptStayIn(copy) + QStringLiteral("続けますか？");
}

// A memo cache of the old data was damaged, but every row was proven: told
// after the fact.
inline QString memoCacheDamagedAllKept(const QString& path, const QString& cause, int memos,
                                       const QString& copy) {
    return QStringLiteral(
               "%1 は壊れていましたが（%2）、メモ %3 件はすべて読み取れたので引き継ぎます。"
               "見つかったときのままのファイルを %4 に残しました。")
        .arg(path, cause)
        .arg(memos)
        .arg(copy);
}

// A memo cache of the old data is damaged, every memo of it is kept, but
// some were edited by hand (they differ from what the program wrote): the
// user decides whether they are used.
inline QString memoCacheDamagedEditedAllKept(const QString& path, const QString& cause, int memos,
                                             const QString& copy) {
    return QStringLiteral(
               "%1 は壊れていましたが（%2）、メモ %3 件はすべて読み取れました。"
               "このプログラムが最後に書き込んだ内容と違うメモ（手で直したメモなど）も"
               "そのまま引き継ぎます。見つかったときのままのファイルを %4 に残します。続けますか？")
        .arg(path, cause)
        .arg(memos)
        .arg(copy);
}


// A damaged memo cache whose every memo is kept, where lines put back move
// some: the user decides.
inline QString memoCacheDamagedAllKeptMoved(const QString& path, const QString& cause, int memos,
                                            const QString& copy, const MemoMoves& moves) {
    return QStringLiteral("%1 は壊れていましたが（%2）、メモ %3 件はすべて読み取れました。")
               .arg(path, cause)
               .arg(memos) +
           memosMove(moves) +
           QStringLiteral("見つかったときのままのファイルを %1 に残します。続けますか？").arg(copy);
}

// A memo cache whose every row is proven, but whose rows are not all what
// the program last wrote (a backup put back, a memo edited by hand, another
// folder's fingerprint), or, without a fingerprint, not all what the build
// makes of today's export (a file written from an earlier export, a backup):
// the user decides whether its memos are used, the file as found kept.
struct DifferingCache {
    QString path;
    int rows = 0;          // the rows that differ
    int memos = 0;         // the memos the file gives
    bool byExport = false; // compared with what the build makes: no fingerprint
    MemoMoves moves;       // what lines put back move
};
// What the rows of such a file were compared with, and the files that
// differ so.
inline QString differingFrom(const DifferingCache& d) {
    return d.byExport ? QStringLiteral("いまの書き出しファイル（.dat）から作る内容と")
                      : QStringLiteral("このプログラムが最後に書き込んだ内容と");
}
inline QString differingFiles(const DifferingCache& d) {
    return d.byExport
               ? QStringLiteral("（前の書き出しから作ったファイルやバックアップから戻したファイルなど）。")
               : QStringLiteral("（バックアップから戻したファイルや手で直したファイルなど）。");
}
inline QString memoCacheDiffersHead(const DifferingCache& d) {
    return QStringLiteral("%1 は、").arg(d.path) + differingFrom(d) +
           QStringLiteral(" %1 行が違います").arg(d.rows) + differingFiles(d) + memosMove(d.moves);
}
// A damaged memo cache whose every memo is kept, where rows taken on their
// structure are not what the program last wrote (without a fingerprint: not
// what the build makes of today's export; a backup, an export changed since,
// or lines exchanged that only a fingerprint tells): the user decides.
inline QString memoCacheDamagedDiffersAllKept(const QString& cause, int memos,
                                              const DifferingCache& d, const QString& copy) {
    return QStringLiteral("%1 は壊れていましたが（%2）、メモ %3 件はすべて読み取れました。読み取れた"
                          "行のうち %4 行は、")
               .arg(d.path, cause)
               .arg(memos)
               .arg(d.rows) +
           differingFrom(d) + QStringLiteral("違います") + differingFiles(d) +
           QStringLiteral("メモはファイルにあるとおりに引き継ぎます。見つかったときのままのファイルを "
                          "%1 に残します。続けますか？")
               .arg(copy);
}
inline QString memoCacheDiffers(const DifferingCache& d, const QString& copy) {
    return memoCacheDiffersHead(d) +
           (d.moves.putBack
                ? QStringLiteral("このファイルのメモ %1 件を、行を戻したうえで使って続けますか？")
                : QStringLiteral("このファイルのメモ %1 件をそのまま使って続けますか？"))
               .arg(d.memos) +
           QStringLiteral("元のファイルは %1 に残します。").arg(copy);
}

// A memo cache whose every row is proven, saved again in another form
// (UTF-8, big-endian UTF-16, LF line ends): its memos are all used, the file
// written again in the program's form (or replaced by the rebuild), the
// file as found kept.
inline QString memoCacheInAnotherForm(const QString& path, int memos, const QString& copy) {
    return QStringLiteral(
               "%1 は、このプログラムが書き込む形式（UTF-16、改行 CR LF）と違っていましたが、"
               "メモ %2 件はすべて読み取れたので引き継ぎます。元のファイルは %3 に残しました。")
        .arg(path)
        .arg(memos)
        .arg(copy);
}

// Such a file, agreed to or proven, could not be given its fingerprint (or
// be written again in the program's form): the next start proves it again.
inline QString memoCacheNotRecorded(const QString& reason) {
    return QStringLiteral("メモのファイルを確かめた結果を書き込めなかったため、次の起動でもう一度確"
                          "かめます:\n%1")
        .arg(reason);
}

// The stop after the user declined to use such a file; damaged: the memo
// caches found damaged at the same start, still in the folder as found.
inline QString memoCacheDiffersDeclined(const QString& path,
                                        const QStringList& damaged = QStringList()) {
    QString text =
        QStringLiteral("起動を中止しました。データフォルダーは何も変更していません。"
                       "もう一度起動すると、もう一度尋ねます。%1 を使わない場合は、"
                       "このプログラムが最後に書き込んだファイルに戻してから起動し直してください。")
            .arg(path);
    if (!damaged.isEmpty())
        text += QStringLiteral("%1 のメモをすべて引き継ぐには、%2を元のファイルに戻してから"
                               "起動し直してください。")
                    .arg(damaged.join(QStringLiteral(" と ")),
                         damaged.size() == 1 ? QStringLiteral("このファイル")
                                             : QStringLiteral("これらのファイル"));
    return text;
}

// What the tools say of a whole memo cache that is not what the program
// last wrote: what the start would ask about.
inline QString memoCacheDiffersFinding(const DifferingCache& d) {
    return memoCacheDiffersHead(d) +
           (d.moves.putBack ? QStringLiteral("このファイルのメモ %1 件を、行を戻したうえで"
                                               "使うかどうかは、起動したときに尋ねます。")
                              : QStringLiteral("このファイルのメモ %1 件をそのまま使うかどうか"
                                               "は、起動したときに尋ねます。"))
               .arg(d.memos);
}
// Added by the write-back of the tools, which writes nothing then.
inline const QString kNothingWrittenUntilStarted =
    QStringLiteral("それまでメモのファイルには何も書き込みません。");

// What the tools say of a whole memo cache in another form than the
// program's: the start writes it again in its form.
inline QString memoCacheInAnotherFormFinding(const QString& path, int memos) {
    return QStringLiteral(
               "%1 は、このプログラムが書き込む形式（UTF-16、改行 CR LF）と違っています。"
               "メモ %2 件はすべて読み取れました。起動したときに、元のファイルを残して"
               "この形式で書き直します。")
        .arg(path)
        .arg(memos);
}

// A memo cache that nothing could prove (no fingerprint that could be used,
// no export files) is written back without a fingerprint.
inline QString memoCacheWrittenUnproven(const QString& path) {
    return QStringLiteral("%1 は、比べる書き出しファイル（.dat）も指紋もないため確かめられません"
                          "でした。指紋を付けずに書き込みます。")
        .arg(path);
}

// The start-up window while a memo cache that no fingerprint describes is
// proven row by row.
inline QString memoCacheBeingProven(const QString& path) {
    return QStringLiteral("メモのファイルを確かめています: %1").arg(path);
}

// A normal start that cannot load a cache, with the export files there: the
// question, then what the rebuild keeps of the memos.
inline QString cacheUnloadableRebuildAsked(const QString& path, const QString& cause) {
    return QStringLiteral(
               "%1 を読み込めません（%2）。書き出しファイル（.dat）からデータを作り直しますか？")
        .arg(path, cause);
}
inline QString cacheUnloadableRebuild(const QString& path, const QString& cause) {
    return cacheUnloadableRebuildAsked(path, cause) + QStringLiteral("メモは引き継ぎます。");
}
// The same for a memo cache that is damaged: the rebuild keeps only the
// memos that could be read from it; the others stay in the file as found.
inline QString cacheUnloadableRebuildSomeMemos(const QString& path, const QString& cause, int memos,
                                               const QString& copy,
                                               const MemoMoves& moves = MemoMoves()) {
    return cacheUnloadableRebuildAsked(path, cause) +
           QStringLiteral("このファイルのメモは、読み取れた %1 件だけを引き継ぎます。").arg(memos) +
           memosMove(moves) + memosNotKeptStayIn(copy);
}
// The same for a damaged memo cache whose every memo could be read.
inline QString cacheUnloadableRebuildAllMemos(const QString& path, const QString& cause, int memos,
                                              const QString& copy,
                                              const MemoMoves& moves = MemoMoves()) {
    return cacheUnloadableRebuildAsked(path, cause) +
           QStringLiteral("このファイルのメモ %1 件はすべて読み取れたので引き継ぎます。")
               .arg(memos) +
           memosMove(moves) +
           QStringLiteral("見つかったときのままのファイルを %1 に残します。").arg(copy);
}
// The same for a memo cache that cannot be read at all (no regular file,
// too large): its memos cannot be kept.
inline QString cacheUnloadableRebuildMemosLost(const QString& path, const QString& cause) {
    return cacheUnloadableRebuildAsked(path, cause) +
           QStringLiteral(
               "このファイルのメモは読み取れないため引き継げません。"
               "ほかのメモは引き継ぎ、このファイルは名前の後に .damaged を付けて残します。");
}
// The same for a memo cache that is missing: nothing of it to keep.
inline QString cacheUnloadableRebuildMemosMissing(const QString& path, const QString& cause) {
    return cacheUnloadableRebuildAsked(path, cause) +
           QStringLiteral(
               "このファイルがないため、そのメモは引き継げません。ほかのメモは引き継ぎます。");
}

// A rebuild finds a memo cache that cannot be read at all.
inline QString memoCacheUnreadable(const QString& path, const QString& cause) {
    return QStringLiteral("%1 を読み込めないため（%2）、このファイルのメモは引き継げません。"
                          "ほかのメモを引き継いでデータを作り直しますか？"
                          "（このファイルは名前の後に .damaged を付けて残します）")
        .arg(path, cause);
}

// The stop after the user declined to give up memos of a memo cache that
// is damaged or cannot be read: nothing was written, so the next start asks
// again, and the file put back whole keeps every memo.
// Every memo cache that does not give all its memos is named (the one the
// user declined and those agreed to before in the same start).
inline QString memoSaveDeclined(const QStringList& paths) {
    const bool one = paths.size() == 1;
    return QStringLiteral("データの作り直しを中止しました。データフォルダーは何も変更していません。"
                          "もう一度起動すると、もう一度尋ねます。%1 のメモをすべて引き継ぐには、"
                          "%2を元のファイルに戻してから起動し直してください。")
        .arg(paths.join(QStringLiteral(" と ")),
             one ? QStringLiteral("このファイル") : QStringLiteral("これらのファイル"));
}

// The stop after the user declined to go on when most memos of a table
// would find no row of the new data.
inline QString memosWithoutHomeDeclined(const QString& orphansPath) {
    return QStringLiteral(
               "データの作り直しを中止しました。データフォルダーは何も変更していません。"
               "もう一度起動すると、もう一度尋ねます。書き込み先の見つからないメモは、"
               "続けると %1 に残り、のちの再構成で書き込み先が見つかれば戻ります。"
               "書き込み先を見つけるには、書き出しファイル（.dat）をメモを書いたときのものに"
               "戻してから起動し直してください。")
        .arg(orphansPath);
}

// Added to the stop of a start that cannot load a cache, when the user did
// not want the rebuild that the export files in the folder allow.
inline QString rebuildDeclined(const QString& path) {
    return QStringLiteral(
               "データフォルダーは何も変更していません。データを作り直すには、もう一度起動して"
               "「はい」を選んでください。作り直さずに使うには、%1 を元のファイルに戻してから"
               "起動し直してください。")
        .arg(path);
}

// Added to the stop of a start that cannot load a cache and cannot rebuild
// (the export files are not all there).
inline const QString kPlaceExportsAndRestart =
    QStringLiteral("書き出しファイル（.dat）をデータフォルダーに置いてから起動し直してください。");

// The memos could not be restored; they stay in their transfer files.
inline QString memoRestoreStopped(const QString& reason) {
    return QStringLiteral("メモを戻せなかったため、起動を中止しました。"
                          "メモは引き継ぎ用のファイルに残っています:\n%1")
        .arg(reason);
}

// The memo journal: memos that the last run committed but did not write
// into the caches came back at this start.
inline QString memoJournalReplayed(int count) {
    return QStringLiteral("前回の終了時に保存されていなかったメモ %1 件を記録から戻しました。")
        .arg(count);
}

// A journal that could not be read whole: the records read were put back,
// the file, with the pieces that could not be read, kept under another name.
inline QString memoJournalDamaged(int count, int unreadable, const QString& keptAs) {
    return QStringLiteral("メモの記録の一部が読めませんでした。読めた %1 件を戻し、"
                          "読めなかった %2 件を含む元の記録を次の名前で残しました: %3\n"
                          "（読めなかった記録は、新しいものから %4 つまで同じ場所に残します）")
        .arg(count)
        .arg(unreadable)
        .arg(keptAs)
        .arg(kDamagedJournalsKept);
}

// The journal's memos are back in memory but their caches could not be
// written now: the journal stays for the next start, and the end of the
// program writes them.
inline QString memoJournalNotWritten(const QString& reason) {
    return QStringLiteral("記録から戻したメモをデータファイルに書き込めませんでした。"
                          "記録はそのまま残り、終了時にもう一度保存します:\n%1")
        .arg(reason);
}

// A committed memo could not be added to the journal (told once a run).
inline QString memoJournalUnwritable(const QString& path) {
    return QStringLiteral(
               "メモの記録を書き込めません。メモは終了時の保存まで画面上にだけ残ります: %1")
        .arg(path);
}

// The data folder is locked by a program of another user, machine or
// session.
inline QString dataFolderInUse(const QString& holder, const QString& folder) {
    return QStringLiteral("このデータフォルダーは別のプログラム（%1）が使用中のため起動できません。"
                          "そちらを終了してから起動してください: %2")
        .arg(holder, folder);
}

// The data folder's lock file is there but cannot be locked: going on
// without it would let a second program write the same memos.
inline QString dataFolderLockUnusable(const QString& lockFile, const QString& reason) {
    return QStringLiteral("データフォルダーのロックファイルを使えないため起動できません（%2）: %1\n"
                          "このデータフォルダーを使っているプログラムがないことを確かめてから、"
                          "これを削除して起動し直してください。")
        .arg(lockFile, reason);
}

// The lock file that keeps a second program of this user off the data
// folder is there but cannot be locked (a second program could start
// unnoticed without it).
inline QString instanceLockUnusable(const QString& lockFile, const QString& reason) {
    return QStringLiteral(
               "二重起動を防ぐためのロックファイルを使えないため起動できません（%2）: %1\n"
               "このデータフォルダーを使っているプログラムがないことを確かめてから、"
               "これを削除して起動し直してください。")
        .arg(lockFile, reason);
}

// That lock file cannot be made in its folder.
inline QString instanceLockCannotBeMade(const QString& lockFile) {
    return QStringLiteral(
               "二重起動を防ぐためのロックファイルを作れないため起動できません: %1\n"
               "このファイルを置くフォルダーに書き込めるようにしてから起動し直してください。")
        .arg(lockFile);
}

// The name of this user's folder for that lock in the temporary folder is
// taken by another user's folder or file, which this user cannot remove.
inline QString instanceLockFolderOfOtherUser(const QString& folder, const QString& owner) {
    return QStringLiteral("二重起動を防ぐためのロックファイルを置く場所が、ほかのユーザー（%2）に"
                          "使われているため起動できません: %1\n"
                          "そのユーザーか管理者にこれを削除してもらってから起動し直してください。"
                          "環境変数 XDG_RUNTIME_DIR に自分だけが使えるフォルダーを指定して"
                          "起動することもできます。")
        .arg(folder, owner);
}

// This user's own entry of that name is no folder that only this user may
// use (reason says why).
inline QString instanceLockFolderUnusable(const QString& folder, const QString& reason) {
    return QStringLiteral("二重起動を防ぐためのロックファイルを置くフォルダーを使えないため"
                          "起動できません（%2）: %1\n"
                          "ほかに起動している TavelorViewer がないことを確かめてから、"
                          "これを削除して起動し直してください。")
        .arg(folder, reason);
}

// A cache of the start could not be loaded.
// The program has no main window to open (a build without it).
inline const QString kNoMainWindow =
    QStringLiteral("目次のウィンドウを開けないため、起動を中止しました。");

inline QString loadStopped(const QString& reason) {
    return QStringLiteral("データを読み込めないため、起動を中止しました:\n%1").arg(reason);
}

} // namespace tavelor::msg
