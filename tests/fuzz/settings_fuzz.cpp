// Fuzz target of the settings file: the input is the settings store's INI
// file, from which the start takes its options.
//
// Promises checked:
//  - the options are read from whatever the file holds: a text option is the
//    stored text or its default, an integer option a number or its default;
//  - a value saved into that file then reads back as saved.

#include "FuzzSupport.h"

#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "store/RegInit.h"
#include "store/Store.h"

#include <QDir>

using namespace tavelor;
using namespace tavelor::fuzz;

namespace {

// The data folder with a complete bookmark file, so that the start writes
// nothing there.
void setUp() {
    static const bool done = [] {
        UseSettingsFolder(ScratchPath(QStringLiteral("unused/x")));
        ResetStore();
        Store().DataPath = ScratchPath(QStringLiteral("data/x")).chopped(1);
        RegInit();
        return true;
    }();
    (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    // A folder of its own for each input: the settings store keeps what it
    // read of a file while the file looks unchanged.
    static int run = 0;
    const QString folder = ScratchFolder() + QStringLiteral("/settings/%1").arg(++run);
    UseSettingsFolder(folder);
    WriteFile(ScratchPath(QStringLiteral("settings/%1/TavelorViewer/TavelorViewer.ini").arg(run)),
              InputBytes(data, size));
    FUZZ_CHECK(SettingsFilePath().startsWith(folder), SettingsFilePath());

    ResetStore();
    CorpusStore& s = Store();
    s.DataPath = ScratchFolder() + QStringLiteral("/data/");
    RegInit();
    for (const OptionKey& o : OptionKeys()) {
        const QString key = QString::fromUtf16(o.key);
        const QString def = QString::fromUtf16(o.defaultValue);
        const QString stored = GetSetting(OptionsSection(), key, def);
        if (o.text) {
            FUZZ_CHECK(s.*o.text == stored, key);
        } else {
            double v = 0;
            const bool number = ReadsAsNumber(stored, &v) && v > -2147483648.5 && v < 2147483647.5;
            FUZZ_CHECK(s.*o.number == (number ? RoundHalfEven(v) : ValInt(def)), key);
        }
    }

    const QString key = QString::fromUtf16(OptionKeys()[size % OptionKeys().size()].key);
    SaveSetting(OptionsSection(), key, QStringLiteral("20"));
    FUZZ_CHECK(GetSetting(OptionsSection(), key) == QStringLiteral("20"), key);

    QDir(folder).removeRecursively();
    return 0;
}
