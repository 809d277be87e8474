// A headless drawing for the drawing-file tests: the object model's harness plus a drawing that
// is a plain list of objects (oldest first) with a work area, registered in the drawing slots;
// the messages of the file commands are recorded instead of shown. Test property symbols of
// every type are registered under "ModelTest". Everything is released when the test ends.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/basic/seq.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/io.h"
#include "kernel/core/ref.h"
#include "tests/support/model_fixture.h"

namespace drawing_test {

// The hook functions below are free functions with no data of their own, so the drawing's state is
// shared at namespace scope. It outlives a single test, which is why SetUp resets each piece of
// it.
inline std::vector<Snapper*>& Objects()
{
    static std::vector<Snapper*> objects;
    return objects;
}
inline PointValue gOrigin {0, 0};
inline double gScale = 50;
// Pairs of message key and text, in the order they were recorded. The status below keeps just the
// latest text.
inline std::vector<std::pair<std::string, std::string>> gMessages;
inline std::string gStatus;

// Takes the object off the list without deleting it; an object that is not listed changes nothing.
inline void Forget(Snapper* obj)
{
    auto& list = Objects();
    list.erase(std::remove(list.begin(), list.end(), obj), list.end());
}

inline void ForEach(void (*visit)(Snapper*, void*), void* data)
{
    // A copy is walked because a visit may insert or forget objects, which would invalidate
    // iterators into the live list. Objects added during the walk are not visited.
    std::vector<Snapper*> copy = Objects();
    for (Snapper* obj : copy) visit(obj, data);
}

inline void Insert(Snapper* obj, PointValue p, double rot)
{
    SetObjPos(obj, p.x, p.y);
    SetObjRot(obj, rot);
    // There is no check for duplicates: an object inserted twice is listed twice, until Forget
    // removes both entries at once.
    Objects().push_back(obj);
}

inline int32_t GetWorkArea(PointValue* origin, double* scale)
{
    *origin = gOrigin;
    *scale = gScale;
    return 1;
}

inline void SetWorkArea(PointValue origin, double scale)
{
    gOrigin = origin;
    gScale = scale;
}

inline void Pool(Snapper* obj, int32_t)
{
    // Taken off the list before it is deleted, so that the list never holds a pointer to a freed
    // object.
    Forget(obj);
    // IsAlive comes first, as klass may be read only from an object that still exists.
    if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
}

inline void Clear()
{
    // The list is emptied before the first deletion, so a call back into these functions meanwhile
    // sees an empty drawing. Each object is tested at its turn, since an earlier deletion may have
    // ended it.
    std::vector<Snapper*> copy = Objects();
    Objects().clear();
    for (Snapper* obj : copy)
        if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
}

inline void Record(const char* key, const char* text, int32_t)
{
    gMessages.emplace_back(key, text ? text : "");
}

inline void Status(const char* text) { gStatus = text ? text : ""; }

// A STRUCTPTR value: a malloc'ed 32-bit number.
inline void SaveBox(PropertyHolder*, intptr_t value)
{
    // A null box is written as 0, so it loads back as an allocated box that holds 0, not as null.
    BinPutInt(value ? *reinterpret_cast<int32_t*>(value) : 0);
}
inline void LoadBox(PropertyHolder*, intptr_t* cell)
{
    // Allocated with malloc because FreeBox releases it with free. The cell's former content is
    // overwritten, not released.
    auto* box = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
    *box = BinGetInt();
    *cell = reinterpret_cast<intptr_t>(box);
}
inline void FreeBox(PropertyHolder*, intptr_t value) { std::free(reinterpret_cast<void*>(value)); }

// A CLASSPROP value holding a number and a text.
class Counter final : public ClassPropValue {
public:
    int32_t number = 0;
    std::string text;
    // Requires an object made with new, as NewCounter and Clone do.
    void Delete(int32_t) override { delete this; }
    void Load(PropertyHolder*, int32_t) override
    {
        // Reads in the order Save writes, the number and then the text; changing one means
        // changing the other.
        number = BinGetInt();
        char buffer[100];
        // When no string is read, the text keeps its former value.
        if (BinGetStrInto(buffer, sizeof buffer)) text = buffer;
    }
    void Save(PropertyHolder*, int32_t) override
    {
        BinPutInt(number);
        BinPutStr(text.c_str());
    }
    ClassPropValue* Clone(PropertyHolder*) override { return new Counter(*this); }
};
inline intptr_t NewCounter() { return reinterpret_cast<intptr_t>(new Counter); }

// A custom colour record of the drawing UI, reduced to its name and colour word.
struct CustCol : PropertyHolder {
    // Owned by the record: duplicated in MakeCustCol and freed in FreeCustCol.
    char* name;
    uint32_t colour;
};
inline PropertyHolder* MakeCustCol(const char* name, uint32_t colour)
{
    auto* record = new CustCol {};
    record->name = strdup(name);
    record->colour = colour;
    return record;
}
inline const char* CustColName(const PropertyHolder* r)
{
    return static_cast<const CustCol*>(r)->name;
}
inline uint32_t CustColColour(const PropertyHolder* r)
{
    return static_cast<const CustCol*>(r)->colour;
}
inline void FreeCustCol(intptr_t value)
{
    auto* record = reinterpret_cast<CustCol*>(value);
    // The properties go first, while the record that holds them still exists.
    FreeProps(record);
    std::free(record->name);
    delete record;
}
inline intptr_t CopyCustCol(PropertyHolder*, intptr_t value)
{
    auto* from = reinterpret_cast<CustCol*>(value);
    // MakeCustCol duplicates the name, so original and copy can be freed independently. The
    // record's own properties are then copied separately.
    auto* record = static_cast<CustCol*>(MakeCustCol(from->name, from->colour));
    CopyProps(record, from);
    return reinterpret_cast<intptr_t>(record);
}

}  // namespace drawing_test

