// The end of a property dialog built from its resource texts: the area list with its caption,
// then OK, Cancel and Apply. Each widget is handed to the dialog's own registry by put.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/rswidget.h"

template <class PutFn>
void CreateRSAreaListAndButtons(const char* pkg, const char* popup, ZrWidget control,
                                ZrComboBoxSelectCB chosen, ZrButtonCB ok, ZrButtonCB apply,
                                PutFn&& put)
{
    ResetRSWidgetProps();
    put("AreaListMessage", CreateRSMessage(pkg, popup, "AreaListMessage", control));
    ResetRSWidgetProps();
    put("AreaListDropDown",
        CreateRSDropDownListBox(pkg, popup, "AreaListDropDown", control, chosen));
    ResetRSWidgetProps();
    put("OkButton", CreateRSButton(pkg, popup, "OkButton", control, ok));
    ResetRSWidgetProps();
    put("CancelButton", CreateRSButton(pkg, popup, "CancelButton", control, &ZrAllowPopupClose));
    ResetRSWidgetProps();
    put("ApplyButton", CreateRSButton(pkg, popup, "ApplyButton", control, apply));
}
