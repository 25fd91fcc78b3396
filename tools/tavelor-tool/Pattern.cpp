// tavelor-tool pattern: the pattern a word search would run for a query.

#include "ToolCommands.h"

#include "strings/Query.h"

namespace {

int RunPattern(const QStringList& args) {
    using tavelor::SearchOp;
    SearchOp op = SearchOp::And;
    bool itaiji = true; // the setting's default; the user's settings are never read
    QStringList rest;
    for (const QString& arg : args) {
        // The last of --and, --or and --not wins: "--or --not X" searches with Not.
        if (arg == QLatin1String("--and"))
            op = SearchOp::And;
        else if (arg == QLatin1String("--or"))
            op = SearchOp::Or;
        else if (arg == QLatin1String("--not"))
            op = SearchOp::Not;
        else if (arg == QLatin1String("--no-itaiji"))
            itaiji = false;
        else if (arg.startsWith(QLatin1String("--")) && rest.isEmpty())
            return tavelor::tool::Fail(QStringLiteral("pattern: unknown option: %1").arg(arg), 2);
        else
            rest.append(arg);
    }
    // A query of several words must come as one quoted argument; two loose words make rest.size()
    // 2 and are refused.
    if (rest.size() != 1)
        return tavelor::tool::Fail(
            QStringLiteral("usage: tavelor-tool pattern [--and|--or|--not] [--no-itaiji] QUERY"),
            2);
    tavelor::tool::Out(tavelor::QueryPattern(rest.front(), op, itaiji));
    return 0;
}

tavelor::tool::Registration reg("pattern", "pattern [--and|--or|--not] [--no-itaiji] QUERY",
                                &RunPattern);

} // namespace
