// An object's fingerprint kept under its change stamp: after each kind of change the kept number
// is the one a fresh reading gives, also where a value changed in place (a set or sequence grown,
// a named object's values) or where only the place or a connection changed; a store of the value
// it had and a mere reading leave the number as it was.
#include <functional>

#include "kernel/basic/seq.h"
#include "kernel/core/itemkeep.h"
#include "tests/support/drawing_fixture.h"

namespace {

using ItemsFingerprintTest = DrawingTest;

TEST_F(ItemsFingerprintTest, AKeptFingerprintIsAlwaysTheFreshOne)
{
    SnapperClass* shelf = MakeShelfClass();
    Snapper* plain = Place(shelf, 0, 0);
    Snapper* holding = Place(shelf, 2, 0);
    Snapper* room = Place(shelf, 5, 5);
    PutRealProp(plain, &tp::Real, 0.6);
    PutStrProp(plain, &tp::Str, "oak");
    PutObjProp(holding, &tp::Obj, room);
    PutStrProp(room, &tp::Str, "Kitchen");
    PutObjProp(holding, &tp::Seq, NewSeq(4));
    PutObjProp(holding, &tp::ObjSet, NewHash(4));
    auto* cells = reinterpret_cast<seq*>(GetProp(holding, &tp::Seq));
    auto* set = reinterpret_cast<HashSet*>(GetProp(holding, &tp::ObjSet));
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool plainChanges;
        bool holdingChanges;
    };
    const Case cases[] = {
        {"nothing", [] {}, false, false},
        {"read", [&] { GetRealPropOrZero(plain, &tp::Real); }, false, false},
        {"a number", [&] { PutRealProp(plain, &tp::Real, 0.8); }, true, false},
        {"the same number again", [&] { PutRealProp(plain, &tp::Real, 0.8); }, false, false},
        {"a text", [&] { PutStrProp(plain, &tp::Str, "birch"); }, true, false},
        {"moved", [&] { SetObjPos(plain, 0.5, 0); }, true, false},
        {"moved where no stamp sees it", [&] { plain->p.y = 0.25; }, true, false},
        {"a layer", [&] { PutObjLayer(plain, 3); }, true, false},
        {"connected", [&] { ConnectBoth(plain, holding, 0, &zg::dflt); }, true, true},
        {"disconnected", [&] { DisconnectPair(plain, holding); }, true, true},
        {"a sequence grown in place", [&] { AppendSeq(cells, 7); }, false, true},
        {"a set grown in place", [&] { PutHashSet(set, reinterpret_cast<intptr_t>(plain)); }, false,
         true},
        {"the named object's text", [&] { PutStrProp(room, &tp::Str, "Hall"); }, false, true},
        {"a property removed", [&] { RemoveProp(plain, &tp::Str); }, true, false},
    };
    KeptObjectPrint plainKept, holdingKept;
    auto kept = [](Snapper* obj, KeptObjectPrint* print) {
        return ObjectFingerprint(obj, nullptr, print, nullptr);
    };
    auto fresh = [](Snapper* obj) { return ObjectFingerprint(obj, nullptr, nullptr, nullptr); };
    uint64_t plainBefore = kept(plain, &plainKept), holdingBefore = kept(holding, &holdingKept);
    EXPECT_TRUE(plainKept.reusable);
    EXPECT_FALSE(holdingKept.reusable);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        const uint64_t plainNow = kept(plain, &plainKept);
        const uint64_t holdingNow = kept(holding, &holdingKept);
        EXPECT_EQ(plainNow, fresh(plain));
        EXPECT_EQ(holdingNow, fresh(holding));
        EXPECT_EQ(plainNow != plainBefore, c.plainChanges);
        EXPECT_EQ(holdingNow != holdingBefore, c.holdingChanges);
        plainBefore = plainNow;
        holdingBefore = holdingNow;
    }
}

}  // namespace
