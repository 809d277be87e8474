// Aids of one particular developer: the login name the run sees, and whether it is a given one.
#pragma once

#include <cstdint>

// Tests fix the login name the run sees (null: the platform's).
typedef const char* (*LoginNameFn)();
void SetLoginNameSource(LoginNameFn source);
// 1 in developer mode when the login name is the given one.
int32_t IsDeveloperUser(const char* login);
