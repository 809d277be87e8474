// The quotation printout.
#include "std/common/print/quotation.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/pkg/pkg.h"
#include "std/common/calc/list.h"
#include "std/common/popup/quotation.h"
#include "std/common/print/drawpage.h"
#include "std/common/print/listdata.h"
#include "std/common/stdsyms.h"

namespace {

constexpr double kDefaultLogoScale = 0.3;
// A term's text holds at most this many characters, as a body of lines does.
constexpr size_t kMaxBody = 4095;
// The total price has at most 19 characters.
constexpr size_t kMaxTotal = 19;

std::string Rs(const char* key)
{
    const char* text = GetRs("StdCommon", key);
    return text ? text : key;
}

std::string Block(const char* command, const std::string& body, const std::string& label)
{
    const std::string line =
        PssStringOperand(body) + " " + PssStringOperand(label) + " " + command + "\n";
    return "begin-list-paragraph\n" + line + "end-list-paragraph\n" + line;
}

std::string LinesBlock(const char* command, const std::vector<std::string>& lines,
                       const std::string& label)
{
    return lines.empty() ? "" : Block(command, JoinQuotationLines(lines), label);
}

// The free texts print when they hold more than one character: one empty line is nothing, two
// are a gap the user wanted.
std::string MessageBlock(const std::vector<std::string>& lines, const std::string& label)
{
    const std::string body = JoinQuotationLines(lines);
    return body.size() > 1 ? Block("print-message-text", body, label) : "";
}

std::string TermBlock(const std::string& text, const char* labelKey)
{
    return text.empty() ? "" : Block("print-term-body", text.substr(0, kMaxBody), Rs(labelKey));
}

const char* Text(PkgObject* pkg, property* symbol)
{
    const char* text = pkg ? reinterpret_cast<const char*>(GetPropOrNil(pkg, symbol)) : nullptr;
    return text ? text : "";
}

}  // namespace

int32_t GetQuotationTabLength()
{
    size_t longest = 0;
    for (const char* key :
         {"DeliveryTermsLabel", "DeliveryTimeLabel", "PaymentTermsLabel", "ValidityTermsLabel"})
        longest = std::max(longest, Rs(key).size());
    return static_cast<int32_t>(longest * 3);
}

std::string WriteQuotationAddresses(const QuotationInfo& info)
{
    return LinesBlock("print-delivery-address", info.deliveryAddress, info.deliveryAddressLabel) +
           LinesBlock("print-custom-address", info.customerAddress, info.customerAddressLabel) +
           MessageBlock(info.introText, info.introLabel);
}

std::string WriteQuotationTerms(const QuotationInfo& info, int32_t totalPrice, double finalPrice)
{
    std::string out = TermBlock(info.deliveryTime, "DeliveryTimeLabel") +
                      TermBlock(info.deliveryTerms, "DeliveryTermsLabel") +
                      TermBlock(info.paymentTerms, "PaymentTermsLabel") +
                      TermBlock(info.validityTerms, "ValidityTermsLabel");
    if (totalPrice) {
        char price[64];
        std::snprintf(price, sizeof price, "%.2f", finalPrice);
        out += Block("print-term-body", std::string(price).substr(0, kMaxTotal), Rs("TotalPrice"));
    }
    return out;
}

std::string WriteQuotationMessages(const QuotationInfo& info)
{
    return MessageBlock(info.messageText, info.messageLabel) +
           MessageBlock(info.finishText, info.finishLabel);
}

std::string MakeQuotationData(const QuotationInfo* info, int32_t totalPrice, double finalPrice)
{
    if (!info) return "";
    return WriteQuotationAddresses(*info) + WriteQuotationTerms(*info, totalPrice, finalPrice) +
           WriteQuotationMessages(*info);
}

void PutQuotationValues(const char* userLogo, const QuotationInfo* info)
{
    // A logo on another computer prints only once the user agreed to read it.
    const std::string logo = userLogo && MayReadNamedFile(userLogo) ? userLogo : "";
    ZrPssPutStr("gIncludeLogo", logo.c_str());
    ZrPssPutFloat("gLogoScale", ListLogoScale(logo.c_str(), kDefaultLogoScale));
    ZrPssPutStr("gOstravendWWW", Rs("WWWOstravendAddress").c_str());
    const std::string maker = GetMakerLogoFile(logo.c_str());
    ZrPssPutStr("gIncludeLogoOstravend", maker.c_str());
    ZrPssPutFloat("gVelkLogoScale",
                  maker.empty() ? 0 : ListLogoScale(maker.c_str(), kDefaultLogoScale) / 2);
    ZrPssPutFloat("gTabLenght", GetQuotationTabLength());
    if (!info) return;
    ZrPssPutStr("gOfferTitle", info->title.c_str());
    ZrPssPutStr("gDate", PrintDateText().c_str());
    ZrPssPutStr("gQuotationNr", Rs("QuotationNrLabel").c_str());
    ZrPssPutStr("gQuotationNrText", info->number.c_str());
    // A named value is never parsed as print language, so it stays as typed.
    std::string customer;
    for (const std::string& line : info->customerInfo) customer += line + "\n";
    ZrPssPutStr("gQuotationCustomerInfo", customer.c_str());
    ZrPssPutStr("gQuotationCustomerInfoLabel", info->customerInfoLabel.c_str());
}

int32_t PrintQuotationInfo(PkgObject*, PixWindowRec* px)
{
    PkgObject* std = GetPkg("StdCommon");
    // Without a record the page of a new drawing's: its labels and title, nothing typed.
    QuotationInfo* fresh = GetQuotationInfo() ? nullptr : NewQuotationInfo();
    const QuotationInfo* info = fresh ? fresh : GetQuotationInfo();
    const int32_t totalPrice = std && GetPropOrNil(std, &StdCommonProp::totalPrice) ? 1 : 0;
    double finalPrice = 0;
    if (totalPrice) {
        // The total of the rows the material list prints, never of a list gathered earlier.
        GatherCalcList(0);
        TellCalcMissingComponents();
        finalPrice = GetCalcFinalPrice();
    }
    // The data first: without it the page would print its head alone.
    const std::string data = WriteListDataFile(MakeQuotationData(info, totalPrice, finalPrice));
    if (data.empty()) {
        if (fresh) DeleteQuotationInfo(fresh);
        ZrDoNoticeRs("StdCommon", nullptr, "QuotationFileNotWritten", kNoticeIconWarning, 1, "Ok",
                     "_nil", "_nil");
        return 0;
    }
    PutQuotationValues(Text(std, &StdCommonProp::printLogotypeFile), info);
    // A PDF page is begun and ended by its caller.
    const bool ownPage = px && !PdfIsOpen();
    if (ownPage) ZrPssBeginPage(px);
    char path[260];
    PssCompile(ExpandPathVars(path, "$ZR_HOME/std/res/common/pss/quotationInfo.pss"));
    PssCompile(data.c_str());
    RemoveFile(data.c_str());
    if (ownPage) ZrPssEndPage(px);
    if (fresh) DeleteQuotationInfo(fresh);
    return 1;
}
