#pragma once
// The windows behind Confirm and NotFound (text/Notices.h).

namespace tavelor {

// Makes Confirm show Form10 and NotFound show Form11. The program calls it
// once at start.
void InstallNotices();

} // namespace tavelor
