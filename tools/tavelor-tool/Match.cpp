// tavelor-tool match: whether a pattern matches a text, as the searches test it.

#include "ToolCommands.h"

#include "strings/SearchRegex.h"

namespace {

int RunMatch(const QStringList& args) {
    if (args.size() != 2)
        return tavelor::tool::Fail(QStringLiteral("usage: tavelor-tool match PATTERN TEXT"), 2);
    QString text = args[1];
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    const tavelor::SearchRegex regex(args[0]);
    tavelor::tool::Out(regex.test(text) ? QStringLiteral("1") : QStringLiteral("0"));
    return 0;
}

tavelor::tool::Registration reg("match", "match PATTERN TEXT", &RunMatch);

} // namespace
