/*
 * Prepares the process for Qt and its web engine in two stages. PrepareApplication works through
 * environment variables and attributes that are read when the application object or the engine
 * starts, so it must come first. SetUpApplication needs the living application: it ends by probing
 * OpenGL through a throwaway context and, for a software rasterizer, switches Qt Quick to its
 * software renderer.
 */
#include "platform/widgets/AppSetup.h"

#include "platform/widgets/HtmlPane.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>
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
        // Flags already given are kept and the switch is added once; trimming removes the leading
        // blank when there were none. The logging check above has to run before this, since the
        // variable is no longer empty afterwards.
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
    }
    // Qt requires this attribute to be set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void SetUpApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("TavelorViewer"));
    QCoreApplication::setApplicationName(QStringLiteral("TavelorViewer"));
    InstallFontSubstitutions();
    ChooseWebRenderer();
}

bool IsSoftwareRasterizer(const QString& renderer) {
    // Mesa's llvmpipe, softpipe and classic swrast, and SwiftShader.
    for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swiftshader"}) {
        // Matches a part of the name in any case, because renderer strings carry details:
        // "llvmpipe (256 bits)" counts.
        if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

namespace {

// The name of the OpenGL renderer, empty when no context can be made.
QString OpenGLRenderer() {
    QOpenGLContext context;
    if (!context.create())
        return QString();
    QOffscreenSurface surface;
    // The surface takes the format the context really got, so that the two are compatible in
    // makeCurrent.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return QString();
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // glGetString may return null, and its text belongs to the driver, so it is copied while the
    // context is still current.
    const QString renderer = name ? QString::fromLatin1(name) : QString();
    context.doneCurrent();
    return renderer;
}

} // namespace

void ChooseWebRenderer() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        QGuiApplication::platformName() == QLatin1String("minimal") ||
        !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ||
        !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        return;
    // An empty name, from a failed probe, matches no rasterizer and leaves Qt's default renderer
    // in place.
    if (IsSoftwareRasterizer(OpenGLRenderer()))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace tavelor
