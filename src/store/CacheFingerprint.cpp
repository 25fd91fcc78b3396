#include "store/CacheFingerprint.h"

#include "platform/DurableFiles.h"
#include "platform/FastHash.h"
#include "platform/LineFile.h"
#include "store/MemoTransfer.h"

#include <QFileInfo>
#include <cstring>

namespace tavelor {

namespace {

// The file: "TVFP", the format (1), the entry count, the entries, and the
// hash of everything before it. Numbers little-endian.
constexpr char kMagic[4] = {'T', 'V', 'F', 'P'};
constexpr quint32 kFormat = 1;
constexpr size_t kMostEntries = 4;

constexpr quint64 kFileSeed = 0x5156a3c1e7d2b849ull;
constexpr quint64 kLineSeed = 0x2c1b3c6d5e4f7a89ull;
constexpr quint64 kSelfSeed = 0x7f4a7c159e3779b9ull;

void put32(QByteArray& out, quint32 v) {
    char b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    out.append(b, 4);
}
void put64(QByteArray& out, quint64 v) {
    char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    out.append(b, 8);
}

// Reads numbers from a block, refusing to pass its end.
class Reader {
public:
    Reader(const char* p, qsizetype size)
        : m_p(reinterpret_cast<const unsigned char*>(p))
        , m_left(size) {}
    bool get32(quint32& v) {
        if (m_left < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<quint32>(m_p[i]) << (8 * i);
        m_p += 4;
        m_left -= 4;
        return true;
    }
    bool get64(quint64& v) {
        if (m_left < 8)
            return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<quint64>(m_p[i]) << (8 * i);
        m_p += 8;
        m_left -= 8;
        return true;
    }
    bool getUnits(qsizetype count, QString& out) {
        if (count < 0 || m_left / 2 < count)
            return false;
        out.resize(count);
        for (qsizetype i = 0; i < count; ++i)
            out[i] = QChar(static_cast<char16_t>(m_p[2 * i] | (m_p[2 * i + 1] << 8)));
        m_p += 2 * count;
        m_left -= 2 * count;
        return true;
    }
    qsizetype left() const { return m_left; }

private:
    const unsigned char* m_p;
    qsizetype m_left;
};

bool decode(const QByteArray& bytes, std::vector<CacheFingerprint>& out) {
    if (bytes.size() < 8 + 4 + 4 + 8 || std::memcmp(bytes.constData(), kMagic, 4) != 0)
        return false;
    const qsizetype body = bytes.size() - 8;
    const QByteArrayView all(bytes);
    Reader self(all.sliced(body).data(), 8);
    quint64 stored = 0;
    self.get64(stored);
    if (FastHash64(all.data(), static_cast<size_t>(body), kSelfSeed) != stored)
        return false;
    const QByteArrayView entries = all.sliced(4, body - 4);
    Reader r(entries.data(), entries.size());
    quint32 format = 0, count = 0;
    if (!r.get32(format) || format != kFormat || !r.get32(count) || count == 0 ||
        count > kMostEntries)
        return false;
    for (quint32 e = 0; e < count; ++e) {
        CacheFingerprint entry;
        quint64 size = 0;
        quint32 colMax = 0, rows = 0, keyed = 0;
        if (!r.get64(entry.fileHash) || !r.get64(size) || !r.get32(colMax) || !r.get32(rows) ||
            !r.get32(keyed) || keyed > 1 || size > static_cast<quint64>(kLargestLineFile) ||
            rows > static_cast<quint32>(r.left() / 8))
            return false;
        entry.fileSize = static_cast<qint64>(size);
        entry.colMax = static_cast<qint32>(colMax);
        if (entry.colMax < 0 || (entry.colMax == 0 && rows != 0))
            return false;
        entry.rows.resize(rows);
        for (quint64& h : entry.rows) {
            if (!r.get64(h))
                return false;
        }
        if (keyed) {
            entry.keys.resize(rows);
            for (QString& key : entry.keys) {
                quint32 length = 0;
                if (!r.get32(length) || !r.getUnits(length, key))
                    return false;
            }
        }
        out.push_back(std::move(entry));
    }
    return r.left() == 0;
}

bool sameFile(const CacheFingerprint& a, const CacheFingerprint& b) {
    return a.fileHash == b.fileHash && a.fileSize == b.fileSize;
}

} // namespace

bool HasFingerprint(TableId id) {
    return id == TableId::Dat || id == TableId::Hok || id == TableId::SDat;
}

QString FingerprintPath(const QString& cachePath) {
    return cachePath + QStringLiteral(".sum");
}

QString FingerprintFileName(TableId id) {
    return QString::fromUtf16(Def(id).stem) + QStringLiteral(".dax.sum");
}

int FingerprintKeyField(TableId id) {
    for (const MemoFileDef& def : MemoFiles()) {
        if (def.table == id)
            return def.key == MemoKey::SystemNumber ? def.keyField : 0;
    }
    return 0;
}

quint64 CacheFileHash(const char* bytes, qsizetype size) {
    return FastHash64(bytes, static_cast<size_t>(size), kFileSeed);
}

quint64 CacheLineHash(QStringView line) {
    return FastHash64(line.utf16(), static_cast<size_t>(line.size()) * sizeof(char16_t),
                      kLineSeed);
}

quint64 RowHasher::finish(quint64 sum) {
    // Spread once more, so that rows that differ in one line differ in every
    // bit of their hash.
    quint64 v = sum;
    v ^= v >> 31;
    v *= 0xd6e8feb86659fd93ull;
    v ^= v >> 32;
    v *= 0xd6e8feb86659fd93ull;
    v ^= v >> 29;
    return v;
}

std::vector<quint64> RollingRowHashes(const std::vector<quint64>& lineHashes, qsizetype width) {
    std::vector<quint64> out;
    const qsizetype count = static_cast<qsizetype>(lineHashes.size());
    if (width <= 0 || count < width)
        return out;
    out.resize(static_cast<size_t>(count - width + 1));
    // kBase to the power width - 1: what the first line of a window weighs.
    quint64 top = 1;
    for (qsizetype i = 1; i < width; ++i)
        top *= RowHasher::kBase;
    quint64 sum = 0;
    for (qsizetype i = 0; i < width; ++i)
        sum = sum * RowHasher::kBase + lineHashes[static_cast<size_t>(i)];
    for (qsizetype at = 0;; ++at) {
        out[static_cast<size_t>(at)] = RowHasher::finish(sum);
        if (at + width >= count)
            break;
        sum = (sum - lineHashes[static_cast<size_t>(at)] * top) * RowHasher::kBase +
              lineHashes[static_cast<size_t>(at + width)];
    }
    return out;
}

bool ReadFingerprints(const QString& path, std::vector<CacheFingerprint>& out) {
    out.clear();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes, nullptr) || !decode(bytes, out)) {
        out.clear();
        return false;
    }
    return true;
}

