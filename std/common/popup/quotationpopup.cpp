// The quotation dialog.
#include "std/common/popup/quotationpopup.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "std/common/popup/quotation.h"

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "QuotationPopup";
constexpr const char* kTexts = "StdCommonQuotationPopup";
constexpr int kFieldWidth = 200;
constexpr int kMultiLineHeight = 55;

// The one-line fields, in record order, with the default text Clear puts back.
struct TextField {
    const char* widget;
    std::string QuotationInfo::*text;
    const char* defaultKey;
};
const TextField kTextFields[] = {
    {"CustomerInfoTextTF", &QuotationInfo::customerInfoLabel, "CustomerInfoLabel"},
    {"CustomerAddressTextTF", &QuotationInfo::customerAddressLabel, "CustomerAddressLabel"},
    {"CustomerDeliveryAddressTextTF", &QuotationInfo::deliveryAddressLabel,
     "CustomerDerliveryAddressLabel"},
    {"DeliveryTermsTF", &QuotationInfo::deliveryTerms, nullptr},
    {"DeliveryTimeTF", &QuotationInfo::deliveryTime, nullptr},
    {"PaymentTermsTF", &QuotationInfo::paymentTerms, nullptr},
    {"ValidityTermsTF", &QuotationInfo::validityTerms, nullptr},
    {"IntroMessTextTF", &QuotationInfo::introLabel, "IntroMessLabel"},
    {"MessageTextTF", &QuotationInfo::messageLabel, "MessageLabel"},
    {"FinishingTextTF", &QuotationInfo::finishLabel, "FinishingTextLabel"},
    {"TitleTF", &QuotationInfo::title, "PSSTitleQuotation"},
    {"QuotationNrTF", &QuotationInfo::number, nullptr},
};

struct LinesField {
    const char* widget;
    std::vector<std::string> QuotationInfo::*lines;
};
const LinesField kLinesFields[] = {
    {"CustomerInfoMTF", &QuotationInfo::customerInfo},
    {"CustomerAddressMTF", &QuotationInfo::customerAddress},
    {"CustomerDeliveryAddressMTF", &QuotationInfo::deliveryAddress},
    {"IntroMessMTF", &QuotationInfo::introText},
    {"MessageTextMTF", &QuotationInfo::messageText},
    {"FinishMessMTF", &QuotationInfo::finishText},
};

// A label field above its multi-line field: the blocks of the customer and message containers.
struct Block {
    const char* label;
    const char* lines;
};
const Block kCustomerBlocks[] = {{"CustomerInfoTextTF", "CustomerInfoMTF"},
                                 {"CustomerAddressTextTF", "CustomerAddressMTF"},
                                 {"CustomerDeliveryAddressTextTF", "CustomerDeliveryAddressMTF"}};
const Block kMessageBlocks[] = {{"IntroMessTextTF", "IntroMessMTF"},
                                {"MessageTextTF", "MessageTextMTF"},
                                {"FinishingTextTF", "FinishMessMTF"}};
// The terms fields with the keys of their labels.
const Block kTerms[] = {{"TitleLabel", "TitleTF"},
                        {"QuotationNrLabel", "QuotationNrTF"},
                        {"DeliveryTimeLabel", "DeliveryTimeTF"},
                        {"DeliveryTermsLabel", "DeliveryTermsTF"},
                        {"PaymentTermsLabel", "PaymentTermsTF"},
                        {"ValidityTermsLabel", "ValidityTermsTF"}};

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

const char* Rs(const char* key)
{
    const char* text = GetRs(kPkg, key);
    return text ? text : key;
}

std::string Input(const char* name)
{
    const char* text = W(name) ? ZrTextFieldInput(W(name)) : nullptr;
    return text ? text : "";
}

std::vector<std::string> Lines(const char* name)
{
    std::vector<std::string> lines;
    strseq* seq = W(name) ? ZrGetMultiLineTextFieldStrSeq(W(name)) : nullptr;
    for (int i = 0; seq && i < CountSeq(seq); i++) {
        const char* line = GetStrSeq(seq, i);
        lines.push_back(line ? line : "");
    }
    if (seq) DeleteStrSeq(seq);
    return lines;
}

