#include "store/StartupServices.h"

#include <QFile>

static void InitStoreResources() {
    Q_INIT_RESOURCE(store);
}

namespace tavelor {

QByteArray CommandFileResource(int kiriVersion) {
    InitStoreResources();
    QFile file(kiriVersion == 9 ? QStringLiteral(":/store/K3CMD")
                                : QStringLiteral(":/store/K3CMX"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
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
