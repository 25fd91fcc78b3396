#pragma once
// Small helpers over the corpus text.

#include <QString>

namespace tavelor {

// Brings brackets and punctuation to one width: full-width parentheses become
// ASCII ones, the katakana middle dot the half-width one, and the half-width
// corner brackets, full stop and comma their full-width forms. Replaces text
// itself and returns it.
QString ConvKakko(QString& text);

// ConvKakko without the middle-dot step (the katakana middle dot stays).
QString ConvKakko2(QString& text);

} // namespace tavelor
