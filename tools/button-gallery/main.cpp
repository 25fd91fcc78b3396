// tavelor-button-gallery OUT.png [--all]: renders the windows' buttons (pin,
// bookmark, bracket) in each of their states into one PNG, for reviewers;
// with --all, every style in every shape and state instead, and prints how
// long the sheet took to render.

#include "button/widgets/ButtonGallery.h"
#include "platform/widgets/AppSetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool all = argc == 3 && std::strcmp(argv[2], "--all") == 0;
    if (argc != 2 && !all) {
        std::fprintf(stderr, "usage: tavelor-button-gallery OUT.png [--all]\n");
        return 2;
    }
    // Nothing is shown: draw offscreen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tavelor::PrepareApplication();
    QApplication app(argc, argv);
    tavelor::SetUpApplication();
    const QString out = QString::fromLocal8Bit(argv[1]);
    QImage sheet;
    if (all) {
        QElapsedTimer timer;
        timer.start();
        sheet = tavelor::RenderButtonGalleryAll();
        std::printf("rendered in %lld ms\n", static_cast<long long>(timer.elapsed()));
    } else {
        sheet = tavelor::RenderButtonGallery();
    }
    if (!sheet.save(out, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
