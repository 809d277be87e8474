// The password popups built from their shipped scripts: a wrong password keeps the popup open, a
// right one answers; the change of password goes on to the new-password popup, whose fields start
// empty and hidden, and only two equal texts reach the store function.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/passwd.h"
#include "tests/ui/popup/popup_fixture.h"

namespace {

// Runs the password popups with a fixed check function and a store function that records what it
// gets. Ask registers a return function with the arguments from Args and opens the first popup;
// its OK or Cancel then calls that function, which writes to gOut. With AnsweredThenChain the same
// call goes on to the second popup when a change was asked for and allowed. The counts start at 0
// and passwordOk at -1, so an answer that was not given differs from a refusal.
struct Outcome {
    int returns = 0;
    int32_t passwordOk = -1;
    std::vector<std::string> stored;
};
Outcome gOut;

// An exact comparison, so an empty text fails it too.
int32_t IsSecret(const char* typed) { return std::string(typed) == "s3cret"; }
int32_t Store(const char* password)
{
    gOut.stored.push_back(password);
    return 1;
}

// Reads the flag that Args put in as 0; a 1 here can only have been set by the popup.
void Answered(void*, PopupCallArgs* args)
{
    gOut.returns++;
    gOut.passwordOk = *static_cast<int32_t*>(GetPopupArg(args, "password ok"));
}

// The chain as a caller uses it: the answer is recorded, then the change goes on.
void AnsweredThenChain(void* context, PopupCallArgs* args)
{
    Answered(context, args);
    ChainNewPasswd(context, args);
}

class PasswdTest : public PopupFixture {
protected:
    PasswdTest() : PopupFixture("passwd", {"UIPasswd", "UINewPasswd"}) { }
    void SetUp() override
    {
        PopupFixture::SetUp();
        gOut = Outcome();
    }

    // Describes one request. change asks for the second popup and is the only case in which a
    // store function is passed; setFirst says that no password exists yet. The functions travel as
    // untyped pointers, so their signatures must match what the popup casts them back to.
    static PopupCallArgs* Args(int32_t change, int32_t setFirst = 0)
    {
        PopupCallArgs* args = NewPopupCallArgs(nullptr);
        PutPopupArgStr(args, "description", "Administrator");
        PutPopupArg(args, "check password", reinterpret_cast<void*>(&IsSecret));
        PutPopupArgInt(args, "password ok", 0);
        PutPopupArgBool(args, "new password", change);
        PutPopupArg(args, "new password CB", change ? reinterpret_cast<void*>(&Store) : nullptr);
        PutPopupArgStr(args, "new description", "New administrator password");
        PutPopupArgBool(args, "set password first", setFirst);
        return args;
    }
    static void Ask(PopupReturnFn answer, PopupCallArgs* args)
    {
        PutPopupCaller("ZR", "UIPasswd", answer, args);
        OpenPasswdPopup();
    }
    static ZrWidget W(const char* popup, const char* name)
    {
        return ZrGetWidget("ZR", popup, name);
    }
    static std::string Text(ZrWidget field) { return ZrTextFieldInput(field); }
    // The style belongs to the edit control inside the field, not to the field's own window.
    static bool Hidden(ZrWidget field)
    {
        HWND edit = reinterpret_cast<HWND>(ZrGetTextFieldInfo(field)->edit);
        return (GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD) != 0;
    }
};

TEST_F(PasswdTest, WrongPasswordStaysOpenRightOneAnswers)
{
    Ask(&Answered, Args(0));
    ZrWidget field = W("UIPasswd", "PasswdTF");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(Hidden(field));
    EXPECT_EQ(Text(field), "");
    EXPECT_NE(GetReloadPopup("ZR", "UIPasswd", "Window"), nullptr);

    ZrSetTextFieldInput(field, "guess");
    EXPECT_EQ(PasswdOk(nullptr), 0);
    EXPECT_EQ(gOut.returns, 0);
    // The caller must survive a wrong password, or the right one typed next would have nobody to
    // answer.
    EXPECT_TRUE(IsPopupCalled("ZR", "UIPasswd"));
    EXPECT_EQ(Text(field), "") << "typed again from nothing";

    ZrSetTextFieldInput(field, "s3cret");
    EXPECT_EQ(PasswdOk(nullptr), 1);
    EXPECT_EQ(gOut.returns, 1);
    EXPECT_EQ(gOut.passwordOk, 1);
    EXPECT_EQ(Text(field), "");  // the typed password does not stay behind
    EXPECT_FALSE(IsPopupCalled("ZR", "UIPasswd"));
}

// The right password is in the field, but Cancel must not check it: the answer stays 0.
TEST_F(PasswdTest, CancelAnswersNotOk)
{
    Ask(&Answered, Args(0));
    ZrSetTextFieldInput(W("UIPasswd", "PasswdTF"), "s3cret");
    EXPECT_EQ(PasswdCancel(nullptr), 1);
    EXPECT_EQ(gOut.passwordOk, 0);
    EXPECT_TRUE(gOut.stored.empty());
}

TEST_F(PasswdTest, ChangeStoresOnlyTwoEqualTexts)
{
    Ask(&AnsweredThenChain, Args(1));
    ZrSetTextFieldInput(W("UIPasswd", "PasswdTF"), "s3cret");
    ASSERT_EQ(PasswdOk(nullptr), 1);
    ZrWidget first = W("UINewPasswd", "Passwd1TF");
    ZrWidget second = W("UINewPasswd", "Passwd2TF");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(W("UINewPasswd", "Window")));
    // Never filled in with the password, always hidden.
    EXPECT_EQ(Text(first), "");
    EXPECT_EQ(Text(second), "");
    EXPECT_TRUE(Hidden(first));
    EXPECT_TRUE(Hidden(second));

