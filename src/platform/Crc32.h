#pragma once
// The CRC-32 of the zip and PNG formats (polynomial 0xEDB88320, reflected,
// initial and final value 0xFFFFFFFF): crc32("123456789") = 0xCBF43926.

#include <QByteArrayView>
#include <cstdint>

namespace tavelor {

std::uint32_t Crc32(QByteArrayView bytes);

} // namespace tavelor
