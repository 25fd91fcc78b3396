#pragma once
// The dictionary views kept inside the Dic table.

namespace tavelor {

// Restores DicList, DicYomi and DicListCount from the Dic table after its
// cache is loaded.
void ConvDic2();

} // namespace tavelor
