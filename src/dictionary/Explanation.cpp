/*
 * Prepares a stored explanation as markup for the pane and reduces that same markup to plain text
 * for searching, so both start from one preparation.
 */
#include "dictionary/Explanation.h"

#include "store/Store.h"
#include "strings/StoredMarkup.h"
#include "viewer/HtmlMarker.h"

namespace tavelor {

namespace {

const QString& termsNote() {
    static const QString t = QStringLiteral("≪Tavelor用語≫としての解説は、次頁をご覧ください。");
    return t;
}

const QString& recordsNote() {
    static const QString t = QStringLiteral("(上部ﾎﾞﾀﾝ列の「資料」をｸﾘｯｸする)");
    return t;
}

} // namespace

QString DicNote(const QString& stored) {
    QString text = stored;
    text.remove(termsNote());
    text.remove(recordsNote());
    // SplitRelated in EntryView.cpp ends its list at this tag, matched in exactly this upper-case
    // spelling.
    text.replace(QStringLiteral("／"), QStringLiteral("<BR>"));
    return DocumentTagsAsText(text);
}

QString DicNote(qint32 pos) {
    const CorpusStore& s = Store();
    return DicNote(s.Dic(7, s.DicList(pos)));
}

QString ExplanationSearchText(const QString& stored) {
    return HtmlShownText(DicNote(stored));
}

} // namespace tavelor
