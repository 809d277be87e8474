// The texture space dialog on the surface dialog's current surface: its numbers in the language's
// form at full precision, so that OK stores the fields the user did not touch unchanged (in
// German too, with its decimal comma and digit groups), and the number filter putting the last
// good text back into the field being typed in.
#include <gtest/gtest.h>

#include <string>

#include "kernel/basic/decimal.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/texturespace.h"
#include "tests/ui/popup/surfacedialog_fixture.h"

namespace {

class TextureSpaceTest : public SurfaceDialogTest {
protected:
    void SetUp() override
    {
        SurfaceDialogTest::SetUp();
        obj_ = Place(klass_, 0, 0);
        Select(obj_);
        ShowSurfaceDialog();
        ZrSelectDropDownListBoxStr2(S("SurfaceChoiceDropDown"), "BowlColor");
        ASSERT_NE(Space(), nullptr);
    }
    void TearDown() override
    {
        FreeDecimalCache();
        SurfaceDialogTest::TearDown();
    }

    static TextureSpace* Space()
    {
        SurfaceRecord* s = GetCurrentSurface();
        return s ? s->textureSpace : nullptr;
    }
    static ZrWidget T(const char* name) { return W("SurfaceTextureSpace", name); }
    // Opened as the surface dialog opens it; "use" says what came back at the last return.
    void Open()
    {
        use_ = -1;
        PopupCallArgs* args = NewPopupCallArgs(this);
        PutPopupArgBool(args, "use", 0);
        PutPopupCaller("ZR", "SurfaceTextureSpace", &Returned, args);
        OpenTextureSpaceDialog();
        ASSERT_TRUE(Visible("SurfaceTextureSpace"));
    }
    static void Returned(void* self, PopupCallArgs* args)
    {
        if (auto* use = static_cast<const int32_t*>(GetPopupArg(args, "use")))
            static_cast<TextureSpaceTest*>(self)->use_ = *use;
    }
    void German()
    {
        WriteBytes(dir() / "decimal.res", "',' \".\"\n");
        ASSERT_EQ(LoadDecimalSettingsAs((dir() / "decimal.res").string().c_str(), "german"), 1);
    }
    // The field's edit control.
    static HWND EditOf(ZrWidget field)
    {
        for (HWND w = GetWindow(reinterpret_cast<HWND>(field), GW_CHILD); w;
             w = GetWindow(w, GW_HWNDNEXT)) {
            char name[32] = "";
            GetClassNameA(w, name, sizeof name);
            if (lstrcmpiA(name, "Edit") == 0) return w;
        }
        return nullptr;
    }
    // The field's text replaced as by the user's edit: the edit handler hears of it.
    static void Edit(const char* name, const char* text)
    {
        ZrSetTextFieldInput(T(name), text);
        TextFieldInfo* info = ZrGetTextFieldInfo(T(name));
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->changeCB, nullptr);
        info->changeCB(T(name), text);
    }
    // A character typed into the field, whose edit control sends its change on at once.
    static void Type(ZrWidget field, char c)
    {
        SendMessageA(EditOf(field), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
    }

    Snapper* obj_ = nullptr;
    int32_t use_ = -1;
};

// The language's form with as many decimals as reading back needs, never fewer than two.
TEST_F(TextureSpaceTest, NumbersInTheLanguagesForm)
{
    const struct {
        double value;
        bool single;
        const char* english;
        const char* german;
    } cases[] = {
        {1, false, "1.00", "1,00"},
        {0.004, false, "0.004", "0,004"},
        {1234.5, false, "1,234.50", "1.234,50"},
        {-0.125, false, "-0.125", "-0,125"},
        {0.1f, true, "0.10", "0,10"},
        {1.0 / 3, false, "0.3333333333333333", "0,3333333333333333"},
    };
    WriteBytes(dir() / "english.res", "'.' \",\"\n");
    ASSERT_EQ(LoadDecimalSettingsAs((dir() / "english.res").string().c_str(), "english"), 1);
    for (const auto& c : cases)
        EXPECT_EQ(TextureSpaceNumberText(c.value, c.single), c.english) << c.value;
    German();
    for (const auto& c : cases) {
        const std::string text = TextureSpaceNumberText(c.value, c.single);
        EXPECT_EQ(text, c.german) << c.value;
        double back = 0;
        ASSERT_TRUE(ParseDecimal(text.c_str(), &back, 1)) << text;
        if (c.single)
            EXPECT_EQ(static_cast<float>(back), static_cast<float>(c.value)) << text;
        else
            EXPECT_EQ(back, c.value) << text;
    }
}

// In German the fields show decimal commas; OK without a change stores every field as it was,
// a scale of 0.004 included, and a value typed with a comma is taken.
TEST_F(TextureSpaceTest, GermanFieldsStoreWhatTheyShow)
{
    German();
    TextureSpace* t = Space();
    SetTextureSpaceKind(t, "cylindrical");
    t->ownMapping = 1;
    t->cylScaleAround = 0.004;
    t->cylScaleAlong = 1234.5;
    t->cylAxis = {0.1f, 0.25f, -1};
    Open();
    EXPECT_EQ(Field(T("CyScaleAround")), "0,004");
    EXPECT_EQ(Field(T("CyScaleAlong")), "1.234,50");
    EXPECT_EQ(Field(T("CyAxisDir0")), "0,10");
    EXPECT_EQ(Field(T("CyAxisDir2")), "-1,00");
    EXPECT_EQ(Field(T("ArScale")), "1,00");
    Press(T("OkButton"));
    EXPECT_FALSE(Visible("SurfaceTextureSpace"));
    EXPECT_EQ(use_, 0);
    EXPECT_EQ(t->cylScaleAround, 0.004);
    EXPECT_EQ(t->cylScaleAlong, 1234.5);
    EXPECT_EQ(t->cylAxis.x, 0.1f);
    EXPECT_EQ(t->cylAxis.y, 0.25f);
    EXPECT_STREQ(t->kindName, "cylindrical");

    Open();
    Edit("CyScaleAround", "0,0025");
    Edit("UScale", "2.500,5");
    Press(T("ApplyButton"));
    EXPECT_TRUE(Visible("SurfaceTextureSpace"));
    EXPECT_EQ(t->cylScaleAround, 0.0025);
    EXPECT_EQ(t->uScale, 2500.5);
    Press(T("CancelButton"));
    EXPECT_EQ(use_, 0);
}

// A letter typed behind the digits 12 brings the field being typed in back to 12, selected; a
// field elsewhere keeps its text.
TEST_F(TextureSpaceTest, TheFilterPutsTheLastGoodTextBackIntoTheFocusedField)
{
    Space()->ownMapping = 1;  // the fields can be typed in
    Open();
    ZrWidget typed = T("AutoScale"), other = T("ArScale");
    ASSERT_NE(EditOf(typed), nullptr);
    HWND popup = reinterpret_cast<HWND>(W("SurfaceTextureSpace", "Window"));
    SetForegroundWindow(popup);
    SetActiveWindow(popup);
    SetFocus(EditOf(typed));
    ASSERT_EQ(GetFocus(), EditOf(typed));
    ZrSetTextFieldInput(typed, "");
    for (char c : std::string("12")) Type(typed, c);
    EXPECT_EQ(Field(typed), "12");
    Type(typed, 'x');
    EXPECT_EQ(Field(typed), "12");
    EXPECT_EQ(Field(other), "1.00");
    EXPECT_TRUE(Enabled(T("ApplyButton")));
    // Typed over again, the selected text goes: the field was selected whole.
    Type(typed, '7');
    EXPECT_EQ(Field(typed), "7");
    Press(T("OkButton"));
    EXPECT_EQ(Space()->autoAxisScale, 7);
}

}  // namespace
