#pragma once
// The openers: show an item in a window of the right kind, re-using an open
// window that shows it already, else creating one; and ShowParent, which
// brings a window of a family forward when another closes.
//
// Positions are read with the leading-number rule; 0 means "not given".

#include <QString>

namespace tavelor {

void OpenDic(const QString& term, const QString& family);
void OpenGosyo(const QString& term, int mpos, int lpos, int opt, int muki, const QString& family);
void OpenSiryo(const QString& term, int mpos, int lpos, int opt, int muki, const QString& family);
void OpenHoke(const QString& term, int lpos, const QString& family);
void OpenGosyoSiryo(const QString& term, int mpos, const QString& family);
void OpenNenpyo(const QString& term, int mpos, const QString& family);
void OpenNenpyoS(const QString& term, int mpos, const QString& family);
void ShowSirMokuji(const QString& text, int mpos);
void ShowParent(const QString& family);

} // namespace tavelor
