// The rows both DWG/DXF import dialogs open with.
#include "std/common/acad/dlgrows.h"

#include <algorithm>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/rswidget/construct.h"

ZrWidget BuildACad3ImportRows(const char* pkg, const char* popup, ZrWidget window,
                              const ACad3ImportRowHandlers& h)
{
    auto put = [&](const char* name, ZrWidget widget) { ZrPutWidget(pkg, popup, name, widget); };
    auto rs = [&](const char* key) { return GetRs(pkg, key); };
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 400, 300, nullptr, 0, 0);
    put("Control", control);
    ZrWidget box = CreateContainer(control, nullptr, 10, 10, 80, 100, rs("File"));
    put("PathContainer", box);
    put("PathTFLabel", CreateMessage(box, 10, 10, "", nullptr));
    put("PathTF",
        CreateTxtField(box, h.pathTyped, nullptr, nullptr, 14, 14, 0, 48, "", 0, 1, nullptr, 1));
    put("BrowseButton", CreateButton(box, h.browse, 0, 0, rs("BrowseLabel"), 0, 0, nullptr));
    ZrWidget measure = CreateContainer(control, nullptr, 10, 60, 80, 100, rs("PropertiesLabel"));
    put("MeasureContainer", measure);
    put("ScaleMessage", CreateMessage(measure, 10, 16, rs("ScaleLabel"), nullptr));
    ZrWidget scale = CreateSetting(measure, h.scaleChosen, 100, 16, "", 1, 0, 0, 1);
    put("ScaleSetting", scale);
    for (const char* item : kACad3Scales) ZrAppendSetting(scale, item, item, nullptr);
    ZrSelectSettingStrQuiet(scale, "1");
    put("ScaleTFLabel", CreateMessage(measure, 10, 16, "", nullptr));
    put("ScaleTF", CreateTxtField(measure, h.scaleTyped, nullptr, nullptr, 300, 16, 0, 10, "", 0, 0,
                                  nullptr, 1));
    put("UnitMessage2", CreateMessage(measure, 10, 40, rs("ModelSpaceUnit"), nullptr));
    ZrWidget unit = CreateSetting(measure, h.unitChosen, 100, 16, "", 1, 0, 0, 1);
    put("UnitSetting2", unit);
    for (const auto& u : kACad3Units) ZrAppendSetting(unit, rs(u.key), u.item, nullptr);
    ZrSelectSettingStrQuiet(unit, "1000");
    return control;
}

ZrWidget BuildACad3Dialog(const char* pkg, const char* popup, const char* titleKey,
                          ZrPopupShowCB show, const ACad3ImportRowHandlers& handlers)
{
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), show, nullptr, 1, nullptr, nullptr, 100,
                    100, GetRs(pkg, titleKey), 0, 0, 0, 0, 0, 1, 25, 1600, 40, 1200);
    ZrPutWidget(pkg, popup, "Window", window);
    return BuildACad3ImportRows(pkg, popup, window, handlers);
}

int LayOutACad3MeasureRows(const char* pkg, const char* popup)
{
    auto W = [&](const char* name) { return ZrGetWidgetExact(pkg, popup, name); };
    ZrWidget box = W("PathContainer");
    ZrWidget measure = W("MeasureContainer");
    ZrSetWidgetPos(measure, ZrGetWidgetX(box), ZrGetWidgetDown(box) + 12);
    const int column =
        20 + std::max(ZrGetWidgetWidth(W("ScaleMessage")), ZrGetWidgetWidth(W("UnitMessage2")));
    ZrPlaceLabelledRow(W("ScaleMessage"), W("ScaleSetting"), column, 16);
    ZrPlaceLabelledRow(W("UnitMessage2"), W("UnitSetting2"), column,
                       ZrGetWidgetDown(W("ScaleSetting")) + 14);
    ZrWidget scale = W("ScaleSetting");
    ZrSetWidgetPos(W("ScaleTF"), ZrGetWidgetRight(scale) + 6, ZrGetWidgetY(scale));
    ZrAutoSizeContainer(measure, 5);
    const int right = std::max(ZrGetWidgetRight(box), ZrGetWidgetRight(measure));
    for (ZrWidget c : {box, measure}) ZrSetWidgetWidth(c, right - ZrGetWidgetX(c));
    return right;
}
