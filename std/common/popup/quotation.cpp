// The quotation information record.
#include "std/common/popup/quotation.h"

#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/pkg/pkg.h"
#include "std/common/binstr.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"

namespace {

// A joined preference text holds at most this many characters: it ends at the last whole line
// that fits (a single longer line is cut). The drawing keeps the whole text.
constexpr size_t kMaxJoined = 4095;

std::string Rs(const char* key)
{
    const char* text = GetRs("StdCommon", key);
    return text ? text : key;
}

// The twelve fields kept as preferences, in the order they are written.
struct PrefField {
    const char* name;
    std::string QuotationInfo::*text;
    std::vector<std::string> QuotationInfo::*lines;
};
const PrefField kPrefFields[] = {
    {"CustomerInfoLabel", &QuotationInfo::customerInfoLabel, nullptr},
    {"CustomerAddressLabel", &QuotationInfo::customerAddressLabel, nullptr},
    {"DeliveryAddressLabel", &QuotationInfo::deliveryAddressLabel, nullptr},
    {"QuotDeliveryTerms", &QuotationInfo::deliveryTerms, nullptr},
    {"QuotPaymentTerms", &QuotationInfo::paymentTerms, nullptr},
    {"QuotIntroText", nullptr, &QuotationInfo::introText},
    {"QuotMessageText", nullptr, &QuotationInfo::messageText},
    {"QuotFinishText", nullptr, &QuotationInfo::finishText},
    {"QuotIntroTextLabel", &QuotationInfo::introLabel, nullptr},
    {"QuotMessageTextLabel", &QuotationInfo::messageLabel, nullptr},
    {"QuotFinishTextLabel", &QuotationInfo::finishLabel, nullptr},
    {"QuotTitle", &QuotationInfo::title, nullptr},
};

void CopyMethod(PropertyHolder*, intptr_t* cell)
{
    *cell = reinterpret_cast<intptr_t>(
        CopyQuotationInfo(reinterpret_cast<const QuotationInfo*>(*cell)));
}

void FreeMethod(PropertyHolder*, intptr_t value)
{
    DeleteQuotationInfo(reinterpret_cast<QuotationInfo*>(value));
}

void SaveMethod(PropertyHolder*, intptr_t value)
{
    BinSaveQuotationInfo(reinterpret_cast<const QuotationInfo*>(value));
}

void LoadMethod(PropertyHolder*, intptr_t* cell)
{
    QuotationInfo* info = nullptr;
    BinLoadQuotationInfo(&info);
    *cell = reinterpret_cast<intptr_t>(info);
}

}  // namespace

const QuotationInfo* GetQuotationInfo()
{
    PkgObject* pkg = GetPkg("StdCommon");
    return pkg ? reinterpret_cast<const QuotationInfo*>(
                     GetPropOrNil(pkg, &StdCommonProp::StdQuotationInfo))
               : nullptr;
}

void PutQuotationInfo(const QuotationInfo* info)
{
    PkgObject* pkg = GetPkg("StdCommon");
    if (!pkg) return;
    if (info)
        PutStructProp(pkg, &StdCommonProp::StdQuotationInfo, reinterpret_cast<intptr_t>(info));
    else
        RemovePropIfAny(pkg, &StdCommonProp::StdQuotationInfo);
}

std::string JoinQuotationLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (text.size() + line.size() + 1 > kMaxJoined) {
            if (text.empty()) text = line.substr(0, kMaxJoined - 1) + "\n";
            break;
        }
        text += line + "\n";
    }
    return text;
}

