#include "records/RecordLinks.h"

#include "store/Store.h"
#include "text/Openers.h"
#include "text/WindowProtocol.h"

namespace tavelor {

namespace {

// The last Mok field a record carries.
constexpr int kLastRecordField = 52;

// A whole number written with ASCII digits only; false for anything else
// (and for a number too large for an int).
bool wholeNumber(QStringView text, int* value) {
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

} // namespace

RecordLinkAction RecordLinkActionFor(const QString& targetArg, const CorpusStore& store) {
    QString target = targetArg;
    target.remove(QStringLiteral("about:"));
    const QStringView t(target);
    RecordLinkAction a;
    int n = 0;
    if (t.startsWith(QLatin1Char('D'))) {
        if (wholeNumber(t.mid(1), &n) && n >= 1 && n <= store.DatOrderCount)
            a = {RecordLinkAction::OpenUnit, n};
    } else if (t.startsWith(QLatin1Char('-'))) {
        if (wholeNumber(t.mid(1), &n) && n >= 1 && n <= store.MokItemCount &&
            n != kRecordsScratchPosition)
            a = {RecordLinkAction::OpenScratch, n};
    } else if (wholeNumber(t, &n) && n >= 1 && n <= store.MokListCount) {
        a = {RecordLinkAction::OpenRecord, n};
    }
    return a;
}

void CopyToScratch(CorpusStore& store, int row) {
    for (int f = 0; f <= kLastRecordField; ++f)
        store.Mok.set(f, kRecordsScratchPosition, store.Mok(f, row));
    store.MokList.set(kRecordsScratchPosition, kRecordsScratchPosition);
}

void FollowRecordLink(const RecordLinkAction& action, const QString& family) {
    switch (action.kind) {
    case RecordLinkAction::None:
        return;
    case RecordLinkAction::OpenUnit:
        OpenGosyo(QString(), 0, action.value, 0, 0, family);
        return;
    case RecordLinkAction::OpenRecord:
        OpenGosyoSiryo(QString(), action.value, family);
        return;
    case RecordLinkAction::OpenScratch: {
        CopyToScratch(Store(), action.value);
        // The opener brings a window at the scratch position forward as it
        // is: it must show the record the row holds now.
        QList<WindowRef> shown;
        for (AppWindow* w : WindowRegistry::instance().windows()) {
            if (w->kind() == WindowKind::Form5 &&
                static_cast<RecordsWindow*>(w)->Mpos == kRecordsScratchPosition)
                shown.append(WindowRef(w));
        }
        for (const WindowRef& ref : shown) {
            if (AppWindow* w = ref.get())
                w->Hyouji();
        }
        OpenGosyoSiryo(QString(), kRecordsScratchPosition, family);
        return;
    }
    }
}

} // namespace tavelor
