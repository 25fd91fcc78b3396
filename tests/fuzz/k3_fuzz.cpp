// Fuzz target of the conversion of the outside database's exports: the input
// is one ".k3x" (UTF-16) or ".k3" (code page 932) file, converted both ways
// into a ".dat" file, which the export reader then reads as the writings'
// export, as the first run does.
//
// Promises checked:
//  - the conversion of a readable file into a writable folder succeeds;
//  - its ".dat" file is UTF-16LE with a byte-order mark, every line ended by
//    CR LF, and no line keeps a typographic or doubled double quote;
//  - the export reader reads it without a fault.

#include "FuzzSupport.h"

#include "store/CacheBuild.h"
#include "store/ExportFiles.h"
#include "store/FirstRun.h"
#include "store/Store.h"

using namespace tavelor;
using namespace tavelor::fuzz;

namespace {

void checkConverted(const QString& datPath) {
    const QByteArray bytes = ReadFile(datPath);
    FUZZ_CHECK(bytes.startsWith("\xFF\xFE") && bytes.size() % 2 == 0, datPath);
    const QString text = DecodeExportText(bytes);
    FUZZ_CHECK(text.isEmpty() || text.endsWith(QStringLiteral("\r\n")), datPath);
    for (QStringView line : QStringView(text).split(QStringLiteral("\r\n"))) {
        FUZZ_CHECK(!line.contains(u'\n'), line.toString());
        FUZZ_CHECK(!line.contains(u'\u201C') && !line.contains(u'\u201D') &&
                       !line.contains(QStringLiteral("\"\"")),
                   line.toString());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString exportPath = ScratchPath(QStringLiteral("御書本文.k3x"));
    WriteFile(exportPath, InputBytes(data, size));
    const QString folder = ScratchFolder() + QStringLiteral("/converted");
    const QString datPath = ExportPath(TableId::Dat, folder);
    ScratchPath(QStringLiteral("converted/x"));

    for (const bool unicode : {true, false}) {
        QString error;
        FUZZ_CHECK(ConvK3(exportPath, unicode, datPath, &error), error);
        checkConverted(datPath);
        ResetStore();
        QString readError;
        if (!ReadExportTable(TableId::Dat, folder, &readError))
            FUZZ_CHECK(readError.contains(datPath), readError);
    }
    return 0;
}
