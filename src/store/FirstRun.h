#pragma once
// The first run: the outside database program exports the twelve corpus
// tables, and each export becomes a ".dat" file that the cache build reads.
//
// Everything on the program's side is a Windows path under "C:\", mapped by
// the platform layer (MapWindowsPath) to a local folder, with names matched
// without regard to case:
//   the program: the first of "C:\Program Files\K3\Kiri10\System\KIRI10.EXE",
//     "C:\Program Files (x86)\K3\Kiri10\System\KIRI10.EXE" (version 10) and
//     "C:\K3\KIRIV9\System\KIRI9.EXE" (version 9) that exists;
//   the corpus folder "C:\K3\Data\Tavelor\", holding "御書資料.TBX" (10) or
//     "御書資料.TBL" (9), the command file "K3.cmx" (10) or "K3.cmd" (9) and
//     the exports "T.k3x" (UTF-16, 10) or "T.k3" (code page 932, 9), the two
//     documents tables in its sub-folder "Quendry\".
//
// RunFirstRun performs the steps in order: the checks (the program is not
// running, it is installed, the corpus is there), the command file, the run
// (waiting, while the start-up window repaints), the check that every export
// is there, the twelve conversions into a folder of its own, the deletion of
// exactly those twelve exports, and the copy of the corpus folder's "*bmp"
// folders into the data folder. The ".dat" files reach the data folder only
// with the caches built from them (see Startup.h), so a first run that stops
// writes no ".dat" file and no "ver.dax".

#include "store/StartupServices.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <memory>

namespace tavelor {

struct KiriProgram {
    const char16_t* windowsPath;
    int version;
};

// The three program paths, in the order they are tried.
const std::array<KiriProgram, 3>& KiriPrograms();
// The corpus folder, "C:\K3\Data\Tavelor\".
QString KiriCorpusFolder();
// The twelve tables in the order of conversion, as the program names their
// exports ("Quendry\史料本文" for the documents).
const QStringList& KiriExportTables();

// Whether a process name, upper-cased, matches "KIRI*.EXE".
bool IsKiriProcessName(const QString& name);

// Whether a first run could export: a program of KiriPrograms() is there with
// the corpus database of its version (checks 2 and 3 of RunFirstRun, which
// write nothing).
bool KiriCanExport();

// Whether a command file is missing its content: empty, or the placeholder
// that a build without the data owner's command file carries (its first line
// begins "* Placeholder").
bool IsPlaceholderCommandFile(const QByteArray& bytes);

// One export line with its typographic and doubled double quotes turned into
// "´": "““", "””", "“", "”" and then "\"\"", in this order.
QString RewriteQuotes(const QString& line);

// Converts one export file (UTF-16 when unicode, else code page 932) into a
// ".dat" file: each line with RewriteQuotes, written as UTF-16LE with a
// byte-order mark and CR LF line ends.
bool ConvK3(const QString& exportPath, bool unicode, const QString& datPath, QString* error);

// Copies a folder with everything in it into target/<its name>, replacing
// files of the same name.
bool CopyFolderInto(const QString& folder, const QString& target, QString* error);

// What the first run left for the cache build.
struct FirstRunResult {
    // The folder holding the twelve ".dat" files (removed with the object).
    std::unique_ptr<QTemporaryDir> converted;
    // The data folder did not exist before the first run created it.
    bool createdDataFolder = false;
};

// The first-run steps. text is the start-up window's text, to which the
// progress lines and marks are appended (each shown through display). On a
// failed check or step the user is told (display.message) and false is
// returned; the program then ends.
bool RunFirstRun(StartupDisplay& display, const StartupServices& services, QString& text,
                 FirstRunResult& result);

} // namespace tavelor
