/*
 * Fills the empty hooks of a StartupServices with the real platform calls, reads the command file
 * from the built-in resources and tells a stop when memory has run out.
 */
#include "store/StartupServices.h"

#include <QFile>
#include <cstdio>
#include <new>

// Q_INIT_RESOURCE must be expanded outside a namespace, so this helper stands before tavelor
// opens.
static void InitStoreResources() {
    Q_INIT_RESOURCE(store);
}

namespace tavelor {

QByteArray CommandFileResource(int kiriVersion) {
    InitStoreResources();
    // Every version but 9 gets K3CMX; a resource that can't be opened gives an empty array.
    QFile file(kiriVersion == 9 ? QStringLiteral(":/store/K3CMD")
                                : QStringLiteral(":/store/K3CMX"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void TellStopForWantOfMemory(StartupDisplay& display, const QString& message) {
    try {
        display.message(message, MessageKind::Stop);
        return;
    } catch (const std::bad_alloc&) {
    }
    // toUtf8() allocates too, so a second bad_alloc drops the message instead of leaving this
    // function.
    try {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    } catch (const std::bad_alloc&) {
    }
}

StartupServices StartupServices::withDefaults() const {
    StartupServices s = *this;
    if (!s.processNames)
        s.processNames = [] { return RunningProcessNames(); };
    if (!s.runProgram) {
        s.runProgram = [](const QString& program, const QStringList& arguments,
                          const std::function<void()>& whileWaiting) {
            return RunAndWait(program, arguments, QString(), whileWaiting);
        };
    }
    if (!s.commandFile)
        s.commandFile = &CommandFileResource;
    return s;
}

} // namespace tavelor