    ZrSetTextFieldInput(first, "alpha");
    // Differs from the first text only in the case of its last letter, so a comparison that
    // ignored case would store it.
    ZrSetTextFieldInput(second, "alphA");
    EXPECT_EQ(NewPasswdOk(nullptr), 0);
    EXPECT_TRUE(gOut.stored.empty());

    // Only the second field is typed again: a mismatch must leave the first text in place.
    ZrSetTextFieldInput(second, "alpha");
    EXPECT_EQ(NewPasswdOk(nullptr), 1);
    EXPECT_EQ(gOut.stored, std::vector<std::string> {"alpha"});
    EXPECT_EQ(Text(first), "");
    EXPECT_EQ(Text(second), "");
}

TEST_F(PasswdTest, CancelOrAWrongOldPasswordStoresNothing)
{
    Ask(&AnsweredThenChain, Args(1));
    ZrSetTextFieldInput(W("UIPasswd", "PasswdTF"), "wrong");
    EXPECT_EQ(PasswdOk(nullptr), 0);
    EXPECT_EQ(PasswdCancel(nullptr), 1);
    // The second popup is built only once it is needed, so after a wrong old password its window
    // does not exist at all.
    EXPECT_EQ(W("UINewPasswd", "Window"), nullptr);

    // A second request in the same test shows that the cancelled one left nothing behind that
    // blocks it.
    Ask(&AnsweredThenChain, Args(1));
    ZrSetTextFieldInput(W("UIPasswd", "PasswdTF"), "s3cret");
    ASSERT_EQ(PasswdOk(nullptr), 1);
    ZrSetTextFieldInput(W("UINewPasswd", "Passwd1TF"), "beta");
    ZrSetTextFieldInput(W("UINewPasswd", "Passwd2TF"), "beta");
    EXPECT_EQ(NewPasswdCancel(nullptr), 1);
    EXPECT_TRUE(gOut.stored.empty());
}

// With no password yet, OK closes the first popup whatever was typed. A plain ask is still
// answered with 0 and opens nothing further, while a change goes straight on to the new password.
TEST_F(PasswdTest, WithNoPasswordStoredAnAskFailsAndAChangeSetsTheFirst)
{
    Ask(&AnsweredThenChain, Args(0, 1));
    ZrSetTextFieldInput(W("UIPasswd", "PasswdTF"), "");
    EXPECT_EQ(PasswdOk(nullptr), 1);
    EXPECT_EQ(gOut.passwordOk, 0);
    EXPECT_EQ(W("UINewPasswd", "Window"), nullptr);

    Ask(&AnsweredThenChain, Args(1, 1));
    // The field is empty here, which the check function would refuse; the change goes on only
    // because of the set first flag.
    EXPECT_EQ(PasswdOk(nullptr), 1);
    ZrSetTextFieldInput(W("UINewPasswd", "Passwd1TF"), "first");
    ZrSetTextFieldInput(W("UINewPasswd", "Passwd2TF"), "first");
    EXPECT_EQ(NewPasswdOk(nullptr), 1);
    EXPECT_EQ(gOut.stored, std::vector<std::string> {"first"});
}

}  // namespace
