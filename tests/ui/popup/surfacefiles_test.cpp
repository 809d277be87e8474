// The surfaces' files in their dialogs: a texture image listed by the external files dialog with
// its kilobytes, whose "..." opens the colour dialog on the surface that uses it; and the files
// the texture browser offers.
#include <gtest/gtest.h>

#include <string>

#include "kernel/basic/cstr.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/externalfiles.h"
#include "kernel/ui/popup/browsetexture.h"
#include "kernel/ui/popup/controlpanel/tab3d.h"
#include "kernel/ui/popup/externalfiles.h"
#include "tests/ui/popup/surfacedialog_fixture.h"

namespace {

// The dialogs joined to the kernel as the program joins them, and parted again.
class SurfaceFilesTest : public SurfaceDialogTest {
protected:
    void SetUp() override
    {
        SurfaceDialogTest::SetUp();
        hooks_ = GetExternalFilesHooks();
        RegisterSurfaceDialogs();
    }
    void TearDown() override
    {
        SetSurfaceDialogHooks({});
        SetSurfaceSelectRGBOpener(nullptr);
        SetExternalFilesHooks(hooks_);
        SurfaceDialogTest::TearDown();
    }

private:
    ExternalFilesHooks hooks_ {};
};

// The class's select method: the object becomes the drawing's selection.
void SelectInDrawing(Snapper* obj, PointValue) { SetWindowSelectObj(GetCurWindow(), obj, nullptr); }

TEST_F(SurfaceFilesTest, TexturesAreListedAndOpenTheirSurface)
{
    ClassSlots(klass_)[kBasicSelect] = reinterpret_cast<SnapperMethod>(&SelectInDrawing);
    Snapper* obj = Place(klass_, 0, 0);
    WriteBytes(dir() / "oak.jpg", std::string(3 * 1024 + 1, 'j'));
    SurfaceRecord* rim = GetSurface(GetOwnSurfaces(obj), "Rim");
    ASSERT_NE(rim, nullptr);
    rim->type = kSurfaceTexture;
    SetSurfaceTexture(rim, NewSurfaceMaterialName((dir() / "oak.jpg").string().c_str()));

    OpenExternalFiles();
    ASSERT_TRUE(Visible("ExternalFiles"));
    CExternalFileList& list = GetExternalFileList();
    ASSERT_EQ(list.Count(), 1);
    CExternalFile* file = list.GetAt(1);
    ASSERT_NE(file, nullptr);
    CStr name;
    file->GetName(name);
    EXPECT_STREQ(static_cast<const char*>(name), "oak.jpg");
    char size[64];
    ExternalFileSizeText(file, size, sizeof size);
    EXPECT_STREQ(size, "4 KB");  // kilobytes rounded up
    EXPECT_EQ(list.GetAt(2), nullptr);

    // "...": the colour dialog on the rim, the object selected.
    file->EditExternalFile();
    EXPECT_EQ(GetSelectObj(), obj);
    ASSERT_TRUE(Visible("Surface"));
    ASSERT_NE(GetCurrentSurface(), nullptr);
    EXPECT_STREQ(GetCurrentSurface()->name, "Rim");
    EXPECT_EQ(GetCurrentSurface()->type, kSurfaceTexture);

    // The texture taken away: the list follows the registry.
    ReleaseSurfaceTexture(GetSurface(GetOwnSurfaces(obj), "Rim"));
    EXPECT_EQ(GetExternalFileList().Count(), 0);
}

TEST_F(SurfaceFilesTest, TheBrowserOffersPicturesOnly)
{
    const struct {
        const char* name;
        int32_t offered;
    } cases[] = {{"a.JPG", 1}, {"b.jpeg", 1}, {"c.lwi", 1}, {"d.Bmp", 1}, {"e.dib", 1},
                 {"f.tga", 1}, {"g.tif", 1},  {"h.txt", 0}, {"jpg", 0},   {"i.png", 0}};
    for (const auto& c : cases) {
        WriteBytes(dir() / c.name, "x");
        EXPECT_EQ(IsBrowsableTexture((dir() / c.name).string().c_str()), c.offered) << c.name;
    }
    std::filesystem::create_directories(dir() / "folder.jpg");
    EXPECT_EQ(IsBrowsableTexture((dir() / "folder.jpg").string().c_str()), 0);
    EXPECT_EQ(IsBrowsableTexture((dir() / "missing.jpg").string().c_str()), 0);
    EXPECT_EQ(IsBrowsableTexture(nullptr), 0);
}

}  // namespace
