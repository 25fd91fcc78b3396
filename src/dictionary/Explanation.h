#pragma once
// A dictionary entry's explanation (Dic field 7) as the dictionary window
// shows it and as its explanation search reads it.

#include <QString>

namespace tavelor {

// The explanation prepared for the pane: the two fixed notes that the stored
// explanations carry are removed ("≪Tavelor用語≫としての解説は、次頁をご覧く
// ださい。" and "(上部ﾎﾞﾀﾝ列の「資料」をｸﾘｯｸする)"), every "／" becomes
// "<BR>", and the tags that would act on the pane's document are text
// (DocumentTagsAsText, strings/StoredMarkup.h). The first form takes the stored text, the second the entry at
// DicList position pos.
QString DicNote(const QString& stored);
QString DicNote(qint32 pos);

// What the explanation search tests: the prepared explanation as the pane
// shows it (every tag one blank, entities as their characters), so that
// neither the hidden notes nor the markup make a hit.
QString ExplanationSearchText(const QString& stored);

} // namespace tavelor
