#include "platform/widgets/AppSetup.h"

#include "platform/widgets/HtmlPane.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <unistd.h>

namespace tavelor {

void PrepareApplication() {
    // The web engine prints its set-up (graphics, flags) as it starts: only
    // for whoever gave it flags on purpose.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\n"
                                                        "qt.webenginecontext.debug=false"));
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