void SetLines(const char* name, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    char* crlf = ZrToCRLF(text.c_str());
    if (W(name)) ZrSetTextFieldInput(W(name), crlf ? crlf : "");
    std::free(crlf);
}

void OnQuotationPopupShow(ZrWidget) { FillQuotationPopup(); }

void Store()
{
    ApplyQuotationPopup();
    SaveQuotationPrefs();
}

int OnQuotationOk(ZrWidget)
{
    Store();
    ZrPopupHide(W("Window"));
    return 0;
}

int OnQuotationApply(ZrWidget)
{
    Store();
    return 0;
}

int OnQuotationClear(ZrWidget)
{
    ClearQuotationPopup();
    return 0;
}

int OnQuotationCancel(ZrWidget)
{
    ZrPopupHide(W("Window"));
    return 0;
}

// The blocks one below the other from the top of the container.
int BuildBlocks(ZrWidget box, const Block* blocks, int count, int labelLength)
{
    int y = 15;
    for (int i = 0; i < count; i++) {
        ZrWidget label = CreateTxtField(box, nullptr, nullptr, nullptr, 10, y, kFieldWidth,
                                        labelLength, "", 0, 0, nullptr, 1);
        Put(blocks[i].label, label);
        ZrWidget lines = CreateMultiLineTxtField(box, 0, 1, nullptr, nullptr, nullptr, 10,
                                                 ZrGetWidgetDown(label) + 6, kFieldWidth, 0,
                                                 kMultiLineHeight, "", 0, 0, nullptr);
        Put(blocks[i].lines, lines);
        y = ZrGetWidgetDown(lines) + 12;
    }
    ZrAutoSizeContainer(box, 5);
    return y;
}

void StackBlocks(const Block* blocks, int count)
{
    for (int i = 0; i < count; i++) {
        ZrWidget label = W(blocks[i].label), lines = W(blocks[i].lines);
        if (i > 0) ZrSetWidgetY(label, ZrGetWidgetDown(W(blocks[i - 1].lines)) + 12);
        ZrSetWidgetY(lines, ZrGetWidgetDown(label) + 6);
    }
}

void LayOutQuotationPopup()
{
    ZrWidget customer = W("QuotationCustomContainer"), terms = W("QuotationTermsContainer"),
             message = W("QuotationMessageContainer");
    const int w = ZrGetWidgetWidth(customer);
    const char* const buttons[] = {"ClearButton", "OKButton", "CancelButton", "ApplyButton"};
    int widest = 0;
    for (const char* name : buttons) widest = std::max(widest, ZrGetWidgetWidth(W(name)));
    for (const char* name : buttons) ZrSetWidgetWidth(W(name), widest);
    for (const Block& term : kTerms) ZrSetTextFieldWidth(W(term.lines), w - 20);
    for (const LinesField& field : kLinesFields) ZrSetTextFieldWidth(W(field.widget), w - 20);
    for (const Block& block : kCustomerBlocks)
        ZrSetTextFieldWidth(W(block.label), ZrGetWidgetWidth(W("CustomerInfoMTF")));
    for (const Block& block : kMessageBlocks)
        ZrSetTextFieldWidth(W(block.label), ZrGetWidgetWidth(W("IntroMessMTF")));
    ZrSetWidgetWidth(message, w);
    StackBlocks(kCustomerBlocks, 3);
    StackBlocks(kMessageBlocks, 3);
    int tallest = 0;
    for (ZrWidget box : {customer, terms, message}) {
        ZrAutoSizeContainer(box, 5);
        tallest = std::max(tallest, ZrGetWidgetHeight(box));
    }
    for (ZrWidget box : {customer, terms, message}) ZrSetWidgetHeight(box, tallest + 10);
    ZrSetWidgetWidth(terms, w);
    ZrSetWidgetPos(terms, ZrGetWidgetRight(customer) + 6, ZrGetWidgetY(customer));
    ZrSetWidgetPos(W("ClearButton"), ZrGetWidgetX(customer), ZrGetWidgetDown(customer) + 12);
    ZrSetWidgetPos(message, ZrGetWidgetRight(terms) + 6, ZrGetWidgetY(terms));
    ZrWidget apply = W("ApplyButton"), cancel = W("CancelButton"), ok = W("OKButton");
    ZrSetWidgetPos(apply, ZrGetWidgetRight(message) - ZrGetWidgetWidth(apply),
                   ZrGetWidgetDown(message) + 12);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), ZrGetWidgetY(apply));
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(apply));
}