QByteArray EncodeFingerprints(const std::vector<CacheFingerprint>& entries) {
    QByteArray out;
    out.append(kMagic, 4);
    put32(out, kFormat);
    put32(out, static_cast<quint32>(entries.size()));
    for (const CacheFingerprint& e : entries) {
        put64(out, e.fileHash);
        put64(out, static_cast<quint64>(e.fileSize));
        put32(out, static_cast<quint32>(e.colMax));
        put32(out, static_cast<quint32>(e.rows.size()));
        const bool keyed = !e.keys.empty() && e.keys.size() == e.rows.size();
        put32(out, keyed ? 1 : 0);
        for (quint64 h : e.rows)
            put64(out, h);
        if (keyed) {
            for (const QString& key : e.keys) {
                put32(out, static_cast<quint32>(key.size()));
                for (QChar c : key) {
                    const char16_t u = c.unicode();
                    const char b[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
                    out.append(b, 2);
                }
            }
        }
    }
    put64(out, FastHash64(out.constData(), static_cast<size_t>(out.size()), kSelfSeed));
    return out;
}

bool DescribeCacheFile(const QString& path, CacheFingerprint& out) {
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes, nullptr))
        return false;
    out = CacheFingerprint();
    out.fileHash = CacheFileHash(bytes.constData(), bytes.size());
    out.fileSize = bytes.size();
    return true;
}

bool WriteFingerprintedCache(const QString& path, const QByteArray& bytes,
                             const CacheFingerprint& entry, const QString& replacing,
                             QString* error) {
    // What describes the cache on the disk now: its fingerprint's entries,
    // or, when it has none, its hash.
    std::vector<CacheFingerprint> kept;
    if (!ReadFingerprints(FingerprintPath(replacing), kept)) {
        CacheFingerprint old;
        if (QFileInfo(replacing).isFile() && DescribeCacheFile(replacing, old))
            kept.push_back(std::move(old));
    }
    std::vector<CacheFingerprint> entries{entry};
    for (CacheFingerprint& e : kept) {
        if (entries.size() < kMostEntries && !sameFile(e, entry))
            entries.push_back(std::move(e));
    }
    const QString print = FingerprintPath(path);
    if (!WriteFileAtomically(print, EncodeFingerprints(entries), error))
        return false;
    if (!WriteFileAtomically(path, bytes, error))
        return false;
    if (entries.size() > 1 && path == replacing)
        WriteFileAtomically(print, EncodeFingerprints({entry}), nullptr);
    return true;
}

void KeepNewestFingerprint(const QString& cachePath) {
    const QString print = FingerprintPath(cachePath);
    std::vector<CacheFingerprint> entries;
    if (!ReadFingerprints(print, entries) || entries.size() < 2)
        return;
    entries.resize(1);
    WriteFileAtomically(print, EncodeFingerprints(entries), nullptr);
}

} // namespace tavelor
