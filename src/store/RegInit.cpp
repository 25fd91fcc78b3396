/*
 * Loads the program's options into the shared store and gives the bookmark file starting values
 * where a group is absent. Two constant tables drive RegInit: one ties each option key to a store
 * member, the other lists the keys of each bookmark group. The starting values come from the
 * store's edition, order, category flags and first list entries, so those must be set beforehand.
 * The bookmark path is stored first because both the probe and the writes use it.
 */
#include "store/RegInit.h"

#include "platform/Ini.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <limits>

namespace tavelor {

namespace {

// What GetIni returns when the probed key is missing.
const QString kProbeMissing = QStringLiteral("empty");

// A stored integer option: the number rounded half to even; the default for a
// text that is not a number or lies outside 32 bits.
qint32 integerOption(const QString& stored, const QString& def) {
    double value = 0;
    if (!ReadsAsNumber(stored, &value) || value < std::numeric_limits<qint32>::min() - 0.5 ||
        value > std::numeric_limits<qint32>::max() + 0.5)
        return ValInt(def);
    // Ties go to the even neighbour: "16.5" gives 16, "17.5" gives 18.
    return RoundHalfEven(value);
}

// The initial value of a bookmark key.
QString initialValue(const CorpusStore& s, const QString& stem, const QString& key) {
    if (key == QLatin1String("T1") || key == QLatin1String("T2"))
        return kEmptyBookmarkText;
    // Within each stem the last return takes whatever key is left, so a key added to
    // BookmarkStems() without its own test here silently gets that position value.
    if (stem == QLatin1String("BMark")) {
        if (key == QLatin1String("Gk"))
            return NumText(static_cast<qint32>(s.Gk));
        if (key == QLatin1String("Kn"))
            return NumText(static_cast<qint32>(s.Kn));
        if (key == QLatin1String("CSel"))
            return CategoryDigits();
        if (key == QLatin1String("Mpos"))
            return QStringLiteral("1");
        return s.Mok(1, s.MokList(1)); // Lpos: the first writing's start position
    }
    // The roles are reversed here: Lpos is the constant and Mpos is looked up.
    if (stem == QLatin1String("HMark")) {
        if (key == QLatin1String("Lpos"))
            return QStringLiteral("1");
        return s.Hok(9, 1); // Mpos: the chapter of the first sutra line
    }
    if (key == QLatin1String("Mpos"))
        return QStringLiteral("1");
    return s.SMok(1, s.SMokList(1)); // Lpos: the first document's first line
}

} // namespace

const std::array<OptionKey, 12>& OptionKeys() {
    using S = CorpusStore;
    // Each row sets exactly one member pointer; RegInit tests the text pointer and otherwise
    // writes through the number pointer, so a row with neither would dereference null.
    static const std::array<OptionKey, 12> keys = {{
        {u"AutoDiv", &S::AutoDiv, nullptr, u"1"},
        {u"Itaiji", &S::Itaiji, nullptr, u"1"},
        {u"Helper", &S::Helper, nullptr, u"1"},
        {u"Gcm1", &S::Gcm1, nullptr, u"0"},
        {u"DispN", nullptr, &S::DispN, u"0"},
        {u"BTFont", nullptr, &S::BTFont, u"0"},
        {u"GmL1", nullptr, &S::GmL1, u"16"},
        {u"GmL2", nullptr, &S::GmL2, u"18"},
        {u"HmL1", nullptr, &S::HmL1, u"16"},
        {u"HmL2", nullptr, &S::HmL2, u"18"},
        {u"SmL1", nullptr, &S::SmL1, u"16"},
        {u"SmL2", nullptr, &S::SmL2, u"18"},
    }};
    return keys;
}

QString OptionsSection() {
    return QStringLiteral("@設定");
}

QString BookmarkFileName() {
    return QStringLiteral("vovaz.ini");
}

const std::array<BookmarkStem, 3>& BookmarkStems() {
    // The probe key must also be in the key list, or it would never be written and each start
    // would overwrite the group's bookmarks.
    static const std::array<BookmarkStem, 3> stems = {{
        {u"BMark", u"Gk", {u"Gk", u"Kn", u"CSel", u"Mpos", u"Lpos", u"T1", u"T2"}},
        {u"HMark", u"Lpos", {u"Lpos", u"Mpos", u"T1", u"T2"}},
        {u"SMark", u"Lpos", {u"Mpos", u"Lpos", u"T1", u"T2"}},
    }};
    return stems;
}

QString BookmarkSection(const QString& stem, int number) {
    return stem + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString CategoryDigits() {
    QString digits;
    // A digit's place equals its category index only while each flag prints as one digit.
    for (int flag : Store().CSel)
        digits += NumText(static_cast<qint32>(flag));
    return digits;
}

void RegInit() {
    CorpusStore& s = Store();
    s.IniPath = s.DataPath + BookmarkFileName();

    for (const OptionKey& o : OptionKeys()) {
        const QString def = QString::fromUtf16(o.defaultValue);
        // The default serves twice: here for a missing key, and in integerOption for a stored text
        // that gives no usable number.
        const QString stored = GetSetting(OptionsSection(), QString::fromUtf16(o.key), def);
        if (o.text)
            s.*o.text = stored;
        else
            s.*o.number = integerOption(stored, def);
    }

    for (const BookmarkStem& b : BookmarkStems()) {
        const QString stem = QString::fromUtf16(b.stem);
        const QString probe = GetIni(s.IniPath, BookmarkSection(stem, 1),
                                     QString::fromUtf16(b.probeKey), kProbeMissing);
        // One key of section 01 decides for the whole group, so gaps in later sections are not
        // filled.
        if (probe != kProbeMissing)
            continue;
        // One PutIni per key, in this order, written to the file at once.
        QList<IniValue> values;
        // All ten sections get the same values; BMark, with seven keys, yields 70 entries.
        for (int i = 1; i <= kBookmarkSections; ++i) {
            const QString section = BookmarkSection(stem, i);
            for (const char16_t* key : b.keys) {
                const QString k = QString::fromUtf16(key);
                values.append({section, k, initialValue(s, stem, k)});
            }
        }
        PutIniValues(s.IniPath, values);
    }
}

} // namespace tavelor
