/*
 * Hands the window factory one lambda per window kind, each making a new window of the matching
 * form, so that main can register everything before StartProgram runs without building a window
 * here.
 */
#include "app/widgets/RegisterWindows.h"

#include "chronology/widgets/Form12.h"
#include "dictionary/widgets/Form6.h"
#include "documents/widgets/Form15.h"
#include "documents/widgets/Form16.h"
#include "main/widgets/Form9.h"
#include "records/widgets/Form5.h"
#include "sutra/widgets/Form7.h"
#include "sutra/widgets/Form8.h"
#include "text/WindowProtocol.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/Form4.h"

namespace tavelor {

void RegisterWindows() {
    WindowFactory& factory = WindowFactory::instance();
    // Each window deletes itself when it is unloaded.
    factory.setCreator(WindowKind::Form9, [] { return new Form9; });
    // The kind and the class are paired by hand. A kind given another form's class would still
    // compile and would open the wrong window, so change both halves of a pair together.
    factory.setCreator(WindowKind::Form2, [] { return new Form2; });
    factory.setCreator(WindowKind::Form4, [] { return new Form4; });
    factory.setCreator(WindowKind::Form5, [] { return new Form5; });
    factory.setCreator(WindowKind::Form6, [] { return new Form6; });
    factory.setCreator(WindowKind::Form12, [] { return new Form12; });
    factory.setCreator(WindowKind::Form7, [] { return new Form7; });
    factory.setCreator(WindowKind::Form8, [] { return new Form8; });
    factory.setCreator(WindowKind::Form16, [] { return new Form16; });
    factory.setCreator(WindowKind::Form15, [] { return new Form15; });
}

} // namespace tavelor