std::vector<std::string> SplitQuotationLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find('\n', from);
        if (end == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

QuotationInfo* NewQuotationInfo()
{
    auto* info = new QuotationInfo;
    info->customerInfoLabel = Rs("CustomerInfoLabel");
    info->customerAddressLabel = Rs("CustomerAddressLabel");
    info->deliveryAddressLabel = Rs("CustomerDerliveryAddressLabel");
    info->introLabel = Rs("IntroMessLabel");
    info->messageLabel = Rs("MessageLabel");
    info->finishLabel = Rs("FinishingTextLabel");
    info->title = Rs("PSSTitleQuotation");
    return info;
}

QuotationInfo* CopyQuotationInfo(const QuotationInfo* info)
{
    return info ? new QuotationInfo(*info) : nullptr;
}

void DeleteQuotationInfo(QuotationInfo* info) { delete info; }

void BinSaveQuotationInfo(const QuotationInfo* info)
{
    BinPutBool(info != nullptr);
    if (!info) return;
    for (const std::string* text :
         {&info->customerInfoLabel, &info->customerAddressLabel, &info->deliveryAddressLabel})
        BinPutStr(text->c_str());
    for (const auto* lines : {&info->customerInfo, &info->customerAddress, &info->deliveryAddress})
        StdPutStrList(*lines);
    for (const std::string* text :
         {&info->deliveryTerms, &info->deliveryTime, &info->paymentTerms, &info->validityTerms})
        BinPutStr(text->c_str());
    for (const auto* lines : {&info->introText, &info->messageText, &info->finishText})
        StdPutStrList(*lines);
    for (const std::string* text :
         {&info->introLabel, &info->messageLabel, &info->finishLabel, &info->title, &info->number})
        BinPutStr(text->c_str());
}

int32_t BinLoadQuotationInfo(QuotationInfo** result)
{
    *result = nullptr;
    const int errors = BinErrorCount();
    const int present = BinGetByte();
    if (BinErrorCount() != errors) return 0;
    if (present == 0) return 1;
    auto* info = new QuotationInfo;
    bool ok = true;
    for (std::string* text :
         {&info->customerInfoLabel, &info->customerAddressLabel, &info->deliveryAddressLabel})
        ok = ok && StdGetStr(text);
    for (auto* lines : {&info->customerInfo, &info->customerAddress, &info->deliveryAddress})
        ok = ok && StdGetStrList(lines);
    for (std::string* text :
         {&info->deliveryTerms, &info->deliveryTime, &info->paymentTerms, &info->validityTerms})
        ok = ok && StdGetStr(text);
    for (auto* lines : {&info->introText, &info->messageText, &info->finishText})
        ok = ok && StdGetStrList(lines);
    for (std::string* text :
         {&info->introLabel, &info->messageLabel, &info->finishLabel, &info->title, &info->number})
        ok = ok && StdGetStr(text);
    if (!ok || BinErrorCount() != errors) {
        delete info;
        return 0;
    }
    *result = info;
    return 1;
}

QuotationInfo* NewQuotationInfoFromPrefs()
{
    QuotationInfo* info = NewQuotationInfo();
    for (const PrefField& field : kPrefFields) {
        if (!HasPref("StdCommon", field.name)) continue;
        const char* text = GetPrefSTR("StdCommon", field.name);
        if (field.text)
            info->*field.text = text;
        else
            info->*field.lines = SplitQuotationLines(text);
    }
    return info;
}

int32_t SaveQuotationPrefs()
{
    QuotationInfo* own = GetQuotationInfo() ? nullptr : NewQuotationInfo();
    const QuotationInfo* info = own ? own : GetQuotationInfo();
    for (const PrefField& field : kPrefFields) {
        const std::string text =
            field.text ? info->*field.text : JoinQuotationLines(info->*field.lines);
        PutPrefSTR("StdCommon", field.name, text.c_str());
    }
    DeleteQuotationInfo(own);
    return SaveStdCommonPrefs();
}

void SaveQuotationInfoSection() { BinSaveQuotationInfo(GetQuotationInfo()); }

int32_t LoadQuotationInfoSection()
{
    QuotationInfo* info = nullptr;
    if (!BinLoadQuotationInfo(&info)) return 0;
    PutQuotationInfo(info);
    DeleteQuotationInfo(info);
    return 1;
}

void ResetQuotationInfo()
{
    QuotationInfo* info = NewQuotationInfoFromPrefs();
    PutQuotationInfo(info);
    DeleteQuotationInfo(info);
}

void RegisterQuotationInfoMethods()
{
    EnumSym symbol = &StdCommonProp::StdQuotationInfo;
    PutPropCopyMethod(symbol, &CopyMethod);
    PutPropFreeMethod(symbol, &FreeMethod);
    PutPropSaveMethod(symbol, &SaveMethod);
    PutPropLoadMethod(symbol, &LoadMethod);
}
