#pragma once
// The ways of reading a memo cache's bytes as lines of text, for the proof
// of a cache whose fingerprint does not describe it (MemoCacheProof.h):
//  - aligned: UTF-16LE from the byte-order mark on (or from the start of a
//    file that lost it), as the program writes it;
//  - shifted: UTF-16LE from one byte further (a lost or added odd count of
//    bytes put the rest of the file in the other byte alignment);
//  - other encoding: the file saved again by an editor as UTF-8 or as
//    UTF-16BE.
// Lines end with CR LF, or, in a text without any CR LF that holds LF, with
// LF (an editor's line ends).
//
// An aligned reading of bytes that stand at an even address is a view of
// them (no copy); the others hold a text of their own. A line is known by
// where it begins (four bytes a line), and the hashes of the lines are made
// once, when first asked for.

#include "platform/LineFile.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavelor {

// Whether bytes begin with the byte-order mark of UTF-16LE.
bool StartsWithUtf16Mark(const QByteArray& bytes);
// Whether a line holds a CR or LF of its own (no line the writer writes does).
bool LineBreakIn(QStringView line);

class CacheReading {
public:
    enum Kind {
        Aligned,      // UTF-16LE from the byte-order mark on (or from the start)
        Shifted,      // UTF-16LE from one byte further
        OtherEncoding // the file saved again as UTF-8 or UTF-16BE
    };

    // The readings of bytes (which must outlive the reading).
    static CacheReading aligned(const QByteArray& bytes);
    static CacheReading shifted(const QByteArray& bytes);
    // nullopt for bytes that are neither UTF-16BE with its mark nor UTF-8.
    static std::optional<CacheReading> otherEncoding(const QByteArray& bytes);

    CacheReading() = default;
    CacheReading(CacheReading&&) noexcept = default;
    CacheReading& operator=(CacheReading&&) noexcept = default;
    CacheReading(const CacheReading&) = delete;
    CacheReading& operator=(const CacheReading&) = delete;

    Kind kind() const { return m_kind; }
    // Its lines end with LF alone.
    bool lf() const { return m_lf; }
    // Line 0 is the file's first line (ColMax): not so for the shifted one.
    bool header() const { return m_kind != Shifted; }
    // Where its text begins in the file (UTF-16LE readings), else -1.
    qsizetype byteFrom() const { return m_byteFrom; }

    QStringView text() const { return m_text; }
    qsizetype count() const { return static_cast<qsizetype>(m_starts.size()) - 1; }
    // Line i's text: where lines were put back (exchange()), the text that
    // stands at its place now.
    QStringView line(qsizetype i) const {
        if (!m_placed.empty())
            i = placed(i);
        const qsizetype from = m_starts[static_cast<size_t>(i)];
        return m_text.sliced(from, m_starts[static_cast<size_t>(i) + 1] - m_ending - from);
    }
    // Line i's text as the file holds it (whatever was put back).
    QStringView lineAsFound(qsizetype i) const {
        const qsizetype from = m_starts[static_cast<size_t>(i)];
        return m_text.sliced(from, m_starts[static_cast<size_t>(i) + 1] - m_ending - from);
    }
    // Puts the texts of lines i and j each at the other's place (two lines
    // of the file that were exchanged): line(), hash() and lineHashes() tell
    // them so from then on; the text, the places of lines and bytes do not.
    void exchange(qsizetype i, qsizetype j);
    // Every line back as the file holds it.
    void undoExchanges();
    // The pairs of lines exchanged, in the order they were.
    const std::vector<std::pair<qsizetype, qsizetype>>& exchanges() const { return m_exchanges; }
    // What follows the last line end.
    QStringView torn() const { return m_text.sliced(m_starts.back()); }
    // Where line i begins in the text (i up to count(): the torn rest).
    qsizetype lineStart(qsizetype i) const { return m_starts[static_cast<size_t>(i)]; }
    // The byte of the file at which line i begins (UTF-16LE readings).
    qsizetype byteOf(qsizetype i) const { return m_byteFrom + 2 * lineStart(i); }

    // The hash (CacheLineHash) of each line.
    const std::vector<quint64>& lineHashes();
    quint64 hash(qsizetype i) { return lineHashes()[static_cast<size_t>(i)]; }

private:
    // The UTF-16LE reading of bytes from byte `from` on.
    static CacheReading utf16(const QByteArray& bytes, Kind kind, qsizetype from);
    void split();

    Kind m_kind = Aligned;
    bool m_lf = false;
    qsizetype m_byteFrom = -1;
    qsizetype m_ending = 2; // the units of a line end
    QString m_owned;        // the text, when it is no view of the bytes
    QStringView m_text;
    // Where each line begins, and after the last line end (count() + 1).
    std::vector<quint32> m_starts{0};
    std::vector<quint64> m_hashes;
    // The lines put back: the line whose text stands at a line's place.
    qsizetype placed(qsizetype i) const {
        const auto hit = m_placed.find(i);
        return hit == m_placed.end() ? i : hit->second;
    }
    std::unordered_map<qsizetype, qsizetype> m_placed;
    std::vector<std::pair<qsizetype, qsizetype>> m_exchanges;
};

// Whether a UTF-16LE line end (CR LF) stands at or after byte `from` of bytes
// at an odd count of bytes from byte `aligned`: the text read from one byte
// further has a line end there.
bool LineEndOffAlignment(const QByteArray& bytes, qsizetype from, qsizetype aligned);

// Whether no line of a reading (its torn rest aside) holds a line break of
// its own.
bool NoLineBreakInLines(const CacheReading& r);

// The text of a cache in the program's own form (lines ended by CR LF) as
// the loader parses it: the home reading's lines (the reading whose first
// line is the file's first line). ownForm: the reading is the aligned one of
// a file with the mark and CR LF line ends, whose text is taken as it is.
LineFileText CanonicalText(const CacheReading& home, bool ownForm);
// The same for bytes: the aligned reading of a file with the byte-order
// mark, else the other encoding's, else the aligned one.
// The lines given exchanged first (CacheReading::exchange), in order.
LineFileText CanonicalCacheText(const QByteArray& bytes,
                                const std::vector<std::pair<qsizetype, qsizetype>>& exchanges = {});

} // namespace tavelor
