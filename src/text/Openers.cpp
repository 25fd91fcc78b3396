#include "text/Openers.h"

// The openers drive windows through the protocol of WindowProtocol.h. Until
// the windows they open exist, they do nothing.

namespace tavelor {

void OpenDic(const QString&, const QString&) {}
void OpenGosyo(const QString&, int, int, int, int, const QString&) {}
void OpenSiryo(const QString&, int, int, int, int, const QString&) {}
void OpenHoke(const QString&, int, const QString&) {}
void OpenGosyoSiryo(const QString&, int, const QString&) {}
void OpenNenpyo(const QString&, int, const QString&) {}
void OpenNenpyoS(const QString&, int, const QString&) {}
void ShowSirMokuji(const QString&, int) {}
void ShowParent(const QString&) {}

} // namespace tavelor
