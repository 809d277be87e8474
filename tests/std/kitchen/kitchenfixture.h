// The kitchen tests' fixture: the kitchen package with its classes over the 3D test's drawing,
// objects put into it reshaped; with the shipped component table, the article lines objects list
// ("component|note" with their quantities).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/custom/standon.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"
#include "std/kitchen/init.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace kitchentest {

constexpr const char* kKitchen = "StdCommonKitchen";

class KitchenTest : public t3dtest::Std3DTest {
protected:
    void SetUp() override
    {
        t3dtest::Std3DTest::SetUp();
        InitStdCommonKitchen();
        RegisterKitchenClasses();
    }
    void TearDown() override
    {
        SetSurfaceBelowHooks(SurfaceBelowHooks {});
        // The data bases a test loaded are its own: the next test starts without them.
        FreeAllDbs();
        FreeDbBinding();
        t3dtest::Std3DTest::TearDown();
    }
    Snapper* Put(const char* name, double x = 0, double y = 0, double rot = 0)
    {
        auto* klass = static_cast<SnapperClass*>(GetClass(kKitchen, name));
        EXPECT_NE(klass, nullptr) << name;
        if (!klass) return nullptr;
        Snapper* obj = Place(klass, x, y, rot, 2);
        ReshapeObj(obj);
        return obj;
    }
};

inline std::map<std::string, double> Parts(const std::vector<Snapper*>& objs)
{
    if (!GetItemClass("BasicItemClass")) InitBasicItemClass();
    ItemList* list = NewItemList(8);
    for (Snapper* obj : objs) ObjSlot<void (*)(Snapper*, ItemList*)>(obj, kStdGetParts)(obj, list);
    std::map<std::string, double> out;
    for (int bucket = 0; bucket <= list->items->mask; ++bucket)
        for (auto* e = static_cast<StrHashEntry*>(list->items->buckets[bucket]); e; e = e->next) {
            auto* item = reinterpret_cast<Item*>(e->value);
            const char* note =
                reinterpret_cast<const char*>(GetPropOrNil(item, &cCurPkgSym::itemNote));
            out[std::string(GetItemComponent(item)) + "|" + (note ? note : "")] +=
                GetItemQuantity(item);
        }
    DeleteItemList(list);
    return out;
}

class KitchenPartsTest : public KitchenTest {
protected:
    void SetUp() override
    {
        KitchenTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path base = scratch_.path() / "base";
        fs::create_directories(base / "home");
        ASSERT_TRUE(filetree::Copy(fs::path(ZR_SHIPPED_HOME "/std"), base / "home/std"));
        home_ = true;
        ASSERT_TRUE(files_test::UseHomeIn(base, t3dtest::kHomeProgram));
        LoadPkgDbsOnce("StdCommon");
    }
    void TearDown() override
    {
        KitchenTest::TearDown();
        // The home's App Paths entry goes with the test, once the home has named it.
        if (home_) files_test::LeaveHome();
    }
    bool home_ = false;
};

}  // namespace kitchentest
