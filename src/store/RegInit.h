#pragma once
// The settings read at start and the bookmark file "vovaz.ini".
//
// RegInit, once per process at the end of the start (after the views are
// computed, since the initial bookmarks name the first entries of the tables
// of contents):
//  - IniPath := DataPath + "vovaz.ini";
//  - the twelve options of the settings section "@設定" into the store, each
//    with its default when it is missing (OptionKeys());
//  - "vovaz.ini": the writings ("BMark"), sutra ("HMark") and documents
//    ("SMark") bookmarks, sections "01" to "10" of each stem, are created with
//    their initial values when the probe of the stem's first section finds
//    nothing; each stem is probed on its own, so a file that lacks one group
//    gets only that group.
//
// "vovaz.ini" is read and written one key at a time through GetIni/PutIni
// (code page 932, profile-string rules); a bookmark text without a form in
// the code page keeps "?" there.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace tavelor {

class CorpusStore;

// One option of "@設定": a text kept as read, or a 32-bit integer.
struct OptionKey {
    const char16_t* key;
    QString CorpusStore::*text;   // set for the text options
    qint32 CorpusStore::*number;  // set for the integer options
    const char16_t* defaultValue; // as text
};

// The twelve options in the order they are read.
const std::array<OptionKey, 12>& OptionKeys();

// The settings section of the options, "@設定".
QString OptionsSection();

// The bookmark file's name, "vovaz.ini".
QString BookmarkFileName();

// The bookmark stems and their keys in the order they are created.
struct BookmarkStem {
    const char16_t* stem;     // "BMark"
    const char16_t* probeKey; // the key whose absence in section 01 asks for the group
    std::vector<const char16_t*> keys;
};
const std::array<BookmarkStem, 3>& BookmarkStems();

// "BMark" and 3 -> "BMark03".
QString BookmarkSection(const QString& stem, int number);

// The number of sections per stem (01..10), and the text of a bookmark that
// was never saved.
inline constexpr int kBookmarkSections = 10;
inline const QString kEmptyBookmarkText = QStringLiteral("---");

// The category flags as eleven digits ("11111111110").
QString CategoryDigits();

void RegInit();

} // namespace tavelor
