// tavelor-tool toc DATA --edition N --order K [--categories FLAGS]: the
// writings' table of contents for a selection, as the main window lists it.
//
// The caches read at start are loaded from DATA and the start-up views built
// (system order, every category but "真蹟検索"); then the selection is applied
// as loading a bookmark applies it (edition, order and categories, the views
// rebuilt). One line per entry:
//   <position>\t<system number>\t<title>\t<page>
// where the page is the entry's start page in the edition as the main
// window's page column shows it (two decimals; empty in the system's own
// order), then "<n> entries".

#include "ToolCommands.h"

#include "corpus/StartViews.h"
#include "platform/NumberText.h"
#include "store/Orders.h"
#include "store/Store.h"

#include <QDir>
#include <cstdio>
#include <limits>

namespace tavelor::tool {

namespace {

const char* const kUsage = "toc DATA --edition N --order K [--categories FLAGS]";

int usageError(const QString& message) {
    return Fail(QStringLiteral("toc: %1\nusage: %2").arg(message, QString::fromLatin1(kUsage)), 2);
}

// The eleven category flags as "0" and "1", the last one "真蹟検索".
bool parseCategories(const QString& text, std::array<int, 11>& flags) {
    if (text.size() != static_cast<qsizetype>(flags.size()))
        return false;
    for (size_t i = 0; i < flags.size(); ++i) {
        const QChar c = text[static_cast<qsizetype>(i)];
        if (c != u'0' && c != u'1')
            return false;
        flags[i] = c == u'1' ? 1 : 0;
    }
    return true;
}

int RunToc(const QStringList& args) {
    QString dir;
    int edition = -1;
    int order = -1;
    std::array<int, 11> categories{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool valued = arg == QLatin1String("--edition") || arg == QLatin1String("--order") ||
                            arg == QLatin1String("--categories");
        if (valued) {
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("%1 needs a value").arg(arg));
            const QString value = args[++i];
            double number = 0;
            // In range before the cast: a double beyond an int's range
            // has no int value (a category string such as 10111111110 is a
            // number too).
            const bool isNumber = ReadsAsNumber(value, &number) &&
                                  number >= std::numeric_limits<qint32>::min() &&
                                  number <= std::numeric_limits<qint32>::max() &&
                                  number == qint32(number);
            if (arg == QLatin1String("--edition")) {
                if (!isNumber || !FindEdition(qint32(number)))
                    return usageError(
                        QStringLiteral("no such edition: %1 (0, 22..29, 31, 35)").arg(value));
                edition = qint32(number);
            } else if (arg == QLatin1String("--order")) {
                if (!isNumber || (number != 0 && number != 1))
                    return usageError(QStringLiteral("--order must be 0 or 1: %1").arg(value));
                order = qint32(number);
            } else if (!parseCategories(value, categories)) {
                return usageError(
                    QStringLiteral("--categories must be eleven 0 or 1: %1").arg(value));
            }
        } else if (arg.startsWith(QLatin1String("--")) || !dir.isEmpty()) {
            return usageError(QStringLiteral("unexpected argument: %1").arg(arg));
        } else {
            dir = arg;
        }
    }
    if (dir.isEmpty())
        return usageError(QStringLiteral("no data folder given"));
    if (edition < 0)
        return usageError(QStringLiteral("no --edition given"));
    if (order < 0)
        return usageError(QStringLiteral("no --order given"));
    if (!QDir(dir).exists())
        return Fail(QStringLiteral("toc: no such folder: %1").arg(dir));

    QString error;
    if (!LoadStartViews(dir, &error))
        return Fail(error);

    // The selection.
    CorpusStore& s = Store();
    s.Gk = edition;
    s.Kn = order;
    s.CSel = categories;
    s.GkChanged = 1;
    ConvDat2();
    const ContentsBuildReport report = ConvMok();
    const QString notice = ContentsBuildMessage(report);
    if (!notice.isEmpty())
        std::fprintf(stderr, "%s\n", notice.toUtf8().constData());

    const int pageField = FindEdition(s.Gk)->mokCol;
    for (qint32 i = 1; i <= s.MokListCount; ++i) {
        const qint32 r = s.MokList(i);
        const QString page =
            pageField > 0 ? FormatNumberText(s.Mok(pageField, r), 0, 2) : QString();
        Out(QStringLiteral("%1\t%2\t%3\t%4")
                .arg(QString::number(i), s.Mok(3, r), s.Mok(10, r), page));
    }
    Out(QStringLiteral("%1 entries").arg(s.MokListCount));
    return 0;
}

Registration reg("toc", kUsage, &RunToc);

} // namespace

} // namespace tavelor::tool
