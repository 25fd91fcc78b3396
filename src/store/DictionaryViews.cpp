#include "store/DictionaryViews.h"

namespace tavelor {

// Not built yet: the dictionary views are restored by the dictionary part,
// which fills this in. Until then the views stay empty after loading.
void ConvDic2() {}

} // namespace tavelor
