// tavelor-button-gallery OUT.png: renders the windows' buttons (pin, bookmark,
// bracket) in each of their states into one PNG, for reviewers.

#include "button/widgets/ButtonGallery.h"
#include "platform/widgets/AppSetup.h"

#include <QApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavelor-button-gallery OUT.png\n");
        return 2;
    }
    // Nothing is shown: draw offscreen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tavelor::PrepareApplication();
    QApplication app(argc, argv);
    tavelor::SetUpApplication();
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!tavelor::RenderButtonGallery().save(out, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
