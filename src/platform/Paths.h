#pragma once
// Where things are: the data folder, the "C:\" root of the outside database
// program's side, and names on that side, which match without regard to case.

#include <QString>
#include <QStringList>

namespace tavelor {

// The folder that stands for "C:\": $TAVELOR_DRIVE_C if set, else
// $WINEPREFIX/drive_c, else ~/.wine/drive_c. No trailing slash.
QString DriveCRoot();

// Maps a path of the Windows side ("C:\K3\Data\御書資料.TBL") to a local
// path under DriveCRoot(). Each component that exists under another case is
// taken as it is on disk; a missing component is kept as written. Paths that
// do not start with a drive letter are returned with "\" turned into "/".
QString MapWindowsPath(const QString& windowsPath);

// The entry of folder whose name equals name without regard to case, as it is
// on disk; an empty string when there is none. An exact match wins.
QString FindNameNoCase(const QString& folder, const QString& name);

// The data folder, ending with "/": the program's folder followed by "Data/",
// or $TAVELOR_DATA_DIR (for tests) when it is set.
QString DataFolder();

// Whether "Test Mode" is on ($TAVELOR_TEST_MODE is 1).
bool TestModeFromEnvironment();

// The user's documents folder.
QString DocumentsFolder();

// The temporary folder ($TEMP, else $TMPDIR, else /tmp).
QString TempFolder();

} // namespace tavelor
