// The article lookup of the series' cabinets and inserts.
#include "dravik/q5/cabinets/cabarticle.h"

#include "dravik/main/article.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"

namespace {

// The key buffer of the common routine.
constexpr int32_t kKeySize = 256;

const char* ColourName(const Snapper* obj, EnumSym symbol)
{
    return DravikKeyWord(
        DravikGetColorName(reinterpret_cast<const DravikColor*>(GetObjPropOrNil(obj, symbol))));
}

void List(Snapper* part, Snapper* owner, ItemList* list, const char* key)
{
    // A part without an owner is listed for itself. A call adds a quantity of one piece.
    DravikLookupItemArticle(owner ? owner : part, key, 1.0, list);
}

}  // namespace

void DravikQ5AddCabinetArticle(Snapper* part, Snapper* owner, ItemList* list,
                               const char* lookupName, const char*, int32_t kind)
{
    // A missing part or list ends the call before a property is read, while a missing owner is
    // allowed.
    if (!part || !list) return;
    char key[kKeySize];
    const char* frame = ColourName(part, &DravikProp::FrameColor);
    // The words follow "Q5 " with nothing put between them, so any gap in the key has to come from
    // the words themselves.
    if (kind == 4)
        DravikFormatArticleKey(key, sizeof key, "Q5 %s%s%s", DravikKeyWord(lookupName), frame,
                               ColourName(part, &DravikProp::DravikColor));
    else
        DravikFormatArticleKey(key, sizeof key, "Q5 %s%s", DravikKeyWord(lookupName), frame);
    List(part, owner, list, key);
}

// The key has the same make-up as kind 4 of DravikQ5AddCabinetArticle; what differs is the buffer,
// whose full size sizeof gives because key is an array here.
void DravikQ5AddCabinetArticle2(Snapper* part, Snapper* owner, ItemList* list,
                                const char* lookupName)
{
    if (!part || !list) return;
    char key[kDravikLookupKeySize];
    DravikFormatArticleKey(key, sizeof key, "Q5 %s%s%s", DravikKeyWord(lookupName),
                           ColourName(part, &DravikProp::FrameColor),
                           ColourName(part, &DravikProp::DravikColor));
    List(part, owner, list, key);
}
