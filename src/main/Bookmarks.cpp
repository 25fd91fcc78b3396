/*
 * Saves the reading position of a viewer as a numbered bookmark in an ini file and brings the
 * viewer back to it. Each viewer class has its own section stem, and the bookmark number, counted
 * from 1, completes the section name. Saving collects all values first and writes them in one
 * call; loading reads them one by one and fits them to the lists as they are now, since the lists
 * may have changed in between. For the writings viewer the edition and category selection is
 * restored before the position, because the position only has a meaning within that selection.
 */
#include "main/Bookmarks.h"

#include "main/EditionSelection.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "store/RegInit.h"
#include "store/Store.h"
#include "text/Refresh.h"
#include "text/ViewSide.h"

#include <algorithm>

namespace tavelor {

namespace {

// These are the key names in the file, used for both saving and loading. With a renamed key,
// bookmarks saved earlier would no longer be found.
const QString kGk = QStringLiteral("Gk");
const QString kKn = QStringLiteral("Kn");
const QString kCSel = QStringLiteral("CSel");
const QString kMpos = QStringLiteral("Mpos");
const QString kLpos = QStringLiteral("Lpos");
const QString kT1 = QStringLiteral("T1");
const QString kT2 = QStringLiteral("T2");

QString Section(WindowKind kind, int n) {
    return BookmarkSection(BookmarkStemOf(kind), n);
}

// A position read from the file, inside 1..count (0 when the list is empty).
qint32 IntoList(const QString& stored, qint32 count) {
    // std::clamp needs a lower bound that is not above the upper one, so an empty list is handled
    // first. With 120 entries a stored 500 becomes 120 and a stored 0 becomes 1.
    if (count <= 0)
        return 0;
    return std::clamp<qint32>(ValInt(stored), 1, count);
}

} // namespace

QString bookmark_text::NumberCaption(int index) {
    return QStringLiteral(" %1").arg(index + 1);
}

// n counts from 1, so 2 picks "②". Above 3 mid gives an empty text and the question has no number.
QString bookmark_text::SaveQuestion(int n) {
    static const QString digits = QStringLiteral("①②③");
    return QStringLiteral("≪しおり") + digits.mid(n - 1, 1) +
           QStringLiteral("≫に保存してもよろしいですか？");
}

QString bookmark_text::LoadQuestion(int n) {
    static const QString digits = QStringLiteral("①②③");
    return QStringLiteral("≪しおり") + digits.mid(n - 1, 1) +
           QStringLiteral("≫を読込み移動してもよろしいですか？");
}

// The stems must differ, or the viewers would overwrite each other's bookmarks. An empty stem
// marks a class without bookmarks, and ReadBookmarkPreviews relies on it.
QString BookmarkStemOf(WindowKind kind) {
    switch (kind) {
    case WindowKind::Form2:
        return QStringLiteral("BMark");
    case WindowKind::Form7:
        return QStringLiteral("HMark");
    case WindowKind::Form16:
        return QStringLiteral("SMark");
    default:
        return QString();
    }
}

QString BookmarkFilePath() {
    const CorpusStore& s = Store();
    // The path and the name are joined without a separator, so DataPath has to end in one.
    return s.IniPath.isEmpty() ? s.DataPath + BookmarkFileName() : s.IniPath;
}

std::array<BookmarkPreview, kBookmarksShown> ReadBookmarkPreviews(WindowKind kind) {
    std::array<BookmarkPreview, kBookmarksShown> previews;
    if (BookmarkStemOf(kind).isEmpty())
        return previews;
    const QString path = BookmarkFilePath();
    for (int i = 0; i < kBookmarksShown; ++i) {
        const QString section = Section(kind, i + 1);
        previews[static_cast<size_t>(i)] = {GetIni(path, section, kT1, QString()),
                                            GetIni(path, section, kT2, QString())};
    }
    return previews;
}

QList<IniValue> BookmarkValues(const TextViewerWindow& viewer, int n) {
    const CorpusStore& s = Store();
    const WindowKind kind = viewer.kind();
    const QString section = Section(kind, n);
    QList<IniValue> values;
    auto put = [&](const QString& key, const QString& value) {
        values.append({section, key, value});
    };
    switch (kind) {
    case WindowKind::Form2: {
        const auto& v = static_cast<const PagedViewerWindow&>(viewer);
        // Lpos is a place in the display order, and DatOrder turns it into the data row. The place
        // is what gets saved; the row only serves to fetch the two preview texts.
        const qint32 row = s.DatOrder(v.Lpos);
        put(kGk, NumText(static_cast<qint32>(s.Gk)));
        put(kKn, NumText(static_cast<qint32>(s.Kn)));
        put(kCSel, CategoryDigits());
        put(kMpos, NumText(static_cast<qint32>(v.Mpos)));
        put(kLpos, NumText(static_cast<qint32>(v.Lpos)));
        put(kT1, s.Dat(6, row));
        put(kT2, s.Dat(8, row));
        break;
    }
    case WindowKind::Form7: {
        const auto& v = static_cast<const SutraViewerWindow&>(viewer);
        // Here Mpos is the name of the chapter, a text, and is stored as it is; in the other two
        // viewers it is a number.
        put(kMpos, v.Mpos);
        put(kLpos, NumText(static_cast<qint32>(v.Lpos)));
        put(kT1, s.Hok(8, v.Lpos) + QLatin1Char(' ') + s.Hok(9, v.Lpos));
        put(kT2, s.Hok(15, v.Lpos));
        break;
    }
    case WindowKind::Form16: {
        const auto& v = static_cast<const PagedViewerWindow&>(viewer);
        const qint32 row = s.SDatOrder(v.Lpos);
        put(kMpos, NumText(static_cast<qint32>(v.Mpos)));
        put(kLpos, NumText(static_cast<qint32>(v.Lpos)));
        put(kT1, s.SDat(6, row));
        put(kT2, s.SDat(9, row));
        break;
    }
    default:
        break;
    }
    return values;
}

bool SaveBookmark(const TextViewerWindow& viewer, int n, QString* error) {
    const QList<IniValue> values = BookmarkValues(viewer, n);
    // A class without bookmarks has nothing to write, which counts as success and leaves the file
    // untouched.
    if (values.isEmpty())
        return true;
    const QString path = BookmarkFilePath();
    if (PutIniValues(path, values))
        return true;
    if (error)
        *error = msg::fileUnwritable(path);
    return false;
}

// Accepts the stored selection as a whole or not at all, so a damaged entry cannot leave a mix of
// old and new settings. gk must match one of the edition options, kn must be 0 or 1, and csel must
// have one digit, 0 or 1, for each category.
std::optional<SelectionChoice> BookmarkSelection(const QString& gk, const QString& kn,
                                                 const QString& csel) {
    double gkValue = 0;
    double knValue = 0;
    if (!ReadsAsNumber(gk, &gkValue) || !ReadsAsNumber(kn, &knValue))
        return std::nullopt;
    const auto& options = EditionOptions();
    const auto edition = std::find_if(options.begin(), options.end(),
                                      [&](const EditionOption& o) { return o.gk == gkValue; });
    if (edition == options.end() || (knValue != 0 && knValue != 1))
        return std::nullopt;
    SelectionChoice choice;
    if (csel.size() != static_cast<qsizetype>(choice.csel.size()))
        return std::nullopt;
    for (size_t i = 0; i < choice.csel.size(); ++i) {
        const QChar c = csel[static_cast<qsizetype>(i)];
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return std::nullopt;
        choice.csel[i] = c == QLatin1Char('1') ? 1 : 0;
    }
    choice.gk = edition->gk;
    choice.kn = static_cast<int>(knValue);
    return choice;
}

ContentsBuildReport LoadBookmark(TextViewerWindow* viewer, int n) {
    ContentsBuildReport report;
    if (!viewer)
        return report;
    // A memo being edited goes into its own row before the viewer moves.
    viewer->commitPendingEdits();
    // Taken before anything can close the viewer; after the refresh below, the raw pointer may no
    // longer be used for the writings viewer.
    const WindowRef ref(viewer);
    const WindowKind kind = viewer->kind();
    const QString path = BookmarkFilePath();
    const QString section = Section(kind, n);
    auto read = [&](const QString& key) { return GetIni(path, section, key, QString()); };

    switch (kind) {
    case WindowKind::Form2: {
        // If the stored selection is not usable, the current one stays and only the position is
        // loaded.
        if (const auto choice = BookmarkSelection(read(kGk), read(kKn), read(kCSel))) {
            CorpusStore& s = Store();
            s.Gk = choice->gk;
            s.Kn = choice->kn;
            s.CSel = choice->csel;
            s.GkChanged = 1;
            report = ConvGos();
        }
        // The refresh may have closed the viewer.
        auto* v = ref.as<PagedViewerWindow>();
        if (!v)
            return report;
        // The counts are read after ConvGos, so the position is fitted to the lists of the
        // restored selection.
        const ViewSide side = ViewSide::Writings();
        const bool empty = side.listCount() == 0;
        v->Mpos = IntoList(read(kMpos), side.listCount());
        // With an empty list both positions become 0, whatever the file holds.
        v->Lpos = empty ? 0 : IntoList(read(kLpos), side.orderCount());
        break;
    }
    case WindowKind::Form7: {
        auto* v = static_cast<SutraViewerWindow*>(viewer);
        const CorpusStore& s = Store();
        const QString stored = read(kLpos);
        v->Lpos = IntoList(stored, s.HokItemCount);
        // The chapter name as stored; the chapter of the line when the line
        // had to be brought into the sutra or no name was stored.
        const QString chapter = read(kMpos);
        const bool moved = v->Lpos != ValInt(stored);
        v->Mpos = chapter.isEmpty() || moved ? s.Hok(9, v->Lpos) : chapter;
        break;
    }
    case WindowKind::Form16: {
        auto* v = static_cast<PagedViewerWindow*>(viewer);
        const ViewSide side = ViewSide::Documents();
        const bool empty = side.listCount() == 0;
        v->Mpos = IntoList(read(kMpos), side.listCount());
        v->Lpos = empty ? 0 : IntoList(read(kLpos), side.orderCount());
        break;
    }
    default:
        break;
    }
    // The reference is asked again, so that a viewer closed in the meantime is not redrawn. The
    // report stays as it was created unless ConvGos ran.
    if (AppWindow* w = ref.get())
        w->Hyouji();
    return report;
}

} // namespace tavelor
