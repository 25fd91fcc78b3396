// The folders of src/ include each other one way, down. From the bottom:
//
//   platform, strings, store, corrections, text, help, button, main, viewer,
//   then the five window families (records, dictionary, chronology, sutra,
//   documents), which never include each other;
//
// every folder's display-free part first (the QtCore-only library), then
// every folder's widgets/ part in the same order (the window library, which
// stands on the whole display-free one), and app/ on top. So a folder may
// include a folder below it and itself; a display-free file never includes a
// widgets/ file; a widgets/ file may include any display-free file and the
// widgets/ of its own folder and of the folders below it.

#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <optional>

using namespace tavelor::test;

namespace {

// The folders from the bottom; folders on one line are peers.
const std::vector<std::vector<const char*>> kLayers = {
    {"platform"},
    {"strings"},
    {"store"},
    {"corrections"},
    {"text"},
    {"help"},
    {"button"},
    {"main"},
    {"viewer"},
    {"records", "dictionary", "chronology", "sutra", "documents"},
};
constexpr char kTop[] = "app";

// A part of the program that files belong to: a folder's display-free part,
// its widgets/ part, or the top.
struct Part {
    QString name; // "store", "store/widgets", "app"
    int rank = 0;
};

std::optional<int> layerOf(const QString& folder) {
    for (size_t i = 0; i < kLayers.size(); ++i) {
        for (const char* f : kLayers[i]) {
            if (folder == QLatin1String(f))
                return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// The part of a path relative to src/ ("store/Table.h", "viewer/widgets/Form2.h");
// nothing for a folder without a layer.
std::optional<Part> partOf(const QString& path) {
    const QStringList parts = path.split(QLatin1Char('/'));
    const QString folder = parts.front();
    const int layers = static_cast<int>(kLayers.size());
    if (folder == QLatin1String(kTop))
        return Part{folder, 2 * layers};
    const std::optional<int> layer = layerOf(folder);
    if (!layer)
        return std::nullopt;
    if (parts.size() > 2 && parts[1] == QLatin1String("widgets"))
        return Part{folder + QLatin1String("/widgets"), layers + *layer};
    return Part{folder, *layer};
}

// Every include of a project file that does not go down, and every file in a
// folder without a layer, one line each: "file:line: #include "x": a may not
// include b". Paths relative to the scanned folder.
QStringList LayeringFaults(const QString& root) {
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    QStringList faults;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = QDir(root).relativeFilePath(it.next());
        const std::optional<Part> from = partOf(file);
        if (!from) {
            faults << QStringLiteral("%1: the folder %2 has no layer")
                          .arg(file, file.section(QLatin1Char('/'), 0, 0));
            continue;
        }
        QFile f(it.filePath());
        if (!f.open(QIODevice::ReadOnly)) {
            faults << QStringLiteral("%1: cannot be read").arg(file);
            continue;
        }
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = include.match(lines[i]);
            if (!m.hasMatch())
                continue;
            const QString target = m.captured(1);
            // A name without a folder is a file beside the includer.
            if (!target.contains(QLatin1Char('/')))
                continue;
            const std::optional<Part> to = partOf(target);
            const QString where = QStringLiteral("%1:%2: #include \"%3\"").arg(file).arg(i + 1).arg(target);
            if (!to)
                faults << QStringLiteral("%1: the folder %2 has no layer")
                              .arg(where, target.section(QLatin1Char('/'), 0, 0));
            else if (to->name != from->name && to->rank >= from->rank)
                faults << QStringLiteral("%1: %2 may not include %3").arg(where, from->name, to->name);
        }
    }
    faults.sort();
    return faults;
}

} // namespace

TEST(Layering, EveryIncludeOfTheProgramGoesDown) {
    const QStringList faults = LayeringFaults(QStringLiteral(TAVELOR_SOURCE_DIR "/src"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(Layering, AMainIncludePlantedInTheStoreIsNamedWithItsFileAndLine) {
    ScratchDir scratch;
    QFile source(QStringLiteral(TAVELOR_SOURCE_DIR "/src/store/Table.h"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    ASSERT_TRUE(text.endsWith('\n'));
    const qsizetype line = text.count('\n') + 1;
    text += "#include \"main/ListSearch.h\"\n";
    WriteBytes(scratch.file(QStringLiteral("store/Table.h")), text);

    EXPECT_EQ(LayeringFaults(scratch.path()),
              QStringList{QStringLiteral(
                  "store/Table.h:%1: #include \"main/ListSearch.h\": store may not include main")
                              .arg(line)});
}

TEST(Layering, WhatEachPartMayInclude) {
    struct Case {
        const char* file;
        const char* line;
        const char* fault; // after "file:2: #include "x": "; nullptr where it is allowed
    };
    const Case cases[] = {
        {"store/A.cpp", "#include \"platform/Paths.h\"", nullptr},
        {"store/A.cpp", "#include \"strings/Query.h\"", nullptr},
        {"store/A.cpp", "#include \"B.h\"", nullptr}, // beside it
        {"store/A.cpp", "//   #include \"main/X.h\"", nullptr}, // a comment
        {"store/A.cpp", "#include \"text/X.h\"", "store may not include text"},
        {"store/A.cpp", "#include \"store/widgets/X.h\"", "store may not include store/widgets"},
        {"platform/A.cpp", "#include \"strings/X.h\"", "platform may not include strings"},
        {"viewer/A.cpp", "#include \"main/X.h\"", nullptr},
        {"main/A.cpp", "#include \"viewer/X.h\"", "main may not include viewer"},
        {"records/A.cpp", "#include \"viewer/X.h\"", nullptr},
        {"records/A.cpp", "#include \"dictionary/X.h\"", "records may not include dictionary"},
        {"store/widgets/A.cpp", "#include \"store/X.h\"", nullptr},
        {"store/widgets/A.cpp", "#include \"documents/X.h\"", nullptr}, // any display-free file
        {"store/widgets/A.cpp", "#include \"platform/widgets/X.h\"", nullptr},
        {"store/widgets/A.cpp", "#include \"text/widgets/X.h\"",
         "store/widgets may not include text/widgets"},
        {"viewer/widgets/A.cpp", "#include \"main/widgets/X.h\"", nullptr},
        {"sutra/widgets/A.cpp", "#include \"documents/widgets/X.h\"",
         "sutra/widgets may not include documents/widgets"},
        {"app/main.cpp", "#include \"documents/widgets/X.h\"", nullptr},
        {"app/widgets/A.cpp", "#include \"records/widgets/X.h\"", nullptr},
        {"main/widgets/A.cpp", "#include \"app/widgets/X.h\"", "main/widgets may not include app"},
        {"store/A.cpp", "#include \"extra/X.h\"", "the folder extra has no layer"},
    };
    for (const Case& c : cases) {
        ScratchDir scratch;
        WriteBytes(scratch.file(QLatin1String(c.file)), QByteArray("// x\n") + c.line + "\n");
        QStringList want;
        if (c.fault) {
            const QString target =
                QString::fromUtf8(c.line).section(QLatin1Char('"'), 1, 1);
            want << QStringLiteral("%1:2: #include \"%2\": %3")
                        .arg(QLatin1String(c.file), target, QLatin1String(c.fault));
        }
        EXPECT_EQ(LayeringFaults(scratch.path()), want) << c.file << " " << c.line;
    }

    // A file in a folder without a layer.
    ScratchDir scratch;
    WriteBytes(scratch.file(QStringLiteral("extra/A.cpp")), "int a;\n");
    EXPECT_EQ(LayeringFaults(scratch.path()),
              QStringList{QStringLiteral("extra/A.cpp: the folder extra has no layer")});
}