void BuildQuotationPopup();

void ReloadQuotationPopup(double x, double y, float, float)
{
    BuildQuotationPopup();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

void BuildQuotationPopup()
{
    if (!GetRSPkgParent(kTexts)) PutRSPkg(kTexts, kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &ReloadQuotationPopup);
    ZrWidget window = CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &OnQuotationPopupShow,
                                  &ZrAllowPopupClose, 1, nullptr, nullptr, 100, 100,
                                  Rs("StdQuotationInformationLabel"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 0, 0, nullptr, 1, 0);
    Put("Control", control);
    ZrWidget customer =
        CreateContainer(control, nullptr, 10, 10, 100, 100, Rs("CustomAddressAndInfoLabel"));
    Put("QuotationCustomContainer", customer);
    BuildBlocks(customer, kCustomerBlocks, 3, 30);
    ZrWidget terms = CreateContainer(control, nullptr, ZrGetWidgetRight(customer) + 6,
                                     ZrGetWidgetY(customer), 100, 100, Rs("TermsLabel"));
    Put("QuotationTermsContainer", terms);
    int y = 15;
    for (const Block& term : kTerms) {
        ZrWidget field = CreateTxtField(terms, nullptr, nullptr, nullptr, 10, y, kFieldWidth, 10,
                                        Rs(term.label), 1, 0, nullptr, 1);
        Put(term.lines, field);
        y = ZrGetWidgetDown(field) + 6;
    }
    ZrAutoSizeContainer(terms, 5);
    ZrWidget message = CreateContainer(control, nullptr, ZrGetWidgetRight(terms) + 6,
                                       ZrGetWidgetY(terms), 100, 100, Rs("QuotationMessageLabel"));
    Put("QuotationMessageContainer", message);
    BuildBlocks(message, kMessageBlocks, 3, 50);
    struct ButtonDef {
        const char* name;
        const char* label;
        ZrButtonCB press;
        int isDefault, isCancel;
    } const buttons[] = {{"ClearButton", "Clear", &OnQuotationClear, 0, 0},
                         {"OKButton", "OkButtonLabel", &OnQuotationOk, 1, 0},
                         {"CancelButton", "Cancel", &OnQuotationCancel, 0, 1},
                         {"ApplyButton", "Apply", &OnQuotationApply, 0, 0}};
    for (const ButtonDef& b : buttons)
        Put(b.name,
            CreateButton(control, b.press, 0, 0, Rs(b.label), b.isDefault, b.isCancel, nullptr));
    LayOutQuotationPopup();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

void ShowQuotationPopup()
{
    if (!W("Window")) BuildQuotationPopup();
    ZrPopupShow(W("Window"));
}

void FillQuotationPopup()
{
    ClearQuotationPopup();
    const QuotationInfo* info = GetQuotationInfo();
    if (!info) return;
    for (const TextField& field : kTextFields)
        if (ZrWidget w = W(field.widget)) ZrSetTextFieldInput(w, (info->*field.text).c_str());
    for (const LinesField& field : kLinesFields) SetLines(field.widget, info->*field.lines);
}

void ClearQuotationPopup()
{
    for (const TextField& field : kTextFields)
        if (ZrWidget w = W(field.widget))
            ZrSetTextFieldInput(w, field.defaultKey ? Rs(field.defaultKey) : "");
    for (const LinesField& field : kLinesFields)
        if (ZrWidget w = W(field.widget)) ZrSetTextFieldInput(w, "");
}

void ApplyQuotationPopup()
{
    QuotationInfo info;
    for (const TextField& field : kTextFields) info.*field.text = Input(field.widget);
    for (const LinesField& field : kLinesFields) info.*field.lines = Lines(field.widget);
    PutQuotationInfo(&info);
    SetDrawingModified(1);
}
