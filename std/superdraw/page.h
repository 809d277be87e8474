// What the package's toolbox pages share: its own page and the house page build their captions,
// drawing-step fields, buttons and tool entries alike, each registered on the page being built.
#pragma once

#include <initializer_list>

#include "kernel/arch/win32/sysdep/os/handle.h"

namespace superdraw {

// A caption line with the page's text of the key (the house page's texts fall back on the
// package's).
void PageCaption(const char* page, const char* key);
// "Drawing steps": the fields LineStepChoiceDF and AngleStepChoiceDF with the stored steps.
void PageStepFields(const char* page);
// The entries of the linked tools in order; the first made, or null.
const char* PageEntries(const char* page, std::initializer_list<const char*> tools);
// The linked tools take the height of the reference's entry.
void PageSameHeight(const char* page, const char* reference,
                    std::initializer_list<const char*> tools);
bool AnySpdToolLinked(std::initializer_list<const char*> tools);
void PageButton(const char* page, const char* name, const char* labelKey, int (*pressed)(ZrWidget));
// The page's package name under it, for its developers.
void PageDeveloperCaption(const char* page);
// The "House defaults" button's press.
int HouseDefaultsPressed(ZrWidget);

}  // namespace superdraw
