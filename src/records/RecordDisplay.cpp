#include "records/RecordDisplay.h"

#include "platform/NumberText.h"
#include "store/Store.h"
#include "text/Openers.h"
#include "viewer/TextRules.h"
#include "viewer/ViewerFrameRules.h"
#include "viewer/TextVariants.h"
#include "viewer/WritingsPage.h"

namespace tavelor {

namespace {

// Mok fields the display reads.
enum Field {
    kFirstUnit = 1,
    kSysNo = 3,
    kNumber = 4,
    kNumberTeihon = 5,
    kNumberShintei = 7,
    kCategory = 9,
    kTitle = 10,
    kDating = 12,
    kAddressee = 19,
    kReading = 25,
    kDate = 26,
    kAge = 35,
    kPageTaiRoku = 50,
    kPageShusei = 51,
};

// Dat field of a unit's system number.
constexpr int kDatSysNo = 2;

// The Dat row of the writing's first unit: the unit at the record's start
// position in the order; for the scratch record the first row with its
// system number, else that. 0 when the position lies outside the order.
int firstUnitRow(const CorpusStore& store, int row, bool scratch) {
    const qint32 start = ValInt(store.Mok(kFirstUnit, row));
    int d = start >= 1 && start <= store.DatOrderCount ? store.DatOrder(start) : 0;
    if (scratch) {
        const QString& sysNo = store.Mok(kSysNo, row);
        for (int i = 1; i <= store.DatItemCount; ++i) {
            if (store.Dat(kDatSysNo, i) == sysNo) {
                d = i;
                break;
            }
        }
    }
    return d;
}

} // namespace

bool ShowsRecord(const CorpusStore& store, int mpos) {
    if (mpos == kRecordsScratchPosition)
        return store.MokList(mpos) == kRecordsScratchPosition;
    return mpos >= 1 && mpos <= store.MokListCount && store.MokList(mpos) >= 1;
}

QString RecordTitleTerm(const CorpusStore& store, int mpos) {
    if (!ShowsRecord(store, mpos))
        return QString();
    return TitleUpToBlank(store.Mok(kTitle, store.MokList(mpos)));
}

TitleParts SplitTitle(const QString& title) {
    const qsizetype p = title.indexOf(QChar(u'＜'));
    if (p < 0)
        return {title, QString()};
    // Between the bracket and the last character, taken to close it.
    return {title.left(p), title.mid(p + 1, std::max<qsizetype>(0, title.size() - p - 2))};
}

QString YearText(const QString& date) {
    if (date == QLatin1String("??"))
        return QStringLiteral(" ?? 年");
    return date.left(4) + QStringLiteral("年");
}

RecordDisplay BuildRecordDisplay(const RecordsViewState& state, const CorpusStore& store) {
    RecordDisplay d;
    d.Caption = kRecordsCaption;
    d.Label3 = HitCounterCaption(state.SrnPos, state.Srn);
    // The boxes of the editions' row, and the two numbers beside it.
    for (const EditionTitle& e : EditionTitles())
        d.Page[e.box] = QString();
    d.Page[5] = d.Page[7] = QString();
    if (!ShowsRecord(store, state.Mpos))
        return d;
    d.valid = true;
    d.scratch = state.Mpos == kRecordsScratchPosition;
    const int r = store.MokList(state.Mpos);
    auto field = [&](int f) -> const QString& { return store.Mok(f, r); };

    d.Bangou = NarrowNumber(field(kNumber));
    d.Page[5] = field(kNumberTeihon);
    d.Page[7] = field(kNumberShintei);
    d.Text1 = field(kDating);
    d.Text6 = YearText(field(kDate));
    d.Text2 = field(kAge) + QStringLiteral(" 歳");
    d.Caption = QStringLiteral("資料「%1」").arg(field(kTitle));
    const TitleParts title = SplitTitle(field(kTitle));
    d.Text4 = title.title;
    d.Text8 = title.subtitle;
    d.Text7 = field(kReading);
    d.Text5 = field(kCategory);
    d.Text3 = TrimBlanks(field(kAddressee));
    d.Page[0] = field(kSysNo);

    d.unitRow = firstUnitRow(store, r, d.scratch);
    for (const EditionTitle& e : EditionTitles()) {
        if (e.box >= 22 && e.box <= 29 && d.unitRow > 0)
            d.Page[e.box] = EditionPageText(e.box, store.Dat(e.box, d.unitRow));
    }
    d.Page[32] = EditionPageText(32, field(kPageTaiRoku));
    d.Page[36] = EditionPageText(36, field(kPageShusei));

    d.SectionText = SectionsOfRow(store, r);
    UnitNumberIndex units(store);
    for (int i = 1; i <= kRecordSectionCount; ++i)
        d.SectionHtml[static_cast<size_t>(i)] =
            SiryoLink(d.SectionText[static_cast<size_t>(i)], store, units);
    return d;
}

} // namespace tavelor
