// Fuzz target of the version file "ver.dax": the input is the file.
//
// Promises checked:
//  - a version file that is there is read (its first line);
//  - the start is a normal one exactly when that line is this version, else
//    a rebuild, never a first run;
//  - comparing the line with this version gives an answer either way round,
//    and the two answers agree.

#include "FuzzSupport.h"

#include "store/Startup.h"
#include "store/Version.h"

using namespace tavelor;
using namespace tavelor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString folder = ScratchFolder();
    WriteFile(ScratchPath(VersionFileName()), InputBytes(data, size));

    const std::optional<QString> text = ReadVersionFile(folder);
    FUZZ_CHECK(text.has_value(), folder);
    FUZZ_CHECK(!text->contains(u'\n'), *text);

    const StartDecision decision = DecideStart(folder);
    if (*text == VersionText())
        FUZZ_CHECK(decision.kind == StartKind::Normal, *text);
    else
        FUZZ_CHECK(decision.kind == StartKind::Rebuild && decision.oldVersion == *text, *text);

    const std::optional<int> order = CompareVersions(*text, VersionText());
    const std::optional<int> reverse = CompareVersions(VersionText(), *text);
    FUZZ_CHECK(order.has_value() == reverse.has_value(), *text);
    if (order)
        FUZZ_CHECK(*order == -*reverse, *text);
    return 0;
}
