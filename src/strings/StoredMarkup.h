#pragma once
// The fields whose stored form holds markup (the sections of a record, the
// explanation of a dictionary entry) go into the panes as HTML, their own
// tags and links live. Tags of elements that act on the document or the
// pane instead of showing text would take the text away: a refresh in a
// <meta> sends the pane elsewhere and leaves it blank, a <style> can hide
// everything, an unclosed <iframe>, <textarea> or <title> swallows the text
// after it. Those tags become text of the field, shown as they are stored
// (as every other window shows such text); every other tag stays.
//
//   QString html = DocumentTagsAsText(stored);   // before the links are made

#include <QString>
#include <QStringView>

namespace tavelor {

// The names of the elements made text, in lower case: base, meta, link,
// style, script, noscript, title, html, head, body, iframe, frame,
// frameset, object, embed, applet, noembed, noframes, textarea, xmp,
// plaintext, template.
bool IsDocumentTagName(QStringView name);

// The markup with the "<" of every start or end tag of those elements
// written "&lt;" (any case, with or without attributes).
QString DocumentTagsAsText(QStringView html);

} // namespace tavelor
