// The program: prepares the application and opens its first window.

#include "platform/widgets/AppSetup.h"
#include "store/widgets/Startup.h"
#include "text/widgets/NoticeWindows.h"
#include "viewer/widgets/RegisterViewers.h"

#include <QApplication>
#include <QWidget>
#include <memory>

int main(int argc, char* argv[]) {
    tavelor::PrepareApplication();
    QApplication app(argc, argv);
    tavelor::SetUpApplication();
    tavelor::InstallNotices();
    tavelor::RegisterViewerWindows();
    std::unique_ptr<QWidget> first(tavelor::OpenFirstWindow());
    return app.exec();
}
