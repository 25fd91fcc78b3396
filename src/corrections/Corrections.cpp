#include "corrections/Corrections.h"

namespace tavelor {

// Each correction keeps the data as exported until its lists are filled in.

void FixVovaz(const BuildFeedback&) {} // no writings corrections yet

void FixMok(const BuildFeedback&) {} // no records corrections yet

void SetDicBunrui(const BuildFeedback&) {} // no category list yet

void FixDic(const BuildFeedback&) {} // no dictionary corrections yet

void FixNen(const BuildFeedback&) {} // no chronology corrections yet

void SetNenKanren(const BuildFeedback&) {} // no ruler notes derived yet

} // namespace tavelor
