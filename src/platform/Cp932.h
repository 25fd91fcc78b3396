#pragma once
// Code page 932 (the Windows variant of Shift_JIS) in both directions.
//
// The tables are built once from glibc's iconv converter "CP932" (not
// "SHIFT_JIS": the two differ for characters such as "～", "－" and "￠"),
// after which every conversion is a table look-up.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tavelor::cp932 {

// Encodes text; a character without a code (and each surrogate pair) becomes
// "?". When unmappable is given, it receives how many characters were replaced.
QByteArray encode(QStringView text, int* unmappable = nullptr);

// Decodes bytes; an invalid or unassigned sequence becomes U+FFFD. When invalid
// is given, it receives how many sequences were replaced.
QString decode(QByteArrayView bytes, int* invalid = nullptr);

// The code of one character: 0x00-0xFF for a single byte, 0x8140-0xFCFC for
// two bytes. A character without a code gives 0x3F, the code of "?", which is
// what a conversion to the code page leaves for it.
quint16 code(QChar c);

// Whether the character has a code of its own in the code page.
bool hasCode(QChar c);

// The character with the given code, or a null QChar when the code is not
// assigned (or is a lead byte alone).
QChar fromCode(quint16 code);

// Whether the byte starts a two-byte sequence.
bool isLeadByte(unsigned char b);

// The longest prefix of text whose encoding takes at most maxBytes bytes,
// never cutting a two-byte character.
QString truncateToBytes(QStringView text, int maxBytes);

} // namespace tavelor::cp932