namespace tp {
// One symbol for each row of the table in SetUp. The namespace keeps short names such as CustCol
// apart from the types of drawing_test.
inline property Bool, Byte, Int, Real, Str, Point, Ptr, Obj, StrSeq, Rect, Enum, Seq, ObjSet,
    CustCol, Rgb, Struct, Curve, Graph, FSeq, Class, NoSave;
}  // namespace tp

class DrawingTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        using namespace drawing_test;
        Clear();
        gOrigin = {0, 0};
        gScale = 50;
        gMessages.clear();
        gStatus.clear();
        // Value-initialised, so a hook that is not assigned below is empty rather than
        // indeterminate.
        DrawingHooks hooks {};
        hooks.forEachObject = ForEach;
        hooks.insertInView = Insert;
        hooks.removeFromViews = Forget;
        hooks.getWorkArea = GetWorkArea;
        hooks.setWorkArea = SetWorkArea;
        hooks.putInDeadpool = Pool;
        hooks.newDrawing = Clear;
        hooks.putStatusText = Status;
        SetDrawingHooks(hooks);
        SetFileMessageSink(Record);
        SetCustColHooks({MakeCustCol, CustColName, CustColColour});
        // Set for the whole property kind, whereas the box and counter methods further down belong
        // to single symbols.
        PutPropKindMethods(PROP_CUSTCOL, FreeCustCol, CopyCustCol);
        static const PropSymbolEntry entries[] = {
            {&tp::Bool, "TBool", PROP_BOOL},
            {&tp::Byte, "TByte", PROP_BYTE},
            {&tp::Int, "TInt", PROP_INT},
            {&tp::Real, "TReal", PROP_REAL},
            {&tp::Str, "TStr", PROP_STR},
            {&tp::Point, "TPoint", PROP_POINT},
            {&tp::Ptr, "TPtr", PROP_PTR},
            {&tp::Obj, "TObj", PROP_SNAPPER},
            {&tp::StrSeq, "TStrSeq", PROP_STRSEQ},
            {&tp::Rect, "TRect", PROP_RECT},
            {&tp::Enum, "TEnum", PROP_ENUM},
            {&tp::Seq, "TSeq", PROP_SEQ},
            {&tp::ObjSet, "TObjSet", PROP_SNAPPERSET},
            {&tp::CustCol, "TCustCol", PROP_CUSTCOL},
            {&tp::Rgb, "TRgb", PROP_RGB},
            {&tp::Struct, "TStruct", PROP_STRUCTPTR},
            {&tp::Curve, "TCurve", PROP_CURVE},
            {&tp::Graph, "TGraph", PROP_GRAPH},
            {&tp::FSeq, "TFSeq", PROP_FSEQ},
            {&tp::Class, "TClass", PROP_CLASSPROP},
            {&tp::NoSave, "TNoSave", PROP_INT},
        };
        // The count is computed from the table, so a new row needs no other change here.
        RegisterPropSymbols(entries, sizeof entries / sizeof entries[0], kPkg);
        PutPropSaveMethod(&tp::Struct, SaveBox);
        PutPropLoadMethod(&tp::Struct, LoadBox);
        PutPropFreeMethod(&tp::Struct, FreeBox);
        PutPropNewMethod(&tp::Class, NewCounter);
        // Registered as PROP_INT like TInt; this mark is what sets the two apart.
        PutPropNoSave(&tp::NoSave);
        InitRefTabs();
    }

    void TearDown() override
    {
        // Objects are deleted while the hooks and the base fixture are still in place; the base is
        // torn down last.
        drawing_test::Clear();
        FreeAllRefTabs();
        FreeLoadTables();
        FreeSavedSymbols();
        FreeGroupSaveRecords();
        ResetDrawingHooks();
        SetFileMessageSink(nullptr);
        SetCustColHooks({});
        ModelTest::TearDown();
    }

    // An object placed in the drawing.
    Snapper* Place(SnapperClass* klass, double x, double y, double rot = 0)
    {
        Snapper* obj = Make(klass, x, y, rot);
        // Listed directly, not through the Insert hook, because Make has already been given the
        // position and rotation.
        drawing_test::Objects().push_back(obj);
        return obj;
    }

    // The live list, not a copy: changes made through the reference change the drawing.
    static std::vector<Snapper*>& Drawing() { return drawing_test::Objects(); }
    static void ClearDrawing() { drawing_test::Clear(); }
    static const std::vector<std::pair<std::string, std::string>>& Messages()
    {
        return drawing_test::gMessages;
    }
    static void ClearMessages() { drawing_test::gMessages.clear(); }
};
