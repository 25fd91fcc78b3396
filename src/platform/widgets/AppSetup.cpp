#include "platform/widgets/AppSetup.h"

#include "platform/widgets/HtmlPane.h"

#include <QApplication>
#include <QCoreApplication>
#include <unistd.h>

namespace tavelor {

void PrepareApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void SetUpApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("TavelorViewer"));
    QCoreApplication::setApplicationName(QStringLiteral("TavelorViewer"));
    InstallFontSubstitutions();
}

} // namespace tavelor
